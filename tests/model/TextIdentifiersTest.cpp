/*
 * Covers the setters that turn the arguments of text-like identifiers into properties of a
 * widget's juce::ValueTree: captions and items, submenus, file lists, fonts, shapes, images, film
 * strips, imports and affixes. The table tests build a new node per case, run it and compare the
 * stored properties. The last two tests go through applyIdentifiers with declaration text, so
 * splitting, quoting and the choice of setter are covered too, and one of them also reads back
 * what makeIdentifierText writes. Values are compared through their descriptions, which makes the
 * kind of a value count as well as its content.
 */
#include "ChangeRecorder.h"
#include "PropertyKindDescription.h"
#include "model/ChannelIdentifiers.h"
#include "model/DeclarationTextGenerator.h"
#include "model/IdentifierDispatch.h"
#include "model/TextIdentifiers.h"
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
// The type is set first and alone, so propertyNames lists it at the front and whatever follows was
// written by the test or the setter.
juce::ValueTree nodeOfType (const juce::String& type)
{
    juce::ValueTree node ("WidgetFromLine_1");
    node.setProperty (VelmoraIds::type, type, nullptr);
    return node;
}

/** Checks that the setter added exactly one property after "type", with the expected value, or
    none at all when property is null.
*/
void expectOnlyAdded (const juce::ValueTree& node, const char* property, const juce::var& expected)
{
    // An Identifier needs a real name, so the null case is settled before one is built from
    // property; expected is not looked at then.
    if (property == nullptr)
    {
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "type" }));
        return;
    }

    EXPECT_EQ (propertyNames (node), juce::StringArray ({ "type", property }));
    EXPECT_EQ (describeProperty (node, juce::Identifier (property)), describe (expected));
}
} // namespace

//==============================================================================
TEST (TextItems, StoreUnquotedItemsAndTheirCount)
{
    // comborange counts the arguments, not the stored items: one caption on a button gives two
    // items and a comborange of 1.
    struct Case
    {
        const char* type;
        juce::StringArray args;
        juce::var text;
        int comborange;
    };

    // A button or filebutton doubles a single caption, while checkbox and infobutton keep it once.
    // Given two captions, the button stores both as they are. No argument leaves a void text with
    // a count of 0, whereas one empty argument is still an item and counts as 1.
    const Case cases[] = {
        { "button", { "Push me" }, arrayOf ({ "Push me", "Push me" }), 1 },
        { "filebutton", { "Open" }, arrayOf ({ "Open", "Open" }), 1 },
        { "checkbox", { "Push me" }, arrayOf ({ "Push me" }), 1 },
        { "infobutton", { "Info" }, arrayOf ({ "Info" }), 1 },
        { "button", { "One", " Two" }, arrayOf ({ "One", "Two" }), 2 },
        { "button", {}, juce::var(), 0 },
        { "combobox", { " \"One\" ", "\tTwo\n", "\"\"" }, arrayOf ({ "One", "Two", "" }), 3 },
        { "label", { " \"a \" " }, arrayOf ({ "a " }), 1 },         // quotes go after the trim, so the inner blank stays
        { "label", { "say \"hi\"" }, arrayOf ({ "say \"hi" }), 1 }, // only the outer quotes are quotes
        { "label", { "" }, arrayOf ({ "" }), 1 },
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType (c.type);
        // The arguments may still carry blanks and quotes. In the combobox case the first one is
        // trimmed and then loses its quotes, and the last, a bare pair of quotes, becomes an empty
        // item.
        setTextItems (c.args, node, c.type);

        SCOPED_TRACE (juce::String (c.type) + " " + c.args.joinIntoString ("|"));
        expectRows (node, { { VelmoraIds::text, c.text }, { VelmoraIds::comborange, c.comborange } });
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "type", "text", "comborange" }));
    }
}

//==============================================================================
class SubMenuItemsTest : public ::testing::Test
{
protected:
    // Runs after the members below are constructed, so recorder already exists when the three
    // plain items are written. A test that reads recorder.changes has to clear the earlier entries
    // first.
    void SetUp() override { node.setProperty (VelmoraIds::text, arrayOf ({ "One", "Two", "Three" }), nullptr); }

    // Must stay declared before recorder: members are built in this order, recorder is initialised
    // from node, and it is destroyed before node.
    juce::ValueTree node = nodeOfType ("combobox");
    ChangeRecorder recorder{ node };
};

// The first call finds no item containing "subM", so it takes the items for a plain list and drops
// all three. The second finds "subM:Synths" and appends. comborange counts the headers as well:
// one header and two entries give 3, and one more of each gives 5.
TEST_F (SubMenuItemsTest, FirstSubmenuReplacesPlainItemsAndLaterOnesAppend)
{
    addSubMenuItems ({ "Synths", " Lead", " Pad" }, node, "items:1");
    expectRows (node, { { VelmoraIds::text, arrayOf ({ "subM:Synths", "Lead", "Pad" }) }, { VelmoraIds::comborange, 3 } });

    addSubMenuItems ({ " Drums ", " \"Kick\" " }, node, "items:2");
    expectRows (node, { { VelmoraIds::text, arrayOf ({ "subM:Synths", "Lead", "Pad", "subM:Drums", "Kick" }) },
                        { VelmoraIds::comborange, 5 } });
}

TEST_F (SubMenuItemsTest, ListenersHearEverySubmenuAndEarlierCopiesStayIntact)
{
    addSubMenuItems ({ "Synths", "Lead" }, node, "text:1");
    // Copying a juce::var that holds an array shares the array. If the setter appended to it in
    // place, before would change too, and setProperty would compare the array with itself, see no
    // difference and notify nobody. Both checks below therefore depend on the setter storing a new
    // array.
    const auto before = node.getProperty (VelmoraIds::text);
    // Kept as a string, which cannot change along with before.
    const auto beforeText = describe (before);
    // Drops what was recorded up to here, so that just the second call is measured.
    recorder.changes.clear();

    addSubMenuItems ({ "Drums", "Kick" }, node, "text:2");

    // A live combo box rebuilds its menu only when it hears of the change.
    EXPECT_EQ (recorder.changes, juce::StringArray ({ "text", "comborange" }));
    EXPECT_EQ (describe (before), beforeText);
    EXPECT_EQ (describeProperty (node, VelmoraIds::text), describe (arrayOf ({ "subM:Synths", "Lead", "subM:Drums", "Kick" })));
}

// Text that is not an array, whether a string or void, holds no submenu and is replaced by a new
// list.
TEST_F (SubMenuItemsTest, NonArrayTextOrNoArgumentsStillGiveAList)
{
    struct Case
    {
        juce::var current;
        juce::StringArray args;
        juce::var text;
    };

    // With no arguments a header is still written, with an empty name: "x" goes and "subM:" is the
    // one item left.
    const Case cases[] = {
        { "One, Two", { "Menu", "A" }, arrayOf ({ "subM:Menu", "A" }) },
        { juce::var(), { "Menu" }, arrayOf ({ "subM:Menu" }) },
        { arrayOf ({ "x" }), {}, arrayOf ({ "subM:" }) },
        { arrayOf ({ "subMarine" }), { "M" }, arrayOf ({ "subMarine", "subM:M" }) }, // "subM" is matched anywhere
        { arrayOf ({ "SUBM:x" }), { "M" }, arrayOf ({ "subM:M" }) },                 // letter case matters
    };

    for (const auto& c : cases)
    {
        auto fresh = nodeOfType ("combobox");
        fresh.setProperty (VelmoraIds::text, c.current, nullptr);
        addSubMenuItems (c.args, fresh, "items:1");

        SCOPED_TRACE (describe (c.current));
        // The expected comborange is the length of the expected array, for example 2 for
        // "subMarine" followed by "subM:M".
        expectRows (fresh, { { VelmoraIds::text, c.text }, { VelmoraIds::comborange, c.text.size() } });
    }
}

//==============================================================================
TEST (Populate, WritesFileListPropertiesInOrder)
{
    auto node = nodeOfType ("combobox");
    node.setProperty (VelmoraIds::text, arrayOf ({ "One" }), nullptr);

    setPopulateProperties ({ "*.wav", " samples", " 1" }, node);

    // text stands second because it was there before the call; it is emptied, not removed, and the
    // new properties follow it.
    EXPECT_EQ (propertyNames (node), juce::StringArray ({ "type", "text", "populate", "fileType", "currentDir", "ignoreLastOpenedDir" }));
    // The list in populate keeps the third argument as the text "1", while ignoreLastOpenedDir
    // holds it as an integer.
    expectRows (node, { { VelmoraIds::populate, arrayOf ({ "*.wav", "samples", "1" }) },
                        { VelmoraIds::fileType, "*.wav" },
                        { VelmoraIds::currentDir, "samples" },
                        { VelmoraIds::ignoreLastOpenedDir, 1 },
                        { VelmoraIds::text, "" } });
}

// Emptying the item list takes two conditions together: the widget is a combobox and the file type
// is not empty. The listbox case keeps its items although its file type is "*.snaps".
TEST (Populate, OptionalPartsAndTheComboBoxItems)
{
    const juce::var items = arrayOf ({ "One" });

    struct Case
    {
        const char* type;
        juce::StringArray args;
        juce::var populate, fileType, currentDir, ignoreLastOpenedDir, text;
    };

    // Marks a property that must not exist. juce::var() cannot serve, because it stands for a
    // property that exists and is void, as populate is without arguments.
    const juce::var absent = "absent";

    // fileType is written even without arguments, but currentDir needs a second argument and
    // ignoreLastOpenedDir a third. The number is read from the leading digits, so " 12abc" gives
    // 12, and a value beyond the int range is held at INT_MAX or INT_MIN.
    const Case cases[] = {
        { "combobox", {}, juce::var(), "", absent, absent, items },
        { "combobox", { "  " }, arrayOf ({ "" }), "", absent, absent, items }, // an empty file type keeps the items
        { "listbox", { "*.snaps" }, arrayOf ({ "*.snaps" }), "*.snaps", absent, absent, items },
        { "combobox", { "*.txt", " presets" }, arrayOf ({ "*.txt", "presets" }), "*.txt", "presets", absent, "" },
        { "combobox", { "*", "", " 12abc" }, arrayOf ({ "*", "", "12abc" }), "*", "", 12, "" },
        { "combobox", { "*", "", "99999999999" }, arrayOf ({ "*", "", "99999999999" }), "*", "", INT_MAX, "" },
        { "combobox", { "*", "", "-99999999999" }, arrayOf ({ "*", "", "-99999999999" }), "*", "", INT_MIN, "" },
    };

    // Turns the marker into the text that describeProperty gives for a missing property, so that
    // present and missing ones go through the same comparison.
    const auto expected = [&] (const juce::var& value)
    { return value == absent ? juce::String ("absent") : describe (value); };

    for (const auto& c : cases)
    {
        auto node = nodeOfType (c.type);
        node.setProperty (VelmoraIds::text, items, nullptr);
        setPopulateProperties (c.args, node);

        SCOPED_TRACE (juce::String (c.type) + " " + c.args.joinIntoString ("|"));
        EXPECT_EQ (describeProperty (node, VelmoraIds::populate), expected (c.populate));
        EXPECT_EQ (describeProperty (node, VelmoraIds::fileType), expected (c.fileType));
        EXPECT_EQ (describeProperty (node, VelmoraIds::currentDir), expected (c.currentDir));
        EXPECT_EQ (describeProperty (node, VelmoraIds::ignoreLastOpenedDir), expected (c.ignoreLastOpenedDir));
        EXPECT_EQ (describeProperty (node, VelmoraIds::text), expected (c.text));
    }
}

//==============================================================================
TEST (FontStyle, OnlyTheListedWordOrdersCount)
{
    struct Case
    {
        juce::StringArray args;
        int style;
    };

    // The styles add up as flags, bold 1, italic 2 and underlined 4, so "bold underlined" is 1 + 4
    // = 5. The whole trimmed phrase has to match: another word order, a second blank between words
    // or a capital letter gives 0.
    const Case cases[] = {
        { { "bold" }, 1 },
        { { "italic" }, 2 },
        { { " bold italic " }, 3 },
        { { "underlined" }, 4 },
        { { "bold underlined" }, 5 },
        { { "italic underlined" }, 6 },
        { { "bold italic underlined" }, 7 },
        { { "Bold" }, 0 },
        { { "italic bold" }, 0 },
        { { "bold  italic" }, 0 },
        { { "bold", "italic" }, 1 }, // only argument 1 counts
        { { "plain" }, 0 },
        { { "" }, 0 },
        { {}, 0 },
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType ("label");
        // 9 is not among the expected results, so a case expecting 0 also proves that the setter
        // overwrote the old style instead of leaving it.
        node.setProperty (VelmoraIds::fontStyle, 9, nullptr);
        setFontStyle (c.args, node);
        EXPECT_EQ (describeProperty (node, VelmoraIds::fontStyle), describe (c.style)) << c.args.joinIntoString ("|");
    }
}

//==============================================================================
TEST (Shape, SharpAndRoundedBecomeSquare)
{
    struct Case
    {
        juce::StringArray args;
        juce::var shape, corners;
    };

    // Two words are translated: rounded is stored as square with corners 5, and sharp as square.
    // The other words are stored trimmed but otherwise unchanged, so "Rounded" with a capital is
    // not translated. No argument stores an empty text.
    const Case cases[] = {
        { { "rounded" }, "square", 5 },
        { { " sharp " }, "square", 2 }, // corners stay as they were
        { { "circle" }, "circle", 2 },
        { { "\tellipse " }, "ellipse", 2 },
        { { "Rounded" }, "Rounded", 2 },
        { {}, "", 2 },
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType ("checkbox");
        // Starts at a value other than 5, so that a write to corners can be told from none.
        node.setProperty (VelmoraIds::corners, 2, nullptr);
        setShapeProperty (c.args, node);

        SCOPED_TRACE (c.args.joinIntoString ("|"));
        expectRows (node, { { VelmoraIds::shape, c.shape }, { VelmoraIds::corners, c.corners } });
    }
}

//==============================================================================
TEST (ImageFile, WidgetTypeAndKindWordChooseTheProperty)
{
    struct Case
    {
        const char* type;
        juce::StringArray args;
        const char* property; // nullptr: nothing is written
        const char* file;
    };

    // For sliders the first argument separates the background from the slider image, and an
    // unknown word such as "anything" counts as the slider image. For the button types and
    // checkbox it picks the off, on or over property, with or without the "button" prefix and
    // whatever the letter case. A groupbox has no kind word: its first argument is the file. A
    // missing file name is stored as an empty text.
    const Case cases[] = {
        { "rslider", { "Background", " bg.png" }, "imgsliderbg", "bg.png" },
        { "vslider", { "SLIDERBACKGROUND", "bg.png" }, "imgsliderbg", "bg.png" },
        { "rslider", { "slider", " knob.png " }, "imgslider", "knob.png" },
        { "nslider", { "anything", "n.png" }, "imgslider", "n.png" },
        { "hslider", { "slider" }, "imgslider", "" },
        { "checkbox", { "buttonOff", " a.png" }, "imgbuttonoff", "a.png" },
        { "checkbox", { "On", "b.png" }, "imgbuttonon", "b.png" },
        { "checkbox", { "hover", "c.png" }, "imgbuttonover", "c.png" },
        { "button", { "ON", "d.png" }, "imgbuttonon", "d.png" },
        { "filebutton", { "off", "e.png" }, "imgbuttonoff", "e.png" },
        { "infobutton", { "over", "f.png" }, "imgbuttonover", "f.png" },
        { "button", { "buttonOn", "images\\on.png" }, "imgbuttonon", "images\\on.png" }, // stored as written
        { "groupbox", { " frame.png ", "ignored" }, "imggroupbox", "frame.png" },
        { "groupbox", {}, "imggroupbox", "" },
        { "label", { "background", "x.png" }, nullptr, nullptr },
        { "image", { "slider", "x.png" }, nullptr, nullptr },
        { "Slider", { "slider", "x.png" }, nullptr, nullptr }, // type tests are case-sensitive
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType (c.type);
        setImageFileProperty (c.args, node, c.type);

        SCOPED_TRACE (juce::String (c.type) + " " + c.args.joinIntoString ("|"));
        // file is null just where property is null, and there expectOnlyAdded ignores the void
        // value passed to it.
        expectOnlyAdded (node, c.property, c.file == nullptr ? juce::var() : juce::var (c.file));
    }
}

//==============================================================================
TEST (FilmStrip, LongAndShortFormsWriteFourTexts)
{
    struct Case
    {
        juce::StringArray args;
        const char* image;
        const char* frames;
        const char* removeFrom1;
        const char* removeFrom2;
    };

    // All four properties are written whatever the number of arguments, with empty text for the
    // missing ones, and a fifth argument is ignored. Numbers stay text, "64" and not 64.
    const Case cases[] = {
        { { "knob.png", " 64", " 1", " 2" }, "knob.png", "64", "1", "2" },
        { { " knob.png ", "64" }, "knob.png", "64", "", "" },
        { { "knob.png" }, "knob.png", "", "", "" },
        { { "a.png", "10", "0", "0", "extra" }, "a.png", "10", "0", "0" },
        { {}, "", "", "", "" },
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType ("rslider");
        setFilmStripProperties (c.args, node);

        SCOPED_TRACE (c.args.joinIntoString ("|"));
        EXPECT_EQ (propertyNames (node), juce::StringArray ({ "type", "filmStripImage", "filmStripFrames", "filmStripRemoveFrom1", "filmStripRemoveFrom2" }));
        expectRows (node, { { VelmoraIds::filmStripImage, c.image },
                            { VelmoraIds::filmStripFrames, c.frames },
                            { VelmoraIds::filmStripRemoveFrom1, c.removeFrom1 },
                            { VelmoraIds::filmStripRemoveFrom2, c.removeFrom2 } });
    }
}

//==============================================================================
TEST (ImportFiles, ImportAndBundleWriteTheirOwnProperty)
{
    struct Case
    {
        juce::StringArray args;
        const char* identifier;
        const char* property; // nullptr: nothing is written
        juce::var files;
    };

    // The identifier is compared exactly: import writes importfiles, bundle writes bundle, and
    // neither a capital letter nor the property's own name importfiles is accepted. Without
    // arguments the property is still written, as void rather than as an empty array.
    const Case cases[] = {
        { { "a.txt", " b.txt " }, "import", "importfiles", arrayOf ({ "a.txt", "b.txt" }) },
        { { "a.txt", " b.txt" }, "bundle", "bundle", arrayOf ({ "a.txt", "b.txt" }) },
        { { "one.xml" }, "import", "importfiles", arrayOf ({ "one.xml" }) },
        { { "widgets\\knob.xml" }, "import", "importfiles", arrayOf ({ "widgets\\knob.xml" }) },
        { {}, "bundle", "bundle", juce::var() },
        { { "a.txt" }, "Import", nullptr, {} },
        { { "a.txt" }, "importfiles", nullptr, {} },
        { { "a.txt" }, "", nullptr, {} },
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType ("form");
        setImportFiles (c.args, node, c.identifier);

        SCOPED_TRACE (juce::String (c.identifier) + " " + c.args.joinIntoString ("|"));
        expectOnlyAdded (node, c.property, c.files);
    }
}

//==============================================================================
TEST (Affixes, EscapesBecomeControlCharactersThatOnlyPopupsKeep)
{
    struct Case
    {
        juce::StringArray args;
        bool isPopup;
        juce::var stored;
    };

    // A doubled backslash in these literals is one backslash in the argument. The setter turns
    // backslash-n and backslash-t into the real control characters, and line breaks and tabs are
    // dropped unless isPopup is true. Hz followed by backslash-n is thus stored as "Hz" for a
    // value and as "Hz" plus a line feed for a popup. The backslash in "back\slash" starts neither
    // escape and stays.
    const Case cases[] = {
        { { "Hz\\n" }, false, arrayOf ({ "Hz" }) },
        { { "Hz\\n" }, true, arrayOf ({ "Hz\n" }) },
        { { "a\\tb" }, false, arrayOf ({ "ab" }) },
        { { "a\\tb" }, true, arrayOf ({ "a\tb" }) },
        { { "x\r\ny\t" }, false, arrayOf ({ "xy" }) },
        { { "x\r\ny\t" }, true, arrayOf ({ "x\r\ny\t" }) },
        { { " dB " }, false, arrayOf ({ " dB " }) }, // no trimming
        { { "Gain: ", " dB" }, true, arrayOf ({ "Gain: ", " dB" }) },
        { { "back\\slash" }, false, arrayOf ({ "back\\slash" }) },
        { {}, true, juce::var() },
    };

    for (const auto& c : cases)
    {
        // Running both names with either flag shows that isPopup decides about control characters,
        // while the identifier just names the property.
        for (auto* identifier : { "valuePostfix", "popupPrefix" })
        {
            auto node = nodeOfType ("rslider");
            setAffixProperty (c.args, node, identifier, c.isPopup);

            SCOPED_TRACE (juce::String (identifier) + " " + c.args.joinIntoString ("|") + (c.isPopup ? " popup" : " value"));
            expectOnlyAdded (node, identifier, c.stored);
        }
    }
}

// With no name there is no property to write, so the node must keep its single type entry; the
// null property selects that branch of expectOnlyAdded.
TEST (Affixes, AnEmptyIdentifierWritesNothing)
{
    auto node = nodeOfType ("rslider");
    setAffixProperty ({ "Hz" }, node, {}, false);
    expectOnlyAdded (node, nullptr, {});
}

//==============================================================================
namespace
{
/** A declaration's identifiers on a node of the type, and the value they give the property. */
struct DispatchCase
{
    const char* type;
    const char* identifiers;
    juce::Identifier property;
    juce::var expected;
};
} // namespace

TEST (SettersThroughDispatch, DeclarationTextReachesTheSetters)
{
    // A comma inside quotes still separates the arguments of text, so "Hello, world" gives two
    // items and a comborange of 2. A leading widget word is passed over, and words after a
    // semicolon do no harm. One identifier can reach further than its name: channel("gain") also
    // sets name, and widgetArray("osc", 2) derives osc_ident1 and osc_ident2. Its size is held at
    // maxWidgetArraySize.
    const DispatchCase cases[] = {
        { "label", "text(\"Hello, world\")", VelmoraIds::text, arrayOf ({ "Hello", "world" }) },
        { "label", "text(\"Hello, world\")", VelmoraIds::comborange, 2 },
        { "button", "button text(\"Push\")", VelmoraIds::text, arrayOf ({ "Push", "Push" }) },
        { "combobox", "items:1(\"Synths\", \"Lead\"), items:2(\"Drums\")", VelmoraIds::text, arrayOf ({ "subM:Synths", "Lead", "subM:Drums" }) },
        { "combobox", "populate(\"*.wav\", \"samples\"); not a comment here", VelmoraIds::currentDir, "samples" },
        { "combobox", "populate(\"*.wav\")", VelmoraIds::text, "" },
        { "label", "fontStyle(\"bold underlined\")", VelmoraIds::fontStyle, 5 },
        { "checkbox", "shape(\"rounded\")", VelmoraIds::corners, 5 },
        { "rslider", "imgFile(\"Background\", \"bg.png\")", VelmoraIds::imgsliderbg, "bg.png" },
        { "rslider", "filmstrip(\"knob.png\", 64)", VelmoraIds::filmStripFrames, "64" },
        { "form", "import(\"a.xml\", \"b.xml\")", VelmoraIds::importfiles, arrayOf ({ "a.xml", "b.xml" }) },
        { "form", "bundle(\"pics\")", VelmoraIds::bundle, arrayOf ({ "pics" }) },
        { "rslider", "valuePostfix(\" Hz\\n\")", VelmoraIds::valuePostfix, arrayOf ({ " Hz" }) },
        { "rslider", "popupPrefix(\"Gain\\n\")", VelmoraIds::popupPrefix, arrayOf ({ "Gain\n" }) },
        { "rslider", "rslider bounds(10, 10, 60, 60), channel(\"gain\")", VelmoraIds::name, "gain" },
        { "xypad", "channel(\"x\", \"y\")", VelmoraIds::yChannel, "y" },
        { "rslider", "widgetArray(\"osc\", 2)", VelmoraIds::identChannelArray, arrayOf ({ "osc_ident1", "osc_ident2" }) },
        { "rslider", "widgetArray(\"osc\", 1000000)", VelmoraIds::arraySize, maxWidgetArraySize },
        { "path", "points(0, 0, 10, 20)", VelmoraIds::points, arrayOf ({ "0", "0", "10", "20" }) },
        { "signaldisplay", "signalVariable(\"a1\", \"a2\")", VelmoraIds::signalVariable, arrayOf ({ "a1", "a2" }) },
        { "signaldisplay", "signalVariable()", VelmoraIds::signalVariable, arrayOf ({ "" }) },
        { "eventsequencer", "cellData(1, 2, \"say \\hi\\\")", VelmoraIds::celldata, arrayOf ({ 1, 2, " say \"hi\"" }) },
    };

    for (const auto& c : cases)
    {
        auto node = nodeOfType (c.type);
        // Two plain items are there beforehand, so the first submenu has something to replace and
        // populate something to empty.
        node.setProperty (VelmoraIds::text, arrayOf ({ "One", "Two" }), nullptr);
        applyIdentifiers (node, c.identifiers);

        SCOPED_TRACE (juce::String (c.type) + " " + c.identifiers);
        EXPECT_EQ (describeProperty (node, c.property), describe (c.expected));
    }
}

// The texts of an affix list are what stands between their quotes, whichever item they are, and
// the declaration text written back reads as the same texts again.
TEST (SettersThroughDispatch, AffixListItemsAreTheirQuotedTextsAndSurviveWritingBack)
{
    // The blank between a comma and the next quote belongs to no item, so the second text of "Hz",
    // "dB" is "dB", while a blank inside the quotes stays part of the text, as in " dB".
    const DispatchCase cases[] = {
        { "xypad", "valuePostfix(\"Hz\", \"dB\")", VelmoraIds::valuePostfix, arrayOf ({ "Hz", "dB" }) },
        { "xypad", "valuePrefix(\"x=\",\"y=\")", VelmoraIds::valuePrefix, arrayOf ({ "x=", "y=" }) },
        { "xypad", "valuePostfix(\" Hz\", \" dB\")", VelmoraIds::valuePostfix, arrayOf ({ " Hz", " dB" }) },
        { "hrange", "popupPrefix(\"from \", \"to \")", VelmoraIds::popupPrefix, arrayOf ({ "from ", "to " }) },
        { "hrange", "popupPostfix(\"Hz\\n\", \"\\tdB\")", VelmoraIds::popupPostfix, arrayOf ({ "Hz\n", "\tdB" }) },
        { "rslider", "valuePostfix(\" Hz\")", VelmoraIds::valuePostfix, arrayOf ({ " Hz" }) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " " + c.identifiers);
        auto node = nodeOfType (c.type);
        applyIdentifiers (node, c.identifiers);
        EXPECT_EQ (describeProperty (node, c.property), describe (c.expected));

        // Written back and read again, twice: no blank is gained on the way (the declaration
        // text keeps only the first popup affix, so only value affixes go round).
        const auto writtenBackWhole = c.property == VelmoraIds::valuePrefix || c.property == VelmoraIds::valuePostfix;

        // The flag is part of the loop condition, so the popup cases run no round at all.
        for (int round = 0; writtenBackWhole && round < 2; ++round)
        {
            const auto written = makeIdentifierText (node, c.property.toString());
            // A new node has nothing but its type, so the property can come from the written text
            // alone.
            auto again = nodeOfType (c.type);
            applyIdentifiers (again, written);
            EXPECT_EQ (describeProperty (again, c.property), describe (c.expected)) << written;
            // The next round starts from what was just read, so a blank that appears only on a
            // second trip would show as well.
            node = again;
        }
    }
}
