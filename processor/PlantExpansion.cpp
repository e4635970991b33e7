/*
 * Rewrites the document's lines so that a line naming a known plant is preceded by that plant's
 * widget lines, fitted to the instance. Each line up to the closing tag is macro-expanded and
 * parsed, then compared with the plant definitions; on a match the plant's code lines pass one by
 * one through makeBlockLine, which shares a BlockScale so that the first widget sets the factors
 * for those after it. The document's own lines are kept unchanged, and the result replaces them in
 * one swap at the end.
 */
#include "PlantExpansion.h"

#include "model/DeclarationLineMerge.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

namespace
{
/** Index of the first snapshot line that is the instance line, -1 when there is none. */
int findSurrogateLineNumber (const juce::StringArray& snapshot, const juce::String& instanceLine)
{
    // The instance line arrives trimmed, so the snapshot's lines are trimmed as well. Of several
    // identical lines the first one's index is returned.
    for (int j = 0; j < snapshot.size(); ++j)
        if (snapshot[j].trim() == instanceLine)
            return j;

    return -1;
}

/** The frame's size over the instance's, 1 for a frame without extent on that axis. */
double scaleFactor (double instanceExtent, double frameExtent)
{
    return frameExtent != 0.0 ? instanceExtent / frameExtent : 1.0;
}

juce::var prefixedChannels (const juce::var& channels, const juce::String& prefix)
{
    // A value that is not an array gives an empty list. The prefix is joined without a separator:
    // "osc1" and "gain" give "osc1gain".
    juce::Array<juce::var> prefixed;

    if (const auto* names = channels.getArray())
        for (const auto& name : *names)
            prefixed.add (prefix + name.toString());

    return prefixed;
}

/** The line without the opening braces that stand outside quoted texts: the block line gets its
    one brace at the end, and a brace left inside would swallow the identifier that follows it.
*/
juce::String withoutOpeningBraces (const juce::String& line)
{
    juce::String result;
    result.preallocateBytes (line.getNumBytesAsUTF8());
    bool inQuotes = false;

    for (auto p = line.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        // Flips at each double quote and keeps its value otherwise, so a brace inside text("a{b")
        // survives.
        inQuotes = inQuotes != (c == '"');

        if (inQuotes || c != '{')
            result += c;
    }

    return result.trimEnd();
}

// Carried through the lines of a block in order: the first widget line fills in the factors and
// clears nextIsRoot, and later lines only read the factors.
struct BlockScale
{
    double horizontal = 1.0, vertical = 1.0;
    bool nextIsRoot = true;
};

juce::String makeBlockLine (const juce::String& codeLine,
                            const juce::ValueTree& instance,
                            int plantSize,
                            int surrogateLineNumber,
                            BlockScale& scale,
                            DocumentLoadContext& context)
{
    auto expanded = codeLine;
    context.expandMacros (expanded);

    juce::ValueTree widget ("plantWidget");
    parseWidgetDeclaration (widget, expanded.trim(), -99);
    setWidgetNumberProperty (widget, VelmoraIds::plant, (float) plantSize);
    setWidgetNumberProperty (widget, VelmoraIds::surrogatelinenumber, (float) surrogateLineNumber);

    if (scale.nextIsRoot)
    {
        // The factors must be taken before setWidgetBounds overwrites the frame's own size, or
        // both would come out as 1. An instance of 200 by 50 over a frame of 100 by 100 gives 2
        // and 0.5.
        scale.horizontal = scaleFactor (getWidgetNumberProperty (instance, VelmoraIds::width), getWidgetNumberProperty (widget, VelmoraIds::width));
        scale.vertical = scaleFactor (getWidgetNumberProperty (instance, VelmoraIds::height), getWidgetNumberProperty (widget, VelmoraIds::height));
        setWidgetBounds (widget, getWidgetBounds (instance));
    }
    else
    {
        const auto scaled = [&widget] (const juce::Identifier& id, double factor)
        { setWidgetNumberProperty (widget, id, (float) (getWidgetNumberProperty (widget, id) * factor)); };

        // Positions scale along with sizes: with factors 2 and 0.5, a widget at left 10, top 20,
        // 30 wide and 40 high moves to left 20, top 10 and becomes 60 wide and 20 high.
        scaled (VelmoraIds::width, scale.horizontal);
        scaled (VelmoraIds::left, scale.horizontal);
        scaled (VelmoraIds::height, scale.vertical);
        scaled (VelmoraIds::top, scale.vertical);
    }

    const auto instanceChannel = getWidgetStringProperty (instance, VelmoraIds::channel);
    setWidgetProperty (widget, VelmoraIds::channel, prefixedChannels (getWidgetProperty (widget, VelmoraIds::channel), instanceChannel));

    const auto identChannel = getWidgetStringProperty (widget, VelmoraIds::identChannel);

    // An empty identChannel stays empty; prefixing it would give the widget the instance's channel
    // name.
    if (identChannel.isNotEmpty())
        setWidgetStringProperty (widget, VelmoraIds::identChannel, instanceChannel + identChannel);

    setWidgetProperty (widget, VelmoraIds::macronames, context.macroNames);
    setWidgetProperty (widget, VelmoraIds::macrostrings, context.macroStrings);

    scale.nextIsRoot = false;
    // The brace is looked for in the plant's line as written, before macro expansion, so a brace
    // that comes only from a macro's value does not lead to the rebuilt ending below.
    if (! codeLine.contains ("{"))
        return updateDeclarationLine (widget, expanded);

    return updateDeclarationLine (widget, withoutOpeningBraces (expanded)) + "{";
}
} // namespace

void expandPlantBlocks (juce::StringArray& lines, DocumentLoadContext& context)
{
    if (context.plantDefinitions.isEmpty())
        return;

    // Must come before the loop, since both the instance lines and the plant's lines are expanded
    // with these macros.
    context.collectMacros (lines);

    // Blocks go directly before their instance lines and are never examined again, so the result
    // is built line by line rather than by inserting into the document.
    const auto snapshot = lines;
    juce::StringArray result;
    result.ensureStorageAllocated (snapshot.size());
    int generatedLines = 0, i = 0;
    bool limitLogged = false;

    for (; i < snapshot.size(); ++i)
    {
        const auto& line = snapshot.getReference (i);

        if (line.trim().startsWith ("</Velmora>"))
            break;

        if (line.isEmpty() || line[0] == ';')
        {
            result.add (line);
            continue;
        }

        // The leading empty string puts a blank line ahead of the block. It reaches the result
        // only when a plant matches.
        juce::StringArray block{ juce::String() };
        BlockScale scale;

        auto instanceLine = line;
        context.expandMacros (instanceLine);
        instanceLine = instanceLine.trim();

        juce::ValueTree instance ("plantInstance");
        parseWidgetDeclaration (instance, instanceLine, result.size());
        const auto type = getWidgetStringProperty (instance, VelmoraIds::type);
        const auto nameSpace = getWidgetStringProperty (instance, VelmoraIds::namespace_);
        // -2 means not searched yet, while -1 means searched and not found. The linear search thus
        // runs only for lines that match a plant, and at most once for each.
        int surrogateLineNumber = -2;

        for (const auto& plant : context.plantDefinitions)
        {
            if (plant.name.trim() != type || plant.nameSpace.trim() != nameSpace)
                continue;

            // Tested before the block is built, so a plant goes in whole or not at all. The 1
            // stands for the blank line: with 65530 lines already added, a plant of 5 code lines
            // still fits and one of 6 does not.
            if (generatedLines + plant.widgetCode.size() + 1 > PlantExpansionLimits::maximumGeneratedLines)
            {
                if (! limitLogged)
                    juce::Logger::writeToLog ("Plant " + plant.name + " not expanded: the document's plants add too many lines");

                limitLogged = true;
                continue;
            }

            if (surrogateLineNumber == -2)
                surrogateLineNumber = findSurrogateLineNumber (snapshot, instanceLine);

            const auto plantSize = plant.widgetCode.size() + 2;

            for (const auto& codeLine : plant.widgetCode)
            {
                if (codeLine.isEmpty())
                    continue;

                // Such a line is reduced to the bare brace and is not parsed as a widget, so it
                // leaves the scale untouched.
                if (codeLine.contains ("}"))
                    block.add ("}");
                else
                    block.add (makeBlockLine (codeLine, instance, plantSize, surrogateLineNumber, scale, context));
            }

            result.addArray (block);
            generatedLines += block.size();
            block.clear();
        }

        // The instance line stays in the document in its unexpanded form, after its block if it
        // has one.
        result.add (line);
    }

    // The index carries on from the loop above, so the closing tag and what follows it are copied
    // without looking for plants.
    for (; i < snapshot.size(); ++i)
        result.add (snapshot[i]);

    lines.swapWith (result);
}
