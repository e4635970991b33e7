#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Writes a widget node back as declaration text, one identifier at a time. An identifier is
    written only where the node differs from a fresh node of its type (built by the parser from
    the type word alone, line index -99); the bounds, the ranges of sliders, range sliders and XY
    pads and a few others are written always. Numbers are written in the classic locale, so the
    text reads back the same whatever locale the process runs in.
*/

/** The declaration text that a line needs to carry for the parser to give the node its value of
    the named identifier, for example "bounds(10, 20, 60, 60)"; the empty text when there is
    nothing to write. Names are compared exactly; unknown names give the empty text. The node is
    only read.
*/
juce::String makeIdentifierText (juce::ValueTree widgetTree, const juce::String& identifier);

/** The same text, compared against a default node that the caller made once with
    makeDefaultWidgetNode for this node, so that writing many identifiers of one node parses its
    type's defaults only once.
*/
juce::String makeIdentifierText (juce::ValueTree widgetTree, const juce::String& identifier, const juce::ValueTree& defaultNode);

/** A fresh node of the node's type, as the parser makes it from the type word alone with line
    index -99: the baseline that makeIdentifierText compares against.
*/
juce::ValueTree makeDefaultWidgetNode (juce::ValueTree widgetTree);

/** Text forms of the numbers that declaration text carries. They never depend on the process
    locale.
*/
namespace DeclarationNumberText
{
/** A float as a standard stream writes it with default settings in the classic locale: at
    most six significant digits, no trailing zeros, exponent form below 1e-4 and from 1e6.
*/
juce::String shortNumber (float value);

/** Fixed notation with exactly four decimals, in the classic locale. */
juce::String fourDecimals (float value);

/** The value truncated toward zero, saturated at the int range; NaN gives 0. A plain cast of an
    out-of-range value is undefined, and counts read from text can be anything ("1e30").
*/
int truncatedInteger (double value);
} // namespace DeclarationNumberText
