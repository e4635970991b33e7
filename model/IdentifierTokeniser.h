#pragma once

#include <juce_core/juce_core.h>

/** The identifiers of a declaration, in the order written: name i goes with argument text i.
    Names have lost their blanks and argument texts their double quotes; duplicates stay.
*/
struct IdentifierTokens
{
    juce::StringArray names;
    juce::StringArray arguments;

    int size() const noexcept { return names.size(); }
};

/** Cuts identifier text such as bounds(10, 10, 60, 60) channel("gain") into name/argument pairs.
    Only cuts text: it knows no identifier names. A ")" inside double quotes does not end an
    identifier; text after the last ")" is dropped; pieces without a name are skipped.
*/
IdentifierTokens tokeniseIdentifiers (const juce::String& text);

/** Splits an argument text at every "," (no quote handling; items keep their blanks). An empty
    text gives no items; "a," gives "a" and an empty item.
*/
juce::StringArray splitArgumentText (const juce::String& argumentText);

/** The first c at or after start that stands outside double quotes (a double quote opens a quoted
    stretch and the next one closes it), or the end of the text.
*/
juce::String::CharPointerType findOutsideQuotes (juce::String::CharPointerType start, juce::juce_wchar c);
