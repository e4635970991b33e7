#pragma once

#include <juce_graphics/juce_graphics.h>

/*  Texts the program writes and reads: value texts with their affixes, justification names and
    text from bytes of unknown encoding.
*/

/** prefix + value + postfix; the value with exactly decimalPlaces decimals when that is above 0
    (at most maxFormattedDecimalPlaces), else in the shortest general form. Always a "." as the
    decimal point.
*/
juce::String formatValueText (double value, int decimalPlaces, const juce::String& prefix, const juce::String& postfix);

/** The most decimals formatValueText writes: enough for any double, and a bound on the text. */
inline constexpr int maxFormattedDecimalPlaces = 20;

/** "centre", "left" and "top" by name; anything else is right-justified. */
juce::Justification getJustificationFromName (const juce::String& name);

/** Text from bytes that should be UTF-8 (from the engine or a file): decoded as UTF-8 when they
    are valid, otherwise byte by byte as Latin-1, so that no byte sequence is ever misread.
*/
juce::String textFromUncheckedBytes (const char* bytes, size_t numBytes);
