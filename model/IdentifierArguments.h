#pragma once

#include <juce_core/juce_core.h>

/** How identifier arguments are read: the one set of readings that the identifier dispatch and
    every identifier setter share, so "12.7" means the same number everywhere.
*/
namespace IdentifierArguments
{
/** Argument n of args, counted from 1; the empty text past the end. */
juce::String argument (const juce::StringArray& args, int n);

/** Reads a decimal integer as atoi does (leading blanks, optional sign, digits up to the first
    other character, 0 when there are none), saturating at the int range instead of overflowing.
*/
int saturatingAtoi (const juce::String& text);

/** The text trimmed of white space, read as a decimal floating-point number from its start
    (0 when it does not start with one), rounded to single precision and returned as a double.
*/
double numberOf (const juce::String& text);

/** The text trimmed, read with saturatingAtoi. */
int integerOf (const juce::String& text);

/** The value truncated toward zero and saturated at the int range; NaN gives 0. A plain cast
    of an out-of-range double is undefined, and numbers that come from text can be anything.
*/
int truncateToInt (double value);

/** The text trimmed of white space. */
juce::String textOf (const juce::String& text);

/** Reads a leading decimal floating-point number in the classic locale (0 when there is none),
    without rounding; non-finite results become 0.
*/
double parseLeadingDouble (const juce::String& text);

/** Past the decimal number that starts at start (an optional sign, digits with an optional point,
    an exponent only when digits follow its "e"); start itself when no number starts there.
*/
const char* findDecimalNumberEnd (const char* start) noexcept;
} // namespace IdentifierArguments
