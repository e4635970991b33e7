/*
 * Checks what parseWidgetDeclaration writes into a juce::ValueTree for one line of text: which
 * properties, in which order, of which kind and with which value. The helper parsed supplies fresh
 * nodes, and describeFrom turns a node into "name = kind value" rows, so int 1 and double 1 count
 * as different. Expected rows are either spelled out, beginning with a shared block of 39, or
 * produced on a second node by the type's own setter or by the one-by-one writer followed by
 * applyIdentifiers. Further tests parse into nodes that already hold properties and edit lists in
 * place to show that nodes do not share them.
 */
#include "model/IdentifierDispatch.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/defaults/ButtonDefaults.h"
#include "model/defaults/DecorationDefaults.h"
#include "model/defaults/FormDefaults.h"
#include "model/defaults/SliderDefaults.h"
#include "model/defaults/TableDefaults.h"
#include "model/defaults/TextWidgetDefaults.h"
#include "PropertyKindDescription.h"

#include "JoinedTexts.h"

#include <gtest/gtest.h>

#include <functional>

using PropertyKindDescription::describe;
using PropertyKindDescription::describeProperty;

namespace
{
namespace Ids = VelmoraIds;

// Each call starts from an empty node, so nothing carries over between lines. The returned
// ValueTree is a handle to the node the parser filled, not a copy of it.
juce::ValueTree parsed (const juce::String& line, int lineIndex)
{
    juce::ValueTree node ("WidgetFromLine_" + juce::String (lineIndex));
    parseWidgetDeclaration (node, line, lineIndex);
    return node;
}

/** The node's properties from position first on, as "name = kind value". */
juce::StringArray describeFrom (const juce::ValueTree& node, int first)
{
    // Rows come out in the node's own property order, which makes order part of every comparison.
    // Passing numCommonDefaults as first skips the shared block; a first beyond the last property
    // gives an empty list.
    juce::StringArray lines;

    for (int i = first; i < node.getNumProperties(); ++i)
        lines.add (node.getPropertyName (i).toString() + " = " + describe (node.getProperty (node.getPropertyName (i))));

    return lines;
}

// The rows stand in the order the parser must write them, and the kind is significant: scaleX is
// an int while rotate is a double. Only the lineNumber row depends on the argument, so index 7
// gives "lineNumber = int 7".
const juce::StringArray commonDefaults (int lineIndex)
{
    return { "scaleX = int 1",
             "scaleY = int 1",
             "resize = int 0",
             "presetIgnore = int 0",
             "guiMode = text \"polling\"",
             "automation = int 0",
             "active = int 1",
             "isparent = int 0",
             "automatable = int 0",
             "parentDir = text \"\"",
             "manufacturer = text \"VelmoraAudio\"",
             "imgdebug = int 0",
             "allowBoundsUpdate = int 0",
             "identChannelMessage = text \"\"",
             "popupText = text \"\"",
             "alpha = int 1",
             "visible = int 1",
             "rotate = double 0",
             "pivotX = double 0",
             "moveBehind = text \"\"",
             "pivotY = double 0",
             "lineNumber = int " + juce::String (lineIndex),
             "decimalplaces = int 0",
             "update = int 0",
             "arraySize = int 0",
             "plant = text \"\"",
             "baseChannel = text \"\"",
             "typeface = text \"\"",
             "mouseInteraction = int 1",
             "surrogatelinenumber = int -99",
             "valuePrefix = text \"\"",
             "valuePostfix = text \"\"",
             "filmStripImage = text \"\"",
             "filmStripFrames = int 31",
             "filmStripRemoveFrom1 = int 0",
             "filmStripRemoveFrom2 = int 0",
             "opcodeDir = text \"\"",
             "opcode6Dir64 = text \"\"",
             "openGL = int 0" };
}

// Must equal the number of rows in commonDefaults, since the tests use it as the position where a
// type's own properties begin. If the two drift apart, the first test below fails, because it
// compares this many parsed rows with the whole list.
constexpr int numCommonDefaults = 39;

//==============================================================================
/** The first count entries of a list. */
juce::StringArray firstOf (const juce::StringArray& texts, int count)
{
    juce::StringArray result;

    // The smaller bound keeps a short list short. StringArray returns an empty string for an index
    // out of range, so without it absent rows would turn into blank entries.
    for (int i = 0; i < juce::jmin (count, texts.size()); ++i)
        result.add (texts[i]);

    return result;
}

/** The names of the first count properties of a node. */
juce::StringArray firstNames (const juce::ValueTree& node, int count)
{
    juce::StringArray names;

    for (int i = 0; i < juce::jmin (count, node.getNumProperties()); ++i)
        names.add (node.getPropertyName (i).toString());

    return names;
}

// None of these words selects type defaults: the first is empty, the second has an extra digit,
// the third follows a blank and the fourth starts with a capital. The bounds on the second line
// must land after the common block, not inside it.
TEST (WidgetDeclarationParser, LinesWithoutTypeDefaultsStartWithTheCommonDefaults)
{
    for (const auto* line : { "", "hslider2 bounds(1, 2, 3, 4)", " rslider", "Hslider" })
        for (const int lineIndex : { 0, 7, -99 })
            EXPECT_EQ (joined (firstOf (describeFrom (parsed (line, lineIndex), 0), numCommonDefaults)), joined (commonDefaults (lineIndex)))
                << "line: " << line << ", index " << lineIndex;
}

TEST (WidgetDeclarationParser, TypeDefaultsKeepTheCommonDefaultsFirst)
{
    // The type's own defaults may change a common value ("automatable") but not its place.
    juce::StringArray names;

    // Cuts each row down to its name, so "scaleX = int 1" becomes "scaleX". The index passed to
    // commonDefaults is irrelevant here because it only affects a value.
    for (const auto& row : commonDefaults (0))
        names.add (row.upToFirstOccurrenceOf (" = ", false, false));

    for (const auto* line : { "rslider", "form", "table", "button", "gentable", "hostbpm" })
        EXPECT_EQ (joined (firstNames (parsed (line, 3), numCommonDefaults)), joined (names)) << line;

    // The names alone would not show a wrong value, so this confirms that a type with many
    // defaults of its own still records the line index it was given.
    EXPECT_EQ (describeProperty (parsed ("table", 3), Ids::lineNumber), "int 3");
}

// The order here is widgetArray before type, the reverse of a line that does contain a word, as
// the next test shows. Code that relies on property positions has to allow for both.
TEST (WidgetDeclarationParser, AnEmptyLineEndsWithWidgetArrayThenType)
{
    const auto node = parsed ("", 4);
    EXPECT_EQ (joined (describeFrom (node, numCommonDefaults)), joined (juce::StringArray ({ "widgetArray = text \"\"", "type = text \"\"" })));
}

TEST (WidgetDeclarationParser, AnUnknownWordGetsOnlyTypeAndWidgetArrayBeforeItsIdentifiers)
{
    // The four bounds values are doubles because they come from the identifier, and they follow
    // the order left, top, width, height. The table defaults below write ints instead, with top
    // ahead of left.
    const auto node = parsed ("hslider2 bounds(10, 10, 100, 20)", 3);
    EXPECT_EQ (joined (describeFrom (node, numCommonDefaults)), joined (juce::StringArray ({ "type = text \"hslider2\"", "widgetArray = text \"\"", "left = double 10", "top = double 10", "width = double 100", "height = double 20" })));
}

// The default name of a table is the bare line index, "3", whereas a stepper on the same line is
// called "stepper3". The colours are stored as one array property, not as separate rows.
TEST (WidgetDeclarationParser, TableDefaults)
{
    const auto node = parsed ("table", 3);
    EXPECT_EQ (joined (describeFrom (node, numCommonDefaults)), joined (juce::StringArray ({ "type = text \"table\"",
                                                                                             "widgetArray = text \"\"",
                                                                                             "top = int 10",
                                                                                             "left = int 10",
                                                                                             "width = int 400",
                                                                                             "height = int 200",
                                                                                             "tableNumber = int 1",
                                                                                             "drawMode = int -1",
                                                                                             "resizeMode = int 0",
                                                                                             "readOnly = int 0",
                                                                                             "tableColour = array [text \"white\", text \"cornflowerblue\", text \"yellow\", text \"lime\", text \"green\", text \"pink\"]",
                                                                                             "ampRange = int 0",
                                                                                             "stack = int 0",
                                                                                             "name = text \"3\"",
                                                                                             "identChannel = text \"\"" })));
}

TEST (WidgetDeclarationParser, StepperDefaults)
{
    const auto node = parsed ("stepper", 3);
    EXPECT_EQ (joined (describeFrom (node, numCommonDefaults)), joined (juce::StringArray ({ "type = text \"stepper\"",
                                                                                             "widgetArray = text \"\"",
                                                                                             "top = int 10",
                                                                                             "left = int 10",
                                                                                             "width = int 160",
                                                                                             "height = int 2",
                                                                                             "colour = text \"ffffffff\"",
                                                                                             "name = text \"stepper3\"",
                                                                                             "identChannel = text \"\"" })));
}

TEST (WidgetDeclarationParser, HostWordsAreNamedAfterThemselves)
{
    for (const auto* word : { "hostbpm", "hostppqpos", "hostplaying", "hostrecording", "hosttime" })
    {
        const auto node = parsed (word, 2);
        EXPECT_EQ (joined (describeFrom (node, numCommonDefaults)), joined (juce::StringArray (juce::String ("type = text \"") + word + "\"", juce::String ("widgetArray = text \"\""), juce::String ("name = text \"") + word + "\"")));
    }
}

//==============================================================================
// Declaration lines and one property each: the identifiers of every dispatch class override the
// defaults, and the type word decides which defaults come first.
struct LineCase
{
    const char* line;
    // Reaches the lineNumber property and default names: rslider with index 5 is named "rslider5",
    // and with -99 "rslider-99".
    int lineIndex;
    const char* property;
    // The kind followed by the value, in the form describeProperty returns, or "absent" where the
    // line must leave the node without the property.
    const char* expected;
};

// GoogleTest finds this overload through the namespace of LineCase and uses it to print the
// parameter. Without it a failing case would be shown as raw bytes.
void PrintTo (const LineCase& c, std::ostream* os)
{
    *os << c.line << " [" << c.lineIndex << "] -> " << c.property;
}

class DeclarationLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P (DeclarationLineTest, GivesThePropertyWithItsKind)
{
    const auto& c = GetParam();
    // Every case parses into its own node, so the cases are independent and can be reordered or
    // extended freely.
    EXPECT_EQ (describeProperty (parsed (c.line, c.lineIndex), juce::Identifier (c.property)), c.expected);
}

// Identifiers may change the kind as well as the value: visible is int 1 by default but double 0
// after "visible(0)", and fontSize(12.7) is cut to int 12. In "range(0, 1, 0.5)" the third number
// becomes the value, and channel("gain") replaces the default name "rslider1". Three colour
// components gain a full alpha in front, so (0, 255, 0) is stored as ff00ff00, and the ":1" suffix
// sends it to onFontColour. List texts keep their leading blanks, as in " 2".
INSTANTIATE_TEST_SUITE_P (
    Lines,
    DeclarationLineTest,
    ::testing::Values (
        LineCase{ "rslider", 5, "lineNumber", "int 5" },
        LineCase{ "rslider", 5, "type", "text \"rslider\"" },
        LineCase{ "rslider", 5, "name", "text \"rslider5\"" },
        LineCase{ "rslider", -99, "name", "text \"rslider-99\"" },
        LineCase{ "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5), text(\"Gain\")", 1, "width", "double 60" },
        LineCase{ "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5), text(\"Gain\")", 1, "channel", "array [text \"gain\"]" },
        LineCase{ "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5), text(\"Gain\")", 1, "value", "double 0.5" },
        LineCase{ "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5), text(\"Gain\")", 1, "name", "text \"gain\"" },
        // numeric, integer, text, colour, list, composite and user classes
        LineCase{ "rslider visible(0)", 1, "visible", "double 0" },
        LineCase{ "label fontSize(12.7)", 1, "fontSize", "int 12" },
        LineCase{ "label align(\"left\")", 1, "align", "text \"left\"" },
        LineCase{ "label fontColour:1(0, 255, 0)", 1, "onFontColour", "text \"ff00ff00\"" },
        LineCase{ "label outlineColour(255, 0, 0)", 1, "outlineColour", "text \"ffff0000\"" },
        LineCase{ "rslider valueTextBoxBounds(1, 2, 3, 4)", 1, "valueTextBoxBounds", "array [text \"1\", text \" 2\", text \" 3\", text \" 4\"]" },
        LineCase{ "image rotate(45, 10, 20)", 1, "pivotX", "double 10" },
        LineCase{ "label my_setting(1, two)", 1, "my_setting", "array [text \"1\", text \" two\"]" },
        LineCase{ "form autoUpdate(1)", 0, "autoUpdate", "double 1" },
        LineCase{ "signaldisplay updateRate(50)", 1, "updaterate", "double 50" },
        // letter case and quotes: no defaults of the type
        LineCase{ "Hslider", 1, "type", "text \"Hslider\"" },
        LineCase{ "Hslider", 1, "channel", "absent" },
        LineCase{ "\"button\" value(1)", 1, "type", "text \"\"button\"\"" },
        LineCase{ "\"button\" value(1)", 1, "value", "double 1" },
        LineCase{ "\"button\" value(1)", 1, "channel", "absent" },
        // a leading blank leaves the type word empty; the real word swallows the first identifier
        LineCase{ " rslider value(0.25) alpha(0.5)", 1, "type", "text \"\"" },
        LineCase{ " rslider value(0.25) alpha(0.5)", 1, "value", "absent" },
        LineCase{ " rslider value(0.25) alpha(0.5)", 1, "alpha", "double 0.5" },
        // a renamed type keeps the line's first identifier
        LineCase{ "sourcebutton bounds(1, 2, 3, 4)", 1, "type", "text \"loadbutton\"" },
        LineCase{ "sourcebutton bounds(1, 2, 3, 4)", 1, "left", "double 1" },
        LineCase{ "fftdisplay bounds(5, 6, 7, 8)", 1, "type", "text \"signaldisplay\"" },
        LineCase{ "fftdisplay bounds(5, 6, 7, 8)", 1, "left", "double 5" },
        // identifiers that begin with the type word are not cut
        LineCase{ "line lineThickness(3)", 1, "lineThickness", "double 3" },
        LineCase{ "table tableNumber(2) value(1)", 1, "tableNumber", "array [double 2]" },
        // the form takes no line index; "bounds" replaces its size
        LineCase{ "form bounds(0, 0, 400, 300)", 9, "width", "double 400" },
        LineCase{ "form bounds(0, 0, 400, 300)", 9, "lineNumber", "int 9" },
        // a comment is dropped
        LineCase{ "rslider value(0.25) ; value(0.75)", 1, "value", "double 0.25" }));

//==============================================================================
// Each type word reaches its own defaults: the parsed node holds every property that the type's
// setter writes on a node that already carries the line's type word, with the same value.
struct TypeCase
{
    const char* word;
    // The setter takes its ValueTree by value, yet its writes reach the caller's node because
    // copies of a ValueTree refer to the same data. A std::function is used so that setters with
    // other parameters can be wrapped in lambdas.
    std::function<void (juce::ValueTree, int)> setDefaults;
};

TEST (WidgetDeclarationParser, EachTypeWordRunsItsOwnDefaults)
{
    // Two pairs of words share a setter: loadbutton with sourcebutton, and signaldisplay with
    // fftdisplay. The lambdas supply the extra argument that tells horizontal from vertical
    // meters, keyboard from keyboarddisplay and cvinput from cvoutput, and drop the line index for
    // the form.
    const TypeCase cases[] = {
        { "rslider", setRSliderDefaults },
        { "hslider", setHSliderDefaults },
        { "vslider", setVSliderDefaults },
        { "nslider", setNSliderDefaults },
        { "encoder", setEncoderDefaults },
        { "hrange", setHRangeDefaults },
        { "vrange", setVRangeDefaults },
        { "xypad", setXYPadDefaults },
        { "button", setButtonDefaults },
        { "checkbox", setCheckboxDefaults },
        { "optionbutton", setOptionButtonDefaults },
        { "filebutton", setFileButtonDefaults },
        { "infobutton", setInfoButtonDefaults },
        { "presetbutton", setPresetButtonDefaults },
        { "loadbutton", setLoadButtonDefaults },
        { "sourcebutton", setLoadButtonDefaults },
        { "combobox", setComboBoxDefaults },
        { "listbox", setListBoxDefaults },
        { "label", setLabelDefaults },
        { "textbox", setTextBoxDefaults },
        { "texteditor", setTextEditorDefaults },
        { "csoundoutput", setCsoundOutputDefaults },
        { "gentable", setGenTableDefaults },
        { "soundfiler", setSoundfilerDefaults },
        { "signaldisplay", setSignalDisplayDefaults },
        { "fftdisplay", setSignalDisplayDefaults },
        { "keyboard", [] (juce::ValueTree w, int i)
          { setKeyboardDefaults (w, i, false); } },
        { "keyboarddisplay", [] (juce::ValueTree w, int i)
          { setKeyboardDefaults (w, i, true); } },
        { "form", [] (juce::ValueTree w, int)
          { setFormDefaults (w); } },
        { "image", setImageDefaults },
        { "groupbox", setGroupBoxDefaults },
        { "eventsequencer", setEventSequencerDefaults },
        { "hmeter", [] (juce::ValueTree w, int i)
          { setMeterDefaults (w, i, false); } },
        { "vmeter", [] (juce::ValueTree w, int i)
          { setMeterDefaults (w, i, true); } },
        { "line", setLineDefaults },
        { "path", setPathDefaults },
        { "light", setLightDefaults },
        { "screw", setScrewDefaults },
        { "cvoutput", [] (juce::ValueTree w, int i)
          { setPortDefaults (w, i, "cvoutput"); } },
        { "cvinput", [] (juce::ValueTree w, int i)
          { setPortDefaults (w, i, "cvinput"); } },
    };

    for (const auto& c : cases)
    {
        constexpr int lineIndex = 6;
        const auto node = parsed (c.word, lineIndex);

        // Type and widgetArray are written before the setter runs, as in the parsed node. A setter
        // that renames the type therefore acts on both sides alike: "sourcebutton" ends up as
        // "loadbutton" in each.
        juce::ValueTree expected ("expected");
        setWidgetStringProperty (expected, Ids::type, c.word);
        setWidgetStringProperty (expected, Ids::widgetArray, {});
        c.setDefaults (expected, lineIndex);

        // The two properties written above are already there, so a setter that wrote nothing would
        // leave exactly 2 and the loop below would check nothing of interest. The assertion ends
        // the whole test at the first such word.
        ASSERT_GT (expected.getNumProperties(), 2) << c.word;

        // Walks the expected node only. The parsed node also carries the common defaults, and
        // those extra properties are not compared here.
        for (int i = 0; i < expected.getNumProperties(); ++i)
        {
            const auto id = expected.getPropertyName (i);
            EXPECT_EQ (describeProperty (node, id), describe (expected.getProperty (id))) << c.word << ": " << id.toString();
        }
    }
}

TEST (WidgetDeclarationParser, SimilarTypeWordsGetDifferentDefaults)
{
    EXPECT_NE (describeFrom (parsed ("keyboard", 1), 0), describeFrom (parsed ("keyboarddisplay", 1), 0));
    EXPECT_NE (describeFrom (parsed ("hmeter", 1), 0), describeFrom (parsed ("vmeter", 1), 0));
    EXPECT_NE (describeFrom (parsed ("cvinput", 1), 0), describeFrom (parsed ("cvoutput", 1), 0));
    // Both port words go through setPortDefaults and differ by the word passed to it, so the
    // stored type shows that the right one arrived.
    EXPECT_EQ (describeProperty (parsed ("cvinput", 1), Ids::type), "text \"cvinput\"");
}

TEST (WidgetDeclarationParser, ParsingIntoAParsedNodeReplacesValuesInPlace)
{
    juce::ValueTree node ("WidgetFromLine_1");
    // The first parse leaves a value of 0.5 and a user property, my_extra, that the second line
    // does not mention. Both are needed to tell replacing from clearing.
    parseWidgetDeclaration (node, "rslider bounds(1, 2, 3, 4) value(0.5) my_extra(1)", 1);

    struct Counter : juce::ValueTree::Listener
    {
        // Names are collected in the order of the notifications, and a property changed twice
        // appears twice. The checks below therefore ask whether a name is contained and do not
        // count it.
        juce::StringArray changed;
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& id) override { changed.add (id.toString()); }
    } counter;

    // Attached after the first parse, so that only changes made by the second one are recorded. A
    // listener also hears writes made through other handles to the same node, so it does not
    // matter how the parser holds it.
    node.addListener (&counter);
    parseWidgetDeclaration (node, "rslider bounds(1, 2, 3, 4) value(0.75)", 1);
    // The node keeps a plain pointer to its listener, and counter, being declared later, is
    // destroyed first. It has to be detached before that happens.
    node.removeListener (&counter);

    EXPECT_TRUE (counter.changed.contains ("value"));
    // The line number is int 1 after both parses. A value that keeps its kind and content causes
    // no notification, which spares listeners needless work on a repeated parse.
    EXPECT_FALSE (counter.changed.contains ("lineNumber"));

    // Same order and values as a fresh parse, plus what only the earlier line wrote, at the end.
    auto expected = describeFrom (parsed ("rslider bounds(1, 2, 3, 4) value(0.75)", 1), 0);
    // Parsing does not empty the node first, so my_extra survives. It was the last property of the
    // first line, and since rewritten properties keep their places, it is still last.
    expected.add ("my_extra = array [text \"1\"]");
    EXPECT_EQ (joined (describeFrom (node, 0)), joined (expected));
}

//==============================================================================
// A parsed line's node holds exactly what writing the defaults row by row and then applying the
// line's identifiers gives: every property in the same place, with the same kind and value, for
// every type word and at line indices of any length and sign.
juce::ValueTree writtenRowByRow (const juce::String& line, int lineIndex, const juce::Identifier& type = "WidgetFromLine")
{
    juce::ValueTree node (type);
    writeWidgetDefaultsOneByOne (node, line, lineIndex);
    // Identifiers go in after the defaults because the later write wins; in the other order the
    // defaults would undo the line. The third argument is the text before the first blank:
    // "hslider" for "hslider bounds(1, 2, 3, 4)", and the whole line when there is no blank.
    applyIdentifiers (node, line, line.upToFirstOccurrenceOf (" ", false, false).trim());
    return node;
}

TEST (WidgetDeclarationParser, EveryTypeWordParsesAsItsRowsWrittenOneByOne)
{
    const auto words = getDeclarationTypeWords();
    // Guards the loop: with an empty word list it would run zero times and the test would pass
    // without comparing anything.
    ASSERT_TRUE (words.contains ("rslider") && words.contains ("form") && words.contains ("hosttime"));

    for (const auto& word : words)
    {
        // The index is part of default names such as "rslider5", so its text length matters. The
        // values cover 0, the step from one digit to two at 9 and 10, the largest int and negative
        // numbers. With the three lines below, each word is compared 30 times.
        for (const auto lineIndex : { 0, 1, 9, 10, 57, 7919, 104729, 2147483647, -1, -99 })
        {
            for (const auto& line : { word, word + " bounds(1, 2, 3, 4) text(\"a\", \"b\")", word + " channel(\"gain\") range(0, 10, 2)" })
            {
                // The node type carries no index here, unlike in parsed. It has no effect on the
                // result because describeFrom looks at properties only.
                juce::ValueTree node ("WidgetFromLine");
                parseWidgetDeclaration (node, line, lineIndex);
                EXPECT_EQ (joined (describeFrom (node, 0)), joined (describeFrom (writtenRowByRow (line, lineIndex), 0)))
                    << line << " at line " << lineIndex;
            }
        }
    }
}

TEST (WidgetDeclarationParser, NodesThatAlreadyHoldPropertiesParseAsRowsWrittenOverThem)
{
    // Overwriting a property leaves it where it is, so the one set beforehand stays at position 0
    // and the usual positions no longer hold. The parser has to give the same rows as single
    // writes even then, whether or not the name is one it writes itself.
    for (const auto* earlier : { "containsOpeningCurlyBracket", "name", "channel" })
    {
        juce::ValueTree node ("WidgetFromLine"), expected ("WidgetFromLine");
        node.setProperty (earlier, 1, nullptr);
        expected.setProperty (earlier, 1, nullptr);

        parseWidgetDeclaration (node, "hslider bounds(1, 2, 3, 4)", 12);
        writeWidgetDefaultsOneByOne (expected, "hslider bounds(1, 2, 3, 4)", 12);
        // Repeats the two steps of writtenRowByRow by hand, since that helper creates its own
        // empty node and cannot start from one that already holds a property.
        applyIdentifiers (expected, "hslider bounds(1, 2, 3, 4)", "hslider");

        EXPECT_EQ (joined (describeFrom (node, 0)), joined (describeFrom (expected, 0))) << earlier;
    }
}

// Nodes of the same type word share no list: a list changed in place on one node (as the table
// and colour code does) leaves every other node, and every later parse, as it was.
TEST (WidgetDeclarationParser, NodesOfOneTypeShareNoListsOrValues)
{
    for (const auto* word : { "xypad", "hrange", "gentable", "table", "rslider" })
    {
        const auto first = parsed (word, 3);
        const auto second = parsed (word, 3);
        // Taken as text before anything is edited. A second handle or var would follow the edits
        // and could not serve as a reference.
        const auto untouched = describeFrom (second, 0);

        for (int i = 0; i < first.getNumProperties(); ++i)
        {
            const auto id = first.getPropertyName (i);

            // getArray returns null for a var that holds no array, so plain texts and numbers are
            // skipped.
            if (auto* list = first.getProperty (id).getArray())
            {
                EXPECT_NE (list, second.getProperty (id).getArray()) << word << ": " << id.toString();
                // These calls edit the array itself and bypass setProperty. If two nodes held the
                // same array, the edit would show up in the second one without any write to it.
                list->set (0, "changed in place");
                list->add ("added in place");
            }
        }

        // The variable first is const, so a temporary non-const handle is made for the write; it
        // refers to the same node. This covers plain values as the loop above covers lists.
        juce::ValueTree (first).setProperty (Ids::name, "renamed", nullptr);

        EXPECT_EQ (joined (describeFrom (second, 0)), joined (untouched)) << word;
        // Parses the word once more after the edits, so that a change leaking into whatever the
        // parser starts from would be noticed as well, not just one reaching the second node.
        EXPECT_EQ (joined (describeFrom (parsed (word, 3), 0)), joined (untouched)) << word;
    }
}
} // namespace
