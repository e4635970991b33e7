#pragma once

#include "processor/CsoundPluginProcessor.h"

/** The buses the document's orchestra header asks for: (nchnls + 1) / 2 stereo outputs and
    (nchnls_i + 1) / 2 stereo inputs, or as many inputs as outputs when nchnls_i is unset or 0.
*/
CsoundPluginProcessor::BusesProperties createBusesLayout (const juce::File& csdFile);

/** The document that the executable plays and a new processor for it. */
juce::AudioProcessor* createPluginFilterFor (const juce::File& executable);
