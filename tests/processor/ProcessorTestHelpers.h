/*
 * Builds Csound documents as text and drives a plugin processor through them without a host. A
 * test writes the text from makeCsd to a file, constructs TestCsoundProcessor on it, calls compile
 * and then prepareToPlay, and lets renderInBlocks stand in for the host's audio callback. The
 * rendered buffer can then be searched with firstSampleAbove. All processing runs on the calling
 * thread.
 */
#pragma once

#include <gtest/gtest.h>
#include "TestFolders.h"
#include "TestLogger.h"

#include "processor/CsoundPluginProcessor.h"

/** A complete document: widget section, options, orchestra and score. */
inline juce::String makeCsd (const juce::String& orchestra,
                             const juce::String& score = "f 0 3600",
                             const juce::String& widgets = {},
                             const juce::String& options = "-n -d -+rtmidi=NULL -M0 -Q0")
{
    /* The default score "f 0 3600" starts no note but keeps the performance open for 3600 seconds,
       so the engine does not finish while a test is rendering. */
    return "<Velmora>\n" + widgets + "\n</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n" + options + "\n</CsOptions>\n<CsInstruments>\n" + orchestra + "\n</CsInstruments>\n<CsScore>\n" + score + "\n</CsScore>\n</CsoundSynthesizer>\n";
}

/** The engine-hosting processor with its state open to the tests. */
class TestCsoundProcessor : public CsoundPluginProcessor
{
public:
    explicit TestCsoundProcessor (const juce::File& file, const BusesProperties& buses = stereoOutput())
        : CsoundPluginProcessor (file, buses)
    {
    }

    /* Static, so that it can serve as the constructor's default argument before an object exists. */
    static BusesProperties stereoOutput()
    {
        return BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true);
    }

    bool compile (int rate = 44100) { return SetupAndCompile (csdFile, csdFile.getParentDirectory(), rate); }

    using CsoundPluginProcessor::guiMode;
    using CsoundPluginProcessor::guiRefreshRate;
    using CsoundPluginProcessor::latencySetting;
    using CsoundPluginProcessor::sampleIndex;

    int asyncUpdates = 0;
    void asyncUpdateHook() override { ++asyncUpdates; }
};

/** Runs the processor over numSamples in blocks of blockSize; the output channels are concatenated. */
inline juce::AudioBuffer<float> renderInBlocks (CsoundPluginProcessor& processor, int numSamples, int blockSize,
                                                const juce::MidiBuffer& midiAtAbsolutePositions = {})
{
    /* processBlock takes its input and leaves its output in the same channels, so the buffer needs
       the larger count: 1 in and 2 out give 2 channels. */
    const int channels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> result (channels, numSamples);
    result.clear();
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const int length = juce::jmin (blockSize, numSamples - start);
        block.setSize (channels, length, false, false, true);
        /* The processor may leave its own MIDI output here, which would otherwise return as input
           to the next block. */
        midi.clear();

        /* The half-open range puts an event in exactly one block: with blocks of 256, position 300
           falls in the second and becomes 44. Events at or beyond numSamples are not delivered. */
        for (const auto event : midiAtAbsolutePositions)
            if (event.samplePosition >= start && event.samplePosition < start + length)
                midi.addEvent (event.data, event.numBytes, event.samplePosition - start);

        processor.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            result.copyFrom (c, start, block, c, 0, length);
    }

    return result;
}

/** The index of the first sample of the channel whose magnitude exceeds the threshold, or -1. */
inline int firstSampleAbove (const juce::AudioBuffer<float>& buffer, int channel, float threshold = 1.0e-6f)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > threshold)
            return i;

    return -1;
}

/** True when one block, filled with a click beforehand, comes out of the processor silent. */
inline bool processesToSilence (juce::AudioProcessor& processor, int numSamples = 64)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, processor.getTotalNumOutputChannels()), numSamples);
    buffer.clear();
    /* Without the click, a processor that leaves the buffer untouched would pass as silent. */
    buffer.setSample (0, numSamples / 2, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    return buffer.getMagnitude (0, numSamples) == 0.0f;
}
