#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Rewrites a widget declaration line so that it states a node's values while keeping the line's
    own layout: the order of its identifiers, their separators, "$" macro references and
    identifiers whose names begin with "_". The plant expansion uses it after it has moved a
    plant's widgets and renamed their channels.
*/

/** The old line with every identifier regenerated from the node (removed where the generator
    writes nothing for it), followed by the appendable identifiers the line lacked, under the
    node's type word. Regenerated texts equal to one of the node's "macrostrings" are never
    written. The node is only read.
*/
juce::String updateDeclarationLine (juce::ValueTree widgetTree, const juce::String& oldLine);

/** Cuts a text at every ")" outside double quotes, dropping the ")"; the text after the last
    ")" is a token of its own when there is any.
*/
juce::StringArray splitDeclarationText (const juce::String& text);

/** The identifier names that a rewritten line gains when it lacks them, in the order in which
    they are appended (case-insensitive alphabetical).
*/
juce::StringArray getAppendableIdentifierNames();
