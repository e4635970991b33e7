#include "EditorTestWidgets.h"

#include "model/VelmoraIdentifiers.h"

namespace
{
juce::String stringChannel (VelmoraPluginProcessor& processor, const char* name)
{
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

    VelmoraPluginEditor editor (document.processor);
    EXPECT_EQ (editor.getTableStatement (3), juce::StringArray ({ "", "3", "0", "16", "10", "1", "0.5" }));
    EXPECT_EQ (editor.getTableStatement (4), juce::StringArray ({ "", "4", "0", "8", "-2", "0.25", "2e+06", "1e-05" }));
    EXPECT_EQ (editor.getTableStatement (99), juce::StringArray ({ "" }));
}

TEST (EditorBridges, ChannelWritesNeedACompiledDocument)
{
    LoadedDocument compiled ("form size(100, 100)");
    VelmoraPluginEditor editor (compiled.processor);

    editor.sendValueToChannel ("level", 0.75f);
    editor.sendStringToChannel ("word", "hello there");
    EXPECT_EQ (compiled.channel ("level"), 0.75);
    EXPECT_EQ (stringChannel (compiled.processor, "word"), "hello there");

    LoadedDocument broken ("form size(100, 100)", "instr 1\n this is not csound\nendin");
    ASSERT_FALSE (broken.processor.csdCompiledWithoutError());
    VelmoraPluginEditor brokenEditor (broken.processor);
    EXPECT_TRUE (brokenEditor.getTableStatement (1).isEmpty());

    if (broken.processor.getCsound() != nullptr)
    {
        brokenEditor.sendValueToChannel ("level", 0.75f);
        EXPECT_EQ (broken.channel ("level"), 0.0);
        EXPECT_EQ (broken.channel ("IS_EDITOR_OPEN"), 1.0);
    }
}

TEST (EditorBridges, PresetNameIsTheProcessorsOwn)
{
    LoadedDocument document ("form size(100, 100)");
    VelmoraPluginEditor editor (document.processor);

    editor.setCurrentPresetName ("Warm pad");
    EXPECT_EQ (document.processor.currentPresetName, "Warm pad");
    EXPECT_EQ (editor.getCurrentPresetName(), "Warm pad");
}
