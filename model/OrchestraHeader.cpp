#include "OrchestraHeader.h"

#include "IdentifierArguments.h"

#include <string>

namespace
{
/** Beyond this many block comments the rest are stripped in one forward pass: the exact
    rule rescans the remaining text for every comment, which a machine-made document with
    tens of thousands of comments would turn into minutes of work.
*/
constexpr int maxCommentsRemovedOneByOne = 1024;

void removeRemainingBlockComments (std::string& text, size_t from)
{
    std::string result (text, 0, from);
    auto position = from;

    // Each marker is searched for again only once the position has passed it, so the pass stays
    // linear however many stray closers there are.
    auto open = text.find ("/*", position);
    auto close = text.find ("*/", position);

    while (open != std::string::npos && close != std::string::npos)
    {
        result.append (text, position, (close < open ? close : open) - position);
        position = close + 2;

        if (open < position)
            open = text.find ("/*", position);

        close = text.find ("*/", position);
    }

    result.append (text, position, std::string::npos);
    text.swap (result);
}

void removeAllOccurrences (std::string& text, const std::string& stretch, size_t from)
{
    std::string result (text, 0, from);
    auto position = from;

    for (auto found = text.find (stretch, position); found != std::string::npos; found = text.find (stretch, position))
    {
        result.append (text, position, found - position);
        position = found + stretch.size();
    }

    result.append (text, position, std::string::npos);
    text.swap (result);
}

// While the text holds both markers: a comment closer standing before the first opener is
// dropped, otherwise the first comment is cut out wherever its exact text occurs. A removal can
// only form a new marker with the character before it, so each search starts one character
// before the last removal: the text ahead of that holds no marker.
juce::String removeBlockComments (const juce::String& documentText)
{
    auto text = documentText.toStdString();
    size_t from = 0;

    for (int removed = 0;; ++removed)
    {
        const auto open = text.find ("/*", from);
        const auto close = text.find ("*/", from);

        if (open == std::string::npos || close == std::string::npos)
            break;

        if (removed >= maxCommentsRemovedOneByOne)
        {
            removeRemainingBlockComments (text, from);
            break;
        }

        if (close < open)
        {
            text.erase (close, 2);
            from = close > 0 ? close - 1 : 0;
        }
        else
        {
            removeAllOccurrences (text, text.substr (open, close + 2 - open), open);
            from = open > 0 ? open - 1 : 0;
        }
    }

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

constexpr int headerValueEndIndex = 100;
} // namespace

int getOrchestraHeaderValue (const juce::String& documentText, const juce::String& name)
{
    const auto wanted = name.trim();
    const auto defaultValue = (name == "nchnls") ? 2 : -1;

    // An empty name would otherwise match any line whose "=" stands first.
    if (wanted.isEmpty())
        return defaultValue;

    const auto lines = juce::StringArray::fromLines (removeBlockComments (documentText));
    // The engine reads its orchestra from an indented tag line too, so the header must be read there.
    int marker = 0;

    while (marker < lines.size() && lines[marker].trim() != "<CsInstruments>")
        ++marker;

    if (marker >= lines.size())
        return defaultValue;

    for (int i = marker; i < lines.size(); ++i)
    {
        auto line = lines[i].upToFirstOccurrenceOf (";", false, false).removeCharacters ("\t").trimStart();
        const auto equals = line.indexOfChar ('=');

        // The whole text before the "=" must be the name, so "nchnls" does not read "nchnls_i = 4".
        if (equals < 0 || line.substring (0, equals).trim() != wanted)
            continue;

        return IdentifierArguments::saturatingAtoi (line.substring (equals + 1, headerValueEndIndex).trim());
    }

    return defaultValue;
}
