#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/*  How widgets turn their colour properties into colours. Nodes hold 8-hex-digit ARGB texts;
    documents and opcodes may write anything there, so the text is parsed leniently each time it
    is applied, never cached.
*/

/** The colour of an ARGB text: characters that are not hex digits are skipped, an empty text gives
    transparent black.
*/
juce::Colour colourFromText (const juce::String& text);

/** The colour a node's property names (transparent black when the node or the property is missing). */
juce::Colour getWidgetColour (juce::ValueTree widgetTree, const juce::Identifier& identifier);
