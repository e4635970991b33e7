#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A reduced copy of a sound for drawing: per channel, the lowest and highest sample of each block
    of frames, and above that levels of ever coarser blocks, each joining two of the level below.
    A sound of any length keeps at most maxBaseBlocks blocks per channel, and a column of a drawing
    reads two blocks a level at most, so drawing costs about the same for a second and for an
    hour. Samples that are not finite count as 0.

    Filled frame by frame (addFrames, then finish) on any one thread, read on the message thread.
*/
class WaveformPeaks
{
public:
    /** The most base blocks a channel keeps; longer sounds get blocks of several frames. */
    static constexpr int maxBaseBlocks = 1 << 20;

    WaveformPeaks() = default;
    /** Peaks for a sound of the length, in base blocks of at least minFramesPerBlock frames (a view
        that never shows single frames needs no finer blocks, and keeps less).
    */
    WaveformPeaks (int numChannels, juce::int64 totalFrames, double sampleRate, juce::int64 minFramesPerBlock = 1);

    /** The peaks of the buffer's first numChannels channels (at most the buffer's). */
    static WaveformPeaks fromBuffer (const juce::AudioBuffer<float>& buffer, int numChannels, double sampleRate, juce::int64 minFramesPerBlock = 1);

    /** Appends frames of every channel, in order; frames past the announced length are dropped. */
    void addFrames (const float* const* channelData, int numFrames);

    /** Closes the last block and builds the coarser levels; call once, after the last frames. */
    void finish();

    int getNumChannels() const noexcept { return (int) channels.size(); }
    juce::int64 getNumFrames() const noexcept { return totalFrames; }
    double getSampleRate() const noexcept { return rate; }
    double getLengthInSeconds() const noexcept { return rate > 0.0 ? (double) totalFrames / rate : 0.0; }
    juce::int64 getFramesPerBlock() const noexcept { return framesPerBlock; }
    int getNumBaseBlocks() const noexcept;

    /** The lowest and highest sample of the channel from startFrame up to (not including) endFrame,
        exact to a base block (the range is widened to whole blocks); an empty range when the
        frames lie outside the sound. A range shorter than a frame reads the frame it starts in.
    */
    juce::Range<float> getLevels (int channel, juce::int64 startFrame, juce::int64 endFrame) const;

    /** Draws each channel in its own strip of the area, one vertical bar per pixel column from the
        lowest to the highest sample under it, for the time from startTime to endTime in seconds.
        A level of ±1 reaches verticalZoom of the way from the strip's middle to its edge; samples
        beyond ±1 are drawn as ±1.
    */
    void drawChannels (juce::Graphics& g, juce::Rectangle<float> area, double startTime, double endTime, float verticalZoom = 1.0f) const;

private:
    struct Level
    {
        juce::int64 framesPerEntry = 1;
        std::vector<float> lows, highs;
    };

    std::vector<std::vector<Level>> channels; // [channel][level], level 0 the finest
    juce::int64 totalFrames = 0, framesAdded = 0, framesPerBlock = 1;
    double rate = 44100.0;
    bool finished = false;
};
