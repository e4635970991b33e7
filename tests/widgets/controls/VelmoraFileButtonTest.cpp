/*
 * Checks what a click on the file button does in each of its modes, on a fake host whose dialogs
 * are answered from queues the test fills beforehand. File, save and directory modes open a
 * chooser and write the chosen path to the channel and the widget's node. Preset modes ask the
 * host to save or remove a preset in a .snaps file beside the document, after any name, question
 * or protection check. A click is only posted by triggerClick(), so messages must be dispatched
 * before results are read.
 */
#include <gtest/gtest.h>

#include <optional>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraFileButton.h"

namespace
{
namespace Ids = VelmoraIds;

/** File buttons on a fake host whose dialogs the test answers, beside a document of their own. */
struct FileButtonFixture : public ::testing::Test
{
    // The document is handed to the parser along with the line, which lets a relative name such as
    // "kick.wav" be found beside it.
    std::unique_ptr<VelmoraFileButton> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraFileButton> (WidgetTestSupport::parseNode (declaration, document), &host);
    }

    /** A preset combo box in the processor's widget tree that protects its first count names. */
    void addPresetList (const juce::StringArray& names, int count)
    {
        auto node = WidgetTestSupport::parseNode ("combobox bounds(0, 0, 100, 20) fileType(\"*.snaps\")");
        juce::Array<juce::var> texts;
        for (const auto& name : names)
            texts.add (name);
        // The order of the names matters, because protection covers the first ones in the list and
        // is not stored with each name.
        node.setProperty (Ids::text, texts, nullptr);
        node.setProperty (Ids::protectedItems, count, nullptr);
        host.widgetTree.appendChild (node, nullptr);
    }

    // For the document pad.csd this is pad.snaps in the same folder.
    juce::String presetPath() const { return document.withFileExtension (".snaps").getFullPathName(); }

    FakeWidgetHost host;
    TemporaryFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this
    // initialiser already writes into the folder.
    juce::File document{ folder.write ("pad.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};
} // namespace

//==============================================================================
TEST_F (FileButtonFixture, FileDialogsByModeWriteTheChosenPath)
{
    struct Case
    {
        const char* mode;
        const char* title;
        int flags;
        // Only saving can add a file to the folder, and it is the one mode here that asks the host
        // to refresh its file lists.
        int refreshes;
    };

    const Case cases[] = {
        { "file", "Choose File", 5, 0 },
        { "save", "Choose File", 134, 1 },
        { "directory", "Open Directory", 9, 0 },
    };

    for (const auto& c : cases)
    {
        // One host serves all the cases, so the counter and the recorded requests start afresh for
        // each.
        host.fileListRefreshes = 0;
        host.dialogs.requests.clear();
        const auto chosen = folder.folder.getChildFile (juce::String ("chosen-") + c.mode + ".wav");
        auto button = make (juce::String ("filebutton bounds(0, 0, 80, 30) channel(\"path\") fileType(\"*.wav *.aif\") mode(\"") + c.mode + "\")");

        // Queued before the click, because the fake dialog takes its answer the moment it is
        // opened.
        host.dialogs.fileAnswers.push_back ({ chosen });
        button->triggerClick();
        WidgetTestSupport::dispatchMessages();

        ASSERT_EQ (host.dialogs.requests.size(), 1u) << c.mode;
        const auto& request = host.dialogs.requests[0];
        EXPECT_EQ (request.title, c.title) << c.mode;
        EXPECT_EQ (request.flags, c.flags) << c.mode;
        // The patterns are separated by a space in the declaration and by a semicolon when they
        // reach the chooser.
        EXPECT_EQ (request.patterns, "*.wav;*.aif") << c.mode;
        EXPECT_EQ (host.strings["path"], chosen.getFullPathName()) << c.mode;
        EXPECT_EQ (getWidgetStringProperty (button->widgetData, Ids::file), chosen.getFullPathName()) << c.mode;
        EXPECT_EQ (host.lastOpenedDirectory, folder.folder.getFullPathName()) << c.mode;
        EXPECT_EQ (host.fileListRefreshes, c.refreshes) << c.mode;
        EXPECT_EQ (host.displayChanges > 0, true) << c.mode;
        // The folder is the same in each case, so a value left over from the last one would
        // satisfy the check above without any write.
        host.lastOpenedDirectory = {};
    }
}

TEST_F (FileButtonFixture, DialogsStartAtTheRememberedFolderUntilACancel)
{
    const auto samples = folder.folder.getChildFile ("samples");
    samples.createDirectory();
    auto button = make ("filebutton bounds(0, 0, 80, 30) mode(\"file\") currentDir(\"" + samples.getFullPathName() + "\")");

    const auto elsewhere = folder.folder.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    host.dialogs.fileAnswers.push_back ({ elsewhere.getChildFile ("a.wav") });
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();

    // No answer is queued for this click, and the fake dialog treats that as a cancel.
    button->triggerClick(); // cancelled
    WidgetTestSupport::dispatchMessages();
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();

    ASSERT_EQ (host.dialogs.requests.size(), 3u);
    // The first dialog starts at currentDir. Choosing a.wav makes the host remember "elsewhere",
    // where the second one starts. Cancelling that one clears the memory, so the third is back at
    // currentDir.
    EXPECT_EQ (host.dialogs.requests[0].startFolder, samples);
    EXPECT_EQ (host.dialogs.requests[1].startFolder, elsewhere);
    EXPECT_EQ (host.dialogs.requests[2].startFolder, samples);
    EXPECT_EQ (host.lastOpenedDirectory, "");

    // A cancelled dialog writes neither the channel nor "file".
    EXPECT_EQ (getWidgetStringProperty (button->widgetData, Ids::file), elsewhere.getChildFile ("a.wav").getFullPathName());

    host.lastOpenedDirectory = elsewhere.getFullPathName();
    auto ignoring = make ("filebutton bounds(0, 0, 80, 30) mode(\"file\") currentDir(\"" + samples.getFullPathName() + "\")");
    // Set after the button was built and still obeyed, so the property is read no earlier than the
    // click. Without it the dialog would start at "elsewhere", which the host remembers at this
    // point.
    setWidgetNumberProperty (ignoring->widgetData, Ids::ignoreLastOpenedDir, 1.0f);
    ignoring->triggerClick();
    WidgetTestSupport::dispatchMessages();
    EXPECT_EQ (host.dialogs.requests.back().startFolder, samples);
}

TEST_F (FileButtonFixture, StartFolderRules)
{
    // The working directory belongs to the whole process, so it is put back at the end for the
    // tests that follow. EXPECT checks do not leave the function early, so a failed one does not
    // skip that.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.folder.setAsCurrentWorkingDirectory();
    folder.folder.getChildFile ("here").createDirectory();

    EXPECT_EQ (make ("filebutton bounds(0, 0, 80, 30)")->getStartFolder(), folder.folder);
    EXPECT_EQ (make ("filebutton bounds(0, 0, 80, 30) currentDir(\"here\")")->getStartFolder(), folder.folder.getChildFile ("here"));
    // A folder that does not exist is still returned as it was named, with no fallback to another
    // one.
    EXPECT_EQ (make ("filebutton bounds(0, 0, 80, 30) currentDir(\"not-yet\")")->getStartFolder(), folder.folder.getChildFile ("not-yet"));
    previous.setAsCurrentWorkingDirectory();
}

TEST_F (FileButtonFixture, TheInitialFileReachesTheChannelWithForwardSlashes)
{
    folder.write ("kick.wav", "x");
    // The button is a temporary that is gone after this statement, and no messages are dispatched,
    // so the path must be written while it is being built.
    make ("filebutton bounds(0, 0, 80, 30) channel(\"path\") mode(\"file\") file(\"kick.wav\")");
    EXPECT_EQ (host.strings["path"], folder.folder.getChildFile ("kick.wav").getFullPathName());

    make ("filebutton bounds(0, 0, 80, 30) channel(\"other\") mode(\"save\") file(\"sub\\missing.wav\")");
    // A file that does not exist keeps its relative text and is not made absolute. Only the
    // backslash is turned round.
    EXPECT_EQ (host.strings["other"], "sub/missing.wav");

    // Preset modes write no path.
    make ("filebutton bounds(0, 0, 80, 30) channel(\"snap\") mode(\"snapshot\") file(\"kick.wav\")");
    // count() looks without inserting, whereas strings["snap"] would create the entry whose
    // absence is being checked.
    EXPECT_EQ (host.strings.count ("snap"), 0u);
}

TEST_F (FileButtonFixture, SnapshotSavesAnUnnamedPreset)
{
    auto button = make ("filebutton bounds(0, 0, 80, 30) mode(\"snapshot\") fileType(\"*\")");
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();

    // The two spaces surround an empty preset name. The path ends in .snaps although fileType is
    // only "*".
    EXPECT_EQ (host.presetCalls, (juce::StringArray{ "save  " + presetPath() }));
    EXPECT_EQ (host.fileListRefreshes, 1);
    EXPECT_EQ (host.displayChanges, 1);

    // The mode is read once.
    setWidgetStringProperty (button->widgetData, Ids::mode, "named preset");
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();
    // Had the new mode been taken up, this click would have opened a name dialog. Instead there is
    // a second save and no request.
    EXPECT_EQ (host.presetCalls.size(), 2);
    EXPECT_TRUE (host.dialogs.requests.empty());
}

TEST_F (FileButtonFixture, NamedPresetsAskForANameAndSkipEverythingWithoutOne)
{
    auto button = make ("filebutton bounds(0, 0, 80, 30) channel(\"name\") mode(\"named preset\") fileType(\"*.snaps\")");

    host.dialogs.textAnswers.push_back (juce::String ("Warm"));
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();

    ASSERT_EQ (host.dialogs.requests.size(), 1u);
    EXPECT_EQ (host.dialogs.requests[0].title, "Preset");
    EXPECT_EQ (host.dialogs.requests[0].message, "(will overwrite previous preset of same name)");
    EXPECT_EQ (host.dialogs.requests[0].initialText, "enter preset name");
    EXPECT_EQ (host.currentPresetName, "Warm");
    EXPECT_EQ (host.strings["name"], "Warm");
    EXPECT_EQ (host.presetCalls, (juce::StringArray{ "save Warm " + presetPath() }));
    EXPECT_EQ (host.displayChanges, 1);

    // An emptied field, or a cancel, saves nothing and tells the host nothing.
    host.dialogs.textAnswers.push_back (juce::String());
    button->triggerClick();
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();
    EXPECT_EQ (host.presetCalls.size(), 1);
    EXPECT_EQ (host.displayChanges, 1);

    // A protected name is refused.
    addPresetList ({ "Factory", "Warm" }, 1);
    // Only the first of the two names is protected. The list is looked up at the click, since it
    // was added after the button was built.
    host.dialogs.textAnswers.push_back (juce::String ("Factory"));
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();
    EXPECT_EQ (host.presetCalls.size(), 1);
    // The record still holds the name requests of the earlier clicks, so the refusal is searched
    // for in the joined text.
    EXPECT_EQ (host.dialogs.describe().joinIntoString ("|").contains ("showMessage: You can not remove this preset"), true);
}

TEST_F (FileButtonFixture, RemovingAPresetAsksFirstAndRefusesProtectedOnes)
{
    auto button = make ("filebutton bounds(0, 0, 80, 30) mode(\"remove preset\") fileType(\"*.snaps\")");
    addPresetList ({ "Factory", "Init", "Mine" }, 2);

    struct Case
    {
        const char* current;
        bool answer;
        // nullptr means that the host must not be asked to remove anything.
        const char* expectedCall;
        const char* dialog;
    };

    const Case cases[] = {
        { "Mine", true, "remove Mine", "askYesNo: Are you sure you wish to remove this preset?" },
        { "Mine", false, nullptr, "askYesNo: Are you sure you wish to remove this preset?" },
        { "Init", true, nullptr, "showMessage: This preset cannot be removed" },
    };

    for (const auto& c : cases)
    {
        host.presetCalls.clear();
        host.dialogs.requests.clear();
        host.currentPresetName = c.current;
        host.dialogs.yesNoAnswers.push_back (c.answer);
        button->triggerClick();
        WidgetTestSupport::dispatchMessages();
        // The protected case never asks its question, so its answer would stay in the queue and be
        // given to a later one.
        host.dialogs.yesNoAnswers.clear();

        EXPECT_EQ (host.dialogs.describe(), (juce::StringArray{ c.dialog })) << c.current;
        EXPECT_EQ (host.presetCalls, c.expectedCall != nullptr ? juce::StringArray{ juce::String (c.expectedCall) + " " + presetPath() } : juce::StringArray()) << c.current;
    }

    // More protected items than items protects every preset.
    host.widgetTree.removeAllChildren (nullptr);
    addPresetList ({ "A", "B" }, 3);
    host.dialogs.requests.clear();
    // "Mine" is not in the new list at all, yet with a count of 3 for two items its removal is
    // refused too.
    host.currentPresetName = "Mine";
    button->triggerClick();
    WidgetTestSupport::dispatchMessages();
    EXPECT_EQ (host.dialogs.describe(), (juce::StringArray{ "showMessage: This preset cannot be removed" }));
}

TEST_F (FileButtonFixture, AFailedPresetChangeIsShownAndTheNameStaysAsItWas)
{
    struct Case
    {
        const char* mode;
        // An empty optional stands for a cancelled name dialog. The modes that ask for no name
        // leave it unused.
        std::optional<juce::String> typedName;
        bool yes;
        const char* expectedCall;
    };

    const Case cases[] = {
        { "snapshot", std::nullopt, false, "save " },
        { "named preset", juce::String ("Warm"), false, "save Warm" },
        { "remove preset", std::nullopt, true, "remove Mine" },
    };

    // From here on the fake host still records the preset calls but reports each of them as
    // failed.
    host.presetFileResult = juce::Result::fail ("Could not write the preset file");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto button = make (juce::String ("filebutton bounds(0, 0, 80, 30) channel(\"name\") fileType(\"*.snaps\") mode(\"") + c.mode + "\")");
        host.presetCalls.clear();
        host.dialogs.requests.clear();
        host.strings.clear();
        host.currentPresetName = "Mine";
        host.dialogs.textAnswers.push_back (c.typedName);
        host.dialogs.yesNoAnswers.push_back (c.yes);

        button->triggerClick();
        WidgetTestSupport::dispatchMessages();
        host.dialogs.textAnswers.clear();
        host.dialogs.yesNoAnswers.clear();

        // The call itself must have been made, since the failure is the host's answer to it. "save
        // " with its trailing space gives the double space of an unnamed preset.
        EXPECT_EQ (host.presetCalls, juce::StringArray (juce::String (c.expectedCall) + " " + presetPath()));
        ASSERT_FALSE (host.dialogs.requests.empty());
        // Looks at the last entry because two of the modes have already opened a dialog for the
        // name or the question.
        EXPECT_EQ (host.dialogs.describe().strings.getLast(), "showMessage: Could not write the preset file");
        EXPECT_EQ (host.dialogs.requests.back().title, "Preset");
        // "Warm" was typed in the second case, so the new name may be taken over and sent to the
        // channel only after the host reports success.
        EXPECT_EQ (host.currentPresetName, "Mine");
        EXPECT_EQ (host.strings.count ("name"), 0u);
    }
}

TEST_F (FileButtonFixture, AWidgetDeletedWhileItsDialogIsOpenIsNotTouchedAgain)
{
    auto button = make ("filebutton bounds(0, 0, 80, 30) mode(\"file\")");
    host.dialogs.fileAnswers.push_back ({ folder.folder.getChildFile ("a.wav") });
    // Runs while the fake dialog is open and deletes the button in the middle of its own click
    // handler.
    host.dialogs.whileOpen = [&button]
    { button.reset(); };

    // The raw pointer is needed because the hook empties button during the call. Calling
    // buttonClicked() directly keeps the whole click on this stack, where the deletion happens.
    auto* raw = button.get();
    raw->buttonClicked (raw);

    EXPECT_EQ (button, nullptr);
    // The dialog still returns a chosen file after the deletion, so a handler that carried on
    // would have stored its folder here.
    EXPECT_EQ (host.lastOpenedDirectory, "") << "nothing of the deleted widget's click went on";
    EXPECT_EQ (host.displayChanges, 0);
}
