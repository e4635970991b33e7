#pragma once

#include <juce_core/juce_core.h>

/** Reads a document or imported file and splits it into lines at "\n", "\r" or "\r\n". */
juce::StringArray readDocumentLines (const juce::File& file);

/** A widget property number truncated towards zero to an int; NaN gives 0 and values beyond the int
    range give its nearest end, so text such as width(1e30) cannot overflow the conversion.
*/
int truncateToInt (double value);
