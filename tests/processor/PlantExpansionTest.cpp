/*
 * Checks how an instance line of a plant is expanded into the plant's widget code. The Expansion
 * helper wraps instance lines in a small document, runs expandPlantBlocks on it and keeps the
 * resulting lines. Tests then check line positions and counts, or parse a generated line back into
 * a ValueTree to compare its properties. The wrapping document has five lines with a single
 * instance, which is the base for the expected counts and indices.
 */
#include "LoaderFixtures.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "processor/PlantExpansion.h"

namespace
{
PlantDefinition makePlant (const juce::String& name, const juce::String& nameSpace, const juce::StringArray& code)
{
    PlantDefinition plant;
    plant.name = name;
    plant.nameSpace = nameSpace;
    plant.widgetCode = code;
    return plant;
}

// The frame's 200 by 100 extent is the reference size: an instance's bounds divided by it give the
// scale for the widgets inside.
const juce::StringArray frameAndKnob{ "groupbox bounds(0, 0, 200, 100) {", "rslider bounds(20, 10, 50, 50) channel(\"gain\")", "}" };

// Expands in its constructor, so a finished instance already holds the result. The plants have to
// be stored first, because expandPlantBlocks reaches them only through the state's context.
struct Expansion
{
    Expansion (const juce::String& widgetLines, const juce::Array<PlantDefinition>& plants)
    {
        state.plants = plants;
        lines = linesOf ("<Velmora>\n" + widgetLines + "\n</Velmora>\n<CsInstruments>\n</CsInstruments>");
        expandPlantBlocks (lines, state.context);
    }

    /** The node that a generated line declares. */
    static juce::ValueTree parsed (const juce::String& line)
    {
        // A fresh node for each call keeps properties of one line from showing up in the check of
        // another.
        juce::ValueTree node ("check");
        parseWidgetDeclaration (node, line, 0);
        return node;
    }

    LoadState state;
    juce::StringArray lines;
};
} // namespace

TEST (PlantExpansion, BlockPrecedesTheInstanceWithScaledBoundsAndPrefixedChannels)
{
    const Expansion expansion ("voice bounds(10, 20, 400, 300) channel(\"voice1_\")", { makePlant ("voice", {}, frameAndKnob) });
    const auto& lines = expansion.lines;

    // Five document lines plus a blank line and the three code lines make nine. The instance
    // itself moves from index 1 to index 5, behind its block.
    ASSERT_EQ (lines.size(), 9);
    EXPECT_EQ (lines[1], "");
    EXPECT_TRUE (lines[2].endsWith ("{"));
    EXPECT_EQ (lines[4], "}");
    EXPECT_EQ (lines[5], "voice bounds(10, 20, 400, 300) channel(\"voice1_\")");

    const auto frame = Expansion::parsed (lines[2]);
    const auto knob = Expansion::parsed (lines[3]);
    EXPECT_EQ (getWidgetBounds (frame), juce::Rectangle<int> (10, 20, 400, 300));
    // The instance is 400 by 300 against a frame of 200 by 100, so x and width double while y and
    // height triple: 20, 10, 50, 50 becomes 40, 30, 100, 150. The instance's position goes to the
    // frame alone and is not added to the knob.
    EXPECT_EQ (getWidgetBounds (knob), juce::Rectangle<int> (40, 30, 100, 150));
    EXPECT_EQ (getWidgetStringProperty (knob, VelmoraIds::channel), "voice1_gain");
}

TEST (PlantExpansion, FrameLineEndsInItsOnlyBraceAndParsesBackWithItsPlant)
{
    const Expansion expansion ("voice bounds(10, 20, 400, 300)", { makePlant ("voice", {}, frameAndKnob) });
    const auto& frameLine = expansion.lines[2];

    EXPECT_TRUE (frameLine.trimEnd().endsWith ("{")) << frameLine;
    EXPECT_EQ (frameLine.indexOfChar ('{'), frameLine.lastIndexOf ("{")) << frameLine;

    // The regenerated line, parsed again, keeps every identifier the generator wrote.
    const auto frame = Expansion::parsed (frameLine);
    // The plant number equals the index where the instance line ends up: 1 plus a blank line and
    // three code lines. The quoted plant further down has two code lines, which gives 4.
    EXPECT_EQ (getWidgetNumberProperty (frame, VelmoraIds::plant), 5.0f) << frameLine;
    EXPECT_EQ (getWidgetNumberProperty (frame, VelmoraIds::surrogatelinenumber), 1.0f) << frameLine;
    EXPECT_EQ (getWidgetNumberProperty (Expansion::parsed (expansion.lines[3]), VelmoraIds::plant), 5.0f);

    // A brace inside a quoted text is the text's own.
    const Expansion quoted ("voice bounds(10, 20, 400, 300)",
                            { makePlant ("voice", {}, { "groupbox bounds(0, 0, 200, 100) text(\"Voice {1\") {", "}" }) });
    const auto quotedFrame = Expansion::parsed (quoted.lines[2]);
    EXPECT_EQ (getWidgetStringProperty (quotedFrame, VelmoraIds::text), "Voice {1") << quoted.lines[2];
    EXPECT_EQ (getWidgetNumberProperty (quotedFrame, VelmoraIds::plant), 4.0f) << quoted.lines[2];
}

// A frame of zero width and height offers nothing to divide by, so the factor falls back to 1 and
// the knob keeps its bounds.
TEST (PlantExpansion, FrameWithoutExtentScalesByOne)
{
    const Expansion expansion ("voice bounds(0, 0, 400, 300)",
                               { makePlant ("voice", {}, { "groupbox bounds(0, 0, 0, 0)", "rslider bounds(20, 10, 50, 50) channel(\"gain\")" }) });

    const auto knob = Expansion::parsed (expansion.lines[3]);
    EXPECT_EQ (getWidgetBounds (knob), juce::Rectangle<int> (20, 10, 50, 50));
}

TEST (PlantExpansion, InstanceWithoutChannelKeepsTheChannelNames)
{
    const Expansion expansion ("voice bounds(0, 0, 200, 100)", { makePlant ("voice", {}, frameAndKnob) });

    EXPECT_EQ (getWidgetStringProperty (Expansion::parsed (expansion.lines[3]), VelmoraIds::channel), "gain");
}

TEST (PlantExpansion, TwoInstancesGiveTwoBlocksWithTheirOwnPrefixes)
{
    const Expansion expansion ("voice bounds(0, 0, 200, 100) channel(\"a_\")\nvoice bounds(0, 0, 200, 100) channel(\"b_\")",
                               { makePlant ("voice", {}, frameAndKnob) });
    const auto& lines = expansion.lines;

    // Six document lines plus two blocks of four. The second block starts behind the first
    // instance at index 5, which puts its knob at 8 and its instance at 10.
    ASSERT_EQ (lines.size(), 14);
    EXPECT_EQ (getWidgetStringProperty (Expansion::parsed (lines[3]), VelmoraIds::channel), "a_gain");
    EXPECT_TRUE (lines[5].contains ("a_\""));
    EXPECT_EQ (getWidgetStringProperty (Expansion::parsed (lines[8]), VelmoraIds::channel), "b_gain");
    EXPECT_TRUE (lines[10].contains ("b_\""));
}

// Five lines mean that nothing was expanded, nine that one block was added. An instance without a
// namespace does not match a plant that has one, and leading spaces do not stop a match.
TEST (PlantExpansion, NamespaceMustMatchAndCommentsAreSkipped)
{
    const juce::Array<PlantDefinition> plants{ makePlant ("voice", "synth", frameAndKnob) };

    EXPECT_EQ (Expansion ("voice bounds(0, 0, 200, 100) namespace(\"other\")", plants).lines.size(), 5);
    EXPECT_EQ (Expansion ("voice bounds(0, 0, 200, 100)", plants).lines.size(), 5);
    EXPECT_EQ (Expansion ("; voice bounds(0, 0, 200, 100) namespace(\"synth\")", plants).lines.size(), 5);
    EXPECT_EQ (Expansion ("    voice bounds(0, 0, 200, 100) namespace(\"synth\")", plants).lines.size(), 9);
}

TEST (PlantExpansion, InstancesAfterTheSectionAreLeftAlone)
{
    // The empty section expands to nothing; this object only supplies a state that already knows
    // the plant for the call below.
    const Expansion expansion ("", { makePlant ("voice", {}, frameAndKnob) });
    auto lines = linesOf ("<Velmora>\n</Velmora>\nvoice bounds(0, 0, 200, 100)");
    expandPlantBlocks (lines, const_cast<LoadState&> (expansion.state).context);

    EXPECT_EQ (lines.size(), 3);
}

TEST (PlantExpansion, GeneratedLinesAreBounded)
{
    juce::StringArray code{ "groupbox bounds(0, 0, 10, 10)" };

    // "}" lines cost no regeneration, so the limit is reached quickly.
    for (int k = 0; k < 1000; ++k)
        code.add ("}");

    juce::String instances;

    for (int k = 0; k < 200; ++k)
        instances << "voice bounds(0, 0, 10, 10)\n";

    const Expansion expansion (instances, { makePlant ("voice", {}, code) });

    // Unbounded, 200 blocks of 1002 lines would exceed 200000. The slack of 210 covers the 205
    // lines of the document itself; the 1100 below allows for one whole block that no longer fits.
    EXPECT_LE (expansion.lines.size(), PlantExpansionLimits::maximumGeneratedLines + 210);
    EXPECT_GT (expansion.lines.size(), PlantExpansionLimits::maximumGeneratedLines - 1100);
}
