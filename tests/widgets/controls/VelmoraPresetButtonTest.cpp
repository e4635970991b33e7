#include "tests/widgets/ChildProcesses.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/ScriptedDialogs.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraPresetButton.h"

#include <cstdlib>

using namespace WidgetTestSupport;

namespace
{
/** Preset buttons on a fake host, beside a document with a user and a factory preset folder. */
struct PresetButtonFixture : public ::testing::Test
{
    PresetButtonFixture()
    {
        // Warm lies directly in the user folder, Soft one level below it and Init in the factory
        // folder, so the list has to go into subfolders and take both roots.
        for (const auto* path : { "user/Warm.snaps", "user/Pads/Soft.snaps", "factory/Init.snaps" })
        {
            folder.folder.getChildFile (path).getParentDirectory().createDirectory();
            folder.folder.getChildFile (path).replaceWithText ("{}");
        }
    }

    // The extra text is added to the declaration, so a test can give a value or other identifiers.
    std::unique_ptr<VelmoraPresetButton> make (const juce::String& extra = {})
    {
        auto button = std::make_unique<VelmoraPresetButton> (
            parseNode ("presetbutton bounds(0, 0, 80, 24) channel(\"preset\") text(\"Presets\") userFolder(\"user\") factoryFolder(\"factory\") " + extra, document),
            &host);
        // Takes the place of the real opener, so no file manager starts. It keeps a pointer to the
        // fixture, which the button must not outlive.
        button->revealFolder = [this] (const juce::File& folderToShow)
        {
            revealed.add (folderToShow.getFullPathName());
            return true;
        };
        return button;
    }

    juce::String path (const juce::String& relative) const { return folder.folder.getChildFile (relative).getFullPathName(); }

    /** A stand-in for xdg-open, first on the search path while it lives, that writes the number of
        its arguments and its first argument, one a line, to recordIn (folder) and ends.
    */
    struct FakeOpener
    {
        explicit FakeOpener (const juce::File& folder)
        {
            // The script gets a folder of its own, so nothing else there is put on the search
            // path.
            const auto bin = folder.getChildFile ("bin");
            bin.createDirectory();
            const auto record = recordIn (folder);
            // The script must be written without a byte order mark and with plain line feeds: its
            // first line has to begin with "#!" and name the shell exactly.
            const auto opener = bin.getChildFile ("xdg-open");

            // Written aside and moved into place, so the record is whole once it exists.
            opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.getFullPathName() + ".part' && mv '" + record.getFullPathName() + ".part' '" + record.getFullPathName() + "'\n",
                                    false, false, "\n");
            opener.setExecutePermission (true);
            // The new folder goes in front, so this xdg-open is found before an installed one.
            setenv ("PATH", (bin.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
        }

        // Processes started after this find the usual programs again.
        ~FakeOpener() { setenv ("PATH", previousPath.toRawUTF8(), 1); }

        static juce::File recordIn (const juce::File& folder) { return folder.getChildFile ("arguments.txt"); }

        // Read when the object is created, before the constructor's body changes the path.
        const juce::String previousPath{ juce::SystemStats::getEnvironmentVariable ("PATH", {}) };
    };

    FakeWidgetHost host;
    TemporaryFolder folder;
    juce::File document{ folder.write ("Synth.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
    juce::StringArray revealed;
};
} // namespace

//==============================================================================
TEST_F (PresetButtonFixture, FirstTextIsTheValuesPresetNameOrTheCaption)
{
    EXPECT_EQ (make()->getButtonText(), "Presets");
    // A value that is a path shows the file's name without folder and extension.
    EXPECT_EQ (make ("value(\"" + path ("user/Warm.snaps") + "\")")->getButtonText(), "Warm");
    // A value that names no file is still shown.
    EXPECT_EQ (make ("value(\"Lost\")")->getButtonText(), "Lost");
}

TEST_F (PresetButtonFixture, ClickOpensTheMenuOfBothFolders)
{
    auto button = make();
    button->setBounds (0, 0, 80, 24);

    // Suites run side by side on one display: a window another test process brings to the front
    // dismisses an open menu, so a menu that vanished that way is asked for again.
    bool menuShown = false;

    for (int attempt = 0; attempt < 3 && ! menuShown; ++attempt)
    {
        button->triggerClick();
        dispatchMessages();
        // True only if a menu was open, so this both detects the menu and closes it.
        menuShown = juce::PopupMenu::dismissAllActiveMenus();
    }

    EXPECT_TRUE (menuShown) << "no menu was shown";
    // The user folder comes first, its own file before the one in the subfolder, and then the
    // factory folder. The positions decide the menu ids.
    EXPECT_EQ (button->presetFiles, juce::StringArray (path ("user/Warm.snaps"), path ("user/Pads/Soft.snaps"), path ("factory/Init.snaps")));
    // Lets what the closed menu still has pending run while the button exists.
    dispatchMessages();
}

TEST_F (PresetButtonFixture, ChoosingAListedPresetRestoresItAndRemembersIt)
{
    auto button = make ("presetNameAsText(1)");
    // Has to come first: the id below is looked up in the list that this fills.
    button->createPresetMenu();
    // The presets' ids run on from firstPreset in list order. Soft is the second of the three and
    // has id 5, so Warm has 4 and Init 6.
    button->handleMenuResult (5);

    const auto soft = path ("user/Pads/Soft.snaps");
    EXPECT_EQ (host.strings.at ("preset"), soft);
    EXPECT_EQ (host.presetCalls[0], "restore Soft " + soft);
    EXPECT_EQ (button->widgetData.getProperty (VelmoraIds::value).toString(), soft);
    // Choosing a preset from the menu sets the file that a later "Save" writes to.
    EXPECT_EQ (button->currentPresetFile, juce::File (soft));
    EXPECT_EQ (button->getButtonText(), "Soft");

    // "Save" now writes into that file.
    host.presetCalls.clear();
    button->handleMenuResult (PresetMenuItems::save);
    EXPECT_EQ (host.presetCalls, juce::StringArray ("save Soft " + soft));
    // The file is known, so "Save" asks for nothing.
    EXPECT_TRUE (host.dialogs.requests.empty());

    // Dismissing the menu, or an id past the list, changes nothing that matters.
    host.presetCalls.clear();
    button->handleMenuResult (0);
    EXPECT_TRUE (host.presetCalls.isEmpty());
}

TEST_F (PresetButtonFixture, SaveBeforeAnyChoiceAsksForAFileLikeSaveAs)
{
    auto button = make();
    const auto chosen = folder.folder.getChildFile ("user/Mine.snaps");
    // Put in the queue before the menu item is handled, as the dialog takes its answer from there.
    host.dialogs.fileAnswers.push_back ({ chosen });

    // No preset was chosen yet, so there is no file to write to and "Save" has to ask.
    button->handleMenuResult (PresetMenuItems::save);

    ASSERT_EQ (host.dialogs.requests.size(), 1u);
    const auto& request = host.dialogs.requests.front();
    EXPECT_EQ (request.title, "Save as");
    // The dialog starts in the user folder, not in the document's.
    EXPECT_EQ (request.startFolder, folder.folder.getChildFile ("user"));
    EXPECT_EQ (request.patterns, "*.snaps");
    EXPECT_EQ (request.flags, 134);

    EXPECT_EQ (host.presetCalls[0], "save Mine " + chosen.getFullPathName());
    EXPECT_EQ (host.strings.at ("preset"), chosen.getFullPathName());
    EXPECT_EQ (button->widgetData.getProperty (VelmoraIds::value).toString(), chosen.getFullPathName());
    EXPECT_EQ (button->currentPresetFile, juce::File()) << "Save As keeps the file that Save writes to";

    // A cancelled dialog saves nothing.
    host.presetCalls.clear();
    // The one queued answer is used up, so this dialog ends without a file.
    button->handleMenuResult (PresetMenuItems::saveAs);
    EXPECT_TRUE (host.presetCalls.isEmpty());
}

TEST_F (PresetButtonFixture, AFailedSaveIsShownAndNeverAnnouncedAsTheInstrumentsPreset)
{
    auto button = make ("presetNameAsText(1)");
    const auto soft = path ("user/Pads/Soft.snaps");
    button->createPresetMenu();
    // A successful choice first, so that there is a current file, a value and a text that the
    // failures could wrongly change.
    button->handleMenuResult (5);
    host.strings.clear();
    host.presetCalls.clear();
    // From here on the host's preset calls report this failure.
    host.presetFileResult = juce::Result::fail ("Could not write the preset file");

    const auto mine = folder.folder.getChildFile ("user/Mine.snaps");
    // One answer is enough, since "Save" has its file and only "Save As" asks.
    host.dialogs.fileAnswers.push_back ({ mine });

    for (const auto item : { PresetMenuItems::save, PresetMenuItems::saveAs })
    {
        SCOPED_TRACE (item);
        // Emptied for each item, so that the message checked below belongs to this round.
        host.dialogs.requests.clear();
        button->handleMenuResult (item);

        ASSERT_FALSE (host.dialogs.requests.empty());
        // "Save As" first has a request for the file, so the message is looked for at the end of
        // the list.
        EXPECT_EQ (host.dialogs.describe().strings.getLast(), "showMessage: Could not write the preset file");
        EXPECT_EQ (host.dialogs.requests.back().title, "Preset");
        // The channel was cleared after the choice; a failed save must not write a path to it.
        EXPECT_EQ (host.strings.count ("preset"), 0u);
        EXPECT_EQ (button->widgetData.getProperty (VelmoraIds::value).toString(), soft);
        EXPECT_EQ (button->getButtonText(), "Soft");
    }

    // Both saves did reach the host, so the unchanged value isn't due to a save that was never
    // tried.
    EXPECT_EQ (host.presetCalls, (juce::StringArray{ "save Soft " + soft, "save Mine " + mine.getFullPathName() }));
}

TEST_F (PresetButtonFixture, PresetFolderShowsOnlyAnExistingUserFolder)
{
    make()->handleMenuResult (PresetMenuItems::presetFolder);
    EXPECT_EQ (revealed, juce::StringArray (path ("user")));

    revealed.clear();
    // Names a folder that doesn't exist; the button further down names none at all. Neither may
    // reveal anything.
    auto missing = std::make_unique<VelmoraPresetButton> (parseNode ("presetbutton channel(\"p\") userFolder(\"gone\")", document), &host);
    missing->revealFolder = [this] (const juce::File& f)
    { revealed.add (f.getFullPathName()); return true; };
    missing->handleMenuResult (PresetMenuItems::presetFolder);

    auto undefined = std::make_unique<VelmoraPresetButton> (parseNode ("presetbutton channel(\"p\")", document), &host);
    undefined->revealFolder = missing->revealFolder;
    undefined->handleMenuResult (PresetMenuItems::presetFolder);
    EXPECT_TRUE (revealed.isEmpty());
}

TEST_F (PresetButtonFixture, TheFileManagerGetsTheFolderAsOneArgumentWithoutAShell)
{
    // The name holds a space, a semicolon and a command substitution, each of which a shell would
    // split or run.
    const auto tricky = folder.folder.getChildFile ("my presets; touch pwned $(touch pwned2)");
    tricky.createDirectory();

    // Each flag starts as the opposite of what is expected.
    bool started = false, missing = true;
    {
        // Lives only for the two calls. The search path is restored at the end of the block, while
        // the record stays in the folder.
        const FakeOpener opener (folder.folder);
        started = VelmoraPresetButton::openFolderInFileManager (tricky);
        missing = VelmoraPresetButton::openFolderInFileManager (folder.folder.getChildFile ("absent"));
    }

    const auto record = FakeOpener::recordIn (folder.folder);
    EXPECT_TRUE (started);
    EXPECT_FALSE (missing);
    // The opener runs as a process of its own, so its record may appear some time after the call
    // has returned.
    ASSERT_TRUE (waitForFile (record));
    // One argument, equal to the whole path, shows that the name was not split at its spaces.
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), juce::StringArray ("1", tricky.getFullPathName()));
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
}

TEST_F (PresetButtonFixture, EveryPresetFolderClickLeavesNoEndedOpenerBehind)
{
    const FakeOpener opener (folder.folder);
    const auto record = FakeOpener::recordIn (folder.folder);
    // Counted before the first click, as the test process may have ended children from elsewhere.
    const auto before = zombieChildren();
    auto button = make();
    // Puts the real opener back in place of the recorder that make installs.
    button->revealFolder = &VelmoraPresetButton::openFolderInFileManager;

    for (int click = 0; click < 3; ++click)
    {
        // The old record has to go, or the wait below would end at once on the record of the click
        // before.
        record.deleteFile();
        button->handleMenuResult (PresetMenuItems::presetFolder);
        ASSERT_TRUE (waitForFile (record)) << "click " << click;
        EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), juce::StringArray ("1", path ("user")));
    }

    // The stand-in ends right after writing its record; one that nobody waited for would show as
    // a zombie child by now.
    juce::Thread::sleep (500);
    EXPECT_EQ (zombieChildren(), before);
}

TEST_F (PresetButtonFixture, ValueFromOutsideRestoresAnExistingFileAndShowsItsName)
{
    auto button = make ("presetNameAsText(1)");
    // No menu is involved: the changed node alone makes the button restore the file and take its
    // name.
    button->widgetData.setProperty (VelmoraIds::value, path ("factory/Init.snaps"), nullptr);
    EXPECT_EQ (host.presetCalls, juce::StringArray ("restore Init " + path ("factory/Init.snaps")));
    EXPECT_EQ (button->getButtonText(), "Init");

    // A relative path names a file of the working folder, which the processor keeps at the document's.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    folder.folder.setAsCurrentWorkingDirectory();
    host.presetCalls.clear();
    button->widgetData.setProperty (VelmoraIds::value, "user/Warm.snaps", nullptr);
    // Restored before the check, so the working folder is back in place whatever the check finds.
    previousDirectory.setAsCurrentWorkingDirectory();
    EXPECT_EQ (host.presetCalls, juce::StringArray ("restore Warm " + path ("user/Warm.snaps")));

    host.presetCalls.clear();
    // The file doesn't exist, so nothing is restored, but the button still shows the name from the
    // path.
    button->widgetData.setProperty (VelmoraIds::value, path ("factory/Nowhere.snaps"), nullptr);
    EXPECT_TRUE (host.presetCalls.isEmpty());
    EXPECT_EQ (button->getButtonText(), "Nowhere");
}

TEST_F (PresetButtonFixture, LegacyFormsListNoFolders)
{
    // Set before the button is made, which then has no user location and an empty list, although
    // the declaration names both folders.
    host.formStyle = "legacy";
    auto button = make();
    button->createPresetMenu();
    EXPECT_TRUE (button->presetFiles.isEmpty());
    EXPECT_FALSE (button->userLocation.isDefined());
}

//==============================================================================
TEST (VelmoraPresetButtonEndToEnd, ChoosingAndSavingPresetFilesMovesTheInstrument)
{
    OpenInstrument instrument (instrumentPlaying ("kgain chnget \"gain\"\naout upsamp kgain\nouts aout, aout"),
                               "form size(300, 100)\n"
                               "rslider bounds(10, 10, 60, 60) channel(\"gain\") range(0, 1, 0.25)\n"
                               "presetbutton bounds(100, 10, 80, 24) channel(\"preset\") userFolder(\"presets\") presetNameAsText(1)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    const auto presets = instrument.folder.folder.getChildFile ("presets");
    // The folder and its file appear after the instrument was opened; createPresetMenu reads the
    // folder when it is called.
    presets.createDirectory();
    // The file holds the preset under the file's own name. Its gain of 0.75 differs from the
    // slider's starting value of 0.25.
    presets.getChildFile ("Loud.snaps").replaceWithText ("{\"Loud\": {\"gain\": 0.75}}");

    auto* button = instrument.find<VelmoraPresetButton> ("preset");
    ASSERT_NE (button, nullptr);

    button->createPresetMenu();
    ASSERT_EQ (button->presetFiles, juce::StringArray (presets.getChildFile ("Loud.snaps").getFullPathName()));
    button->handleMenuResult (PresetMenuItems::firstPreset);
    dispatchMessages();

    EXPECT_NEAR (instrument.channel ("gain"), 0.75, 1.0e-6);
    EXPECT_EQ (button->getButtonText(), "Loud");
    EXPECT_NEAR (instrument.play (512).getSample (0, 511), 0.75f, 1.0e-6f);

    // "Save As" writes the current values into a new preset file named after it.
    ScriptedDialogs dialogs;
    // Replaces the editor's dialogs, so that "Save As" gets its answer without a window.
    instrument.editor->setDialogService (&dialogs);
    const auto mine = presets.getChildFile ("Mine.snaps");
    dialogs.fileAnswers.push_back ({ mine });
    button->handleMenuResult (PresetMenuItems::saveAs);
    // The editor must let go of the scripted dialogs here: they are declared after the instrument
    // and so destroyed before it.
    instrument.editor->setDialogService (nullptr);

    ASSERT_TRUE (mine.existsAsFile());
    const auto saved = juce::JSON::parse (mine.loadFileAsString());
    // The saved gain is the one restored from Loud, stored under the new file's name.
    EXPECT_NEAR ((double) saved["Mine"]["gain"], 0.75, 1.0e-6) << mine.loadFileAsString();
}
