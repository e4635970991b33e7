#pragma once

#include <juce_core/juce_core.h>

/** One graph window of the engine: its scaling, size and caption, the signal variable named in the
    caption, and the points drawn last (exchanged under the samples' own lock).
*/
struct SignalDisplayData
{
    float yScale = 0.0f;
    int windowId = -1;
    int minimum = 0;
    int maximum = 0;
    int numberOfPoints = 0;
    juce::String caption;
    juce::String variableName;
    juce::Array<float, juce::CriticalSection> samples;
};
