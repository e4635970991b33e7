#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>

/** Applies the identifiers of a text (a declaration line, or identifier text sent at run time)
    to a widget node, from left to right. A leading type word equal to the node's "type" is
    skipped, a ";" starts a comment, and names the dispatch does not know are ignored unless they
    hold "_", in which case their arguments are stored as an array of texts.
*/
void applyIdentifiers (juce::ValueTree widgetTree, const juce::String& identifierText);

/** As applyIdentifiers, but skips leadingWord in place of the node's "type". The parser passes a
    line's own first word, which differs from "type" where a type's defaults rename it
    ("sourcebutton" becomes "loadbutton"), so that the line's first identifier is still read.
*/
void applyIdentifiers (juce::ValueTree widgetTree, const juce::String& identifierText, const juce::String& leadingWord);

/** The 64-bit hash by which identifier names are matched: the sum of byte k (signed) times
    101^k over the name's UTF-8 bytes, modulo 2^64; 0 for the empty text.
*/
std::uint64_t hashIdentifierName (const juce::String& name);
