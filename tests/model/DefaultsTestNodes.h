#pragma once

#include <model/WidgetDeclarationParser.h>

/*  Nodes for the per-type defaults tests: a fresh one for calling a setter directly, and one that
    went through the declaration parser, as the document loader builds it.
*/
namespace DefaultsTestNodes
{
inline juce::ValueTree fresh (int lineIndex = 0)
{
    return juce::ValueTree ("WidgetFromLine_" + juce::String (lineIndex));
}

inline juce::ValueTree parsed (const juce::String& line, int lineIndex)
{
    auto node = fresh (lineIndex);
    parseWidgetDeclaration (node, line, lineIndex);
    return node;
}

/** Places among the common defaults, which every parsed node lists first. */
constexpr int commonActivePosition = 6;
constexpr int commonAutomatablePosition = 8;
} // namespace DefaultsTestNodes
