/*
 * Checks where a list gets its entries (the text of its node, a text file, a folder or the keys of
 * a preset file) and how those entries are numbered, grouped, limited and protected. Tests that
 * need files write them to a scratch folder and pass the path to the function under test, and the
 * others build widget nodes in memory. Bad input is part of most groups: missing, binary,
 * oversized or malformed files must give an empty or absent result. One test also writes to the
 * user's configuration folder and removes its file there itself.
 */
#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "tests/processor/ProcessorTestHelpers.h"
#include "widgets/controls/ItemLists.h"
#include "widgets/controls/ListingBound.h"

#include <algorithm>

using namespace ItemLists;

namespace
{
namespace Ids = VelmoraIds;

// Texts and numbers are compared as separate lists, so a failure shows whether the wrong entry was
// kept or the right one was misnumbered.
juce::StringArray texts (const std::vector<Item>& items)
{
    juce::StringArray result;
    for (const auto& item : items)
        result.add (item.text);
    return result;
}

std::vector<int> ids (const std::vector<Item>& items)
{
    std::vector<int> result;
    for (const auto& item : items)
        result.push_back (item.id);
    return result;
}

// Sets the properties directly instead of parsing a declaration, so a test can pair a protected
// count with fewer names than it covers. The names are stored as an array even when there is just
// one.
juce::ValueTree presetList (const juce::String& type, const juce::String& fileType, const juce::StringArray& names, int protectedCount)
{
    juce::ValueTree node ("widget");
    node.setProperty (Ids::type, type, nullptr);
    node.setProperty (Ids::fileType, fileType, nullptr);
    juce::Array<juce::var> items;
    for (const auto& name : names)
        items.add (name);
    node.setProperty (Ids::text, items, nullptr);
    node.setProperty (Ids::protectedItems, protectedCount, nullptr);
    return node;
}
} // namespace

// An item's number is its position among the entries, counted from 1. The empty second entry is
// dropped, yet "b" stays 3, so blanking an entry does not renumber those after it.
TEST (ItemLists, EmptyEntriesMakeNoItemButKeepTheirNumber)
{
    const auto items = numberEntries ({ "a", "", "b" });
    EXPECT_EQ (texts (items), (juce::StringArray{ "a", "b" }));
    EXPECT_EQ (ids (items), (std::vector<int>{ 1, 3 }));
    // An empty entry is not taken for a submenu marker.
    EXPECT_FALSE (holdsSubmenus ({ "a", "", "b" }));
}

// Numbers run on across the groups and skip the markers: Kick is 1, Snare 2 and Piano 3. "Bass"
// comes before the first marker, so it is in no group and uses up no number. "Empty" has no
// entries after it and makes no group, which leaves two.
TEST (ItemLists, SubmenusGroupTheEntriesAfterEachMarker)
{
    const juce::StringArray entries{ "Bass", "subM:Drums", "Kick", "Snare", "subM:  Keys ", "Piano", "subM:Empty" };
    ASSERT_TRUE (holdsSubmenus (entries));

    const auto groups = groupIntoSubmenus (entries);
    ASSERT_EQ (groups.size(), 2u);
    EXPECT_EQ (groups[0].name, "Drums");
    EXPECT_EQ (texts (groups[0].items), (juce::StringArray{ "Kick", "Snare" }));
    EXPECT_EQ (ids (groups[0].items), (std::vector<int>{ 1, 2 }));
    // The spaces around the name in the marker are trimmed.
    EXPECT_EQ (groups[1].name, "Keys");
    EXPECT_EQ (texts (groups[1].items), (juce::StringArray{ "Piano" }));
    EXPECT_EQ (ids (groups[1].items), (std::vector<int>{ 3 }));
}

// The same node goes through the three states of its text property: an array, a plain string and
// no property. The empty middle entry must survive here, or the numbering by position would shift.
TEST (ItemLists, TextEntriesComeFromAnArrayOrASingleText)
{
    juce::ValueTree node ("widget");
    parseWidgetDeclaration (node, "combobox bounds(0, 0, 100, 20), text(\"one\", \"\", \"three\")", 0);
    EXPECT_EQ (getTextEntries (node), (juce::StringArray{ "one", "", "three" }));

    node.setProperty (Ids::text, "single", nullptr);
    EXPECT_EQ (getTextEntries (node), (juce::StringArray{ "single" }));

    node.removeProperty (Ids::text, nullptr);
    EXPECT_TRUE (getTextEntries (node).isEmpty());
}

// A line break ends a line and does not open another, so "x\r\ny\r\n" gives two lines, while
// "x\n\n" gives "x" and one empty line.
TEST (ItemLists, TextFilesGiveTheirLinesAndBadFilesGiveNothing)
{
    TestFolder folder;
    EXPECT_EQ (readTextLines (folder.write ("items.txt", "x\n\ny")), (juce::StringArray{ "x", "", "y" }));
    EXPECT_EQ (readTextLines (folder.write ("crlf.txt", "x\r\ny\r\n")), (juce::StringArray{ "x", "y" }));
    EXPECT_EQ (readTextLines (folder.write ("gap.txt", "x\n\n")), (juce::StringArray{ "x", "" }));
    EXPECT_TRUE (readTextLines (folder.folder.getChildFile ("missing.txt")).isEmpty());
    // A folder passed in place of a file gives no lines.
    EXPECT_TRUE (readTextLines (folder.folder).isEmpty());

    // The bytes 0xff and 0xfe cannot occur in UTF-8. The whole file is refused, including the
    // readable first line.
    const auto binary = folder.folder.getChildFile ("binary.txt");
    const char bytes[] = { 'o', 'k', '\n', (char) 0xff, (char) 0xfe, 'z' };
    binary.replaceWithData (bytes, sizeof (bytes));
    EXPECT_TRUE (readTextLines (binary).isEmpty());

    const auto huge = folder.folder.getChildFile ("huge.txt");
    {
        // The stream has a block of its own so that it is flushed and closed before the file is
        // read.
        juce::FileOutputStream stream (huge);
        const juce::String line ("0123456789012345678901234567890123456789012345678901234567890123\n");
        // The text is plain ASCII, so its length equals its bytes, 65 a line. The loop stops at
        // the first total above the limit, which puts the file over it by at most one line.
        for (juce::int64 written = 0; written <= maxSourceFileBytes; written += line.length())
            stream.writeText (line, false, false, nullptr);
    }
    EXPECT_TRUE (readTextLines (huge).isEmpty());
}

// Case is ignored both in matching and in sorting, so "*.wav" finds "Kick.WAV" and places it
// before "loops.wav". Hidden files are listed too.
TEST (ItemLists, FolderEntriesMatchTheWildcardsAndSortIgnoringCase)
{
    TestFolder folder;
    for (const auto* name : { "snare.wav", "Kick.WAV", "alpha.aif", "notes.txt", ".hidden.wav" })
        folder.write (name, "x");
    // A folder whose name matches is listed like a file.
    folder.folder.getChildFile ("loops.wav").createDirectory();

    const auto paths = listFolderEntries (folder.folder, "*.wav").paths;
    juce::StringArray names;
    for (const auto& path : paths)
        names.add (juce::File (path).getFileName());

    EXPECT_EQ (names, (juce::StringArray{ ".hidden.wav", "Kick.WAV", "loops.wav", "snare.wav" }));

    // A semicolon separates wildcards, and the matches of both come back as one sorted list.
    const auto two = listFolderEntries (folder.folder, "*.aif;*.txt").paths;
    ASSERT_EQ (two.size(), 2);
    EXPECT_EQ (juce::File (two[0]).getFileName(), "alpha.aif");
    EXPECT_EQ (juce::File (two[1]).getFileName(), "notes.txt");

    EXPECT_TRUE (listFolderEntries (folder.folder.getChildFile ("nowhere"), "*.wav").paths.isEmpty());
    EXPECT_FALSE (listFolderEntries (folder.folder, "*.wav").wasCut);
}

// Fills a folder to exactly the bound, then to three times the bound, to pin down the point where
// wasCut changes.
TEST (ItemLists, AFolderOfMoreEntriesThanTheBoundIsListedUpToItAndSaysSo)
{
    TestFolder folder;
    const auto bound = ListingBound::maxEntries;

    for (int i = 0; i < bound; ++i)
        folder.folder.getChildFile ("take" + juce::String (i).paddedLeft ('0', 5) + ".wav").create();

    // A file that does not match must not count towards the bound: the folder now holds one entry
    // more than the bound, yet the listing is whole.
    folder.write ("notes.txt", "x");
    const auto full = listFolderEntries (folder.folder, "*.wav");
    EXPECT_EQ (full.paths.size(), bound);
    EXPECT_FALSE (full.wasCut) << "exactly the bound is the whole folder";

    // Numbering goes on from the bound, so these files add to the first batch instead of replacing
    // it.
    for (int i = bound; i < 3 * bound; ++i)
        folder.folder.getChildFile ("take" + juce::String (i).paddedLeft ('0', 5) + ".wav").create();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    const auto cut = listFolderEntries (folder.folder, "*.WAV");
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    EXPECT_TRUE (cut.wasCut);
    ASSERT_EQ (cut.paths.size(), bound);
    // Which files survive the cut is left open. The ones that do must still be in order, ignoring
    // case.
    EXPECT_TRUE (std::is_sorted (cut.paths.begin(), cut.paths.end(), [] (const juce::String& a, const juce::String& b)
                                 { return a.compareIgnoreCase (b) < 0; }));
    EXPECT_TRUE (juce::File (cut.paths[0]).hasFileExtension ("wav"));

    // The bound keeps the listing from growing with the folder (a few milliseconds here).
    EXPECT_LT (elapsed, 5000.0);
}

// A pattern such as "*.snaps" or ".snaps" takes the document's name, so "pad.csd" leads to
// "pad.snaps", while a full name such as "bank.snaps" is used as it stands.
TEST (ItemLists, PresetFileBesideTheDocumentOrUnderTheUsersConfiguration)
{
    TestFolder folder;
    const auto synths = folder.folder.getChildFile ("Synths");
    synths.createDirectory();
    const auto document = synths.getChildFile ("pad.csd");
    document.replaceWithText ("<CsoundSynthesizer/>");

    // The document's own preset file, whether it exists yet or not.
    EXPECT_EQ (locatePresetFile ("*.snaps", document), synths.getChildFile ("pad.snaps"));
    EXPECT_EQ (locatePresetFile (".snaps", document), synths.getChildFile ("pad.snaps"));
    EXPECT_EQ (locatePresetFile ("bank.snaps", document), synths.getChildFile ("bank.snaps"));

    // "*" means the document's own file only where the file button asks for it.
    EXPECT_EQ (locatePresetFile ("*", document, true), synths.getChildFile ("pad.snaps"));
    // Without the flag, "*" is an ordinary file name beside the document.
    EXPECT_EQ (locatePresetFile ("*", document, false), synths.getChildFile ("*"));

    // A missing file falls back to the copy under ~/.config/Trenmar/<document name>/ when that exists.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto configuration = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    // The test is about to write outside its scratch folder, so it stops here unless the
    // configuration folder lies within the home folder.
    ASSERT_TRUE (configuration.isAChildOf (home) || configuration.getParentDirectory() == home);

    // The random name keeps the test from meeting a preset file the user already has.
    const auto uniqueName = "bank" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + ".snaps";
    const auto fallback = configuration.getChildFile ("Trenmar").getChildFile ("pad").getChildFile (uniqueName);
    // With neither copy present, the answer is the path beside the document.
    EXPECT_EQ (locatePresetFile (uniqueName, document), synths.getChildFile (uniqueName));
    ASSERT_TRUE (fallback.create());
    fallback.replaceWithText ("{}");
    EXPECT_EQ (locatePresetFile (uniqueName, document), fallback);

    // The file beside the document wins over the fallback.
    synths.getChildFile (uniqueName).replaceWithText ("{}");
    EXPECT_EQ (locatePresetFile (uniqueName, document), synths.getChildFile (uniqueName));
    // The scratch folder's clean-up does not reach this file.
    fallback.deleteFile();
}

// An empty list and no value mean different things: "{}" is a readable file without presets, while
// an array, a bare string, cut-off JSON or an empty file is not a preset file. Keys inside a
// preset's value are not names, an empty key is one, and a repeated key counts once, at its first
// position.
TEST (ItemLists, PresetNamesAreTheTopLevelKeysInFileOrder)
{
    TestFolder folder;

    struct Case
    {
        const char* text;
        std::optional<juce::StringArray> names;
    };

    const Case cases[] = {
        { R"({"Soft": {"cutoff": 100}, "Bright": {"cutoff": 9000}})", juce::StringArray{ "Soft", "Bright" } },
        { R"({"Zed": {"a": {"b": ["Inner", {"Deep": 1}]}}, "": {}, "Alpha": 3})", juce::StringArray{ "Zed", "", "Alpha" } },
        { R"({"Twice": 1, "Twice": 2, "Once": 3})", juce::StringArray{ "Twice", "Once" } },
        { R"({"Grün": {}})", juce::StringArray{ juce::String::fromUTF8 ("Grün") } },
        { "{}", juce::StringArray{} },
        { "[\"Soft\", \"Bright\"]", std::nullopt },
        { "\"Soft\"", std::nullopt },
        { "not json at all", std::nullopt },
        { "{\"Soft\": ", std::nullopt },
        { "", std::nullopt },
    };

    // The cases share one file name, so the text is printed to tell which one failed.
    for (const auto& c : cases)
        EXPECT_EQ (readPresetNames (folder.write ("bank.snaps", juce::String::fromUTF8 (c.text))), c.names) << c.text;

    EXPECT_FALSE (readPresetNames (folder.folder.getChildFile ("missing.snaps")).has_value());
}

// A reader that called itself for every bracket would need 200000 nested calls and could exhaust
// the stack. Finding "After" shows that the reader got back to the top level once the brackets
// closed.
TEST (ItemLists, DeeplyNestedPresetFilesAreReadWithoutRecursion)
{
    TestFolder folder;
    const int depth = 200000;
    juce::String text ("{\"Deep\": ");
    text << juce::String::repeatedString ("[", depth) << juce::String::repeatedString ("]", depth) << ", \"After\": 1}";

    EXPECT_EQ (readPresetNames (folder.write ("deep.snaps", text)), (juce::StringArray{ "Deep", "After" }));
}

// The count protects that many names from the start of the list: with 2, "Factory" and "Init" are
// protected and "Mine" is not.
TEST (ItemLists, ProtectedPresetNames)
{
    juce::ValueTree widgets ("VelmoraWidgetData");
    widgets.appendChild (presetList (VelmoraTypes::combobox, "*.snaps", { "Factory", "Init", "Mine" }, 2), nullptr);
    // This list shows "*.wav" files, not presets, so its count of 5 does not protect "Mine".
    widgets.appendChild (presetList (VelmoraTypes::combobox, "*.wav", { "Mine" }, 5), nullptr);

    EXPECT_TRUE (isPresetProtected (widgets, "Factory"));
    EXPECT_TRUE (isPresetProtected (widgets, "Init"));
    EXPECT_FALSE (isPresetProtected (widgets, "Mine"));
    EXPECT_FALSE (isPresetProtected (widgets, "init")) << "names compare exactly";

    // More protected items than items protects every name.
    widgets.appendChild (presetList (VelmoraTypes::listbox, "bank.snaps", { "A", "B" }, 3), nullptr);
    // "Mine" is not in the new list at all. A count of 3 over two names is enough to protect it.
    EXPECT_TRUE (isPresetProtected (widgets, "Mine"));

    juce::ValueTree open ("VelmoraWidgetData");
    open.appendChild (presetList (VelmoraTypes::listbox, ".snaps", { "A" }, 0), nullptr);
    open.appendChild (presetList (VelmoraTypes::button, ".snaps", { "A" }, 9), nullptr);
    // A count of 0 protects nothing, and the button is ignored because of its type, although its 9
    // exceeds its one name.
    EXPECT_FALSE (isPresetProtected (open, "A"));
}
