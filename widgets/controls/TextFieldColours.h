#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  The colours the text widgets (text box, text editor, console) give their text fields. */
namespace TextFieldColours
{
/** Text from "fontColour", background from "colour": what every change of the node re-applies. */
void applyTextAndBackground (juce::TextEditor& field, juce::ValueTree widgetTree);

/** applyTextAndBackground, no outline, and a highlight contrasting with the text colour. */
void applyAtConstruction (juce::TextEditor& field, juce::ValueTree widgetTree);
} // namespace TextFieldColours
