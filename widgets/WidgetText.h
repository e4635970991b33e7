#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The text conventions widgets share: line breaks written into declarations and the rule that
    decides whether the editor's custom font is set.
*/

/** The text with every two-character sequence backslash-n replaced by a line break. */
juce::String expandLineBreaks (const juce::String& text);

/** The editor's custom font when it is set (not taller than 900), else the widget's own font. */
juce::Font chooseWidgetFont (const juce::Font& customFont, const juce::Font& ownFont);
