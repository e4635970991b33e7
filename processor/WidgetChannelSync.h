#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <csound.h>

/*  The helpers with which the processor keeps widgets and channels in step (the processor's own
    operations are VelmoraPluginProcessor::updateWidgetsFromChannels, applyQueuedWidgetUpdates and
    the host-parameter ones).
*/

/** Stores a host parameter's value in its widget's node, on the message thread: a range widget's
    first channel goes to "minValue" and its second to "maxValue", an XY pad's to "valueX" and
    "valueY", every other widget's to "value". Listeners hear of it only when it changed.
*/
void applyParameterValueToWidget (juce::ValueTree widgetTree, const juce::String& channel, float value);

/** The longest text read from a string channel, in bytes; longer text is cut there. */
inline constexpr int maxStringChannelBytes = 4095;

/** The text of the string channel, at most maxBytes bytes of it; empty when the engine has no string
    channel of that name. Unlike the engine's own reader it neither creates the channel nor copies
    more than it was asked for.
*/
juce::String readStringChannel (CSOUND* csound, const juce::String& name, int maxBytes = maxStringChannelBytes);

/** Where the engine keeps a string channel's text and the lock that guards it; they stay for the
    engine's life, so a caller reading the channel often finds them once.
*/
struct StringChannelStorage
{
    const void* text = nullptr; // null when the engine had no string channel of the name
    void* lock = nullptr;
};

/** The storage of the string channel, found without creating the channel. */
StringChannelStorage findStringChannel (CSOUND* csound, const juce::String& name);

/** readStringChannel for a channel already found; empty for empty storage. */
juce::String readStringChannel (const StringChannelStorage& storage, int maxBytes = maxStringChannelBytes);
