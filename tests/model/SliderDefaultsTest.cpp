/*
 * Pins down the default properties that eight slider-like widget types receive: their names,
 * order, kinds and values. Nodes and expected rows are both turned into text lines, so one
 * comparison covers all of these at once. The rotary slider has a full list, used once on a fresh
 * node and once merged over the common defaults for the parser's route. The other types are
 * covered by a table with their property order and distinctive rows. The remaining tests check how
 * parsed lines change defaults and how the line index enters names and channels.
 */
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/defaults/SliderDefaults.h"
#include "DefaultsTestCase.h"
#include "PropertyKindDescription.h"

#include <gmock/gmock.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

using PropertyKindDescription::arrayOf;
using PropertyKindDescription::describe;
using PropertyKindDescription::describeProperty;
using PropertyKindDescription::Row;

namespace
{
namespace Ids = VelmoraIds;

/** Every property of the node, in its order, as "name = kind value". */
std::vector<std::string> describeNode (const juce::ValueTree& node)
{
    // Text is compared instead of vars because it includes the kind: an integer 1 and a double 1
    // can compare equal as vars but give different lines.
    std::vector<std::string> lines;

    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName (i);
        lines.push_back ((name.toString() + " = " + describe (node.getProperty (name))).toStdString());
    }

    return lines;
}

// Has to build its lines exactly as describeNode does, since the two results are compared line by
// line.
std::vector<std::string> describeRows (const std::vector<Row>& rows)
{
    std::vector<std::string> lines;

    for (const auto& [name, value] : rows)
        lines.push_back ((name.toString() + " = " + describe (value)).toStdString());

    return lines;
}

// These defaults pass through single precision, so the stored double is about 0.100000001 instead
// of 0.1. The literal 0.1 elsewhere in the tables, as for the hslider's trackerThickness, marks a
// value that was not narrowed.
const double float01 = (double) 0.1f;
const double float07 = (double) 0.7f;
const double float09 = (double) 0.9f;

/** The rotary slider's own properties on a fresh node, in first-write order. */
std::vector<Row> rsliderGolden (int lineIndex)
{
    // Joins a word and the line index: "rslider" with 7 gives "rslider7", and a negative index
    // keeps its sign, as in "rslider-99".
    const auto indexed = [lineIndex] (const char* word)
    { return juce::String (word) + juce::String (lineIndex); };

    // The spelling of each number matters: 0 stands for an integer and 0.0 for a double, so min
    // and valueTextBox differ in kind. The last two rows are void, yet they must be present on the
    // node. Moving a row changes the expected write order.
    return {
        { Ids::top, 10 },
        { Ids::left, 10 },
        { Ids::width, 60 },
        { Ids::height, 60 },
        { Ids::textBoxOutlineColour, "b2808080" },
        { Ids::channel, arrayOf ({ indexed ("rslider") }) },
        { Ids::min, 0 },
        { Ids::channelType, "number" },
        { Ids::max, 1 },
        { Ids::value, 0 },
        { Ids::sliderSkew, 1 },
        { Ids::increment, 0.001 },
        { Ids::text, "" },
        { Ids::valueTextBox, 0.0 },
        { Ids::textBoxColour, "0" },
        { Ids::caption, "" },
        { Ids::colour, "fff5f5f5" },
        { Ids::trackerColour, "ff93d200" },
        { Ids::trackerBackgroundColour, "ff000000" },
        { Ids::markerColour, "ff505050" },
        { Ids::markerThickness, 1.0 },
        { Ids::markerStart, 0.5 },
        { Ids::markerEnd, float09 },
        { Ids::fontColour, "ffa0a0a0" },
        { Ids::textColour, "ffa0a0a0" },
        { Ids::outlineColour, "ff3a3a3a" },
        { Ids::midichan, -99 },
        { Ids::midictrl, -99 },
        { Ids::name, indexed ("rslider") },
        { Ids::type, "rslider" },
        { Ids::kind, "rotary" },
        { Ids::decimalplaces, 1 },
        { Ids::velocity, 0 },
        { Ids::identChannel, "" },
        { Ids::trackerThickness, 1.0 },
        { Ids::trackerInsideRadius, float07 },
        { Ids::trackerOutsideRadius, 1.0 },
        { Ids::trackerStart, float01 },
        { Ids::trackerEnd, float09 },
        { Ids::trackerCentre, float01 },
        { Ids::visible, 1 },
        { Ids::imgslider, "" },
        { Ids::imgsliderbg, "" },
        { Ids::style, "flat" },
        { Ids::automatable, 1.0 },
        { Ids::valuePrefix, "" },
        { Ids::valuePostfix, "" },
        { Ids::valueTextBoxBounds, juce::var() },
        { Ids::sliderBounds, juce::var() },
    };
}
} // namespace

TEST (SliderDefaults, RotarySliderOnFreshNodeMatchesGoldenInOrderAndKind)
{
    // The index passed to the setter is the one expected in the channel and the name.
    juce::ValueTree node ("WidgetFromLine_7");
    setRSliderDefaults (node, 7);

    EXPECT_THAT (describeNode (node), ::testing::ElementsAreArray (describeRows (rsliderGolden (7))));
}

// For black, brightening by 0.3 gives each channel 255 - 255 / 1.3, about 58.8, which is cut to 58
// or hex 3a, while the alpha stays ff. This is the outlineColour of the rotary slider and the
// encoder.
TEST (SliderDefaults, DerivedColoursAreWhatJuceColourWrites)
{
    // The stored texts must stay what the colour class itself produces, since the editor parses
    // them back and the text generator compares against them.
    EXPECT_EQ (juce::Colours::black.brighter (0.3f).toString(), "ff3a3a3a");
    // Fully transparent black is the number zero, and the hex text has no leading zeros, so it is
    // "0" and not eight digits. textBoxColour expects this short form.
    EXPECT_EQ (juce::Colour::fromHSV (0.0f, 0.0f, 0.0f, 0.0f).toString(), "0");
}

TEST (SliderDefaults, FinalNameIgnoresAnyEarlierName)
{
    juce::ValueTree node ("WidgetFromLine_7");
    // Set before the defaults run, so the test shows that they overwrite a name instead of keeping
    // it or building on it.
    node.setProperty (Ids::name, "someOtherName", nullptr);
    setRSliderDefaults (node, 7);

    EXPECT_EQ (describeProperty (node, Ids::name), "text \"rslider7\"");
    EXPECT_EQ (describeProperty (node, Ids::type), "text \"rslider\"");
}

namespace
{

// Each entry holds a label, the setter, the line index, the full property order as one text, the
// rows that set the type apart, and properties the type does not write. The last list names
// nothing that occurs in the order text, so a property added to a type may need changes in both.
std::vector<DefaultsTestCase> sliderCases()
{
    // Adjacent literals are joined by the compiler, so each piece of an order text needs its
    // trailing blank, or two names would run together. The first entry uses -99 to cover a
    // negative index. Both range types have two channels built on "rangesliderMin" and
    // "rangesliderMax", not on their own type name, and so share them for equal indices. hslider
    // and vslider look alike but differ in order: only the former has gradient, and identChannel
    // and trackerThickness change places.
    return {
        { "rslider -99",
          setRSliderDefaults,
          -99,
          "top left width height textBoxOutlineColour channel min channelType max value "
          "sliderSkew increment text valueTextBox textBoxColour caption colour "
          "trackerColour trackerBackgroundColour markerColour markerThickness markerStart "
          "markerEnd fontColour textColour outlineColour midichan midictrl name type kind "
          "decimalplaces velocity identChannel trackerThickness trackerInsideRadius "
          "trackerOutsideRadius trackerStart trackerEnd trackerCentre visible imgslider "
          "imgsliderbg style automatable valuePrefix valuePostfix valueTextBoxBounds "
          "sliderBounds",
          {
              { Ids::channel, arrayOf ({ "rslider-99" }) },
              { Ids::name, "rslider-99" },
          },
          {} },
        { "hslider",
          setHSliderDefaults,
          3,
          "top left width height channel min max value text valueTextBox caption "
          "channelType colour gapMarkers trackerColour trackerBackgroundColour fontColour "
          "textColour sliderSkew increment velocity midichan midictrl name type kind "
          "decimalplaces identChannel trackerThickness visible gradient imgslider "
          "imgsliderbg style automatable valuePrefix valuePostfix trackerStart trackerEnd "
          "trackerCentre",
          {
              { Ids::width, 150 },
              { Ids::height, 50 },
              { Ids::channel, arrayOf ({ "hslider3" }) },
              { Ids::name, "hslider3" },
              { Ids::type, "hslider" },
              { Ids::kind, "horizontal" },
              { Ids::gradient, 1 },
              { Ids::gapMarkers, 0 },
              { Ids::trackerThickness, 0.1 },
              { Ids::trackerStart, float01 },
              { Ids::trackerEnd, float09 },
              { Ids::increment, 0.001 },
              { Ids::automatable, 1.0 },
          },
          { Ids::outlineColour, Ids::markerColour, Ids::textBoxColour, Ids::sliderBounds } },
        { "vslider",
          setVSliderDefaults,
          3,
          "top left width height channel min max value text valueTextBox caption "
          "channelType colour gapMarkers trackerColour trackerBackgroundColour fontColour "
          "textColour sliderSkew increment velocity midichan midictrl name type kind "
          "decimalplaces trackerThickness identChannel visible imgslider imgsliderbg style "
          "automatable valuePrefix valuePostfix trackerStart trackerEnd trackerCentre",
          {
              { Ids::width, 50 },
              { Ids::height, 150 },
              { Ids::channel, arrayOf ({ "vslider3" }) },
              { Ids::name, "vslider3" },
              { Ids::kind, "vertical" },
              { Ids::trackerCentre, float01 },
              { Ids::valueTextBox, 0.0 },
          },
          { Ids::gradient, Ids::valueTextBoxBounds } },
        { "nslider",
          setNSliderDefaults,
          3,
          "top left width height channel min max value sliderSkew increment text fontSize "
          "caption type channelType colour fontColour textColour name align identChannel "
          "visible velocity automatable valuePrefix valuePostfix",
          {
              { Ids::width, 100 },
              { Ids::height, 22 },
              { Ids::channel, arrayOf ({ "nslider3" }) },
              { Ids::name, "nslider3" },
              { Ids::type, "nslider" },
              { Ids::max, 100 },
              { Ids::increment, 0.01 },
              { Ids::velocity, 50 },
              { Ids::fontSize, -1 },
              { Ids::align, "above" },
              { Ids::colour, "ff030a0e" },
              { Ids::fontColour, "fff5f5f5" },
          },
          { Ids::kind, Ids::style, Ids::midichan, Ids::midictrl, Ids::trackerColour, Ids::decimalplaces, Ids::valueTextBox } },
        { "encoder",
          setEncoderDefaults,
          3,
          "top left width height channel value increment channelType text caption colour "
          "trackerColour fontColour textColour outlineColour midichan midictrl name type "
          "decimalplaces identChannel trackerThickness visible minenabled maxenabled "
          "automatable valuePrefix valuePostfix",
          {
              { Ids::channel, arrayOf ({ "encoder3" }) },
              { Ids::name, "encoder3" },
              { Ids::increment, 1 },
              { Ids::trackerColour, "ff007626" },
              { Ids::outlineColour, "ff3a3a3a" },
              { Ids::trackerThickness, 0.05 },
              { Ids::minenabled, 0 },
              { Ids::maxenabled, 0 },
          },
          { Ids::min, Ids::max, Ids::sliderSkew, Ids::kind, Ids::style } },
        { "hrange",
          setHRangeDefaults,
          3,
          "top left width height textBoxOutlineColour channelType channel min max value "
          "text textBoxColour caption colour trackerColour fontColour textColour sliderSkew "
          "increment midichan midictrl name type kind decimalplaces trackerThickness "
          "identChannel visible imgslider imgsliderbg style automatable valuePrefix "
          "valuePostfix valueTextBoxBounds sliderBounds",
          {
              { Ids::width, 250 },
              { Ids::height, 40 },
              { Ids::channel, arrayOf ({ "rangesliderMin3", "rangesliderMax3" }) },
              { Ids::name, "hrange3" },
              { Ids::type, "hrange" },
              { Ids::kind, "horizontal" },
              { Ids::textBoxColour, "0" },
              { Ids::valueTextBoxBounds, juce::var() },
              { Ids::sliderBounds, juce::var() },
          },
          { Ids::trackerBackgroundColour, Ids::velocity, Ids::trackerStart } },
        { "vrange",
          setVRangeDefaults,
          3,
          "top left width height textBoxOutlineColour channel min channelType max value "
          "text caption colour textBoxColour trackerColour fontColour textColour sliderSkew "
          "increment midichan midictrl name type kind decimalplaces trackerThickness "
          "identChannel visible imgslider imgsliderbg style automatable valuePrefix "
          "valuePostfix valueTextBoxBounds sliderBounds",
          {
              { Ids::width, 50 },
              { Ids::height, 150 },
              { Ids::channel, arrayOf ({ "rangesliderMin3", "rangesliderMax3" }) },
              { Ids::name, "vrange3" },
              { Ids::kind, "vertical" },
              { Ids::sliderBounds, juce::var() },
          },
          { Ids::velocity } },
        { "xypad",
          setXYPadDefaults,
          0,
          "xyautoindex channel top left caption width height minxX maxX text minY maxY "
          "valueX channelType valueY ballColour fontColour textColour backgroundColour "
          "colour type name identChannel visible automatable valuePrefix valuePostfix",
          {
              { Ids::width, 200 },
              { Ids::height, 200 },
              { Ids::channel, arrayOf ({ "xChan0", "yChan0" }) },
              { Ids::name, "xypad0" },
              { Ids::type, "xypad" },
              { Ids::minxX, 0 },
              { Ids::maxX, 1 },
              { Ids::valueY, 0 },
              { Ids::xyautoindex, 0 },
              { Ids::colour, "644b555a" },
              { Ids::backgroundColour, "644b555a" },
              { Ids::ballColour, "ff00ff00" },
              { Ids::fontColour, "ff6495ed" },
              { Ids::automatable, 1.0 },
          },
          { Ids::value, Ids::min, Ids::increment, Ids::decimalplaces, Ids::midichan, Ids::kind } },
    };
}
} // namespace

TEST (SliderDefaults, OrderAndDistinctiveRowsOfEveryType)
{
    // The label, order and rows travel with each entry, so a new type needs only another entry in
    // the table.
    for (const auto& c : sliderCases())
        c.expectOnFreshNode();
}

// Holds the rows shared by all the types, which the table above therefore need not repeat for each
// one.
TEST (SliderDefaults, EveryTypeHasEmptyTextsAndIsAutomatable)
{
    for (const auto& c : sliderCases())
    {
        // Adds the label to any failure inside this round; without it the message would not tell
        // which type was meant.
        SCOPED_TRACE (c.label);
        const auto node = c.makeNode();

        // The kinds count here too: visible is the integer 1, but automatable is the double 1.0.
        // The temporary vector lives until the loop ends, so the references into it stay valid.
        for (const Row& row : std::vector<Row>{ { Ids::channelType, "number" },
                                                { Ids::text, "" },
                                                { Ids::caption, "" },
                                                { Ids::identChannel, "" },
                                                { Ids::visible, 1 },
                                                { Ids::automatable, 1.0 } })
            EXPECT_EQ (describeProperty (node, row.first), describe (row.second)) << row.first.toString();
    }
}

namespace
{
/** What the parser writes to every node before the type's own defaults. */
std::vector<Row> commonDefaults (int lineIndex)
{
    // Some of these come back in the slider's own rows, among them automatable, visible,
    // decimalplaces, valuePrefix and valuePostfix. Their place is fixed here, but their final
    // value comes from the slider. Only lineNumber depends on the index.
    return {
        { Ids::scaleX, 1 },
        { Ids::scaleY, 1 },
        { Ids::resize, 0 },
        { Ids::presetIgnore, 0 },
        { Ids::guiMode, "polling" },
        { Ids::automation, 0 },
        { Ids::active, 1 },
        { Ids::isparent, 0 },
        { Ids::automatable, 0 },
        { Ids::parentDir, "" },
        { Ids::manufacturer, "VelmoraAudio" },
        { Ids::imgdebug, 0 },
        { Ids::allowBoundsUpdate, 0 },
        { Ids::identChannelMessage, "" },
        { Ids::popupText, "" },
        { Ids::alpha, 1 },
        { Ids::visible, 1 },
        { Ids::rotate, 0.0 },
        { Ids::pivotX, 0.0 },
        { Ids::moveBehind, "" },
        { Ids::pivotY, 0.0 },
        { Ids::lineNumber, lineIndex },
        { Ids::decimalplaces, 0 },
        { Ids::update, 0 },
        { Ids::arraySize, 0 },
        { Ids::plant, "" },
        { Ids::baseChannel, "" },
        { Ids::typeface, "" },
        { Ids::mouseInteraction, 1 },
        { Ids::surrogatelinenumber, -99 },
        { Ids::valuePrefix, "" },
        { Ids::valuePostfix, "" },
        { Ids::filmStripImage, "" },
        { Ids::filmStripFrames, 31 },
        { Ids::filmStripRemoveFrom1, 0 },
        { Ids::filmStripRemoveFrom2, 0 },
        { Ids::opcodeDir, "" },
        { Ids::opcode6Dir64, "" },
        { Ids::openGL, 0 },
    };
}

/** Rows written in sequence as a node records them: a repeated property keeps its first place. */
std::vector<Row> inWriteOrder (std::vector<Row> earlier, const std::vector<Row>& later)
{
    // Mirrors how a ValueTree treats a second write. decimalplaces is 0 in the common rows and 1
    // for the rotary slider: the value becomes 1, but the row stays between lineNumber and update.
    // The first list is taken by value, so the caller's own list is not changed by the merge.
    for (const auto& row : later)
    {
        auto existing = std::find_if (earlier.begin(), earlier.end(), [&] (const Row& r)
                                      { return r.first == row.first; });

        // The whole value is replaced, including its kind: automatable goes from the integer 0 to
        // the double 1.0.
        if (existing != earlier.end())
            existing->second = row.second;
        else
            earlier.push_back (row);
    }

    return earlier;
}
} // namespace

TEST (SliderDefaults, RotarySliderLineMatchesGoldenAfterTheCommonDefaults)
{
    juce::ValueTree node ("WidgetFromLine_5");
    // The line holds only the type word, so no identifier can change a default and the node shows
    // purely what the parser and the slider's setter wrote.
    parseWidgetDeclaration (node, "rslider", 5);

    // Rebuilds the parser's order of writes: the common rows, then type and widgetArray, then the
    // slider's own rows. Since type is already there by then, its later row keeps the early place.
    auto expected = commonDefaults (5);
    expected.push_back ({ Ids::type, "rslider" });
    expected.push_back ({ Ids::widgetArray, "" });
    expected = inWriteOrder (expected, rsliderGolden (5));

    EXPECT_THAT (describeNode (node), ::testing::ElementsAreArray (describeRows (expected)));
}

TEST (SliderDefaults, LineIdentifiersReplaceDefaultsInPlace)
{
    // Both nodes get the same type and index, so any difference between them comes from the
    // identifiers in the second line.
    juce::ValueTree plain ("WidgetFromLine_2"), declared ("WidgetFromLine_2");
    parseWidgetDeclaration (plain, "rslider", 2);
    parseWidgetDeclaration (declared, "rslider bounds(20, 30, 40, 50) channel(\"gain\") range(0, 10, 5)", 2);

    // The channel default is an array with one name, and the identifier replaces it with "gain".
    EXPECT_EQ (getWidgetStringProperty (declared, Ids::channel), "gain");
    EXPECT_EQ (getWidgetBounds (declared), juce::Rectangle<int> (20, 30, 40, 50));
    EXPECT_EQ (getWidgetNumberProperty (declared, Ids::max), 10.0f);

    // bounds lists left before top, while the defaults write top first. Equal positions show that
    // the identifiers overwrite properties in place and do not move them. sliderBounds is void on
    // a plain slider but still has a position to compare.
    for (const auto& identifier : { Ids::left, Ids::height, Ids::channel, Ids::name, Ids::max, Ids::value, Ids::kind, Ids::sliderBounds })
        EXPECT_EQ (PropertyKindDescription::positionOf (declared, identifier), PropertyKindDescription::positionOf (plain, identifier)) << identifier.toString();

    // Defaults the line does not mention stay; the channel identifier also names the widget.
    EXPECT_EQ (describeProperty (declared, Ids::name), "text \"gain\"");
    // These three are not touched by the line. automatable must be the slider's double, not the
    // integer 0 that the common defaults wrote before it.
    EXPECT_EQ (describeProperty (declared, Ids::kind), "text \"rotary\"");
    EXPECT_EQ (describeProperty (declared, Ids::trackerInsideRadius), describe (float07));
    EXPECT_EQ (describeProperty (declared, Ids::automatable), "double 1");
}

TEST (SliderDefaults, ParsedTypesGetTheirOwnChannels)
{
    // The expected channel is a var so that the comparison covers its shape: range types and the
    // XY pad have two names, the others an array with a single one.
    const struct
    {
        const char* line;
        int lineIndex;
        juce::var channel;
        const char* name;
    } cases[] = {
        { "hrange", 3, arrayOf ({ "rangesliderMin3", "rangesliderMax3" }), "hrange3" },
        { "vrange", 3, arrayOf ({ "rangesliderMin3", "rangesliderMax3" }), "vrange3" },
        { "xypad", 0, arrayOf ({ "xChan0", "yChan0" }), "xypad0" },
        { "rslider", -99, arrayOf ({ "rslider-99" }), "rslider-99" },
        { "encoder", 1, arrayOf ({ "encoder1" }), "encoder1" },
        { "nslider", 8, arrayOf ({ "nslider8" }), "nslider8" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // The node's own type name carries no number here, so the index in the expected names can
        // only come from the argument passed to the parser.
        juce::ValueTree node ("WidgetFromLine");
        parseWidgetDeclaration (node, c.line, c.lineIndex);

        EXPECT_EQ (describeProperty (node, Ids::channel), describe (c.channel));
        EXPECT_EQ (describeProperty (node, Ids::name), describe (c.name));
        // Works because each line consists of the type word alone; a line with identifiers would
        // need its type given separately.
        EXPECT_EQ (describeProperty (node, Ids::type), describe (juce::String (c.line)));
    }
}
