/*
 * Saves, recalls and removes presets through the combo box and file buttons of an open instrument,
 * then compares the JSON file on disk with the channels and the editor's current preset name. Each
 * test queues the dialog answer first and clicks afterwards, because the click's work runs while
 * messages are dispatched and takes its answer from that queue. The preset file sits beside the
 * instrument document, so a test can also rewrite it or block it directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "tests/widgets/ScriptedDialogs.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraComboBox.h"
#include "widgets/controls/VelmoraFileButton.h"
#include "widgets/controls/VelmoraSlider.h"

namespace
{
// The order of these lines matters: one test fetches the combo box node as child 2, after the form
// (0) and the slider (1). The channel names are also the names by which the tests find the
// widgets.
const char* const presetWidgets = "form size(400, 200)\n"
                                  "rslider bounds(10, 10, 60, 60) channel(\"cutoff\") range(0, 1000, 100)\n"
                                  "combobox bounds(80, 10, 120, 24) channel(\"preset\") channelType(\"string\") fileType(\"*.snaps\")\n"
                                  "filebutton bounds(210, 10, 80, 24) channel(\"saved\") channelType(\"string\") mode(\"named preset\") fileType(\"*.snaps\")\n"
                                  "filebutton bounds(300, 10, 80, 24) channel(\"removed\") mode(\"remove preset\") fileType(\"*.snaps\")";

/** The real program's editor with its dialogs answered by the test. */
struct PresetInstrument : public WidgetTestSupport::OpenInstrument
{
    PresetInstrument()
        : OpenInstrument (WidgetTestSupport::instrumentPlaying ("kcutoff chnget \"cutoff\"\nSsaved chnget \"saved\"\nSpreset chnget \"preset\""), presetWidgets)
    {
        editor->setDialogService (&dialogs);
    }

    // The dialogs member is destroyed before the base class that holds the editor, so the editor
    // must drop its pointer to it here.
    ~PresetInstrument() { editor->setDialogService (nullptr); }

    /** Moves the knob as a person would, and lets the widget tree follow the channel. */
    void turnCutoff (double value)
    {
        // Synchronous notification runs the slider's listeners before this call returns, so the
        // new value has been handed on when the widgets are next updated.
        find<VelmoraSlider> ("cutoff")->slider.setValue (value, juce::sendNotificationSync);
        letWidgetsFollowChannels();
    }

    void click (const juce::String& buttonName)
    {
        // triggerClick only posts a message; without the dispatch that follows, the caller would
        // read the state from before the click.
        find<VelmoraFileButton> (buttonName)->triggerClick();
        WidgetTestSupport::dispatchMessages();
    }

    juce::File presetFile() const { return document.withFileExtension (".snaps"); }

    nlohmann::ordered_json readPresets() const
    {
        // With exceptions turned off, unreadable text gives a discarded value instead of a throw,
        // so a test can fail with the file's content in its message. The ordered type keeps the
        // presets in file order.
        return nlohmann::ordered_json::parse (presetFile().loadFileAsString().toStdString(), nullptr, false);
    }

    ScriptedDialogs dialogs;
};
} // namespace

TEST (PresetWidgetsEndToEnd, SaveChooseAndRemovePresetsThroughRealFiles)
{
    PresetInstrument instrument;
    ASSERT_NE (instrument.processor->getCsound(), nullptr);
    auto* presets = instrument.find<VelmoraComboBox> ("preset");
    ASSERT_NE (presets, nullptr);
    EXPECT_EQ (presets->getNumItems(), 0) << "no preset file yet";

    // Two presets saved under typed names.
    instrument.turnCutoff (300.0);
    instrument.dialogs.textAnswers.push_back (juce::String ("Warm"));
    instrument.click ("saved");

    instrument.turnCutoff (800.0);
    instrument.dialogs.textAnswers.push_back (juce::String ("Bright"));
    instrument.click ("saved");

    const auto saved = instrument.readPresets();
    ASSERT_TRUE (saved.is_object()) << instrument.presetFile().loadFileAsString();
    ASSERT_EQ (saved.size(), 2u);
    // The first key is the preset saved first, so a later save is added behind the existing ones.
    EXPECT_EQ (saved.begin().key(), "Warm");
    EXPECT_NEAR (saved["Warm"]["cutoff"].get<double>(), 300.0, 1.0e-3);
    EXPECT_NEAR (saved["Bright"]["cutoff"].get<double>(), 800.0, 1.0e-3);

    // The file-list refresh shows both in the combo box, the last one saved as the current one.
    EXPECT_EQ (presets->getNumItems(), 2);
    EXPECT_EQ (presets->getText(), "Bright");
    EXPECT_EQ (instrument.editor->getCurrentPresetName(), "Bright");
    EXPECT_EQ (instrument.stringChannel ("saved"), "Bright");

    // Choosing Warm brings its settings back.
    presets->setSelectedId (1, juce::sendNotificationSync);
    WidgetTestSupport::dispatchMessages (50);
    // The knob stood at 800 from the second save, so 300 can only come from loading Warm.
    EXPECT_NEAR (instrument.channel ("cutoff"), 300.0, 1.0e-3);
    EXPECT_EQ (instrument.stringChannel ("preset"), "Warm");
    EXPECT_EQ (instrument.editor->getCurrentPresetName(), "Warm");

    // Removing Warm keeps what the user has set: Bright's settings are not loaded over it.
    instrument.turnCutoff (450.0);
    instrument.dialogs.yesNoAnswers.push_back (true);
    instrument.click ("removed");
    WidgetTestSupport::dispatchMessages (50);

    const auto left = instrument.readPresets();
    ASSERT_EQ (left.size(), 1u);
    EXPECT_TRUE (left.contains ("Bright"));
    EXPECT_EQ (presets->getNumItems(), 1);
    // 450 matches neither saved preset, so loading Bright after the removal would show here as
    // 800.
    EXPECT_NEAR (instrument.channel ("cutoff"), 450.0, 1.0e-3);
}

TEST (PresetWidgetsEndToEnd, ProtectedPresetsStayInTheFile)
{
    PresetInstrument instrument;
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    // The file is written behind the widgets' backs, so the lists have to be refreshed before they
    // can show these two presets.
    instrument.presetFile().replaceWithText (R"({"Factory": {"cutoff": 200}, "Mine": {"cutoff": 600}})");
    auto combo = instrument.processor->getWidgetTree().getChild (2);
    // The protection is set on the combo box node although the file button does the removing. With
    // a value of 1, Factory, the first entry, is refused.
    setWidgetNumberProperty (combo, VelmoraIds::protectedItems, 1.0f);
    instrument.editor->refreshFileListWidgets();

    instrument.editor->setCurrentPresetName ("Factory");
    // A yes is waiting, so the refusal cannot come from a declined question. The single expected
    // message also shows that no question was asked.
    instrument.dialogs.yesNoAnswers.push_back (true);
    instrument.click ("removed");

    EXPECT_EQ (instrument.dialogs.describe(), (juce::StringArray{ "showMessage: This preset cannot be removed" }));
    EXPECT_EQ (instrument.readPresets().size(), 2u);
}

TEST (PresetWidgetsEndToEnd, APresetFileThatCannotBeWrittenIsReportedAndNothingClaimsTheName)
{
    PresetInstrument instrument;
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    instrument.dialogs.textAnswers.push_back (juce::String ("Warm"));
    instrument.click ("saved");
    ASSERT_EQ (instrument.editor->getCurrentPresetName(), "Warm");

    // A folder that holds a file where the preset file should be: it can be neither removed nor replaced.
    ASSERT_TRUE (instrument.presetFile().deleteFile());
    // The file has to be deleted first, since a folder cannot be created under a name that a file
    // still holds.
    ASSERT_TRUE (instrument.presetFile().createDirectory());
    ASSERT_TRUE (instrument.presetFile().getChildFile ("kept").replaceWithText ("x"));
    // Forgets the requests of the first save, so the list below starts with the second one.
    instrument.dialogs.requests.clear();
    instrument.dialogs.textAnswers.push_back (juce::String ("Bright"));
    instrument.click ("saved");

    const auto asked = instrument.dialogs.describe();
    // The two requests are the question for a name and then the error message. The size is
    // asserted because the next line reads index 1.
    ASSERT_EQ (asked.size(), 2) << asked.joinIntoString ("|");
    EXPECT_TRUE (asked[1].startsWith ("showMessage: Could not")) << asked[1];
    EXPECT_EQ (instrument.editor->getCurrentPresetName(), "Warm");
    EXPECT_EQ (instrument.stringChannel ("saved"), "Warm");
    EXPECT_TRUE (instrument.presetFile().isDirectory());
}
