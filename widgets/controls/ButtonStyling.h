#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FlatButtonLookAndFeel;

/*  What the push-button widgets (button, option, file and preset buttons) share: their colours,
    the drawing values they leave for the look-and-feels and the choice of their look.
*/
namespace ButtonStyling
{
/** "fontColour", "colour", "onFontColour" and "onColour" onto the text button's colour ids. */
void applyColours (juce::TextButton& button, juce::ValueTree widgetTree);

/** Copies "outlineColour" (as written), "outlineThickness" and "corners" into the button's
    properties, where the look-and-feels read them.
*/
void copyDrawingProperties (juce::Component& button, juce::ValueTree widgetTree);

/** True when the node names none of the three state images. */
bool namesNoStateImages (juce::ValueTree widgetTree);

/** The font a button draws its text with: a copy of the editor's font with the node's "fontStyle"
    flags. The editor's own font is never changed.
*/
juce::Font makeStyledFont (const juce::Font& editorFont, juce::ValueTree widgetTree);

/** Gives the button the flat look when its node asks for style "flat" and names no state images:
    the look draws with the styled editor font. False, and the look left as it was, otherwise.
*/
bool chooseFlatLook (juce::Button& button, FlatButtonLookAndFeel& flatLook, const juce::Font& editorFont, juce::ValueTree widgetTree);
} // namespace ButtonStyling
