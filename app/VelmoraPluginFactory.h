#pragma once

#include "processor/CsoundPluginProcessor.h"

/** The buses the document's orchestra header asks for: (nchnls + 1) / 2 stereo outputs and
    (nchnls_i + 1) / 2 stereo inputs, or as many inputs as outputs when nchnls_i is unset or 0.
*/
CsoundPluginProcessor::BusesProperties createBusesLayout (const juce::File& csdFile);

/** What the standalone asks of its audio device for a document: every channel of every bus, and
    the document's own sample rate (0 when its header sets none).
*/
struct DeviceRequest
{
    int inputChannels = 0;
    int outputChannels = 0;
    int sampleRate = 0;
};

DeviceRequest getDeviceRequest (const juce::File& csdFile);

/** The document that the executable plays and a new processor for it. */
juce::AudioProcessor* createPluginFilterFor (const juce::File& executable);
