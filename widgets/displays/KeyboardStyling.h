#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/*  What the playing keyboard and the display keyboard share: their orientation and key colours,
    both under the colour ids of JUCE's MIDI keyboard.
*/
namespace KeyboardStyling
{
/** "horizontal" gives a horizontal keyboard; any other "kind" one facing right. */
juce::KeyboardComponentBase::Orientation orientationForKind (const juce::String& kind);

/** Sets the keyboard's orientation from the node's "kind", re-laying it out only on a change. */
void applyOrientation (juce::KeyboardComponentBase& keyboard, juce::ValueTree widgetTree);

/** The white, black, arrow, arrow background, separator, mouse-over and key-down colours. */
void applyKeyColours (juce::Component& keyboard, juce::ValueTree widgetTree);
} // namespace KeyboardStyling
