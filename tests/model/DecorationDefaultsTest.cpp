/*
 * Pins the default properties of the decorative widgets in two ways: by calling each setter on an
 * empty node, and by sending a declaration line through the parser. The direct cases go through
 * DefaultsTestCase, which compares the complete property order and then selected values, while the
 * parser tests look at what remains once common defaults, type defaults and line identifiers have
 * been written to one node. A juce::ValueTree is a handle to shared data, so the setters take it
 * by value and still change the caller's node. Values are compared by their description, which
 * includes the kind: "int 0" and "double 0" do not match.
 */
#include "DefaultsTestCase.h"
#include "DefaultsTestNodes.h"
#include "PropertyKindDescription.h"

#include <model/VelmoraIdentifiers.h>
#include <model/defaults/DecorationDefaults.h>

#include <gtest/gtest.h>

using namespace PropertyKindDescription;
using namespace DefaultsTestNodes;

namespace
{
namespace Ids = VelmoraIds;

// The meter and port setters take a third argument. These wrappers fix it, so that the tables can
// hold plain function pointers with the (node, lineIndex) signature of DefaultsTestCase. For
// meters, false gives type "hmeter" with orientation "horizontal", and true gives "vmeter" with
// "vertical".
void setHMeterDefaults (juce::ValueTree node, int lineIndex)
{
    setMeterDefaults (node, lineIndex, false);
}
void setVMeterDefaults (juce::ValueTree node, int lineIndex)
{
    setMeterDefaults (node, lineIndex, true);
}
// The port type is passed as text and has to come back unchanged in the node's "type"; it does not
// enter the name, which is "4" for both ports at index 4.
void setCvInputDefaults (juce::ValueTree node, int lineIndex)
{
    setPortDefaults (node, lineIndex, "cvinput");
}
void setCvOutputDefaults (juce::ValueTree node, int lineIndex)
{
    setPortDefaults (node, lineIndex, "cvoutput");
}

// One order serves both meter directions, because the flag changes values and not the sequence of
// first writes. The test joins the names with single blanks and compares the whole text, so each
// literal that continues on the next row must end with exactly one blank.
const char* const meterOrder = "top left width height channelType name orientation type overlayColour meterColour "
                               "outlineColour outlineThickness value corners identChannel visible channel automatable";
// Shared by the screw and both ports. The light needs its own order because it also writes
// "colour", between "height" and "type".
const char* const squareOrder = "top left width height type name visible";

// The order text is complete but the rows are a selection: a property missing from the rows is
// still checked for presence and place, though not for its value. The C++ type of an expected
// value counts, so 0.0 asks for a double and 1 for an int. A meter's channel is its name with the
// index appended once more: index 3 gives the name "hmeter3" and the channel "hmeter33", and -99
// gives "hmeter-99" and "hmeter-99-99". A line's channel carries the index once, as "line5",
// although its name is just "5".
std::vector<DefaultsTestCase> decorationCases()
{
    // The decorations without a name row of their own are named by the bare index, and none of
    // the small squares or the sequencer writes a channel or changes "automatable".
    return {
        { "eventsequencer",
          setEventSequencerDefaults,
          6,
          "top left width height channelType colour type backgroundColour activeCellColour highlightColour "
          "fontColour textColour name identChannel orientation matrixCols matrixRows visible value "
          "numberOfSteps bpm cellWidth cellHeight",
          {
              { Ids::width, 160 },
              { Ids::height, 2 },
              { Ids::name, "6" },
              { Ids::highlightColour, "ff6495ed" },
              { Ids::textColour, "ff000000" },
              { Ids::orientation, "vertical" },
              { Ids::matrixCols, 2 },
              { Ids::matrixRows, 8 },
              { Ids::value, 1 },
              { Ids::numberOfSteps, 16 },
              { Ids::bpm, 60 },
              { Ids::cellWidth, 0 },
              { Ids::cellHeight, 0 },
          },
          { Ids::channel, Ids::automatable } },
        { "hmeter",
          setHMeterDefaults,
          3,
          meterOrder,
          {
              { Ids::width, 80 },
              { Ids::height, 16 },
              { Ids::type, "hmeter" },
              { Ids::orientation, "horizontal" },
              { Ids::name, "hmeter3" },
              { Ids::channel, "hmeter33" },
              { Ids::overlayColour, "0" },
              { Ids::meterColour, arrayOf ({ "ff00ff00" }) },
              { Ids::outlineThickness, 1 },
              { Ids::value, 0.0 },
              { Ids::corners, 3 },
              { Ids::automatable, 0.0 },
          },
          {} },
        { "vmeter",
          setVMeterDefaults,
          3,
          meterOrder,
          {
              { Ids::type, "vmeter" },
              { Ids::orientation, "vertical" },
              { Ids::name, "vmeter3" },
              { Ids::channel, "vmeter33" },
          },
          {} },
        { "hmeter for the text generator", setHMeterDefaults, -99, meterOrder, { { Ids::name, "hmeter-99" }, { Ids::channel, "hmeter-99-99" } }, {} },
        { "line",
          setLineDefaults,
          5,
          "top left width height channelType colour type name identChannel visible channel automatable",
          {
              { Ids::width, 160 },
              { Ids::height, 2 },
              { Ids::name, "5" },
              { Ids::channel, "line5" },
              { Ids::automatable, 0.0 },
          },
          {} },
        { "line for the text generator",
          setLineDefaults,
          -99,
          "top left width height channelType colour type name identChannel visible channel automatable",
          { { Ids::name, "-99" }, { Ids::channel, "line-99" } },
          {} },
        { "path",
          setPathDefaults,
          5,
          // "channel" keeps the place of its first write, straight after "height".
          "top left width text height channel points colour outlineColour name type visible readOnly "
          "doubleClickTogglesEdit automatable",
          {
              { Ids::width, 100 },
              { Ids::height, 30 },
              { Ids::text, "" },
              { Ids::name, "path5" },
              { Ids::channel, "Path5" },
              { Ids::points, arrayOf ({ 0, 0 }) },
              { Ids::outlineColour, "0" },
              { Ids::readOnly, 0 },
              { Ids::doubleClickTogglesEdit, 0 },
              { Ids::automatable, 0.0 },
          },
          {} },
        { "light",
          setLightDefaults,
          12,
          "top left width height colour type name visible",
          { { Ids::width, 30 }, { Ids::height, 30 }, { Ids::colour, "ff00ff00" }, { Ids::type, "light" }, { Ids::name, "12" } },
          { Ids::channel, Ids::automatable } },
        { "screw",
          setScrewDefaults,
          12,
          squareOrder,
          { { Ids::width, 30 }, { Ids::height, 30 }, { Ids::type, "screw" }, { Ids::name, "12" }, { Ids::visible, 1 } },
          { Ids::channel, Ids::automatable, Ids::colour } },
        { "screw for the text generator", setScrewDefaults, -99, squareOrder, { { Ids::name, "-99" } }, {} },
        { "cvinput", setCvInputDefaults, 4, squareOrder, { { Ids::type, "cvinput" }, { Ids::name, "4" } }, { Ids::channel, Ids::automatable } },
        { "cvoutput", setCvOutputDefaults, 4, squareOrder, { { Ids::type, "cvoutput" }, { Ids::name, "4" } }, { Ids::channel, Ids::automatable } },
    };
}
} // namespace

TEST (DecorationDefaults, OrderAndDistinctiveRowsOfEveryDecoration)
{
    // The checks inside are non-fatal and each case builds its own node, so a failing type neither
    // stops nor disturbs the ones after it.
    for (const auto& c : decorationCases())
        c.expectOnFreshNode();
}

// Every node starts out named "lamp". The setters that extend an existing name turn it into
// "lamp4"; on a fresh node the same step has nothing to extend and leaves the bare index. Meters
// and path build the name from their own word and drop "lamp".
TEST (DecorationDefaults, NameAppendsTheIndexToAnEarlierNameExceptForMeterAndPath)
{
    struct Case
    {
        void (*setter) (juce::ValueTree, int);
        const char* expectedName;
    };

    const Case cases[]{ { setLightDefaults, "lamp4" },
                        { setScrewDefaults, "lamp4" },
                        { setCvOutputDefaults, "lamp4" },
                        { setLineDefaults, "lamp4" },
                        { setEventSequencerDefaults, "lamp4" },
                        { setHMeterDefaults, "hmeter4" },
                        { setVMeterDefaults, "vmeter4" },
                        { setPathDefaults, "path4" } };

    for (const auto& c : cases)
    {
        auto node = fresh();
        // The name must be in place before the setter runs, since the setter reads it. The null
        // undo manager means that the change is not recorded for undo.
        node.setProperty (Ids::name, "lamp", nullptr);
        c.setter (node, 4);
        EXPECT_EQ (describeProperty (node, Ids::name), describe (c.expectedName));
    }
}

// The common defaults leave "automatable" as an int 0. Types that write it themselves turn it into
// a double 0, and those are also the ones with a channel here. The place of the property is the
// same in both groups, because a later write does not move it.
TEST (DecorationDefaultsThroughParser, NamesChannelsAndAutomatableKinds)
{
    struct Case
    {
        const char* line;
        int lineIndex;
        const char* type;
        const char* name;
        const char* channel; // nullptr: the node has no channel
        const char* automatable;
    };

    const Case cases[]{
        { "screw", 12, "screw", "12", nullptr, "int 0" },
        { "light", 12, "light", "12", nullptr, "int 0" },
        { "cvinput", 4, "cvinput", "4", nullptr, "int 0" },
        { "cvoutput", 4, "cvoutput", "4", nullptr, "int 0" },
        { "eventsequencer", 6, "eventsequencer", "6", nullptr, "int 0" },
        { "line", 5, "line", "5", "line5", "double 0" },
        { "path", 5, "path", "path5", "Path5", "double 0" },
        { "hmeter", 3, "hmeter", "hmeter3", "hmeter33", "double 0" },
        { "vmeter", 3, "vmeter", "vmeter3", "vmeter33", "double 0" },
        { "screw", -99, "screw", "-99", nullptr, "int 0" },
        { "line", -99, "line", "-99", "line-99", "double 0" },
    };

    for (const auto& c : cases)
    {
        // Type and index together identify a case, as "screw" and "line" each occur with two
        // indices.
        SCOPED_TRACE (juce::String (c.line) + " " + juce::String (c.lineIndex));
        const auto node = parsed (c.line, c.lineIndex);

        expectRows (node, { { Ids::type, c.type }, { Ids::name, c.name } });
        // A property that the node lacks is described as "absent", so a null channel in the table
        // checks that neither the common defaults nor the type wrote one.
        EXPECT_EQ (describeProperty (node, Ids::channel), c.channel != nullptr ? describe (c.channel) : "absent");
        EXPECT_EQ (describeProperty (node, Ids::automatable), c.automatable);
        EXPECT_EQ (positionOf (node, Ids::automatable), commonAutomatablePosition);
    }
}

// Parses the same type with and without identifiers, at the same index, so that any difference
// comes from the line alone.
TEST (DecorationDefaultsThroughParser, LineIdentifiersReplaceDefaultsInPlace)
{
    const auto plain = parsed ("path", 5);
    const auto declared = parsed ("path bounds(5, 6, 70, 80) channel(\"outline\")", 5);

    // A declared channel also names the widget.
    expectRows (declared, { { Ids::channel, arrayOf ({ "outline" }) }, { Ids::name, "outline" }, { Ids::points, arrayOf ({ 0, 0 }) } });
    // Equal places show that the declared channel overwrote the default instead of being added at
    // the end. The next check ties that place to "height", which would reveal a shift that affects
    // both nodes alike. The fourth number of bounds is the height, hence 80.
    EXPECT_EQ (positionOf (declared, Ids::channel), positionOf (plain, Ids::channel));
    EXPECT_EQ (positionOf (declared, Ids::channel), positionOf (declared, Ids::height) + 1);
    EXPECT_EQ ((int) declared.getProperty (Ids::height), 80);

    const auto sequencer = parsed ("eventsequencer bounds(0, 0, 300, 200) value(4)", 6);
    // The cast accepts an int or a double, so only the number is checked here and not the kind
    // that the parser stores. The default of 1 has given way to 4, while the matrix and step
    // defaults below stay untouched.
    EXPECT_EQ ((double) sequencer.getProperty (Ids::value), 4.0);
    expectRows (sequencer, { { Ids::matrixCols, 2 }, { Ids::matrixRows, 8 }, { Ids::numberOfSteps, 16 } });
}
