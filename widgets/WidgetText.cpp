/*
 * Turns line breaks spelled out in declarations into real ones, and picks between the editor's
 * font and a widget's own.
 */
#include "WidgetText.h"

#include "lookandfeel/DrawingProperties.h"

juce::String expandLineBreaks (const juce::String& text)
{
    // The search text is two characters, a backslash and an n, not a line break.
    return text.replace ("\\n", "\n");
}

juce::Font chooseWidgetFont (const juce::Font& customFont, const juce::Font& ownFont)
{
    return hasCustomFont (customFont) ? customFont : ownFont;
}
