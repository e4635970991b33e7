#include "XmlParsing.h"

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

std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
{
    if (hasInstructionInsideElements (text))
        return {};

    return juce::parseXML (text);
}
