#pragma once

#include <juce_core/juce_core.h>

/** Reads a document or imported file (bounded, BoundedFile) and splits it into lines at "\n", "\r" or "\r\n". */
juce::StringArray readDocumentLines (const juce::File& file);

/** A widget property number truncated towards zero to an int; NaN gives 0 and values beyond the int
    range give its nearest end, so text such as width(1e30) cannot overflow the conversion.
*/
int truncateToInt (double value);

/** The text with every occurrence of toFind, from left to right and not overlapping, replaced.
    The same result as juce::String::replace, in time linear in the text's length: that one copies
    the whole text once per occurrence, which a long document line turns into minutes.
*/
juce::String replaceAll (const juce::String& text, const juce::String& toFind, const juce::String& replacement);
