#pragma once

#include <juce_core/juce_core.h>

/** A named grid of texts kept for an event sequencer: one StringArray of cells per column. */
struct SequencerMatrix
{
    juce::String name;
    juce::OwnedArray<juce::StringArray> columns;
};
