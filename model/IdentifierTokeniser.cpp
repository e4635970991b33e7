#include "IdentifierTokeniser.h"

namespace
{
/** Appends the name and argument text of one piece (the text of one identifier without its
    closing ")"), unless the piece has no name.
*/
void addPiece (IdentifierTokens& tokens, const juce::String& rawPiece)
{
    const auto piece = rawPiece.trim().trimCharactersAtStart (", ");

    const auto open = piece.indexOfChar ('(');

    if (open < 1)
        return;

    const auto name = piece.substring (0, open);

    if (name.trim().isEmpty())
        return;

    // The piece's own ")" was dropped by the split, so the argument text runs to its end.
    // Removing makes a new text even when there is nothing to remove.
    tokens.names.add (name.containsChar (' ') ? name.removeCharacters (" ") : name);
    const auto arguments = piece.substring (open + 1);
    tokens.arguments.add (arguments.containsChar ('"') ? arguments.removeCharacters ("\"") : arguments);
}
} // namespace

IdentifierTokens tokeniseIdentifiers (const juce::String& text)
{
    IdentifierTokens tokens;

    const auto lastClose = text.lastIndexOfChar (')');

    if (lastClose < 0)
        return tokens;

    const auto body = text.substring (0, lastClose + 1).trimCharactersAtStart (") ,");

    // Split at every ")" outside double quotes; the ")" itself is dropped. What follows the last
    // split is empty when the text ends in an unquoted ")", otherwise an identifier whose closing
    // ")" stood inside an unclosed quote.
    for (auto start = body.getCharPointer(); ! start.isEmpty();)
    {
        const auto end = findOutsideQuotes (start, ')');
        addPiece (tokens, juce::String (start, end));

        if (end.isEmpty())
            break;

        start = end + 1;
    }

    return tokens;
}

juce::StringArray splitArgumentText (const juce::String& argumentText)
{
    juce::StringArray items;

    if (argumentText.isEmpty())
        return items;

    auto start = argumentText.getCharPointer();
    auto p = start;

    for (;;)
    {
        if (p.isEmpty() || *p == ',')
        {
            items.add (juce::String (start, p));

            if (p.isEmpty())
                break;

            start = p + 1;
        }

        ++p;
    }

    return items;
}

juce::String::CharPointerType findOutsideQuotes (juce::String::CharPointerType start, juce::juce_wchar c)
{
    bool inQuotes = false;

    for (auto p = start;; ++p)
    {
        const auto character = *p;

        if (character == 0 || (character == c && ! inQuotes))
            return p;

        if (character == '"')
            inQuotes = ! inQuotes;
    }
}
