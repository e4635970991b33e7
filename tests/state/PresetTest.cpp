/*
 * Drives the processor's preset calls end to end and checks what each one leaves behind: the exact
 * bytes on disk, the widget tree, the host parameters, the channels and the current preset name.
 * The fixture loads a set of widgets and points the save, recall and remove helpers at one file
 * path, so a test usually saves, disturbs some values, then recalls or reads the file back. The
 * file and the processor's current name are the state that successive calls share, which makes the
 * order of saves in a test matter. Failure tests take a copy of the bytes or set a known name
 * first, then check that the refused call left them alone.
 */
#include "StateFixtures.h"

#include "state/PresetFile.h"

#include <unistd.h>

namespace
{
// Googletest constructs a new fixture for every TEST_F, so each test starts with newly loaded
// widgets and no current name or values left over from another test.
struct Presets : public ::testing::Test
{
    LoadedWidgets loaded{ stateTestWidgets };
    // Initialised from loaded, so it has to stay declared after it. This only builds a path;
    // nothing exists there until a test saves or writes to it.
    juce::File file = loaded.folder.folder.getChildFile ("sounds.snaps");

    // The name is taken by value because savePreset writes a generated name back into its
    // argument. Tests that need to see that name call the processor directly.
    juce::Result save (juce::String name) { return loaded.processor->savePreset (name, file.getFullPathName(), false); }
    juce::Result recall (const juce::String& name) { return loaded.processor->restorePreset (name, file.getFullPathName()); }
    juce::Result remove (const juce::String& name)
    {
        // Removal goes through savePreset with its last argument true. That argument needs a
        // modifiable string, hence the copy of the const name.
        auto text = name;
        return loaded.processor->savePreset (text, file.getFullPathName(), true);
    }
};
} // namespace

TEST_F (Presets, SavedAsIndentedJsonWithCrLfAndNoFinalLineEnd)
{
    // Quotes have to be escaped in JSON while the ampersand must pass through unchanged, so this
    // text tells JSON escaping apart from XML escaping.
    setWidgetStringProperty (loaded.node ("note"), VelmoraIds::text, "say \"hi\" & go");
    // The exact text matters here. A float nearest to 0.1 widens to 0.10000000149011612, while
    // 0.5, 0.25 and 0.75 are exact in binary and stay short; whole numbers keep their ".0".
    ASSERT_TRUE (save ("Lead").wasOk());

    // The preset-ignoring slider is missing; numbers are the widgets' floats widened.
    EXPECT_EQ (fileBytes (file), "{\r\n"
                                 "    \"Lead\": {\r\n"
                                 "        \"form\": 0.0,\r\n"
                                 "        \"gain\": 0.5,\r\n"
                                 "        \"tone\": 0.10000000149011612,\r\n"
                                 "        \"note\": \"say \\\"hi\\\" & go\",\r\n"
                                 "        \"padX\": 2.0,\r\n"
                                 "        \"padY\": 8.0,\r\n"
                                 "        \"low\": 0.25,\r\n"
                                 "        \"high\": 0.75\r\n"
                                 "    }\r\n"
                                 "}");
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Lead");
}

TEST_F (Presets, PresetChoosersResizeComboAndIgnoredWidgetsAreNotStored)
{
    // A second document with its own processor and folder; the fixture's widgets play no part. Of
    // the four channels only "kept" may reach the file, with its initial value 1.
    LoadedWidgets others ("combobox name(\"PluginResizerCombBox\") channel(\"PluginResizerCombBox\") items(\"50%\", \"100%\") value(2)\n"
                          "combobox name(\"chooser\") channel(\"chooser\") fileType(\"*.snaps\") channelType(\"string\")\n"
                          "combobox name(\"PRESET_COMBOBOX\") channel(\"PRESET_COMBOBOX\") items(\"a\")\n"
                          "rslider name(\"kept\") channel(\"kept\") range(0, 1, 1)\n");
    auto name = juce::String ("Only");
    const auto target = others.folder.folder.getChildFile ("only.snaps");
    ASSERT_TRUE (others.processor->savePreset (name, target.getFullPathName(), false).wasOk());

    EXPECT_EQ (fileBytes (target), "{\r\n    \"Only\": {\r\n        \"kept\": 1.0\r\n    }\r\n}");
}

TEST_F (Presets, ResavingKeepsPositionsAndGeneratedNamesNeverOverwrite)
{
    ASSERT_TRUE (save ("Lead").wasOk());
    ASSERT_TRUE (save ("Bass").wasOk());

    // Moves the value through the parameter rather than the widget tree, so the second save of
    // Lead must pick up 0.25 from there. Bass was saved earlier and keeps 0.5.
    loaded.parameter ("gain").setValue (0.25f);
    ASSERT_TRUE (save ("Lead").wasOk());

    // An empty name asks savePreset to generate one, which it hands back through the same string.
    juce::String generated;
    ASSERT_TRUE (loaded.processor->savePreset (generated, file.getFullPathName(), false).wasOk());
    EXPECT_EQ (generated, "Preset 1");
    // Without clearing, the string would still hold "Preset 1" and the next call would save under
    // that name again instead of generating a new one.
    generated.clear();
    ASSERT_TRUE (loaded.processor->savePreset (generated, file.getFullPathName(), false).wasOk());
    EXPECT_EQ (generated, "Preset 2");

    // The ordered variant keeps the keys in file order. The default nlohmann::json sorts them,
    // which would put Bass before Lead and hide the positions under test.
    const auto presets = nlohmann::ordered_json::parse (fileBytes (file));
    std::vector<std::string> names, leadChannels;

    for (const auto& item : presets.items())
        names.push_back (item.key());

    for (const auto& item : presets["Lead"].items())
        leadChannels.push_back (item.key());

    EXPECT_EQ (names, (std::vector<std::string>{ "Lead", "Bass", "Preset 1", "Preset 2" }));
    EXPECT_EQ (leadChannels, (std::vector<std::string>{ "form", "gain", "tone", "note", "padX", "padY", "low", "high" }));
    EXPECT_EQ (presets["Lead"]["gain"].get<double>(), 0.25);
    EXPECT_EQ (presets["Bass"]["gain"].get<double>(), 0.5);
}

TEST_F (Presets, GeneratedNameSkipsTakenNumbers)
{
    // Numbers 1 and 3 are taken, so the first free one is 2. Counting the two presets and adding
    // one would give 3 and overwrite an existing preset.
    file.replaceWithText ("{\"Preset 1\": {}, \"Preset 3\": {}}");
    juce::String generated;
    ASSERT_TRUE (loaded.processor->savePreset (generated, file.getFullPathName(), false).wasOk());
    EXPECT_EQ (generated, "Preset 2");
    EXPECT_EQ (nlohmann::ordered_json::parse (fileBytes (file)).size(), 3u);
}

TEST_F (Presets, RemovingLeavesTheLastRemainingNameCurrent)
{
    ASSERT_TRUE (save ("A").wasOk());
    ASSERT_TRUE (save ("B").wasOk());
    ASSERT_TRUE (save ("C").wasOk());

    // The file holds A, B, C, so removing C leaves B last. Removing A still leaves B last, and
    // removing B leaves nothing: the current name becomes empty and the file an empty object, not
    // a deleted file.
    ASSERT_TRUE (remove ("C").wasOk());
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "B");
    ASSERT_TRUE (remove ("A").wasOk());
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "B");
    ASSERT_TRUE (remove ("B").wasOk());
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "");
    EXPECT_EQ (fileBytes (file), "{}");
}

TEST_F (Presets, RemovingFromAMissingFileCreatesNothing)
{
    // With no file there is nothing to remove, which counts as success. The call must not write an
    // empty object in its place.
    EXPECT_TRUE (remove ("Lead").wasOk());
    EXPECT_FALSE (file.exists());
}

TEST_F (Presets, RenameKeepsThePresetsPlace)
{
    ASSERT_TRUE (save ("A").wasOk());
    ASSERT_TRUE (save ("B").wasOk());
    ASSERT_TRUE (save ("C").wasOk());

    // The entry gets its new key in the middle position. Removing it and adding it again would
    // have moved it behind C.
    ASSERT_TRUE (loaded.processor->renamePreset ("B", "Middle", file.getFullPathName()).wasOk());
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Middle");

    std::vector<std::string> names;
    const auto presets = nlohmann::ordered_json::parse (fileBytes (file));
    for (const auto& item : presets.items())
        names.push_back (item.key());
    EXPECT_EQ (names, (std::vector<std::string>{ "A", "Middle", "C" }));

    // Taken after the successful rename, so both refused renames, one onto a taken name and one
    // from an unknown name, are compared with the same bytes.
    const auto before = fileBytes (file);
    EXPECT_TRUE (loaded.processor->renamePreset ("A", "C", file.getFullPathName()).failed()) << "a rename never overwrites";
    EXPECT_TRUE (loaded.processor->renamePreset ("Nope", "D", file.getFullPathName()).failed());
    EXPECT_EQ (fileBytes (file), before);
}

TEST_F (Presets, RecallSetsWidgetsAndHostParametersInsideGestures)
{
    ASSERT_TRUE (save ("Lead").wasOk());
    // Every value recalled below is first moved away from what was saved, so a recall that skips a
    // widget shows up. The pad keeps both its values on the node of its first channel, padX.
    setWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value, 0.9f);
    setWidgetStringProperty (loaded.node ("note"), VelmoraIds::text, "changed");
    setWidgetNumberProperty (loaded.node ("padX"), VelmoraIds::valueX, 9.0f);
    setWidgetNumberProperty (loaded.node ("padX"), VelmoraIds::valueY, 9.0f);

    HostRecorder gainHost (*loaded.parameter ("gain").hostParameter);
    // Puts the host side at 0.9 as well, so that recalling 0.5 is a real change for the host. The
    // events this causes are cleared, leaving only those of the recall.
    loaded.parameter ("gain").hostParameter->setValueNotifyingHost (0.9f);
    gainHost.events.clear();

    ASSERT_TRUE (recall ("Lead").wasOk());

    EXPECT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.5f);
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("note"), VelmoraIds::text), "plain");
    EXPECT_EQ (numberOf (loaded, "padX", VelmoraIds::valueX), 2.0f);
    EXPECT_EQ (numberOf (loaded, "padX", VelmoraIds::valueY), 8.0f);
    EXPECT_FLOAT_EQ (loaded.parameter ("gain").hostParameter->getCurrentValue(), 0.5f);
    EXPECT_FLOAT_EQ (loaded.parameter ("pad_x").hostParameter->getCurrentValue(), 2.0f);
    EXPECT_FLOAT_EQ (loaded.parameter ("pad_y").hostParameter->getCurrentValue(), 8.0f);
    EXPECT_DOUBLE_EQ (loaded.channel ("gain"), 0.5);
    // The host must see exactly one complete gesture: the value change lies between its begin and
    // its end, with no second notification.
    EXPECT_EQ (gainHost.events, (std::vector<juce::String>{ "begin", "value 0.500", "end" }));
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Lead");
}

// Values are looked up by channel name. Taking the entry that follows would give the pad a y of
// 0.75 from gain, and the range a maximum of 0.125 from tone.
TEST_F (Presets, PairsReadTheirSecondValueFromTheirOwnChannel)
{
    // The pad's y entry comes first and the range's second channel is missing: no neighbour is taken.
    file.replaceWithText ("{\"P\": {\"padY\": 3, \"padX\": 4, \"gain\": 0.75, \"low\": 0.5, \"tone\": 0.125}}");
    ASSERT_TRUE (recall ("P").wasOk());

    EXPECT_EQ (numberOf (loaded, "padX", VelmoraIds::valueX), 4.0f);
    EXPECT_EQ (numberOf (loaded, "padX", VelmoraIds::valueY), 3.0f);
    EXPECT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.75f);
    EXPECT_EQ (numberOf (loaded, "low", VelmoraIds::minValue), 0.5f);
    EXPECT_EQ (numberOf (loaded, "low", VelmoraIds::maxValue), 0.75f) << "the missing entry leaves the value alone";
    EXPECT_EQ (numberOf (loaded, "tone", VelmoraIds::value), 0.125f);
}

TEST_F (Presets, RecallOfAnUnknownNameChangesOnlyTheCurrentName)
{
    ASSERT_TRUE (save ("Lead").wasOk());
    setWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value, 0.9f);

    // The recall fails, yet the requested name becomes current while the widgets stay put. A
    // damaged file, tested below, leaves the current name alone too.
    EXPECT_TRUE (recall ("Other").failed());
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Other");
    EXPECT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.9f);
}

TEST_F (Presets, DamagedFilesChangeNothingAndStayAsTheyWere)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        // True when the file as a whole cannot be taken as an object of presets, in which case
        // saving must refuse as well. False when only the preset "Lead" inside it is bad.
        bool unreadable;
    };

    // Where a case has both, tone is valid and comes before the bad gain, so a recall that applied
    // entries while reading would already have set tone to 0.2. The number 1e300 fits a double but
    // not a float; -1e999 fits neither. The huge case holds the size limit in text alone, so the
    // JSON around it takes the file over the limit.
    const std::vector<Case> cases{
        { "truncated", "{\"Lead\": {\"gain\": 0.2, \"tone\"", true },
        { "not JSON", "gain = 0.2", true },
        { "no object", "[1, 2, 3]", true },
        { "preset no object", "{\"Lead\": 0.2}", false },
        { "wrong kind", "{\"Lead\": {\"tone\": 0.2, \"gain\": \"loud\"}}", false },
        { "a number beyond a float", "{\"Lead\": {\"tone\": 0.2, \"gain\": 1e300}}", false },
        { "a number beyond a double", "{\"Lead\": {\"tone\": 0.2, \"gain\": -1e999}}", false },
        { "wrong kind in a pair", "{\"Lead\": {\"padX\": 1, \"padY\": [1]}}", false },
        { "not UTF-8", "{\"Lead\": {\"note\": \"\xff\xfe\"}}", true },
        { "deeply nested", "{\"Lead\": {\"gain\": " + std::string (100000, '[') + std::string (100000, ']') + "}}", true },
        { "huge", "{\"Lead\": {\"note\": \"" + std::string ((size_t) PresetFile::maxFileSize, 'a') + "\"}}", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        loaded.processor->setCurrentPresetName ("Before");
        setWidgetNumberProperty (loaded.node ("tone"), VelmoraIds::value, 0.6f);
        {
            // JUCE opens an existing file for appending, so the stream is rewound and truncated to
            // drop the previous case. The bytes are written raw because some are not valid UTF-8,
            // and the enclosing scope closes the stream before the recall reads the file.
            juce::FileOutputStream out (file);
            out.setPosition (0);
            out.truncate();
            out.write (c.bytes.data(), c.bytes.size());
        }

        const auto recalled = recall ("Lead");
        EXPECT_TRUE (recalled.failed());
        EXPECT_TRUE (recalled.getErrorMessage().isNotEmpty());
        // Still 0.6 and not 0.2: the whole preset has to be checked before its first value is
        // applied.
        EXPECT_EQ (numberOf (loaded, "tone", VelmoraIds::value), 0.6f);
        EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Before");

        // A file that cannot be read as presets is never replaced.
        if (c.unreadable)
        {
            EXPECT_TRUE (save ("Lead").failed());
            EXPECT_TRUE (fileBytes (file) == c.bytes) << "the file on disk is left as it was";
        }
    }
}

TEST_F (Presets, SavingWritesThroughATemporarySibling)
{
    ASSERT_TRUE (save ("Lead").wasOk());

    // Nothing but the preset file itself is left in the folder.
    const auto files = loaded.folder.folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*.snaps*");
    EXPECT_EQ (files.size(), 1);
    // The search above skips hidden files, so names starting with a dot are looked for separately.
    const auto hidden = loaded.folder.folder.findChildFiles (juce::File::findFiles, false, ".*");
    EXPECT_EQ (hidden.size(), 0);

    // A file that cannot be replaced (its folder is read-only) keeps its old contents.
    const auto before = fileBytes (file);
    loaded.folder.folder.setReadOnly (true);
    // Makes the new contents differ from the old, so a save that did reach the file could not go
    // unnoticed in the byte comparison.
    loaded.parameter ("gain").setValue (0.1f);
    const auto saved = save ("Lead");
    // Write access comes back before any check, so the folder can be cleaned up whatever the
    // outcome.
    loaded.folder.folder.setReadOnly (false);

    // Root ignores permission bits and may save into the read-only folder, so failure is demanded
    // only from other users. The old contents are checked whenever the save did fail.
    if (getuid() != 0)
        EXPECT_TRUE (saved.failed());

    if (saved.failed())
        EXPECT_EQ (fileBytes (file), before);
}

TEST_F (Presets, AFailedSaveLeavesTheCurrentPresetAsItWas)
{
    ASSERT_TRUE (save ("Before").wasOk());

    // A preset file inside a plain file can never be written, whoever runs the test.
    const auto plainFile = loaded.folder.folder.getChildFile ("plain.txt");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    const auto unwritable = plainFile.getChildFile ("sounds.snaps").getFullPathName();

    // The empty name takes the path that generates one; a generated name must not become current
    // either when the write fails.
    for (const auto* name : { "Lead", "" })
    {
        SCOPED_TRACE (name);
        juce::String text (name);
        EXPECT_TRUE (loaded.processor->savePreset (text, unwritable, false).failed());
        EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Before");
    }

    // The same processor can still save afterwards, and success does change the current name.
    EXPECT_TRUE (save ("After").wasOk());
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "After");
}
