/*
 * Tests how the arguments of channel, widget array, point, grid label and cell data identifiers
 * become node properties. Most tests call a setter with arguments already split at commas; the
 * label and cell setters also take the unsplit text. They then compare the property names, in
 * order, and the values with their kinds. The last test sends a whole identifier string through
 * applyIdentifiers, to show what the splitting and quoting of a real line do to the same setters.
 */
#include "PropertyKindDescription.h"
#include "model/ChannelIdentifiers.h"
#include "model/IdentifierDispatch.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

#include <gtest/gtest.h>

#include <climits>

using PropertyKindDescription::arrayOf;
using PropertyKindDescription::describe;
using PropertyKindDescription::describeProperty;
using PropertyKindDescription::expectRows;
using PropertyKindDescription::propertyNames;

namespace
{
// Builds the array kind of juce::var from texts whose number is known only at run time, where
// arrayOf takes a written-out list. An empty list gives an empty array, which is not the same as a
// void var.
juce::var textArray (const juce::StringArray& texts)
{
    juce::Array<juce::var> elements;

    for (const auto& text : texts)
        elements.add (text);

    return elements;
}

/** 64 empty labels with the given ones set. */
juce::var gridLabels (std::initializer_list<std::pair<int, const char*>> set, int count = 64)
{
    juce::StringArray labels;

    // The list is filled first because StringArray::set replaces an existing index but appends
    // when the index lies past the end. An expected label at 64 therefore needs a count of 65.
    for (int i = 0; i < count; ++i)
        labels.add ({});

    for (const auto& [index, text] : set)
        labels.set (index, text);

    return textArray (labels);
}

/** A setter call that takes the unsplit argument text too, and the value it must store. */
struct ArgumentTextCase
{
    // The arguments as split at the commas, with their spaces kept; argumentText must be the same
    // arguments before splitting, or the case describes a call that no line could produce.
    juce::StringArray args;
    const char* argumentText;
    juce::var expected;
};
} // namespace

//==============================================================================
TEST (ChannelProperties, ChannelListNamesTheWidget)
{
    struct Case
    {
        const char* identifier;
        juce::StringArray args;
        juce::StringArray expectedNames;
        juce::var channel;
        juce::var name;
    };

    // Names are trimmed and the first one also becomes the widget's name. Exactly two arguments
    // add xChannel and yChannel, even if the first is empty; one or three do not. No arguments
    // count as one empty name, so channel still holds an array with one element.
    const Case cases[] = {
        { "channel", { "gain" }, { "channel", "name" }, arrayOf ({ "gain" }), "gain" },
        { "channel", { " gain\t" }, { "channel", "name" }, arrayOf ({ "gain" }), "gain" },
        { "channels", { "x", " y" }, { "channel", "xChannel", "yChannel", "name" }, arrayOf ({ "x", "y" }), "x" },
        { "channelArray", { "a", " b", " c" }, { "channel", "name" }, arrayOf ({ "a", "b", "c" }), "a" },
        { "channel", {}, { "channel", "name" }, arrayOf ({ "" }), "" },
        { "channel", { "", " second" }, { "channel", "xChannel", "yChannel", "name" }, arrayOf ({ "", "second" }), "" },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("WidgetFromLine_3");
        setChannelProperties (c.args, node, c.identifier);

        SCOPED_TRACE (juce::String (c.identifier) + " " + c.args.joinIntoString ("|"));
        // This compares the order too, so the name must be written after the channels.
        EXPECT_EQ (propertyNames (node), c.expectedNames);
        expectRows (node, { { VelmoraIds::channel, c.channel }, { VelmoraIds::name, c.name } });

        // The x and y rows are checked just for pairs, which also guarantees that both elements
        // read below exist.
        if (c.args.size() == 2)
        {
            const auto* channels = c.channel.getArray();
            expectRows (node, { { VelmoraIds::xChannel, channels->getReference (0) }, { VelmoraIds::yChannel, channels->getReference (1) } });
        }
    }
}

TEST (ChannelProperties, WidgetArrayGeneratesNamesAndIdentChannels)
{
    struct Case
    {
        juce::StringArray args;
        int size;
        const char* base;
    };

    // The size is read from the leading number, so " 2 voices" gives 2, and a missing size gives
    // 0. Values above maxWidgetArraySize are cut to it, including one too long for an int. Zero
    // and negative sizes are stored as given, -2 staying -2, but produce no names.
    const Case cases[] = {
        { { "osc", " 3" }, 3, "osc" },
        { { " osc", "2" }, 2, " osc" }, // the base name is taken as written
        { { "osc", " 2 voices" }, 2, "osc" },
        { { "osc", "0" }, 0, "osc" },
        { { "osc", "-2" }, -2, "osc" },
        { { "osc" }, 0, "osc" },
        { {}, 0, "" },
        { { "osc", "4096" }, 4096, "osc" },
        { { "osc", "100000" }, maxWidgetArraySize, "osc" },
        { { "osc", "99999999999999999999" }, maxWidgetArraySize, "osc" },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("WidgetFromLine_4");
        setChannelProperties (c.args, node, "widgetArray");

        juce::StringArray names, identChannels;

        // Generated names count from 1, so a size of zero or below skips the loop and leaves both
        // lists empty.
        for (int i = 1; i <= c.size; ++i)
        {
            names.add (c.base + juce::String (i));
            // The number comes after the suffix, as in "osc_ident1". The juce::String around the
            // suffix is needed because two plain char pointers cannot be added.
            identChannels.add (c.base + juce::String ("_ident") + juce::String (i));
        }

        SCOPED_TRACE (c.args.joinIntoString ("|"));
        // All four properties are written even when there are no names, so readers find them
        // present but must expect a void value.
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "widgetArray", "arraySize", "baseChannel", "identChannelArray" }));
        // Without names the lists are void, not empty arrays, so getArray() on them gives null.
        expectRows (node, { { VelmoraIds::widgetArray, c.size > 0 ? textArray (names) : juce::var() },
                            { VelmoraIds::arraySize, c.size },
                            { VelmoraIds::baseChannel, c.base },
                            { VelmoraIds::identChannelArray, c.size > 0 ? textArray (identChannels) : juce::var() } });
    }
}

// Spells the names out, since the test above builds its expectations with a loop that could share
// a mistake with the code.
TEST (ChannelProperties, WidgetArrayExampleNames)
{
    juce::ValueTree node ("WidgetFromLine_5");
    setChannelProperties ({ "osc", " 3" }, node, "widgetArray");

    expectRows (node, { { VelmoraIds::widgetArray, arrayOf ({ "osc1", "osc2", "osc3" }) },
                        { VelmoraIds::identChannelArray, arrayOf ({ "osc_ident1", "osc_ident2", "osc_ident3" }) } });
}

//==============================================================================
TEST (TrimmedTextLists, PointsAndSignalVariablesHoldAtLeastOneText)
{
    struct Case
    {
        juce::StringArray args;
        juce::var expected;
    };

    // Each text is trimmed, but an empty one in the middle keeps its place, so positions still
    // match the arguments. No arguments give one empty text and not an empty array.
    const Case cases[] = {
        { { "0", " 0", " 10", " 20" }, arrayOf ({ "0", "0", "10", "20" }) },
        { { " aSig " }, arrayOf ({ "aSig" }) },
        { { "a1", "", " a2" }, arrayOf ({ "a1", "", "a2" }) },
        { {}, arrayOf ({ "" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString ("|"));
        EXPECT_EQ (describe (makeTrimmedTextArray (c.args)), describe (c.expected));

        juce::ValueTree node ("WidgetFromLine_6");
        // The same arguments go through the node setter, which must store exactly what
        // makeTrimmedTextArray returns.
        setShapePoints (node, c.args);
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "points" }));
        EXPECT_EQ (describeProperty (node, VelmoraIds::points), describe (c.expected));
    }
}

//==============================================================================
TEST (GridLabels, LabelsSetByIndexOnAListOfSixtyFour)
{
    juce::ValueTree node ("WidgetFromLine_7");

    // The label is taken from the unsplit text after the comma and not trimmed, so the space in "
    // Bass" stays.
    setGridLabels ({ "2", " Bass" }, "2, Bass", node, "rowPrefix");
    EXPECT_EQ (describeProperty (node, VelmoraIds::rowPrefix), describe (gridLabels ({ { 2, " Bass" } })));

    // A colon separates several indices for one label. Index 2 keeps " Bass" from the first call,
    // because the stored list is edited and not rebuilt.
    setGridLabels ({ "0:5", " Kick" }, "0:5, Kick", node, "rowPrefix");
    EXPECT_EQ (describeProperty (node, VelmoraIds::rowPrefix), describe (gridLabels ({ { 0, " Kick" }, { 2, " Bass" }, { 5, " Kick" } })));

    // An index past the end appends and does not pad: 70 on a list of 64 lands at 64, making 65
    // entries.
    setGridLabels ({ "70", "Late" }, "70,Late", node, "rowPrefix");
    EXPECT_EQ (describeProperty (node, VelmoraIds::rowPrefix),
               describe (gridLabels ({ { 0, " Kick" }, { 2, " Bass" }, { 5, " Kick" }, { 64, "Late" } }, 65)));

    // The identifier passed in picks the property, so writing rows must not create the column
    // list.
    EXPECT_FALSE (node.hasProperty (VelmoraIds::colPrefix));
}

TEST (GridLabels, IndexAndTextReadings)
{
    // Each index part is read on its own, so a negative one in "3:-1:4" is dropped while 3 and 4
    // are still set. A number too large for an int counts as past the end and appends at 64.
    // Backslashes in the label turn into double quotes, and no arguments at all act as index 0
    // with an empty label.
    const ArgumentTextCase cases[] = {
        { { "-1", "x" }, "-1,x", gridLabels ({}) }, // negative: skipped
        { { "3:-1:4", "x" }, "3:-1:4,x", gridLabels ({ { 3, "x" }, { 4, "x" } }) },
        { { "1::", "x" }, "1::,x", gridLabels ({ { 0, "x" }, { 1, "x" } }) }, // empty parts read as 0
        { { " 7abc", "x" }, " 7abc,x", gridLabels ({ { 7, "x" } }) },
        { { "9" }, "9", gridLabels ({ { 9, "9" } }) }, // no comma: the whole text
        { { "1", "say \\hi\\" }, "1,say \\hi\\", gridLabels ({ { 1, "say \"hi\"" } }) },
        { { "1", "a", " b" }, "1,a, b", gridLabels ({ { 1, " b" } }) }, // commas split quoted labels
        { { "99999999999", "x" }, "99999999999,x", gridLabels ({ { 64, "x" } }, 65) },
        { {}, "", gridLabels ({ { 0, "" } }) },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("WidgetFromLine_8");
        setGridLabels (c.args, c.argumentText, node, "colPrefix");

        SCOPED_TRACE (c.argumentText);
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "colPrefix" }));
        EXPECT_EQ (describeProperty (node, VelmoraIds::colPrefix), describe (c.expected));
    }
}

TEST (GridLabels, ShortOrNonArrayValuesAreReplacedAndLongListsKept)
{
    struct Case
    {
        juce::var current;
        juce::var expected;
    };

    // A current value that is no array, or an array shorter than 64, is dropped with its contents:
    // "a" and "b" do not survive. A list of 70 keeps both its length and its label at 0.
    const Case cases[] = {
        { "Kick", gridLabels ({ { 1, "x" } }) },
        { arrayOf ({ "a", "b" }), gridLabels ({ { 1, "x" } }) },
        { gridLabels ({ { 0, "keep" } }, 70), gridLabels ({ { 0, "keep" }, { 1, "x" } }, 70) },
        { arrayOf ({ 1, 2.5 }), gridLabels ({ { 1, "x" } }) },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("WidgetFromLine_9");
        node.setProperty (VelmoraIds::rowPrefix, c.current, nullptr);
        setGridLabels ({ "1", "x" }, "1,x", node, "rowPrefix");

        SCOPED_TRACE (describe (c.current));
        EXPECT_EQ (describeProperty (node, VelmoraIds::rowPrefix), describe (c.expected));
    }
}

TEST (GridLabels, RepeatedAppendsStopAtTheCap)
{
    juce::ValueTree node ("WidgetFromLine_10");
    // One call carries 201 indices, this one and the 200 added below, each past the end and so
    // asking for one append.
    juce::String indices ("100000");

    for (int i = 0; i < 200; ++i)
        indices << ":100000";

    // 30 calls ask for 6030 appends on top of the first 64 entries, so without a cap the list
    // would reach 6094. The test proves something only while maxGridLabels is below that.
    for (int call = 0; call < 30; ++call)
        setGridLabels ({ indices, "x" }, indices + ",x", node, "rowPrefix");

    const auto* labels = node.getProperty (VelmoraIds::rowPrefix).getArray();
    ASSERT_NE (labels, nullptr);
    EXPECT_EQ (labels->size(), maxGridLabels);
    EXPECT_EQ (labels->getLast().toString(), "x");
    // Index 63 is the last of the initial entries; it stays empty because the appends start after
    // it.
    EXPECT_EQ (labels->getReference (63).toString(), "");
}

// With no property name there is nowhere to store the labels, so the call must leave the node
// without any property.
TEST (GridLabels, AnEmptyIdentifierWritesNothing)
{
    juce::ValueTree node ("WidgetFromLine_11");
    setGridLabels ({ "1", "x" }, "1,x", node, {});
    EXPECT_EQ (node.getNumProperties(), 0);
}

//==============================================================================
TEST (CellData, RowColumnAndLastItemText)
{
    // Row and column are read as integers from the first two arguments and limited to the int
    // range; missing ones become 0. The text is whatever follows the last comma, so with just "
    // 3x" and "-4" the second argument serves twice, as column -4 and as text "-4". A further
    // comma cuts the text down to " b".
    const ArgumentTextCase cases[] = {
        { { "1", " 2", " hello" }, "1, 2, hello", arrayOf ({ 1, 2, " hello" }) },
        { { "1", "2", "say \\hi\\" }, "1,2,say \\hi\\", arrayOf ({ 1, 2, "say \"hi\"" }) },
        { { "1", "2", "a", " b" }, "1,2,a, b", arrayOf ({ 1, 2, " b" }) },
        { { " 3x", "-4" }, " 3x,-4", arrayOf ({ 3, -4, "-4" }) },
        { { "99999999999", "-99999999999", "t" }, "99999999999,-99999999999,t", arrayOf ({ INT_MAX, INT_MIN, "t" }) },
        { {}, "", arrayOf ({ 0, 0, "" }) },
    };

    for (const auto& c : cases)
    {
        juce::ValueTree node ("WidgetFromLine_12");
        setCellData (c.args, c.argumentText, node);

        SCOPED_TRACE (c.argumentText);
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "celldata" }));
        EXPECT_EQ (describeProperty (node, VelmoraIds::celldata), describe (c.expected));
    }
}

//==============================================================================
TEST (ChannelIdentifiersThroughDispatch, RowLabelsFromQuotedTexts)
{
    juce::ValueTree node ("WidgetFromLine_14");
    // The type is set before the identifiers are applied, so the dispatch sees an event sequencer.
    node.setProperty (VelmoraIds::type, "eventsequencer", nullptr);

    // Both identifiers name the same property, and the second adds to the first. The quotes around
    // 0:5 must be gone by the time the indices are read, while the space after the comma stays in
    // the label.
    applyIdentifiers (node, "rowPrefix(2, \"Bass\"), rowPrefix(\"0:5\", \"Kick\")");
    EXPECT_EQ (describeProperty (node, VelmoraIds::rowPrefix), describe (gridLabels ({ { 0, " Kick" }, { 2, " Bass" }, { 5, " Kick" } })));

    // Commas split quoted label texts: only the part after the last one is the label.
    applyIdentifiers (node, "colPrefix(1, \"Lead, Pad\")");
    EXPECT_EQ (describeProperty (node, VelmoraIds::colPrefix), describe (gridLabels ({ { 1, " Pad" } })));
}
