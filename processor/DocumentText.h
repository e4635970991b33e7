#pragma once

#include <juce_core/juce_core.h>

/** Reads a document or imported file (bounded, BoundedFile) and splits it into lines at "\n", "\r" or "\r\n". */
juce::StringArray readDocumentLines (const juce::File& file);

/** The text with every occurrence of toFind, from left to right and not overlapping, replaced.
    The same result as juce::String::replace, in time linear in the text's length: that one copies
    the whole text once per occurrence, which a long document line turns into minutes.
*/
juce::String replaceAll (const juce::String& text, const juce::String& toFind, const juce::String& replacement);
