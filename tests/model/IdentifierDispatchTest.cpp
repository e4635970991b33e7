/*
 * Applies identifier texts to widget nodes through applyIdentifiers and checks which properties
 * are written, with what kind and in what order. The parameterised rows build a fresh node, apply
 * one text and compare a single property as describeProperty words it, so a right value of the
 * wrong kind still fails. The later tests cover what one row cannot show: change messages caught
 * by ChangeCounter, the order of first writes, one identifier changing how a later one is stored,
 * the name hash by itself, and malformed text.
 */
#include "model/IdentifierDispatch.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "PropertyKindDescription.h"

#include "JoinedTexts.h"

#include <gtest/gtest.h>

using PropertyKindDescription::describeProperty;

namespace
{
namespace Ids = VelmoraIds;

juce::ValueTree nodeOfType (const juce::String& type, const juce::String& channelType = {})
{
    juce::ValueTree node ("WidgetFromLine_1");
    // Written first, so the type takes index 0 of the node's property order; the write order test
    // below skips that index.
    setWidgetStringProperty (node, Ids::type, type);

    // An empty channel type leaves the property out instead of storing an empty text. A plain node
    // therefore starts with one property, which the test for texts that write nothing relies on
    // when it expects a count of 1.
    if (channelType.isNotEmpty())
        setWidgetStringProperty (node, Ids::channelType, channelType);

    return node;
}

/** Counts every property change of a node. */
struct ChangeCounter : juce::ValueTree::Listener
{
    explicit ChangeCounter (juce::ValueTree t)
        : tree (t)
    {
        tree.addListener (this);
    }
    ~ChangeCounter() override { tree.removeListener (this); }
    // JUCE calls this only when a stored value really changes, so writing an equal value of the
    // same kind adds no entry here.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { changed.add (id.toString()); }

    // A ValueTree copy refers to the same underlying node, but JUCE registers listeners with the
    // ValueTree object and not with the shared data. This member must therefore live as long as
    // changes are to be counted.
    juce::ValueTree tree;
    juce::StringArray changed;
};

struct DispatchCase
{
    // Passed to nodeOfType as it stands, except for "string-rslider", which the test body turns
    // into an rslider whose channel type is "string". An empty text gives a node without a type
    // word.
    const char* type;
    const char* text;
    // Named apart from the text because the two can differ: updateRate(50) is stored under
    // "updaterate", and max(3) writes "maxenabled" as well as "max".
    const char* property;
    const char* expected; // "absent", or the kind and value as PropertyKindDescription writes them
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DispatchCase. Without it a failing row would be shown as the raw bytes of its pointers.
void PrintTo (const DispatchCase& c, std::ostream* os)
{
    *os << c.type << " | " << c.text << " -> " << c.property;
}

class IdentifierDispatchTest : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P (IdentifierDispatchTest, WritesThePropertyWithItsKind)
{
    const auto& c = GetParam();
    const juce::String type (c.type);
    // The string channel has to be on the node before the text is applied, since it decides
    // whether a numeric identifier is stored as a double or as text.
    auto node = type == "string-rslider" ? nodeOfType ("rslider", "string") : nodeOfType (type);

    applyIdentifiers (node, c.text);
    EXPECT_EQ (describeProperty (node, juce::Identifier (c.property)), c.expected);
}

// Numbers pass through float: 0.1 comes back as 0.10000000149011612, and 1e39 lies above the float
// maximum of about 3.4e38. "void" and "absent" are different results: pos(5, 6) on a fresh node
// leaves a void width, while size(100) lacks its second argument and writes no width at all. Three
// colour arguments get full alpha, hence ffff0000. For tableColour:1 the list is filled with "0"
// at index 0 so that the colour lands at index 1.
INSTANTIATE_TEST_SUITE_P (
    Classes,
    IdentifierDispatchTest,
    ::testing::Values (
        // numeric: single-precision numbers stored as doubles, or text on a string channel
        DispatchCase{ "rslider", "visible(0)", "visible", "double 0" },
        DispatchCase{ "string-rslider", "visible(0)", "visible", "text \"0\"" },
        DispatchCase{ "string-rslider", "value( abc )", "value", "text \"abc\"" },
        DispatchCase{ "rslider", "value(0.1)", "value", "double 0.10000000149011612" },
        DispatchCase{ "rslider", "value(12abc)", "value", "double 12" },
        DispatchCase{ "rslider", "value(abc)", "value", "double 0" },
        DispatchCase{ "rslider", "value()", "value", "double 0" },
        DispatchCase{ "rslider", "value(1e400)", "value", "double 0" },
        // beyond single precision after rounding: stored as 0, never as infinity; within it the number stays
        DispatchCase{ "rslider", "value(1e39)", "value", "double 0" },
        DispatchCase{ "rslider", "value(-1e39)", "value", "double 0" },
        DispatchCase{ "rslider", "value(3e38)", "value", "double 3.0000000054977558e+38" },
        DispatchCase{ "form", "autoUpdate(1)", "autoUpdate", "double 1" },
        DispatchCase{ "signaldisplay", "updateRate(50)", "updaterate", "double 50" },
        DispatchCase{ "signaldisplay", "updateRate(50)", "updateRate", "absent" },
        // integer: atoi, saturating
        DispatchCase{ "label", "fontSize(12.7)", "fontSize", "int 12" },
        DispatchCase{ "label", "fontSize(-3x)", "fontSize", "int -3" },
        DispatchCase{ "label", "fontSize(99999999999)", "fontSize", "int 2147483647" },
        DispatchCase{ "label", "resize( 2 )", "resize", "int 2" },
        // text: trimmed argument 1
        DispatchCase{ "label", "popupText(\"  hi  \")", "popupText", "text \"hi\"" },
        DispatchCase{ "label", "namespace(\" ns \", other)", "namespace", "text \"ns\"" },
        DispatchCase{ "label", "align()", "align", "text \"\"" },
        // colour
        DispatchCase{ "label", "outlineColour(255, 0, 0)", "outlineColour", "text \"ffff0000\"" },
        DispatchCase{ "label", "outlineColour(0, 0, 0, 0)", "outlineColour", "text \"0\"" },
        DispatchCase{ "label", "trackerColour(\"blue\")", "trackerColour", "text \"ff0000ff\"" },
        // list: the split arguments, untrimmed; void without arguments
        DispatchCase{ "rslider", "sliderBounds(1, 2)", "sliderBounds", "array [text \"1\", text \" 2\"]" },
        DispatchCase{ "rslider", "userFolder()", "userFolder", "void" },
        // composite
        DispatchCase{ "rslider", "max(3)", "maxenabled", "int 1" },
        DispatchCase{ "rslider", "max(3)", "max", "double 3" },
        DispatchCase{ "string-rslider", "min(2)", "min", "double 2" },
        DispatchCase{ "rslider", "pos(5, 6)", "top", "double 6" },
        DispatchCase{ "rslider", "pos(5, 6)", "width", "void" },
        DispatchCase{ "rslider", "size(100)", "width", "absent" },
        DispatchCase{ "rslider", "size(100, 50)", "height", "double 50" },
        DispatchCase{ "image", "crop(1, 2, 3, 4)", "cropHeight", "double 4" },
        DispatchCase{ "image", "rotate(45, 10, 20)", "rotate", "double 45" },
        DispatchCase{ "image", "rotate(45, 10, 20)", "pivotY", "double 20" },
        DispatchCase{ "image", "rescale(2, 3)", "scaleY", "double 3" },
        DispatchCase{ "soundfiler", "sampleRange(10)", "startPos", "double 10" },
        DispatchCase{ "soundfiler", "sampleRange(10)", "endPos", "absent" },
        DispatchCase{ "soundfiler", "sampleRange(10, 20)", "endPos", "double 20" },
        DispatchCase{ "listbox", "refreshFiles(0)", "refreshFiles", "int 1" },
        DispatchCase{ "path", "svgElement(\"a\", \"b\")", "svgElement", "array [text \"a\", text \" b\"]" },
        // setters, reached through the one table
        DispatchCase{ "rslider", "bounds(10, 10, 60, 60)", "height", "double 60" },
        DispatchCase{ "rslider", "bounds(10, 10, 60)", "left", "absent" },
        DispatchCase{ "rslider", "channel(\"gain\")", "channel", "array [text \"gain\"]" },
        DispatchCase{ "label", "text(\"Hello, world\")", "comborange", "int 2" },
        DispatchCase{ "texteditor", "text(\"Hello, world\")", "comborange", "int 1" },
        DispatchCase{ "texteditor", "text(\"Hello, world\")", "text", "array [text \"Hello, world\"]" },
        DispatchCase{ "path", "points(1, 2)", "points", "array [text \"1\", text \"2\"]" },
        DispatchCase{ "signaldisplay", "signalVariable( a , b )", "signalVariable", "array [text \"a\", text \"b\"]" },
        DispatchCase{ "gentable", "tableColour:1(255, 0, 0)", "tableColour", "array [text \"0\", text \"ffff0000\"]" },
        DispatchCase{ "checkbox", "colour:0(0, 0, 255)", "colour", "text \"ff0000ff\"" },
        // user identifiers hold "_"; other unknown names, and wrong letter case, write nothing
        DispatchCase{ "label", "my_setting(1, two)", "my_setting", "array [text \"1\", text \" two\"]" },
        DispatchCase{ "label", "my_setting()", "my_setting", "void" },
        DispatchCase{ "label", "mysetting(1)", "mysetting", "absent" },
        DispatchCase{ "label", "Visible(1)", "Visible", "absent" },
        DispatchCase{ "label", "Visible(1)", "visible", "absent" },
        // the later of two identifiers stays
        DispatchCase{ "label", "alpha(0.5) alpha(0.25)", "alpha", "double 0.25" }));

// These rows depend on what happens to the text before it is cut into identifiers. A ";" cuts even
// inside quotes, so value("1;2") loses its closing parenthesis and writes nothing, whereas
// "populate" keeps the ";" for the whole text and the value(3) behind it is still reached.
// Removing the type word from gentable(1) value(2) leaves a nameless (1), which is dropped.
// Without a type, "rslider value" closes up to the unknown name "rslidervalue", but alpha after it
// still works.
INSTANTIATE_TEST_SUITE_P (
    TextPreparation,
    IdentifierDispatchTest,
    ::testing::Values (
        DispatchCase{ "rslider", "rslider bounds(10, 10, 60, 60), channel(\"gain\")", "width", "double 60" },
        DispatchCase{ "rslider", "  rslider\tvalue(3)", "value", "double 3" },
        DispatchCase{ "rslider", "rslider", "value", "absent" },
        // comments, unless "svgElement" or "populate" keeps the ";" in the arguments
        DispatchCase{ "rslider", "bounds(0, 0, 10, 10) ; value(3)", "value", "absent" },
        DispatchCase{ "rslider", "bounds(0, 0, 10, 10) ; value(3)", "width", "double 10" },
        DispatchCase{ "rslider", "value(\"1;2\")", "value", "absent" },
        DispatchCase{ "path", "svgElement(\"a;b\")", "svgElement", "array [text \"a;b\"]" },
        DispatchCase{ "combobox", "populate(\"*.wav;*.aif\") value(3)", "value", "double 3" },
        // names with ":" are cut after it unless the text holds "svgElement"
        DispatchCase{ "label", "fontColour:0(1, 2, 3) svgElement(\"x\")", "fontColour:0", "text \"ff010203\"" },
        DispatchCase{ "label", "fontColour:0(1, 2, 3) svgElement(\"x\")", "fontColour", "absent" },
        // the type word is removed only as a whole word, so identifiers that begin with it stay
        DispatchCase{ "line", "lineThickness(2)", "lineThickness", "double 2" },
        DispatchCase{ "line", "line lineThickness(2)", "lineThickness", "double 2" },
        DispatchCase{ "table", "tableNumber(3) value(2)", "tableNumber", "array [double 3]" },
        DispatchCase{ "gentable", "gentable(1) value(2)", "value", "double 2" },
        // without a type, the text is only trimmed: a leading word runs into the first name
        DispatchCase{ "", "rslider value(2) alpha(0.5)", "value", "absent" },
        DispatchCase{ "", "rslider value(2) alpha(0.5)", "alpha", "double 0.5" }));

TEST (IdentifierDispatchWrites, SectionTagsEmptyTextAndCommentsWriteNothing)
{
    for (const auto* text : { "", "   ", "<Velmora>", "  </Velmora>  ", "; value(3)", "\t;bounds(1, 2, 3, 4)", "rslider" })
    {
        // A new node for each text, so that a write caused by one cannot be mistaken for an effect
        // of the next.
        auto node = nodeOfType ("rslider");
        // Attached after the type is set, so the node's own construction is not counted.
        ChangeCounter counter (node);
        applyIdentifiers (node, text);
        EXPECT_EQ (counter.changed.size(), 0) << text;
        // The one property is the type from nodeOfType.
        EXPECT_EQ (node.getNumProperties(), 1) << text;
    }
}

TEST (IdentifierDispatchWrites, OnALiveNodeOnlyNamedPropertiesChangeAndPosKeepsTheSize)
{
    auto node = nodeOfType ("rslider");
    applyIdentifiers (node, "bounds(10, 20, 60, 70) value(0.5)");
    // The counter starts after the first text, so it sees only what the second one changes.
    ChangeCounter counter (node);

    applyIdentifiers (node, "pos(1, 2) value(0.5)");
    // value(0.5) is applied again but equals the stored value, so no message is sent for it. The
    // width and height must not appear either: pos fills in a void size on a fresh node, but here
    // a size exists and has to survive.
    EXPECT_EQ (joined (counter.changed), joined (juce::StringArray ({ "left", "top" })));
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (1, 2, 60, 70));

    // The mirror case: size replaces 60 by 70 with 5 by 6 and keeps the position 1, 2.
    applyIdentifiers (node, "size(5, 6)");
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (1, 2, 5, 6));
}

TEST (IdentifierDispatchWrites, CompositeWritesFollowTheirOrder)
{
    auto node = nodeOfType ("image");
    applyIdentifiers (node, "rotate(45, 10, 20) size(3, 4) max(1)");

    juce::StringArray names;
    // Starts at 1 to pass over the type at index 0. A ValueTree lists properties in the order of
    // their first write, so the names read here are the order of the writes.
    for (int i = 1; i < node.getNumProperties(); ++i)
        names.add (node.getPropertyName (i).toString());

    // The pivots come before the angle, so a listener told of "rotate" already finds them in
    // place; likewise "maxenabled" precedes "max". "top" and "left" come from size(3, 4), which
    // adds a position when the node has none.
    EXPECT_EQ (joined (names), joined (juce::StringArray ({ "pivotX", "pivotY", "rotate", "width", "height", "top", "left", "maxenabled", "max" })));
}

TEST (IdentifierDispatchWrites, NumericClassFollowsTheChannelTypeAtThatMoment)
{
    auto node = nodeOfType ("texteditor");
    // The identifiers take effect one after another: value(1) is applied while no channel type is
    // set, then the channel becomes a string channel, and value(2) is stored as text. Reading the
    // channel type once for the whole text would break this.
    applyIdentifiers (node, "value(1) channelType(\"string\") value(2)");
    EXPECT_EQ (describeProperty (node, Ids::value), "text \"2\"");

    // The way back: the text "2" is replaced by a double, so the kind already stored does not
    // matter.
    applyIdentifiers (node, "channelType(\"number\") value(3)");
    EXPECT_EQ (describeProperty (node, Ids::value), "double 3");
}

TEST (IdentifierNameHash, IsTheSignedByteSumOfPowersOf101)
{
    EXPECT_EQ (hashIdentifierName (""), 0u);
    EXPECT_EQ (hashIdentifierName ("a"), 97u);
    EXPECT_EQ (hashIdentifierName ("ab"), 97u + 101u * 98u);
    // The first byte has weight 1, the next 101, then 101 * 101, so the order of letters counts:
    // "ab" gives 9995 and "abc" gives 9995 + 1009899 = 1019894.
    EXPECT_EQ (hashIdentifierName ("abc"), 97u + 101u * 98u + 101u * 101u * 99u);

    // Bytes above 127 count as negative: "é" is the UTF-8 bytes c3 a9, that is -61 and -87.
    EXPECT_EQ (hashIdentifierName (juce::String::fromUTF8 ("\xc3\xa9")), static_cast<std::uint64_t> (-61 - 101 * 87));

    // Long names wrap modulo 2^64 rather than failing.
    const auto longName = juce::String::repeatedString ("z", 100);
    std::uint64_t expected = 0;
    // Builds the same sum from the last byte to the first, with 122 for "z". Unsigned arithmetic
    // wraps by definition in C++, so the expected value wraps just as the hash must.
    for (int i = 0; i < 100; ++i)
        expected = 122u + 101u * expected;
    EXPECT_EQ (hashIdentifierName (longName), expected);
}

TEST (IdentifierDispatchRobustness, MalformedTextNeverFails)
{
    // One node serves all the texts, so later ones also meet whatever earlier ones left behind.
    // The loop checks no values; getting through it without a crash or an exception is the test.
    auto node = nodeOfType ("combobox");

    for (const auto* text : { ")", "(((", "\"", "a(\"", "tableColour:(1)", "tableColour:-5(1)", "text:(x)", "items:9999999999(x)", "widgetArray(\"w\", 99999999999)",
                              "cellData()", "rowPrefix()", "colPrefix(,,,,)", "range()", "ampRange(,)", "scrubberPosition()", "keyPressed(a, b)", "matrixSize(-1, -1)",
                              "_(x)", ":(1)", "populate(;)", "svgElement(;;)" })
        applyIdentifiers (node, text);

    const auto widgets = getWidgetProperty (node, Ids::widgetArray);
    // The text asked for 99999999999 entries. The stored list must stay within 4096, so that a
    // number typed into a text cannot decide how much memory is used.
    EXPECT_LE (widgets.size(), 4096);
}
} // namespace
