/*
 * Checks how a combo box fills its menu from texts, file lines, a folder, a preset file or zoom
 * steps, which item it then selects, and what it tells the host. The fixture tests parse a
 * declaration against a document in a temporary folder, then read the menu, the widget's node and
 * the calls and values the fake host recorded. Where a test makes a choice on the fake host, it
 * first adds the combo box as its own listener, so that the box's own callback handles the choice.
 * The end-to-end tests repeat the path through an open instrument and its Csound channels.
 */
#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/ListingBound.h"
#include "widgets/controls/VelmoraComboBox.h"

using WidgetTestSupport::dispatchMessages;

namespace
{
namespace Ids = VelmoraIds;

/** Combo boxes made from declaration lines on a fake host, beside a document in a folder of their own. */
struct ComboFixture : public ::testing::Test
{
    // The document goes to the parser together with the line, which lets tests name files such as
    // "waves.txt" relative to the document's folder. The box keeps working with the fixture's
    // host, so it must not outlive the fixture.
    std::unique_ptr<VelmoraComboBox> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraComboBox> (WidgetTestSupport::parseNode (declaration, document), &host);
    }

    /** The texts and ids of the top-level items, as "text=id". */
    static juce::StringArray items (juce::ComboBox& comboBox)
    {
        // The false argument keeps the iterator out of submenus. A section heading is listed too,
        // with id 0, so comparing the whole array also proves that no heading is present.
        juce::StringArray result;

        for (juce::PopupMenu::MenuItemIterator iterator (*comboBox.getRootMenu(), false); iterator.next();)
            result.add (iterator.getItem().text + "=" + juce::String (iterator.getItem().itemID));

        return result;
    }

    juce::String channelText (VelmoraComboBox& comboBox) { return host.strings[comboBox.channel]; }

    /** A folder beside the document holding the named files. */
    juce::File folderWith (const juce::String& name, std::initializer_list<const char*> fileNames)
    {
        // The tests look at file names alone, so the content is a mere placeholder. An empty list
        // gives an empty folder, which the test of the huge folder fills itself.
        const auto made = folder.folder.getChildFile (name);
        made.createDirectory();

        for (const auto* fileName : fileNames)
            made.getChildFile (fileName).replaceWithText ("x");

        return made;
    }

    FakeWidgetHost host;
    TemporaryFolder folder;
    // Members are initialised in the order they are declared, and this initialiser writes into the
    // temporary folder, so it has to stay below that member.
    juce::File document{ folder.write ("pad.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};

/** Counts the selection changes a combo box reports. */
struct ChangeCounter : public juce::ComboBox::Listener
{
    // JUCE may deliver a combo box change through the message queue, so a test that expects a
    // count, above all a count of zero, dispatches messages before reading it.
    void comboBoxChanged (juce::ComboBox*) override { ++changes; }
    int changes = 0;
};
} // namespace

//==============================================================================
TEST_F (ComboFixture, NumericComboShowsItsPositionAndWritesItsValue)
{
    struct Case
    {
        const char* value;
        int selectedIndex;
        float written;
    };

    // A numeric value is a position counted from 1: "3" selects index 2. Neither 0 nor 9 names one
    // of the seven items, so nothing is selected, yet the channel still receives the number
    // unchanged.
    for (const auto& c : { Case{ "3", 2, 3.0f }, Case{ "0", -1, 0.0f }, Case{ "9", -1, 9.0f } })
    {
        auto comboBox = make (juce::String ("combobox bounds(0, 0, 100, 20) channel(\"wave\") value(") + c.value + ")");
        EXPECT_EQ (comboBox->getNumItems(), 7) << "the type's seven default items";
        EXPECT_EQ (comboBox->getSelectedItemIndex(), c.selectedIndex) << c.value;
        EXPECT_EQ (host.values["wave"], c.written) << c.value;
        EXPECT_FALSE (comboBox->isPresetCombo);
        EXPECT_FALSE (comboBox->isStringCombo);
    }
}

TEST_F (ComboFixture, NumericValueChangesNotifyOnlyWithUpdate)
{
    auto comboBox = make ("combobox bounds(0, 0, 100, 20) channel(\"wave\") value(1)");
    ChangeCounter counter;
    comboBox->addListener (&counter);

    // A combo box's "update" is 1 by default.
    setWidgetNumberProperty (comboBox->widgetData, Ids::update, 0.0f);
    setWidgetNumberProperty (comboBox->widgetData, Ids::value, 2.0f);
    dispatchMessages();
    EXPECT_EQ (comboBox->getSelectedItemIndex(), 1);
    EXPECT_EQ (counter.changes, 0);

    // Changing "update" refills the menu without notifying, so the single change counted below
    // comes from the new value alone.
    setWidgetNumberProperty (comboBox->widgetData, Ids::update, 1.0f);
    setWidgetNumberProperty (comboBox->widgetData, Ids::value, 3.0f);
    dispatchMessages();
    EXPECT_EQ (comboBox->getSelectedItemIndex(), 2);
    EXPECT_EQ (counter.changes, 1);
    comboBox->removeListener (&counter);
}

TEST_F (ComboFixture, TextEntriesWithGapsAndSubmenus)
{
    // The empty text takes id 2 without becoming an item, so "b" has id 3. The value counts the
    // items shown instead: 2 means the second visible one, which is "b".
    auto gaps = make ("combobox bounds(0, 0, 100, 20) text(\"a\", \"\", \"b\") value(2)");
    EXPECT_EQ (items (*gaps), (juce::StringArray{ "a=1", "b=3" }));
    EXPECT_EQ (gaps->getText(), "b");
    EXPECT_EQ (gaps->itemTexts, (juce::StringArray{ "a", "b" }));

    // A "subM:" entry opens a submenu that collects the texts up to the next such entry. Ids run
    // on across submenus, so Piano gets 3 after Kick and Snare; "Bass", standing before the first
    // submenu, appears in no menu and uses no id.
    auto grouped = make ("combobox bounds(0, 0, 100, 20) text(\"Bass\", \"subM:Drums\", \"Kick\", \"Snare\", \"subM:Keys\", \"Piano\")");
    juce::StringArray menus;

    for (juce::PopupMenu::MenuItemIterator iterator (*grouped->getRootMenu(), false); iterator.next();)
    {
        const auto& group = iterator.getItem();
        // The inner loop dereferences the submenu, so the test has to stop here if a top-level
        // item has none.
        ASSERT_NE (group.subMenu, nullptr) << group.text;
        juce::String line = group.text + ":";

        for (juce::PopupMenu::MenuItemIterator inner (*group.subMenu, false); inner.next();)
            line << " " << inner.getItem().text << "=" << inner.getItem().itemID;

        menus.add (line);
    }

    EXPECT_EQ (menus, (juce::StringArray{ "Drums: Kick=1 Snare=2", "Keys: Piano=3" }));
}

TEST_F (ComboFixture, LinesOfATextFileBesideTheDocument)
{
    // Lines follow the same rule as texts: the blank second line is left out but keeps its number,
    // so "y" has id 3.
    folder.write ("waves.txt", "x\n\ny\n");
    auto comboBox = make ("combobox bounds(0, 0, 100, 20) file(\"waves.txt\") value(3)");
    EXPECT_EQ (items (*comboBox), (juce::StringArray{ "x=1", "y=3" }));

    // A file that does not exist gives an empty list instead of a failure.
    auto missing = make ("combobox bounds(0, 0, 100, 20) file(\"nowhere.txt\")");
    EXPECT_EQ (missing->getNumItems(), 0);
}

TEST_F (ComboFixture, StringComboListsAFolderAndWritesTheChosenFile)
{
    // The files are created out of order and with one that the filter rejects: the expected list
    // is alphabetical and leaves out notes.txt.
    const auto samples = folderWith ("samples", { "snare.wav", "kick.wav", "notes.txt" });

    const auto declaration = "combobox bounds(0, 0, 100, 20) channel(\"sample\") channelType(\"string\") fileType(\"*.wav\") currentDir(\"" + samples.getFullPathName() + "\")";

    // The menu shows names without their extension, while the value and the channel carry the full
    // file name, so "kick.wav" has to be matched to the item "kick".
    auto comboBox = make (declaration + " value(\"kick.wav\")");
    EXPECT_TRUE (comboBox->isStringCombo);
    EXPECT_EQ (items (*comboBox), (juce::StringArray{ "kick=1", "snare=2" }));
    EXPECT_EQ (comboBox->getText(), "kick");
    EXPECT_EQ (channelText (*comboBox), "kick.wav");
    EXPECT_EQ (getWidgetStringProperty (comboBox->widgetData, Ids::text), "") << "the default items are cleared";

    // Choosing snare: "value" takes the file name with its extension, and so does the channel.
    comboBox->addListener (comboBox.get());
    // A synchronous notification runs the listener before this call returns, so the node and the
    // channel can be checked without dispatching messages.
    comboBox->setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (getWidgetStringProperty (comboBox->widgetData, Ids::value), "snare.wav");
    EXPECT_EQ (channelText (*comboBox), "snare.wav");

    // A value that names no item shows no selection and tells the instrument nothing is chosen.
    auto unknown = make (declaration + " value(\"hihat.wav\")");
    EXPECT_EQ (unknown->getSelectedId(), 0);
    EXPECT_EQ (channelText (*unknown), "");
}

TEST_F (ComboFixture, AFolderReadAgainKeepsTheSelectionAndRefreshFilesRereadsIt)
{
    const auto samples = folder.folder.getChildFile ("loops");
    samples.createDirectory();
    samples.getChildFile ("a.wav").replaceWithText ("x");
    samples.getChildFile ("b.wav").replaceWithText ("x");

    auto comboBox = make ("combobox bounds(0, 0, 100, 20) fileType(\"*.wav\") currentDir(\"" + samples.getFullPathName() + "\") value(2)");
    EXPECT_EQ (comboBox->getText(), "b");

    // Filling again starts from the same node, whose value of 2 leads back to "b"; without that
    // step a rebuilt menu would show no selection.
    comboBox->populateItems (comboBox->widgetData);
    EXPECT_EQ (comboBox->getText(), "b");

    samples.getChildFile ("c.wav").replaceWithText ("x");
    // The property works as a one-shot trigger: the box rereads the folder and sets it back to 0.
    // A ValueTree reports just real changes, so without the reset a second request with 1 would go
    // unnoticed.
    setWidgetNumberProperty (comboBox->widgetData, Ids::refreshFiles, 1.0f);
    EXPECT_EQ (items (*comboBox), (juce::StringArray{ "a=1", "b=2", "c=3" }));
    EXPECT_EQ (getWidgetNumberProperty (comboBox->widgetData, Ids::refreshFiles), 0.0f);

    auto nowhere = make ("combobox bounds(0, 0, 100, 20) fileType(\"*.wav\") currentDir(\"" + samples.getChildFile ("gone").getFullPathName() + "\")");
    EXPECT_EQ (nowhere->getNumItems(), 0);
}

TEST_F (ComboFixture, AHugeFolderIsListedUpToTheBoundAndSaysItWasCut)
{
    const auto samples = folderWith ("huge", {});
    const auto bound = ListingBound::maxEntries;

    // Padding to five digits makes alphabetical order equal to numerical order, so s00001 sorts
    // second, far from where the list is cut. The 500 extra files guarantee that the bound is
    // exceeded.
    for (int i = 0; i < bound + 500; ++i)
        samples.getChildFile ("s" + juce::String (i).paddedLeft ('0', 5) + ".wav").create();

    // The clock starts after the files exist, so the limit checked further down covers the making
    // of the combo box and not the slow creation of its folder.
    const auto started = juce::Time::getMillisecondCounterHiRes();
    auto comboBox = make ("combobox bounds(0, 0, 100, 20) channel(\"take\") channelType(\"string\") fileType(\"*.wav\") value(\"s00001.wav\") currentDir(\"" + samples.getFullPathName() + "\")");
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - started;

    // ComboBox::getNumItems skips entries with id 0, so the marker does not count here. The texts
    // and paths stop at the same bound, which keeps the two lists equally long.
    EXPECT_EQ (comboBox->getNumItems(), bound);
    EXPECT_EQ (comboBox->itemTexts.size(), bound);
    EXPECT_EQ (comboBox->filePaths.size(), bound);
    EXPECT_EQ (comboBox->getText(), "s00001");

    // The marker closes the menu as a heading: no id, so no choice and no file.
    const juce::PopupMenu::Item* last = nullptr;

    // The pointer refers to an item inside the menu, so it is good only until the menu is filled
    // again; its checks therefore come before populateItems.
    for (juce::PopupMenu::MenuItemIterator iterator (*comboBox->getRootMenu(), false); iterator.next();)
        last = &iterator.getItem();

    ASSERT_NE (last, nullptr);
    EXPECT_EQ (last->text, ListingBound::cutMarker);
    EXPECT_TRUE (last->isSectionHeader);
    EXPECT_EQ (last->itemID, 0);

    // Read again, the cut folder keeps its menu and its marker.
    comboBox->populateItems (comboBox->widgetData);
    EXPECT_EQ (comboBox->getText(), "s00001");
    // The root menu counts headings as well, hence one more than the bound. A marker left over
    // from the first filling would make it two more.
    EXPECT_EQ (comboBox->getRootMenu()->getNumItems(), bound + 1);
    EXPECT_LT (elapsed, 5000.0) << "making the combo box took " << elapsed << " ms";

    // Another source replaces the marker with the rest.
    comboBox->widgetData.setProperty (Ids::fileType, "", nullptr);
    // With the file type emptied on the line above, the texts become the source. The exact
    // comparison that follows would show a surviving marker as an extra entry with id 0.
    comboBox->widgetData.setProperty (Ids::text, juce::Array<juce::var>{ "a", "b" }, nullptr);
    EXPECT_EQ (items (*comboBox), (juce::StringArray{ "a=1", "b=2" }));
}

TEST_F (ComboFixture, PresetComboRestoresTheChosenPreset)
{
    // The names are deliberately not in alphabetical order: the menu lists Soft before Bright, so
    // it follows the order of the file unless sorting is asked for.
    const auto presets = folder.write ("pad.snaps", R"({"Soft": {"cutoff": 100}, "Bright": {"cutoff": 9000}})");
    auto comboBox = make ("combobox bounds(0, 0, 100, 20) channel(\"preset\") fileType(\"*.snaps\")");

    EXPECT_TRUE (comboBox->isPresetCombo);
    EXPECT_TRUE ((bool) comboBox->getProperties()["isPresetCombo"]);
    EXPECT_EQ (items (*comboBox), (juce::StringArray{ "Soft=1", "Bright=2" }));
    EXPECT_EQ (comboBox->presetFile, presets);

    // Without a current preset the first one becomes it.
    EXPECT_EQ (comboBox->getText(), "Soft");
    EXPECT_EQ (host.currentPresetName, "Soft");
    EXPECT_EQ (channelText (*comboBox), "Soft");
    EXPECT_TRUE (host.presetCalls.isEmpty()) << "nothing is restored at creation";

    comboBox->addListener (comboBox.get());
    comboBox->setSelectedId (2, juce::sendNotificationSync);
    // A choice hands the host both the preset's name and the full path of its file, since the name
    // alone does not say which file holds it.
    EXPECT_EQ (host.presetCalls, (juce::StringArray{ "restore Bright " + presets.getFullPathName() }));
    EXPECT_EQ (host.currentPresetName, "Bright");
    EXPECT_EQ (channelText (*comboBox), "Bright");
    EXPECT_EQ (getWidgetStringProperty (comboBox->widgetData, Ids::value), "Bright");

    // Choosing the item that is already selected changes no selection; its action restores it again.
    for (juce::PopupMenu::MenuItemIterator iterator (*comboBox->getRootMenu(), false); iterator.next();)
    {
        const auto& item = iterator.getItem();
        // JUCE sends no change when the selected id stays the same, so the selected item carries
        // an action to make up for it. After Bright was chosen that is the item with id 2, and the
        // others have none.
        EXPECT_EQ (item.action != nullptr, item.itemID == 2) << item.text;

        if (item.action != nullptr)
            item.action();
    }

    // One call comes from the choice and one from the action, so a repeated choice restores
    // exactly once more.
    EXPECT_EQ (host.presetCalls.size(), 2);
    EXPECT_EQ (host.presetCalls[1], "restore Bright " + presets.getFullPathName());
}

TEST_F (ComboFixture, PresetComboFollowsTheCurrentPresetName)
{
    folder.write ("pad.snaps", R"({"Soft": {}, "Bright": {}})");
    // The name has to be set before the box is made, because it is read at construction and there
    // takes precedence over the declared "Soft".
    host.currentPresetName = "Bright";
    auto comboBox = make ("combobox bounds(0, 0, 100, 20) fileType(\"*.snaps\") value(\"Soft\")");
    EXPECT_EQ (comboBox->getText(), "Bright");

    // Sorted names.
    auto sorted = make ("combobox bounds(0, 0, 100, 20) fileType(\"*.snaps\") sort(1)");
    // Ids are given after sorting: Bright comes second in the file but gets id 1 here.
    EXPECT_EQ (items (*sorted), (juce::StringArray{ "Bright=1", "Soft=2" }));

    // A refresh shows the current preset without restoring anything over the user's settings.
    ChangeCounter counter;
    comboBox->addListener (&counter);
    comboBox->showCurrentPreset ("Soft");
    dispatchMessages();
    EXPECT_EQ (comboBox->getText(), "Soft");
    EXPECT_EQ (counter.changes, 0);
    EXPECT_TRUE (host.presetCalls.isEmpty());
    comboBox->removeListener (&counter);
}

TEST_F (ComboFixture, PresetsWithEmptyNamesShiftNoOtherAndEmptyFilesClearTheCurrentName)
{
    // The nameless preset is left out of the menu but keeps its place, so "C" has id 3 although it
    // is the second item shown.
    const auto presets = folder.write ("bank.snaps", R"({"A": {}, "": {}, "C": {}})");
    auto comboBox = make ("combobox bounds(0, 0, 100, 20) fileType(\"bank.snaps\")");
    EXPECT_EQ (items (*comboBox), (juce::StringArray{ "A=1", "C=3" }));

    comboBox->addListener (comboBox.get());
    // Choosing by id 3 proves that the id leads to the right preset: counting visible items
    // instead would find nothing at the third place.
    comboBox->setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (host.presetCalls, (juce::StringArray{ "restore C " + presets.getFullPathName() }));

    folder.write ("empty.snaps", "{}");
    auto empty = make ("combobox bounds(0, 0, 100, 20) fileType(\"empty.snaps\")");
    EXPECT_EQ (empty->getNumItems(), 0);
    EXPECT_EQ (empty->getSelectedItemIndex(), -1);

    // Set after construction, so that it is the second filling that clears it: a readable file
    // without presets means there is no current preset.
    host.currentPresetName = "Old";
    empty->populateItems (empty->widgetData);
    EXPECT_EQ (host.currentPresetName, "");

    // Valid JSON, but an array where an object of presets is expected. Such a file also gives an
    // empty menu, yet the current name survives, unlike with the empty object above.
    folder.write ("broken.snaps", "[1, 2]");
    host.currentPresetName = "Kept";
    auto broken = make ("combobox bounds(0, 0, 100, 20) fileType(\"broken.snaps\")");
    broken->populateItems (broken->widgetData);
    EXPECT_EQ (broken->getNumItems(), 0);
    EXPECT_EQ (host.currentPresetName, "Kept");
}

TEST_F (ComboFixture, ZoomChooserAndAlignment)
{
    host.zoomIndex = 4;
    // The host's zoom index matches the item ids, so 4 shows 125% and overrides the declared value
    // of 3.
    auto zoom = make ("combobox bounds(0, 0, 100, 20) mode(\"resize\") value(3)");
    EXPECT_EQ (items (*zoom), (juce::StringArray{ "50%=1", "75%=2", "100%=3", "125%=4", "150%=5", "175%=6", "200%=7" }));
    EXPECT_EQ (zoom->getText(), "125%");
    EXPECT_NE (&zoom->getLookAndFeel(), &zoom->lookAndFeel) << "a zoom chooser keeps the editor's look";

    host.zoomIndex = -1;
    // A negative index selects nothing by itself, and the box shows 100%, the item that the
    // declared 3 names.
    EXPECT_EQ (make ("combobox bounds(0, 0, 100, 20) mode(\"resize\") value(3)")->getText(), "100%");

    struct Case
    {
        const char* align;
        int flags;
    };

    // The last case covers the fallback: an empty alignment gives the same result as "right".
    for (const auto& c : { Case{ "centre", juce::Justification::centred }, Case{ "left", juce::Justification::left },
                           Case{ "right", juce::Justification::right }, Case{ "", juce::Justification::right } })
        EXPECT_EQ (make (juce::String ("combobox bounds(0, 0, 100, 20) align(\"") + c.align + "\")")->getJustificationType().getFlags(), c.flags) << c.align;
}

TEST_F (ComboFixture, TheTableAttachesOnlyNumericComboBoxes)
{
    folder.write ("pad.snaps", R"({"Soft": {}})");
    // Made through create instead of the fixture's make, since this is the path on which the host
    // records attachments. String and preset boxes deal in text, and just the numeric one is
    // expected in the host's list.
    const auto numeric = VelmoraComboBox::create (host, WidgetTestSupport::parseNode ("combobox bounds(0, 0, 100, 20)", document));
    const auto text = VelmoraComboBox::create (host, WidgetTestSupport::parseNode ("combobox bounds(0, 0, 100, 20) channelType(\"string\")", document));
    const auto presets = VelmoraComboBox::create (host, WidgetTestSupport::parseNode ("combobox bounds(0, 0, 100, 20) fileType(\"*.snaps\")", document));

    ASSERT_EQ (host.attachedComboBoxes.size(), 1u);
    EXPECT_EQ (host.attachedComboBoxes[0], numeric.get());
}

TEST_F (ComboFixture, ARefillShowsTheItemItsValueNamesWithoutTellingAnyone)
{
    // Alphabetically these are kick, snare and tom, so a value of 2 means snare. Once clap.wav is
    // added, kick moves to the second place and snare to the third.
    const auto samples = folderWith ("refill", { "kick.wav", "snare.wav", "tom.wav" });

    const auto inSamples = " currentDir(\"" + samples.getFullPathName() + "\")";
    folder.write ("pad.snaps", R"({"Soft": {}, "Bright": {}})");

    // A file the instrument saved meanwhile sorts before the chosen one, so a folder refill moves
    // the items under the selection: a numeric value still names its position, a string value its file.
    const auto addFile = [&] (juce::ValueTree&)
    { samples.getChildFile ("clap.wav").replaceWithText ("x"); };
    // The returned function runs long after this call has ended, so it captures the property and
    // the value by copy.
    const auto set = [] (const juce::Identifier& property, juce::var newValue)
    { return [property, newValue] (juce::ValueTree& node)
      { node.setProperty (property, newValue, nullptr); }; };
    // The order matters: the new file must be in the folder before the property change sets off
    // the refill that is to find it.
    const auto then = [] (std::function<void (juce::ValueTree&)> first, std::function<void (juce::ValueTree&)> second)
    { return [first, second] (juce::ValueTree& node)
      { first (node); second (node); }; };

    struct Case
    {
        const char* what;
        juce::String declaration;
        std::function<void (juce::ValueTree&)> trigger;
        bool refillsOnItsOwn; // else the trigger is the editor's refresh after a save, which calls populateItems
        const char* shownBefore;
        const char* shownAfter;
    };

    // The declarations below all start on a second item, "b", snare or Bright, so a refill that
    // fell back to the first item or to none would be noticed.
    const juce::String numericTexts ("combobox bounds(0, 0, 100, 20) channel(\"c\") text(\"a\", \"b\", \"c\") value(2)");
    const juce::String stringTexts ("combobox bounds(0, 0, 100, 20) channel(\"c\") channelType(\"string\") text(\"a\", \"b\", \"c\") value(\"b\")");
    const juce::String numericFolder = "combobox bounds(0, 0, 100, 20) channel(\"c\") fileType(\"*.wav\") value(2)" + inSamples;
    const auto stringFolder = "combobox bounds(0, 0, 100, 20) channel(\"c\") channelType(\"string\") fileType(\"*.wav\") value(\"snare.wav\")" + inSamples;
    const juce::String presets ("combobox bounds(0, 0, 100, 20) channel(\"c\") fileType(\"*.snaps\") automatable(0) value(\"Bright\")");

    // With automatable(0) even an unrelated property such as the colour causes a refill. In the
    // case that replaces the texts, "x" pushes "b" from the second place to the third, and the
    // string value still finds it by name.
    const Case cases[]{
        { "numeric texts, currentDir", numericTexts, set (Ids::currentDir, "elsewhere"), true, "b", "b" },
        { "numeric texts, populate", numericTexts, set (Ids::populate, 1), true, "b", "b" },
        { "numeric texts, update", numericTexts, set (Ids::update, 0), true, "b", "b" },
        { "numeric texts, not automatable", numericTexts + " automatable(0)", set (Ids::colour, "ff00ff00"), true, "b", "b" },
        { "string texts, currentDir", stringTexts, set (Ids::currentDir, "elsewhere"), true, "b", "b" },
        { "string texts, populate", stringTexts, set (Ids::populate, 1), true, "b", "b" },
        { "string texts, update", stringTexts, set (Ids::update, 0), true, "b", "b" },
        { "string texts, text", stringTexts, set (Ids::text, juce::Array<juce::var>{ "x", "a", "b", "c" }), true, "b", "b" },
        { "string texts, not automatable", stringTexts + " automatable(0)", set (Ids::colour, "ff00ff00"), true, "b", "b" },
        { "numeric folder, populate", numericFolder, then (addFile, set (Ids::populate, 1)), true, "snare", "kick" },
        { "numeric folder, refresh", numericFolder, addFile, false, "snare", "kick" },
        { "string folder, update", stringFolder, then (addFile, set (Ids::update, 0)), true, "snare", "snare" },
        { "string folder, refresh", stringFolder, addFile, false, "snare", "snare" },
        { "string folder, not automatable", stringFolder + " automatable(0)", then (addFile, set (Ids::colour, "ff00ff00")), true, "snare", "snare" },
        { "presets, not automatable", presets, set (Ids::colour, "ff00ff00"), true, "Bright", "Bright" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Cases that add this file leave it behind. Without the deletion the next folder case
        // would start with clap in the list, and a value of 2 would show kick from the outset.
        samples.getChildFile ("clap.wav").deleteFile();
        host.currentPresetName = "Bright";
        auto comboBox = make (c.declaration);
        ChangeCounter counter;
        comboBox->addListener (&counter);
        const auto shownBefore = comboBox->getText();
        const auto valueBefore = comboBox->widgetData.getProperty (Ids::value);
        // Making the box has already written its value to the host. Clearing both maps here means
        // that anything found in them later was written by the refill.
        host.values.clear();
        host.strings.clear();

        c.trigger (comboBox->widgetData);

        if (! c.refillsOnItsOwn)
            comboBox->populateItems (comboBox->widgetData);

        // Any change still waiting in the queue has to be delivered first, or the counter could
        // read zero too early.
        dispatchMessages();
        EXPECT_EQ (shownBefore, juce::String (c.shownBefore));
        EXPECT_EQ (comboBox->getText(), juce::String (c.shownAfter)) << "the value names " << valueBefore.toString();
        EXPECT_EQ (comboBox->widgetData.getProperty (Ids::value), valueBefore);
        EXPECT_EQ (counter.changes, 0) << "a refill is no choice";
        EXPECT_TRUE (host.values.empty() && host.strings.empty()) << "the channel holds the value already";
        comboBox->removeListener (&counter);
    }
}

//==============================================================================
TEST (VelmoraComboBoxEndToEnd, ChoicesReachTheEngineThroughTheHostParameterOrTheStringChannel)
{
    // The instrument copies "wave" into "seen" while it plays, so "seen" proves that the running
    // engine read the choice, not merely that the channel was set.
    WidgetTestSupport::OpenInstrument instrument (WidgetTestSupport::instrumentPlaying ("kwave chnget \"wave\"\nchnset kwave, \"seen\""),
                                                  "form size(300, 100)\n"
                                                  "combobox bounds(10, 10, 120, 24) channel(\"wave\") text(\"Saw\", \"Square\", \"Triangle\") value(1)\n"
                                                  "combobox bounds(140, 10, 120, 24) channel(\"mode\") channelType(\"string\") text(\"Mono\", \"Poly\") value(\"Poly\")");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* wave = instrument.find<VelmoraComboBox> ("wave");
    auto* mode = instrument.find<VelmoraComboBox> ("mode");
    ASSERT_NE (wave, nullptr);
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (instrument.channel ("wave"), 1.0);
    EXPECT_EQ (instrument.stringChannel ("mode"), "Poly");

    // Index 2 is the third item, and the channel takes its position counted from 1, so 3.0
    // arrives.
    wave->setSelectedItemIndex (2, juce::sendNotificationSync);
    EXPECT_EQ (instrument.channel ("wave"), 3.0);
    // The copy happens while audio is processed, so "seen" cannot follow until a block has been
    // played.
    instrument.play (64);
    EXPECT_EQ (instrument.channel ("seen"), 3.0);

    // For a string box the chosen item's text goes to both the channel and the node's value, where
    // the numeric box sends a position.
    mode->setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (instrument.stringChannel ("mode"), "Mono");
    EXPECT_EQ (getWidgetStringProperty (mode->widgetData, VelmoraIds::value), "Mono");
}

TEST (VelmoraComboBoxEndToEnd, TheRefreshAfterASaveKeepsShowingEveryChoice)
{
    WidgetTestSupport::OpenInstrument instrument (WidgetTestSupport::instrumentPlaying ("kloop chnget \"loop\""),
                                                  "form size(300, 100)\n"
                                                  "combobox bounds(10, 10, 80, 24) channel(\"loop\") fileType(\"*.wav\") value(2)\n"
                                                  "combobox bounds(100, 10, 80, 24) channel(\"take\") channelType(\"string\") fileType(\"*.wav\") value(\"b.wav\")\n"
                                                  "filebutton bounds(190, 10, 80, 24) channel(\"saved\") mode(\"save\")");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);
    // Declared after the instrument, the dialogs are destroyed before it, so the editor has to let
    // go of them on the last line of the test.
    ScriptedDialogs dialogs;
    instrument.editor->setDialogService (&dialogs);

    // The widgets are made again once the folder holds their files.
    for (const auto* name : { "a.wav", "b.wav" })
        instrument.folder.write (name, "x");

    // The folder held no wave files when the editor opened. Rebuilding makes new widgets, so they
    // are looked up afterwards; pointers taken earlier would refer to the old ones.
    instrument.editor->rebuildWidgets();
    auto* loop = instrument.find<VelmoraComboBox> ("loop");
    auto* take = instrument.find<VelmoraComboBox> ("take");
    ASSERT_TRUE (loop != nullptr && take != nullptr);
    EXPECT_EQ (loop->getText(), "b");
    EXPECT_EQ (instrument.stringChannel ("take"), "b.wav");

    // The instrument writes the file the person names; the save's refresh lists it first.
    const auto saved = instrument.folder.write ("0.wav", "x");
    // The answer is queued before the click, because the save dialog asks for it as soon as the
    // click is handled.
    dialogs.fileAnswers.push_back ({ saved });
    instrument.find<juce::Button> ("saved")->triggerClick();
    WidgetTestSupport::dispatchMessages();

    // "0" sorts ahead of the letters and moves both old files down one place. The numeric box
    // keeps its value of 2 and now shows "a", while the string box names its file and stays on
    // "b".
    EXPECT_EQ (loop->itemTexts, (juce::StringArray{ "0", "a", "b" }));
    EXPECT_EQ (loop->getText(), "a") << "the value is the second place";
    EXPECT_EQ (take->getText(), "b");
    // The refresh changed what is shown but wrote nothing new: both channels still hold the values
    // they had before the save.
    EXPECT_EQ (instrument.channel ("loop"), 2.0);
    EXPECT_EQ (instrument.stringChannel ("take"), "b.wav");
    instrument.editor->setDialogService (nullptr);
}
