#pragma once

#include <juce_core/juce_core.h>

/** Limits on what macros may make of a document. */
namespace MacroLimits
{
/** Definitions beyond this many in one document are ignored. */
inline constexpr int maximumDefinitions = 4096;

/** A use whose expansion would make the line longer than this is left unexpanded. */
inline constexpr int maximumExpandedLength = 1 << 20;
} // namespace MacroLimits

/** Splits a line into tokens at spaces, line breaks and tabs, keeping double-quoted text (with its
    quotes) in one token and dropping empty tokens.
*/
juce::StringArray tokeniseMacroLine (const juce::String& line);

/** Reads every "#define NAME value" line of the document into the macro table.

    The table maps "$" + name to the value and is only ever added to; macroNames and macroStrings are
    rebuilt from this pass: the names in line order, then "$SCREEN_WIDTH" and "$SCREEN_HEIGHT", and
    beside them the values as they are stored in every widget node.
*/
void collectMacros (const juce::StringArray& lines,
                    int formWidth,
                    int formHeight,
                    juce::NamedValueSet& macros,
                    juce::var& macroNames,
                    juce::var& macroStrings);

/** Replaces every macro use ("$" + name) in the line by the macro's value; uses of names that are
    not in the table are removed together with the punctuation that follows them in their token.
*/
void expandMacros (juce::String& line, const juce::NamedValueSet& macros);
