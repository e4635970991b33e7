/*
 * Pins the defaults of the form, the image and the groupbox, first straight from their setters and
 * then after the parser has combined them with the common defaults and the line's own identifiers.
 * Fresh-node cases run through DefaultsTestCase; the other tests vary what the node held
 * beforehand or which line is parsed. Two rules run through them: a later write replaces the
 * value, and the property keeps the place of its first write. The parser therefore has to apply
 * common defaults, type defaults and line identifiers in that order.
 */
#include "DefaultsTestCase.h"
#include "DefaultsTestNodes.h"
#include "PropertyKindDescription.h"

#include <model/VelmoraIdentifiers.h>
#include <model/defaults/FormDefaults.h>

#include <gtest/gtest.h>

using namespace PropertyKindDescription;
using namespace DefaultsTestNodes;

namespace
{
namespace Ids = VelmoraIds;

// Shared by all image cases, since the index changes values but not which properties are written
// or when.
const char* const imageOrder = "top left width height cropX cropY cropWidth cropHeight shape corners channelType colour "
                               "outlineColour outlineThickness popup plant type file name svgElement identChannel visible "
                               "channel automatable";

// Image and groupbox append the index to a fixed word and use the result for both name and
// channel. Index 0 gets no special treatment and a negative index keeps its sign: "image0" and
// "image-99".
std::vector<DefaultsTestCase> surfaceCases()
{
    // setFormDefaults takes no index, so this lambda drops it to fit the function pointer in
    // DefaultsTestCase. It must stay without captures, because only such a lambda converts to a
    // plain function pointer. The index 7 of the form case accordingly appears in none of its
    // expected values.
    const auto form = [] (juce::ValueTree node, int)
    { setFormDefaults (node); };

    return {
        // The processor reads its configuration from the form node, so every form row is listed.
        { "form",
          form,
          7,
          "top left width height caption name type guiRefresh preCycles channel identChannel automatable "
          "visible scrollbars titleBarColour titleBarGradient style channelType sidechain fontColour colour",
          {
              { Ids::top, 10 },
              { Ids::left, 10 },
              { Ids::width, 600 },
              { Ids::height, 300 },
              { Ids::caption, "" },
              { Ids::name, "form" },
              { Ids::type, "form" },
              { Ids::guiRefresh, 128 },
              { Ids::preCycles, 0 },
              { Ids::channel, "form" },
              { Ids::identChannel, "" },
              { Ids::automatable, 0.0 },
              { Ids::visible, 1 },
              { Ids::scrollbars, 0 },
              { Ids::titleBarColour, "ff39464c" },
              { Ids::titleBarGradient, 0.15000000596046448 },
              { Ids::style, "" },
              { Ids::channelType, "number" },
              { Ids::sidechain, 0 },
              { Ids::fontColour, "" },
              { Ids::colour, "ff0295cf" },
          },
          // Settings without a default stay absent, so readers treat them as not set; guiMode and
          // the folders come from the common defaults.
          { Ids::latency, Ids::logger, Ids::importfiles, Ids::autoUpdate, Ids::guiMode, Ids::openGL, Ids::typeface, Ids::opcodeDir } },
        { "image",
          setImageDefaults,
          3,
          imageOrder,
          {
              { Ids::width, 160 },
              { Ids::height, 120 },
              { Ids::cropX, 0 },
              { Ids::cropY, 0 },
              { Ids::cropWidth, 0 },
              { Ids::cropHeight, 0 },
              { Ids::shape, "square" },
              { Ids::corners, 0 },
              { Ids::colour, "ffffffff" },
              { Ids::outlineColour, "ffffffff" },
              { Ids::outlineThickness, 0 },
              { Ids::plant, "" },
              { Ids::svgElement, "" },
              { Ids::name, "image3" },
              { Ids::channel, "image3" },
              { Ids::automatable, 0.0 },
          },
          {} },
        { "image at index 0", setImageDefaults, 0, imageOrder, { { Ids::name, "image0" }, { Ids::channel, "image0" } }, {} },
        { "image for the text generator", setImageDefaults, -99, imageOrder, { { Ids::name, "image-99" }, { Ids::channel, "image-99" } }, {} },
        { "groupbox",
          setGroupBoxDefaults,
          12,
          "top left width height corners colour fontColour outlineColour popup plant child outlineThickness "
          "lineThickness channelType align type name identChannel visible imggroupbox channel automatable",
          {
              { Ids::width, 180 },
              { Ids::height, 122 },
              { Ids::corners, 5 },
              { Ids::colour, "ff232323" },
              { Ids::fontColour, "ffa0a0a0" },
              { Ids::outlineColour, "ffa0a0a0" },
              { Ids::child, 0 },
              { Ids::outlineThickness, 1 },
              { Ids::lineThickness, 1 },
              { Ids::align, "centre" },
              { Ids::imggroupbox, "" },
              { Ids::name, "groupbox12" },
              { Ids::channel, "groupbox12" },
              { Ids::automatable, 0.0 },
          },
          {} },
    };
}
} // namespace

TEST (FormDefaults, OrderAndDistinctiveRowsOfEverySurface)
{
    for (const auto& c : surfaceCases())
        c.expectOnFreshNode();
}

// 0.15 has no exact binary form. As a float widened to double it is 0.15000000596046448, which
// differs from the double literal 0.15, and the widened number is what the node holds. Writing the
// default as a double literal in the setter would change the stored value and fail both
// comparisons.
TEST (FormDefaults, TitleBarGradientIsTheSinglePrecisionValue)
{
    auto node = fresh();
    setFormDefaults (node);

    const auto gradient = node.getProperty (Ids::titleBarGradient);
    // The cast below would also convert an int or a text, so the kind is checked first.
    ASSERT_TRUE (gradient.isDouble());
    EXPECT_EQ ((double) gradient, (double) 0.15f);
    EXPECT_NE ((double) gradient, 0.15);
}

// The setter writes without looking at what is there: 16 becomes 128 and "myForm" becomes "form".
// It must therefore run before a line's own settings are applied, or it would wipe them out.
TEST (FormDefaults, RewritingADefaultChangesOnlyItsValue)
{
    auto node = fresh();
    node.setProperty (Ids::guiRefresh, 16, nullptr);
    node.setProperty (Ids::name, "myForm", nullptr);
    setFormDefaults (node);

    // Properties that the node already held keep their first places.
    EXPECT_EQ (node.getPropertyName (0), Ids::guiRefresh);
    // On a fresh node "name" comes sixth and "guiRefresh" eighth. Here they were written before
    // the setter ran, so they stay second and first.
    EXPECT_EQ (node.getPropertyName (1), Ids::name);
    expectRows (node, { { Ids::guiRefresh, 128 }, { Ids::name, "form" } });
}

// The earlier name is replaced, not extended, so the result is "image12" and never "earlier12".
TEST (FormDefaults, ImageAndGroupBoxNamesIgnoreWhatTheNodeHeld)
{
    struct Case
    {
        void (*setter) (juce::ValueTree, int);
        const char* expected;
    };

    for (const auto& c : { Case{ &setImageDefaults, "image12" }, Case{ &setGroupBoxDefaults, "groupbox12" } })
    {
        SCOPED_TRACE (c.expected);
        auto node = fresh();
        node.setProperty (Ids::name, "earlier", nullptr);
        // The type is filled in as well, because a setter that built the name from the stored type
        // before rewriting it would also produce "earlier12".
        node.setProperty (Ids::type, "earlier", nullptr);
        c.setter (node, 12);
        expectRows (node, { { Ids::name, c.expected }, { Ids::channel, c.expected } });
    }
}

// Parses a form line without identifiers, at an ordinary index and at -99. The expected rows mix
// both sources: "guiMode", "openGL", "typeface" and "opcodeDir" are not written by the form setter
// and come from the common defaults, while "titleBarGradient" and the size show the form's own
// values on top.
TEST (FormDefaultsThroughParser, ProcessorSettingsOfABareFormLine)
{
    for (const int lineIndex : { 0, -99 })
    {
        SCOPED_TRACE (lineIndex);
        const auto node = parsed ("form", lineIndex);

        expectRows (node,
                    {
                        { Ids::guiMode, "polling" },
                        { Ids::guiRefresh, 128 },
                        { Ids::preCycles, 0 },
                        { Ids::caption, "" },
                        { Ids::width, 600 },
                        { Ids::height, 300 },
                        { Ids::manufacturer, "VelmoraAudio" },
                        { Ids::openGL, 0 },
                        { Ids::typeface, "" },
                        { Ids::opcodeDir, "" },
                        { Ids::opcode6Dir64, "" },
                        { Ids::name, "form" },
                        { Ids::channel, "form" },
                        { Ids::titleBarGradient, (double) 0.15f },
                        { Ids::automatable, 0.0 },
                        { Ids::lineNumber, lineIndex },
                    });

        // These must stay absent even after the common defaults have run, so that hasProperty can
        // tell a setting that was never given from one that holds a default.
        for (auto* identifier : { &Ids::latency, &Ids::logger, &Ids::importfiles, &Ids::autoUpdate })
            EXPECT_FALSE (node.hasProperty (*identifier)) << identifier->toString();

        // "automatable" keeps its place among the common defaults; only its kind changes.
        EXPECT_EQ (positionOf (node, Ids::automatable), commonAutomatablePosition);
    }

    // Nothing but "lineNumber" depends on the index.
    auto first = fresh(), generator = fresh();
    // Calls the parser directly, because parsed() would put the index into the tree's type name.
    // isEquivalentTo compares that type too, so both nodes start from fresh() with index 0.
    parseWidgetDeclaration (first, "form", 0);
    parseWidgetDeclaration (generator, "form", -99);
    // Levels the one expected difference; after that a single comparison covers all the remaining
    // properties.
    generator.setProperty (Ids::lineNumber, 0, nullptr);
    EXPECT_TRUE (first.isEquivalentTo (generator));
}

// Both lines are parsed at the same index, so their places can be compared directly.
TEST (FormDefaultsThroughParser, LineSettingsReplaceTheDefaultsInPlace)
{
    const auto plain = parsed ("form", 0);
    const auto declared = parsed ("form caption(\"Synth\") bounds(0, 0, 400, 320) guiRefresh(32) guiMode(\"queue\")", 0);

    EXPECT_EQ (declared.getProperty (Ids::caption).toString(), "Synth");
    EXPECT_EQ ((int) declared.getProperty (Ids::width), 400);
    EXPECT_EQ ((int) declared.getProperty (Ids::height), 320);
    // Read through a cast, so the check holds whether the parser stores an int or a double. The
    // third and fourth numbers of bounds are the width and height read above.
    EXPECT_EQ ((double) declared.getProperty (Ids::guiRefresh), 32.0);
    EXPECT_EQ (declared.getProperty (Ids::guiMode).toString(), "queue");

    // "guiMode" comes from the common defaults and not from the form setter, so replacement in
    // place is checked for that source too.
    for (auto* identifier : { &Ids::caption, &Ids::width, &Ids::guiRefresh, &Ids::guiMode })
        EXPECT_EQ (positionOf (declared, *identifier), positionOf (plain, *identifier)) << identifier->toString();

    // Settings that the line does not mention keep their defaults.
    expectRows (declared, { { Ids::preCycles, 0 }, { Ids::colour, "ff0295cf" } });
}

// In the parser the common defaults have already filled the node when the type's setter runs. The
// names still consist only of the fixed word and the index, so nothing written earlier leaks into
// them.
TEST (FormDefaultsThroughParser, ImageAndGroupBoxNamesFollowTheLineIndex)
{
    expectRows (parsed ("image", 3), { { Ids::name, "image3" }, { Ids::channel, "image3" }, { Ids::automatable, 0.0 } });
    expectRows (parsed ("groupbox", 12), { { Ids::name, "groupbox12" }, { Ids::channel, "groupbox12" }, { Ids::align, "centre" } });
}
