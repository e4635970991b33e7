/*
 * Checks the calls through which widgets reach the processor by way of the editor: table
 * statements, channel writes, the preset name and the refreshing of file lists. Each test loads a
 * short document, builds an editor on its processor and reads the effect back from the engine, the
 * processor or widgets that record their calls. The document is declared before its editor because
 * the editor works on the document's processor and has to be destroyed first.
 */
#include "EditorTestWidgets.h"

#include "editor/FileListWidget.h"
#include "model/WidgetProperties.h"

#include "model/VelmoraIdentifiers.h"

namespace
{
juce::String stringChannel (VelmoraPluginProcessor& processor, const char* name)
{
    // The engine call is given no buffer size, so texts read here have to stay below 256 bytes
    // with their terminator. It also needs a processor that has an engine.
    char text[256]{};
    processor.getCsound()->GetStringChannel (name, text);
    return text;
}
} // namespace

TEST (EditorBridges, TableStatementListsTheEnginesTableArguments)
{
    LoadedDocument document ("form size(100, 100)", "instr 1\nendin");
    ASSERT_TRUE (document.processor.csdCompiledWithoutError());

    // A score table exists once the engine has run a control period.
    document.processor.getCsound()->InputMessage ("f 3 0 16 10 1 0.5");
    document.processor.getCsound()->InputMessage ("f 4 0 8 -2 0.25 2000000 0.00001");
    document.processor.getCsound()->PerformKsmps();

    VelmoraPluginEditor editor (document.processor, getProgramWidgetTable());
    // The list starts with an empty string, so that index 1 is the table number, followed by start
    // time, size, GEN number and arguments. For table 3 that is 0, 16, 10, then 1 and 0.5.
    EXPECT_EQ (editor.getTableStatement (3), juce::StringArray ({ "", "3", "0", "16", "10", "1", "0.5" }));
    // The sign of GEN -2 is kept, and large or small numbers come in short exponent form: 2000000
    // as "2e+06", 0.00001 as "1e-05".
    EXPECT_EQ (editor.getTableStatement (4), juce::StringArray ({ "", "4", "0", "8", "-2", "0.25", "2e+06", "1e-05" }));
    // An unknown table gives one empty string, whereas a document that did not compile gives an
    // empty list, as the next test shows.
    EXPECT_EQ (editor.getTableStatement (99), juce::StringArray ({ "" }));
}

TEST (EditorBridges, ChannelWritesNeedACompiledDocument)
{
    LoadedDocument compiled ("form size(100, 100)");
    VelmoraPluginEditor editor (compiled.processor, getProgramWidgetTable());

    editor.sendValueToChannel ("level", 0.75f);
    editor.sendStringToChannel ("word", "hello there");
    // 0.75 is exact in both float and double, so the value can be compared without a tolerance.
    EXPECT_EQ (compiled.channel ("level"), 0.75);
    EXPECT_EQ (stringChannel (compiled.processor, "word"), "hello there");

    LoadedDocument broken ("form size(100, 100)", "instr 1\n this is not csound\nendin");
    ASSERT_FALSE (broken.processor.csdCompiledWithoutError());
    VelmoraPluginEditor brokenEditor (broken.processor, getProgramWidgetTable());
    EXPECT_TRUE (brokenEditor.getTableStatement (1).isEmpty());

    // The test allows for a failed compile with or without an engine object; the channels can be
    // read only when there is one.
    if (broken.processor.getCsound() != nullptr)
    {
        brokenEditor.sendValueToChannel ("level", 0.75f);
        EXPECT_EQ (broken.channel ("level"), 0.0);
        // The editor's open flag is set even here, so the zero above shows a refused write and not
        // an engine whose channels cannot be written.
        EXPECT_EQ (broken.channel ("IS_EDITOR_OPEN"), 1.0);
    }
}

TEST (EditorBridges, PresetNameIsTheProcessorsOwn)
{
    LoadedDocument document ("form size(100, 100)");
    VelmoraPluginEditor editor (document.processor, getProgramWidgetTable());

    editor.setCurrentPresetName ("Warm pad");
    EXPECT_EQ (document.processor.getCurrentPresetName(), "Warm pad");
    EXPECT_EQ (editor.getCurrentPresetName(), "Warm pad");
}

namespace
{
/** A list widget that records how the editor refreshes it. */
struct TestFileList : public juce::Component,
                      public VelmoraWidgetBase,
                      public FileListWidget
{
    TestFileList (juce::ValueTree node, WidgetHost* host)
        : VelmoraWidgetBase (host)
    {
        loadCommonProperties (this, node);
    }

    // Records which node it was filled from instead of reading a folder, so the test can count
    // refills and tell the lists apart.
    void populateItems (juce::ValueTree node) override { refilledFrom.add (getWidgetStringProperty (node, VelmoraIds::name)); }
    // Reads the property that makeFileList sets on the component; a property that was not set
    // converts to false.
    bool listsPresets() const override { return getProperties()["isPresetCombo"]; }
    void showCurrentPreset (const juce::String& presetName) override { shownPresets.add (presetName); }

    juce::StringArray refilledFrom, shownPresets;
};

std::unique_ptr<juce::Component> makeFileList (WidgetHost& host, juce::ValueTree node)
{
    auto list = std::make_unique<TestFileList> (node, &host);
    // "*.snaps" contains "snaps" and marks a preset list; "*.wav" does not.
    list->getProperties().set ("isPresetCombo", getWidgetStringProperty (node, VelmoraIds::fileType).contains ("snaps"));
    return list;
}
} // namespace

TEST (EditorBridges, FileListsAreRefilledWhenTheyListFilesAndShowTheCurrentPresetWhenTheyListPresets)
{
    LoadedDocument document ("form size(200, 200)\n"
                             "combobox bounds(0, 0, 80, 20) channel(\"sounds\") fileType(\"*.wav\")\n"
                             "listbox bounds(0, 30, 80, 80) channel(\"presets\") fileType(\"*.snaps\")\n"
                             "combobox bounds(0, 120, 80, 20) channel(\"plain\") text(\"a\", \"b\")");
    // Both widget types are replaced by the recording list, so the editor's own refresh code runs
    // against widgets that only take notes.
    VelmoraPluginEditor editor (document.processor, getProgramWidgetTable().withCreator ("combobox", makeFileList).withCreator ("listbox", makeFileList));
    editor.setCurrentPresetName ("Bright");

    // Widgets are found by their channel name; the result is null when the name is missing or the
    // widget is not a recording list.
    const auto list = [&editor] (const char* name)
    { return dynamic_cast<TestFileList*> (editor.findComponentByName (name)); };
    ASSERT_NE (list ("sounds"), nullptr);
    ASSERT_NE (list ("presets"), nullptr);
    ASSERT_NE (list ("plain"), nullptr);

    editor.refreshFileListWidgets();
    // One entry means exactly one refill, and building the editor did not cause another.
    EXPECT_EQ (list ("sounds")->refilledFrom, juce::StringArray ({ "sounds" }));
    EXPECT_EQ (list ("presets")->refilledFrom, juce::StringArray ({ "presets" }));
    // Without a fileType the items come from the document's text, so the refresh has to leave this
    // list alone.
    EXPECT_TRUE (list ("plain")->refilledFrom.isEmpty());
    EXPECT_TRUE (list ("sounds")->shownPresets.isEmpty());
    // Only "Bright" appears, once: setting the name does not reach the list until a refresh asks
    // for it.
    EXPECT_EQ (list ("presets")->shownPresets, juce::StringArray ({ "Bright" }));

    // After a preset change only the preset lists follow; nothing is read from folders again.
    editor.setCurrentPresetName ("Dark");
    editor.refreshPresetLists();
    // Still the single refill from before, while the new name has been added to the shown ones.
    EXPECT_EQ (list ("presets")->refilledFrom.size(), 1);
    EXPECT_EQ (list ("presets")->shownPresets, juce::StringArray ({ "Bright", "Dark" }));
    EXPECT_TRUE (list ("sounds")->shownPresets.isEmpty());
}
