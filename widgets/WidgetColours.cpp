/*
 * Looks a colour up in two steps: the node's property is read as text, then parsed as a
 * hexadecimal number.
 */
#include "WidgetColours.h"

#include "model/WidgetProperties.h"

juce::Colour colourFromText (const juce::String& text)
{
    // Six digits leave the alpha byte at zero: "ff0000" reads as 0x00ff0000, a fully transparent
    // red.
    return juce::Colour::fromString (text);
}

juce::Colour getWidgetColour (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    return colourFromText (getWidgetStringProperty (widgetTree, identifier));
}
