#pragma once

#include "processor/DocumentLoadContext.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace juce
{
// Readable failure messages for the texts the loader tests compare.
inline void PrintTo (const String& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo (const StringArray& texts, std::ostream* out)
{
    *out << "[" << texts.joinIntoString ("|").toStdString() << "]";
}
} // namespace juce

/** The processor's loading state, owned here so the loading functions can run without a processor. */
struct LoadState
{
    explicit LoadState (const juce::File& document = {})
        : context (document, macros, macroNames, macroStrings, plants, scriptOutputLines)
    {
    }

    juce::NamedValueSet macros;
    juce::var macroNames, macroStrings;
    juce::Array<PlantDefinition> plants;
    juce::StringArray scriptOutputLines;
    DocumentLoadContext context;
};

/** Lines of a text written with "\n" between them. */
inline juce::StringArray linesOf (const juce::String& text)
{
    return juce::StringArray::fromLines (text);
}
