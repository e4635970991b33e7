/*
 * Checks the menu of a preset button as a user would read it, by flattening the built menu into
 * lines of text and comparing those. A declaration is parsed into a node, its user and factory
 * folders are resolved against a scratch folder, and the menu made from them also fills a list of
 * file paths that ties item numbers to files. The tests compare both results, since a menu can
 * look right while its numbers lead to the wrong files. The last test covers the function that
 * derives a preset's name from its path.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "widgets/controls/ListingBound.h"
#include "widgets/controls/PresetMenu.h"

namespace
{
namespace Ids = VelmoraIds;

/** What a menu lists: one line per item or sub-menu, "id text", sub-menu items indented. */
juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& indent = {})
{
    juce::StringArray lines;

    // The iterator stays on one level by default, so sub-menus are followed by the recursive call
    // below, which indents their lines by two more spaces.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // Separators and sub-menus are picked out before the last branch, which prints a number. A
        // section heading does reach that branch and appears with its id, 0.
        if (item.isSeparator)
            lines.add (indent + "-");
        else if (item.subMenu != nullptr)
        {
            lines.add (indent + "[" + item.text + "]");
            lines.addArray (describe (*item.subMenu, indent + "  "));
        }
        else
            lines.add (indent + juce::String (item.itemID) + " " + item.text);
    }

    return lines;
}

/** An instrument document in a folder with preset folders beside it. */
struct PresetFoldersFixture : public ::testing::Test
{
    // The folder name is unique, so tests running side by side do not see each other's presets.
    PresetFoldersFixture()
        : root (createUniqueTestFolder ("velmora_preset_menu"))
    {
        document = root.getChildFile ("synth.csd");
        document.replaceWithText ("<CsoundSynthesizer></CsoundSynthesizer>");
    }

    ~PresetFoldersFixture() override { root.deleteRecursively(); }

    // A name may hold sub-folders, as in "Pads/Warm.snaps", so the parent of each file is created
    // first. An empty folder name puts the files directly in the root.
    void writePresets (const juce::String& folder, const juce::StringArray& names)
    {
        for (const auto& name : names)
        {
            auto file = root.getChildFile (folder).getChildFile (name);
            file.getParentDirectory().createDirectory();
            file.replaceWithText ("{}");
        }
    }

    juce::ValueTree node (const juce::String& declaration)
    {
        juce::ValueTree widgetTree ("widget");
        parseWidgetDeclaration (widgetTree, declaration, 0);
        return widgetTree;
    }

    // Takes the path from declaration to menu text in one step. The paths of the listed presets
    // are left in presetFiles for the test to check.
    juce::StringArray menuFor (const juce::String& declaration)
    {
        const auto widgetTree = node (declaration);
        // A relative folder in the declaration is looked up under root.
        const auto user = readPresetLocation (widgetTree, Ids::userFolder, root);
        const auto factory = readPresetLocation (widgetTree, Ids::factoryFolder, root);
        return describe (createPresetMenu (user, factory, presetFiles));
    }

    juce::File root, document;
    juce::StringArray presetFiles;
};

// The fixed commands take ids 1 to 3, so the first preset is 4. The separator after them is there
// even when no preset follows.
const juce::StringArray fixedItems{ "1 Save", "2 Save As", "3 Preset Folder", "-" };
} // namespace

// Menus compare as their lines, and a failure prints them.
void PrintTo (const juce::StringArray& lines, std::ostream* stream)
{
    *stream << "\n"
            << lines.joinIntoString ("\n");
}

//==============================================================================
TEST_F (PresetFoldersFixture, WithoutFoldersTheMenuHoldsOnlyTheFixedItems)
{
    EXPECT_EQ (menuFor ("presetbutton bounds(0, 0, 80, 20)"), fixedItems);
    EXPECT_TRUE (presetFiles.isEmpty());

    const auto location = readPresetLocation (node ("presetbutton bounds(0, 0, 80, 20)"), Ids::userFolder, root);
    // A folder that was not declared reads as the text "undefined", and isDefined tells that apart
    // from a real path. The pattern has its default even then.
    EXPECT_EQ (location.folder, "undefined");
    EXPECT_EQ (location.pattern, "*.snaps");
    EXPECT_FALSE (location.isDefined());
}

// Numbers run on from the user's presets through the sub-menu to the factory ones: "A" is 4, "b"
// 5, "Warm" 6 and "Init" 7. A separator divides the two sources, and "notes.txt" does not match
// the pattern.
TEST_F (PresetFoldersFixture, PresetsAreSortedIgnoringCaseAndSubFoldersBecomeSubMenus)
{
    writePresets ("user", { "b.snaps", "A.snaps", "notes.txt", "Pads/Warm.snaps" });
    writePresets ("factory", { "Init.snaps" });

    auto expected = fixedItems;
    expected.addArray ({ "4 A", "5 b", "[Pads]", "  6 Warm", "-", "7 Init" });
    EXPECT_EQ (menuFor ("presetbutton userFolder(\"user\"), factoryFolder(\"factory\")"), expected);

    // Element k belongs to item id k + 4.
    ASSERT_EQ (presetFiles.size(), 4);
    EXPECT_EQ (presetFiles[0], root.getChildFile ("user/A.snaps").getFullPathName());
    EXPECT_EQ (presetFiles[1], root.getChildFile ("user/b.snaps").getFullPathName());
    EXPECT_EQ (presetFiles[2], root.getChildFile ("user/Pads/Warm.snaps").getFullPathName());
    // "Init" is item 7, so its path is at index 3, directly after the one from the sub-menu.
    EXPECT_EQ (presetFiles[3], root.getChildFile ("factory/Init.snaps").getFullPathName());
}

// "Bright" lies inside "Keys" on disk, but its sub-menu stands beside that of "Keys". "Empty"
// holds a file that does not match, so it gets no sub-menu.
TEST_F (PresetFoldersFixture, NestedSubFoldersEachGetATopLevelSubMenuAndEmptyOnesNone)
{
    writePresets ("user", { "Keys/Piano.snaps", "Keys/Bright/Stage.snaps", "Empty/readme.txt" });

    auto expected = fixedItems;
    expected.addArray ({ "[Keys]", "  4 Piano", "[Bright]", "  5 Stage" });
    EXPECT_EQ (menuFor ("presetbutton userFolder(\"user\")"), expected);
}

// The pattern is trimmed before use. With the spaces left in, " *.json " would not match
// "one.json". It also replaces the default, which is why "two.snaps" is missing.
TEST_F (PresetFoldersFixture, SecondElementIsTheTrimmedPattern)
{
    writePresets ("user", { "one.json", "two.snaps" });

    const auto location = readPresetLocation (node ("presetbutton userFolder(\"user\", \" *.json \")"), Ids::userFolder, root);
    EXPECT_EQ (location.pattern, "*.json");
    EXPECT_EQ (location.folder, root.getChildFile ("user").getFullPathName());

    auto expected = fixedItems;
    expected.add ("4 one");
    EXPECT_EQ (menuFor ("presetbutton userFolder(\"user\", \" *.json \")"), expected);
}

TEST_F (PresetFoldersFixture, MissingFolderListsNothingAndAbsoluteFoldersStandForThemselves)
{
    EXPECT_EQ (menuFor ("presetbutton userFolder(\"nowhere\")"), fixedItems);

    // This folder lies outside root, so the fixture does not remove it and the test does so at its
    // end.
    const auto elsewhere = createUniqueTestFolder ("velmora_preset_elsewhere");
    elsewhere.getChildFile ("Far.snaps").replaceWithText ("{}");
    const auto location = readPresetLocation (node ("presetbutton userFolder(\"" + elsewhere.getFullPathName() + "\")"), Ids::userFolder, root);
    EXPECT_EQ (location.folder, elsewhere.getFullPathName());

    // The text of the menu does not matter here, since the paths in presetFiles show which folder
    // was read.
    describe (createPresetMenu (location, {}, presetFiles));
    EXPECT_EQ (presetFiles, juce::StringArray (elsewhere.getChildFile ("Far.snaps").getFullPathName()));
    elsewhere.deleteRecursively();
}

// The preset sits directly in the root, so it would turn up if an empty location were taken to
// mean the document's folder.
TEST_F (PresetFoldersFixture, LegacyEmptyLocationsListNothing)
{
    writePresets ("", { "Top.snaps" });
    EXPECT_EQ (describe (createPresetMenu ({}, {}, presetFiles)), fixedItems);
    EXPECT_TRUE (presetFiles.isEmpty());
}

TEST_F (PresetFoldersFixture, AHugeFolderIsListedOnlyUpToTheLimits)
{
    const auto folder = root.getChildFile ("many");
    folder.createDirectory();

    // Goes 50 files over the limit, so the folder cannot be listed whole.
    for (int i = 0; i < PresetMenuLimits::maxPresets + 50; ++i)
        folder.getChildFile ("p" + juce::String (i) + ".snaps").create();

    // The limit covers sub-folders too: the path list stays at maxPresets with this extra preset
    // present.
    writePresets ("many", { "Sub/Late.snaps" });
    const auto lines = menuFor ("presetbutton userFolder(\"many\")");
    EXPECT_EQ (presetFiles.size(), PresetMenuLimits::maxPresets);
    EXPECT_EQ (PresetMenuLimits::maxPresets, ListingBound::maxEntries) << "one bound for every folder listing";

    // The menu says that it was cut, in a heading that no one can choose.
    const auto user = readPresetLocation (node ("presetbutton userFolder(\"many\")"), Ids::userFolder, root);
    // The menu is built again because menuFor returns text, and the checks below need the item
    // itself. It is kept in a variable because last points into it.
    const auto menu = createPresetMenu (user, {}, presetFiles);
    // Starts as null, so a menu without items fails the assertion below instead of being read
    // through.
    const juce::PopupMenu::Item* last = nullptr;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        last = &it.getItem();

    ASSERT_NE (last, nullptr);
    EXPECT_TRUE (last->isSectionHeader);
    EXPECT_EQ (last->itemID, 0);
    EXPECT_EQ (last->text, ListingBound::cutMarker);
    EXPECT_EQ (lines[lines.size() - 1], "0 " + ListingBound::cutMarker);
}

// Counting up to and including the limit makes one folder too many. The folders are empty and give
// no sub-menus, yet they count, so the menu holds the fixed items and the marker.
TEST_F (PresetFoldersFixture, TooManySubFoldersAreCutAndSaySo)
{
    for (int i = 0; i <= PresetMenuLimits::maxSubFolders; ++i)
        root.getChildFile ("deep/d" + juce::String (i)).createDirectory();

    auto expected = fixedItems;
    expected.add ("0 " + ListingBound::cutMarker);
    EXPECT_EQ (menuFor ("presetbutton userFolder(\"deep\")"), expected);
}

// Both kinds of slash separate folders, whatever the platform. Only the last dot after the last
// separator starts an extension, so "Bass.v2.snaps" gives "Bass.v2", and the dots in
// "/folder.with.dots/name" do not shorten "name".
TEST (PresetNames, NameIsBetweenTheLastSeparatorAndTheLastDot)
{
    const std::pair<const char*, const char*> cases[]{
        { "/home/me/presets/Warm Pad.snaps", "Warm Pad" },
        { "C:\\Presets\\Bass.v2.snaps", "Bass.v2" },
        { "plain", "plain" },
        { "/folder.with.dots/name", "name" },
        { "", "" },
    };

    for (const auto& [path, name] : cases)
        EXPECT_EQ (getPresetNameFromPath (path), juce::String (name)) << path;
}
