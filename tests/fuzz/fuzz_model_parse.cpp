// Feeds arbitrary text to the declaration parser, the identifier dispatch on a live node and the
// tokeniser: none of them may crash, hang or grow memory without bound, whatever the text.

#include "model/IdentifierDispatch.h"
#include "model/IdentifierTokeniser.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The text as the program makes it from document bytes: juce::String requires valid UTF-8, so
    // bytes that are not are read as Windows-1252, as the document loader's file reading does.
    const auto text = juce::String::createStringFromData (data, static_cast<int> (size));

    const auto tokens = tokeniseIdentifiers (text);

    if (tokens.names.size() != tokens.arguments.size())
        __builtin_trap();

    for (int i = 0; i < tokens.size(); ++i)
        splitArgumentText (tokens.arguments[i]);

    // A declaration line into a fresh node, as the document loader parses it.
    juce::ValueTree widgetData ("VelmoraWidgetData");
    juce::ValueTree node ("WidgetFromLine_1");
    widgetData.appendChild (node, nullptr);
    parseWidgetDeclaration (node, text, 1);

    // The same text as run-time identifier text on the parsed node, and on nodes of types whose
    // setters read what the node already holds.
    applyIdentifiers (node, text);

    for (const auto* type : { "combobox", "texteditor", "gentable", "eventsequencer" })
    {
        juce::ValueTree live ("WidgetFromLine_2");
        parseWidgetDeclaration (live, type, 2);
        applyIdentifiers (live, text);
        applyIdentifiers (live, text);
    }

    return 0;
}
