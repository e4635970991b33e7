/*
 * Checks how the colour arguments of a declaration become colour properties on a widget node.
 * Argument texts first go through parseColour and colourToText alone; later tests send whole
 * identifiers through applyIdentifiers, or call setColourProperty and setTableColourProperty
 * directly, and read the node back. The property that receives a colour depends on the widget type
 * and on the index after the colon, so the button tests set the type before any colour. A colour
 * is stored as hex text in the order alpha, red, green, blue without leading zeros, and a table
 * colour as a list of such texts.
 */
#include "model/ColourIdentifiers.h"
#include "model/IdentifierDispatch.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "PropertyKindDescription.h"

#include <gtest/gtest.h>

using PropertyKindDescription::arrayOf;
using PropertyKindDescription::describeProperty;

namespace
{
namespace Ids = VelmoraIds;

// Pairs the text between an identifier's parentheses with the hex text it must produce.
struct ColourCase
{
    const char* argumentText;
    const char* colourText;
};

class ParseColourTest : public ::testing::TestWithParam<ColourCase>
{
};

// Alpha is the last argument but the first pair of digits in the result: "255,0,0,128" has alpha
// 128, hex 80, and gives "80ff0000". With three arguments alpha is 255, which is why those rows
// start with "ff".
TEST_P (ParseColourTest, GivesTheColourTextOfEveryArgumentForm)
{
    EXPECT_EQ (colourToText (parseColour (GetParam().argumentText)), GetParam().colourText) << "argument text: " << GetParam().argumentText;
}

// Worked rows: 300 keeps 300 - 256 = 44, hex 2c; -1 wraps to ff and 256 to 00. In " 10 , 20x, y"
// the blanks and the trailing x are ignored, and y, having no digits, counts as 0, so the result
// is 0a, 14, 00 behind a full alpha.
INSTANTIATE_TEST_SUITE_P (
    ArgumentForms,
    ParseColourTest,
    ::testing::Values (
        // red, green, blue and alpha, each its lowest eight bits
        ColourCase{ "255, 0, 0", "ffff0000" },
        ColourCase{ "255,0,0,128", "80ff0000" },
        ColourCase{ "0, 0, 0, 0", "0" },
        ColourCase{ "300, 0, 0", "ff2c0000" },
        ColourCase{ "-1, 256, 0", "ffff0000" },
        ColourCase{ " 10 , 20x, y", "ff0a1400" },
        ColourCase{ "255, 0, 0, 10", "aff0000" }, // alpha below 16: fewer than eight digits
        ColourCase{ "255, 0, 0, 0", "ff0000" },
        // two, or five or more parts: transparent black
        ColourCase{ "10, 20", "0" },
        ColourCase{ "1,2,3,4,5", "0" },
        // one part: white for "0", a grey from 1 to 255, otherwise a colour name
        ColourCase{ "", "ffffffff" },
        ColourCase{ "0", "ffffffff" },
        ColourCase{ "128", "ff808080" },
        ColourCase{ " 1 ", "ff010101" },
        ColourCase{ "256", "ffffffff" },
        ColourCase{ "-5", "ffffffff" },
        ColourCase{ "5red", "ff050505" },
        ColourCase{ "red", "ffff0000" },
        ColourCase{ "  Red ", "ffff0000" },
        ColourCase{ "cornflowerblue", "ff6495ed" },
        ColourCase{ "no such colour", "ffffffff" }));

//==============================================================================
class ColourPropertyTest : public ::testing::Test
{
protected:
    // Builds the node by hand instead of parsing a declaration, so it holds nothing but its type.
    // That is what lets the tests expect "absent" for a colour that no identifier has set.
    juce::ValueTree nodeOfType (const juce::String& type)
    {
        juce::ValueTree node ("WidgetFromLine_1");
        setWidgetStringProperty (node, Ids::type, type);
        return node;
    }
};

// On these seven types a colour without an index means the "on" state, while index 0 is the off
// colour and index 1 the on colour.
TEST_F (ColourPropertyTest, ColourOnButtonsIsTheOnColour)
{
    for (const auto* type : { "button", "checkbox", "filebutton", "infobutton", "presetbutton", "loadbutton", "optionbutton" })
    {
        auto node = nodeOfType (type);
        // Black is stored first so that the check below can tell an untouched off colour from one
        // that the plain identifier overwrote.
        setWidgetStringProperty (node, Ids::colour, "ff000000");

        applyIdentifiers (node, "colour(255, 0, 0)");
        EXPECT_EQ (describeProperty (node, Ids::onColour), "text \"ffff0000\"") << type;
        EXPECT_EQ (describeProperty (node, Ids::colour), "text \"ff000000\"") << type;

        // Both indexed forms follow the plain one on the same node, so this also shows that they
        // replace the red on colour written before.
        applyIdentifiers (node, "colour:0(0, 0, 255) colour:1(0, 255, 0)");
        EXPECT_EQ (describeProperty (node, Ids::colour), "text \"ff0000ff\"") << type;
        EXPECT_EQ (describeProperty (node, Ids::onColour), "text \"ff00ff00\"") << type;
    }
}

TEST_F (ColourPropertyTest, ColourOnOtherTypesIsTheColour)
{
    // A slider has no on state here: the plain identifier fills colour, and onColour must not
    // appear at all.
    auto node = nodeOfType ("rslider");
    applyIdentifiers (node, "colour(255, 0, 0)");
    EXPECT_EQ (describeProperty (node, Ids::colour), "text \"ffff0000\"");
    EXPECT_EQ (describeProperty (node, Ids::onColour), "absent");

    applyIdentifiers (node, "colour:1(red)");
    EXPECT_EQ (describeProperty (node, Ids::colour), "text \"ffff0000\"");
}

TEST_F (ColourPropertyTest, FontColoursAndUnknownIndices)
{
    auto node = nodeOfType ("button");
    // The plain fontColour goes to the off font colour even on a button, unlike plain colour,
    // which goes to the on colour. Index 2 belongs to neither state: had it been taken as one of
    // them, hex 090909 would show up in the font colours, or colour would be present.
    applyIdentifiers (node, "fontColour:1(0, 255, 0) fontColour(1, 2, 3) fontColour:2(9, 9, 9) colour:2(9, 9, 9)");

    EXPECT_EQ (describeProperty (node, Ids::onFontColour), "text \"ff00ff00\"");
    EXPECT_EQ (describeProperty (node, Ids::fontColour), "text \"ff010203\"");
    EXPECT_EQ (describeProperty (node, Ids::colour), "absent");

    // Called directly, the setter takes the identifier's name as its last argument and decides
    // from that text. "colours(" fills the off colour on a button, where the exact word "colour"
    // would fill the on colour; "Colour" with a capital must not count as that word, so onColour
    // stays absent.
    setColourProperty ("0, 0, 255", node, "fontColour:0");
    EXPECT_EQ (describeProperty (node, Ids::fontColour), "text \"ff0000ff\"");
    setColourProperty ("red", node, "colours(");
    EXPECT_EQ (describeProperty (node, Ids::colour), "text \"ffff0000\"");
    setColourProperty ("red", node, "Colour");
    EXPECT_EQ (describeProperty (node, Ids::onColour), "absent");
}

TEST_F (ColourPropertyTest, PlainColourIdentifiersStoreColourText)
{
    auto node = nodeOfType ("label");
    applyIdentifiers (node, "outlineColour(255, 0, 0) backgroundColour(0, 0, 0, 0) fontColour:0(1, 1, 1)");

    EXPECT_EQ (describeProperty (node, Ids::outlineColour), "text \"ffff0000\"");
    EXPECT_EQ (describeProperty (node, Ids::backgroundColour), "text \"0\"");
    // Without "svgElement" in the text, fontColour:0 is the indexed font colour.
    EXPECT_EQ (describeProperty (node, Ids::fontColour), "text \"ff010101\"");
}

//==============================================================================
struct TableColourCase
{
    // The list or single text that the node holds beforehand; void leaves the property unset.
    juce::var before;
    const char* identifierText;
    juce::Identifier property;
    // The value expected afterwards; void means that the property must still be missing.
    juce::var after;
};

class TableColourTest : public ::testing::TestWithParam<TableColourCase>
{
};

TEST_P (TableColourTest, SetsOneElementGrowingWithZeros)
{
    // Each row names its own property, so the same steps serve both tableColour and meterColour.
    const auto& c = GetParam();
    juce::ValueTree node ("WidgetFromLine_1");
    setWidgetStringProperty (node, Ids::type, "gentable");

    if (! c.before.isVoid())
        setWidgetProperty (node, c.property, c.before);

    applyIdentifiers (node, c.identifierText);
    EXPECT_EQ (describeProperty (node, c.property), c.after.isVoid() ? juce::String ("absent") : PropertyKindDescription::describe (c.after)) << c.identifierText;
}

// Index 2 on a one-element list fills the gap at index 1 with "0". A single text instead of a list
// becomes element 0 and the result ends with one more "0": index 1 then gives three elements, and
// no index gives two. Without an index, element 0 is replaced. An index of -1 leaves the list as
// it was, and one that is too large creates no property.
INSTANTIATE_TEST_SUITE_P (
    Indices,
    TableColourTest,
    ::testing::Values (
        TableColourCase{ arrayOf ({ "ff00ff00" }), "tableColour:2(255, 0, 0)", Ids::tableColour, arrayOf ({ "ff00ff00", "0", "ffff0000" }) },
        TableColourCase{ arrayOf ({ "ff00ff00" }), "tableColour(0, 0, 255)", Ids::tableColour, arrayOf ({ "ff0000ff" }) },
        TableColourCase{ arrayOf ({ "ff00ff00" }), "tableColours(0, 0, 255)", Ids::tableColour, arrayOf ({ "ff0000ff" }) },
        TableColourCase{ {}, "meterColour:1(255, 255, 0)", Ids::meterColour, arrayOf ({ "0", "ffffff00" }) },
        TableColourCase{ "ff00ff00", "tableColour:1(255, 0, 0)", Ids::tableColour, arrayOf ({ "ff00ff00", "ffff0000", "0" }) },
        TableColourCase{ "ff00ff00", "tableColour(0, 0, 255)", Ids::tableColour, arrayOf ({ "ff0000ff", "0" }) },
        TableColourCase{ arrayOf ({ "a", "b" }), "tableColour:-1(255, 0, 0)", Ids::tableColour, arrayOf ({ "a", "b" }) },
        // An index beyond any real table cannot make the text allocate without bound.
        TableColourCase{ {}, "tableColour:2147483647(255, 0, 0)", Ids::tableColour, {} },
        TableColourCase{ {}, "tableColour:99999999999999(255, 0, 0)", Ids::tableColour, {} },
        TableColourCase{ {}, "tableColour:4096(1, 2, 3)", Ids::tableColour, {} }));

TEST (TableColourLimit, TheLargestIndexIsStillWritten)
{
    juce::ValueTree node ("WidgetFromLine_1");
    // Starts from a node without the property, so the elements before the last one are all filler.
    // The list needs one more element than the largest index, since counting starts at 0.
    setTableColourProperty ({ "1", "2", "3" }, node, "tableColour:" + juce::String (maxTableColourIndex), true);

    const auto colours = getWidgetProperty (node, Ids::tableColour);
    // An assertion rather than an expectation, because the lines below index into the list and
    // mean nothing if its size is wrong.
    ASSERT_EQ (colours.size(), maxTableColourIndex + 1);
    EXPECT_EQ (colours[maxTableColourIndex].toString(), "ff010203");
    EXPECT_EQ (colours[0].toString(), "0");
}

// A juce::var that holds an array refers to a shared, counted list, so the setter has to copy the
// list, change the copy and store that. Appending in place would also alter the list read earlier,
// and the tree would then see an equal value and send no notification.
TEST (TableColourCopy, TheNodesListChangesOnlyThroughTheWrite)
{
    juce::ValueTree node ("WidgetFromLine_1");
    setWidgetProperty (node, Ids::tableColour, arrayOf ({ "ff00ff00" }));
    const auto before = getWidgetProperty (node, Ids::tableColour); // shares the node's list

    int notifications = 0;
    struct Listener : juce::ValueTree::Listener
    {
        int& count;
        explicit Listener (int& c)
            : count (c)
        {
        }
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++count; }
    } listener{ notifications };
    // Added only after the initial list is stored, so the count covers nothing but the call under
    // test.
    node.addListener (&listener);

    setTableColourProperty ({ "255", "0", "0" }, node, "tableColour:1", true);
    // The tree keeps a plain pointer to the listener, and the listener is destroyed before the
    // node, so it is taken off as soon as it has done its work.
    node.removeListener (&listener);

    EXPECT_EQ (notifications, 1);
    EXPECT_EQ (before.size(), 1); // the list read before is not the one written
    EXPECT_EQ (describeProperty (node, Ids::tableColour), "array [text \"ff00ff00\", text \"ffff0000\"]");
}
} // namespace
