#include "XmlParsing.h"

#include <cstring>

bool hasInstructionInsideElements (const juce::String& text)
{
    bool insideElements = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (*p != '<')
            continue;

        const auto next = p[1];

        if (next == '?' && insideElements)
            return true;

        // Declarations, comments and instructions before the first element are read as JUCE reads them.
        if (next != '?' && next != '!')
            insideElements = true;
    }

    return false;
}

namespace
{
using CharPointer = juce::String::CharPointerType;

/** The character after the first occurrence of the ending at or after p, or the text's end. */
CharPointer skipPast (CharPointer p, const char* ending)
{
    const auto length = (int) std::strlen (ending);

    for (; ! p.isEmpty(); ++p)
        if (p.compareUpTo (juce::CharPointer_ASCII (ending), length) == 0)
            return p + length;

    return p;
}

bool startsWith (CharPointer p, const char* text)
{
    return p.compareUpTo (juce::CharPointer_ASCII (text), (int) std::strlen (text)) == 0;
}
} // namespace

int findXmlNestingDepth (const juce::String& text, int limit)
{
    int depth = 0, deepest = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        // What the parser reads as no element is skipped whole: tags written inside a comment or
        // character data would count otherwise, and closing ones there could hide real nesting.
        if (startsWith (p, "<!--"))
            p = skipPast (p + 4, "-->");
        else if (startsWith (p, "<![CDATA["))
            p = skipPast (p + 9, "]]>");
        else if (startsWith (p, "<?"))
            p = skipPast (p + 2, "?>");
        else if (startsWith (p, "<!"))
            p = skipPast (p + 2, ">");
        else if (startsWith (p, "</"))
        {
            // A closing tag ends the element open at the time, whatever its name; a stray one ends none.
            depth = juce::jmax (0, depth - 1);
            p = skipPast (p + 2, ">");
        }
        else
        {
            // An opening tag, to its ">" outside quoted attribute values: it nests unless it closes itself.
            juce::juce_wchar quote = 0, previous = 0;
            auto q = p + 1;

            for (; ! q.isEmpty() && (quote != 0 || *q != '>'); ++q)
            {
                if (quote == 0 && (*q == '"' || *q == '\''))
                    quote = *q;
                else if (*q == quote)
                    quote = 0;

                previous = *q;
            }

            if (q.isEmpty() || previous != '/')
                deepest = juce::jmax (deepest, ++depth);

            p = q.isEmpty() ? q : q + 1;
        }

        if (deepest > limit)
            break;
    }

    return deepest;
}

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text, int maximumNesting)
{
    if (hasInstructionInsideElements (text) || findXmlNestingDepth (text, maximumNesting) > maximumNesting)
        return {};

    return juce::parseXML (text);
}
