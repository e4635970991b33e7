#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/*  Colour arguments of declarations and the colour identifiers whose property depends on the
    widget type or an index. Colour properties hold colour text: the ARGB value in lower-case
    hexadecimal without leading zeros, as juce::Colour::toString writes it.
*/

/** The colour that a colour argument text names: "r, g, b, a", "r, g, b" (opaque), a grey level
    from 1 to 255, or a colour name (case-insensitive). "0", unknown names and out-of-range
    greys give opaque white; two or five or more parts give transparent black.
*/
juce::Colour parseColour (const juce::String& text);

/** Colour text of a colour: its ARGB value in lower-case hexadecimal without leading zeros. */
juce::String colourToText (juce::Colour colour);

/** Stores the colour of "colour", "colour:0", "colour:1", "fontColour", "fontColour:0" or
    "fontColour:1" (identifier as written) under the property it selects; on buttons and
    checkboxes "colour" and "colour:1" set "onColour". Other identifiers write nothing.
*/
void setColourProperty (const juce::String& colourText, juce::ValueTree widgetTree, const juce::String& identifier);

/** Sets element N of "tableColour" (isTableColour true) or "meterColour" for an identifier
    written name:N (no index means 0), growing the array with "0" entries as needed. Negative
    indices, and indices past the largest array a document may ask for, write nothing.
*/
void setTableColourProperty (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier, bool isTableColour);

/** The largest colour index setTableColourProperty accepts, so text cannot ask for a huge array. */
inline constexpr int maxTableColourIndex = 4095;
