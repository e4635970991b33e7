// Declaration text never crashes the way back: parse a line, write every identifier of the node
// back as text, merge the node into its own line, and parse the merged line again.

#include "model/DeclarationLineMerge.h"
#include "model/DeclarationTextGenerator.h"
#include "model/WidgetDeclarationParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Declaration lines are short; longer inputs only slow the search down.
    if (size > 4096)
        return 0;

    // Text reaches the model as juce::String, which holds valid UTF-8 only.
    const auto* text = reinterpret_cast<const char*> (data);

    if (! juce::CharPointer_UTF8::isValidString (text, (int) size))
        return 0;

    const auto line = juce::String::fromUTF8 (text, (int) size);

    juce::ValueTree node ("WidgetFromLine_1");
    parseWidgetDeclaration (node, line, 1);

    const auto defaults = makeDefaultWidgetNode (node);

    for (auto& name : getAppendableIdentifierNames())
        makeIdentifierText (node, name, defaults);

    for (auto* name : { "type", "channelarray", "colour:0", "colour:1", "fontColour:1", "tableColour:", "meterColour:" })
        makeIdentifierText (node, name);

    const auto merged = updateDeclarationLine (node, line);

    juce::ValueTree again ("WidgetFromLine_1");
    parseWidgetDeclaration (again, merged, 1);
    updateDeclarationLine (again, merged);
    return 0;
}
