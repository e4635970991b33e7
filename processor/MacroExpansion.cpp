#include "MacroExpansion.h"

#include "DocumentText.h"

#include <string>

juce::StringArray tokeniseMacroLine (const juce::String& line)
{
    juce::StringArray tokens;
    tokens.addTokens (line, " \n\r\t", "\"");
    tokens.removeEmptyStrings();
    return tokens;
}

namespace
{
/** False only when the line cannot hold "define" in any letter case. A line of ASCII characters
    is searched with ASCII letters folded, which finds every place the case-insensitive search
    could match; any other line is left to that search.
*/
bool mayContainDefine (const juce::String& line)
{
    static constexpr char word[] = "define";
    constexpr int wordLength = (int) sizeof (word) - 1;
    const auto* text = line.toRawUTF8();
    int matched = 0;

    for (auto* p = text; *p != 0; ++p)
    {
        const auto byte = (unsigned char) *p;

        if (byte >= 0x80)
            return true;

        const auto folded = (char) (byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);

        // No letter of the word repeats its first, so a failed match restarts at this character.
        matched = folded == word[matched] ? matched + 1 : (folded == word[0] ? 1 : 0);

        if (matched == wordLength)
            return true;
    }

    return false;
}
} // namespace

void collectMacros (const juce::StringArray& lines,
                    int formWidth,
                    int formHeight,
                    juce::NamedValueSet& macros,
                    juce::var& macroNames,
                    juce::var& macroStrings)
{
    juce::Array<juce::var> names, strings;
    bool limitLogged = false;

    for (const auto& rawLine : lines)
    {
        // Cheap test first: most lines of a document define nothing.
        if (! mayContainDefine (rawLine) || ! rawLine.containsIgnoreCase ("define"))
            continue;

        const auto line = replaceAll (rawLine, "\n", " ");
        const auto tokens = tokeniseMacroLine (line);

        if (tokens.size() < 2 || ! tokens[0].containsIgnoreCase ("define"))
            continue;

        const auto name = "$" + tokens[1];

        // Every widget node keeps a copy of the names and values, so their number is bounded; the
        // table outlives reloads, so it is bounded as well.
        if (names.size() >= MacroLimits::maximumDefinitions || (! macros.contains (name) && macros.size() >= MacroLimits::maximumDefinitions + 2))
        {
            if (! limitLogged)
                juce::Logger::writeToLog ("Macro definitions beyond " + juce::String (MacroLimits::maximumDefinitions) + " ignored");

            limitLogged = true;
            continue;
        }

        // A definition carrying a comment is taken as empty: the comment must not leak into widgets.
        juce::String value ("  ");

        if (! line.containsChar (';'))
        {
            const auto start = line.indexOf (tokens[1]) + tokens[1].length();
            value = " " + line.substring (start) + " ";
        }

        macros.set (name, value);
        names.add (name);
        strings.add (" " + value.trim());
    }

    const juce::String width (formWidth), height (formHeight);
    macros.set ("$SCREEN_WIDTH", width);
    macros.set ("$SCREEN_HEIGHT", height);
    names.add ("$SCREEN_WIDTH");
    names.add ("$SCREEN_HEIGHT");
    strings.add (width);
    strings.add (height);

    macroNames = names;
    macroStrings = strings;
}

namespace
{
/** The line's length once every occurrence of the name is replaced by the value. */
juce::int64 lengthAfterReplacing (const juce::String& line, const juce::String& name, const juce::String& value)
{
    // Counted on the UTF-8 bytes: searching a juce::String from an index walks it from its start.
    const std::string text (line.toRawUTF8()), key (name.toRawUTF8());
    juce::int64 occurrences = 0;

    if (! key.empty())
        for (auto at = text.find (key); at != std::string::npos; at = text.find (key, at + key.size()))
            ++occurrences;

    return (juce::int64) line.length() + occurrences * (value.length() - name.length());
}
} // namespace

void expandMacros (juce::String& line, const juce::NamedValueSet& macros)
{
    if (! line.containsChar ('$'))
        return;

    // "(" is followed by a space so that colour($RED) gives the token $RED).
    const auto tokens = tokeniseMacroLine (replaceAll (line, "(", "( "));
    juce::StringArray unresolved;
    bool limitLogged = false;

    for (const auto& token : tokens)
    {
        if (! token.startsWithChar ('$'))
            continue;

        unresolved.add (token);
        const auto bareToken = token.removeCharacters (",() ");

        for (const auto& macro : macros)
        {
            if (macro.name.toString() != bareToken)
                continue;

            unresolved.removeString (macro.name.toString());
            const auto value = macro.value.toString();

            // A value that holds its own name doubles the line with every use: stop growing it.
            if (lengthAfterReplacing (line, bareToken, value) > MacroLimits::maximumExpandedLength)
            {
                if (! limitLogged)
                    juce::Logger::writeToLog ("Macro " + bareToken + " not expanded: the line would grow too long");

                limitLogged = true;
                continue;
            }

            line = replaceAll (line, bareToken, value);
        }
    }

    for (const auto& token : unresolved)
        line = replaceAll (line, token, {});
}
