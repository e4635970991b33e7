/*
 * Checks the state block a host stores for the plug-in, from its exact bytes to what a restore
 * does with it. Most tests take a block from one processor and restore it into another built from
 * the same document, or build text by hand and frame it as JUCE would. Restoring is entered at
 * three levels: restoreStateInformation takes a block and returns a result, setStateInformation
 * takes the same block but can only log a failure, and restorePluginState takes XML that is
 * already parsed. Values live both in the widget tree and in the engine's channels, so tests often
 * check both sides.
 */
#include "StateFixtures.h"

#include "state/VelmoraPluginState.h"

#include "TestLogger.h"

namespace
{
/** A state block as JUCE frames it: "VC2!", the length, the text and a zero byte. */
juce::MemoryBlock frame (const std::string& text, juce::uint32 length)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // JUCE writes integers in little-endian order, so 0x21324356 becomes the bytes 56 43 32 21,
    // which read "VC2!".
    out.writeInt (0x21324356);
    // The length is a separate argument so that tests can state a wrong one. It does not count the
    // zero byte written after the text.
    out.writeInt ((int) length);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

/** Text written as UTF-8 bytes in the source. */
juce::String utf8 (const char* text)
{
    // The pointer type makes JUCE decode the bytes as UTF-8; its constructor for plain char
    // pointers is meant for ASCII only.
    return juce::String (juce::CharPointer_UTF8 (text));
}

// The well-formed case: the length counts the bytes of the text, not its characters, and leaves
// out the closing zero.
juce::MemoryBlock frame (const std::string& text)
{
    return frame (text, (juce::uint32) text.size());
}

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Covers the whole block, header included. The explicit size is needed because the length field
// contains zero bytes for short texts, and these would end a C string early.
std::string textOf (const juce::MemoryBlock& block)
{
    return std::string (static_cast<const char*> (block.getData()), block.getSize());
}
} // namespace

TEST (SavedState, BlockIsFramedXmlWithEveryWidgetValueInTreeOrder)
{
    // The first and the last slider share the channel "gain", with 0.5 and 0.25 as initial values.
    LoadedWidgets loaded ("rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)\n"
                          "texteditor name(\"note\") channel(\"note\") text(\"plain\")\n"
                          "xypad channel(\"padX\", \"padY\") name(\"pad\") rangeX(0, 10, 2) rangeY(0, 10, 8)\n"
                          "rslider name(\"again\") channel(\"gain\") range(0, 1, 0.25)\n");
    loaded.processor->setJsonStateText ("{\"mood\": \"calm\"}");
    setWidgetStringProperty (loaded.node ("note"), VelmoraIds::text, "say \"hi\" & <go>");

    const auto block = stateOf (*loaded.processor);
    // The JSON text comes first and is kept as written, with only its quotes escaped for XML.
    // Header and root element stand on one line with a space between them, and the bytes are
    // compared exactly.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VELMORA_PRESETS velmoraJSONData=\"{&quot;mood&quot;: &quot;calm&quot;}\""
                            " gain=\"0.25\" note=\"say &quot;hi&quot; &amp; &lt;go&gt;\" padX=\"2.0\" padY=\"8.0\"/>";

    // Two widgets on one channel leave one attribute, in the first one's place, with the last value.
    EXPECT_EQ (textOf (block), textOf (frame (xml)));
}

TEST (SavedState, ChannelsNoAttributeCanNameAreEntriesOfTheirOwn)
{
    // XML attribute names can hold neither a space nor a slash, so "level one" and "note/text"
    // need child elements, where the name is itself an attribute value and can be escaped.
    LoadedWidgets loaded ("rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)\n"
                          "rslider name(\"level\") channel(\"level one\") range(0, 1, 0.5)\n"
                          "texteditor name(\"note\") channel(\"note/text\") text(\"a & b\")\n"
                          "rslider name(\"again\") channel(\"level one\") range(0, 1, 0.25)\n");

    const auto block = stateOf (*loaded.processor);
    // The JSON attribute is written even when no text was set, and is then empty. "level one"
    // stays ahead of "note/text" although its last value comes from the final widget.
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VELMORA_PRESETS velmoraJSONData=\"\" gain=\"0.5\">"
                            "<CHANNEL name=\"level one\" value=\"0.25\"/><CHANNEL name=\"note/text\" value=\"a &amp; b\"/></VELMORA_PRESETS>";

    // Ordinary names stay attributes; a channel saved twice keeps one entry with the last value.
    EXPECT_EQ (textOf (block), textOf (frame (xml)));
}

TEST (SavedState, AnyChannelNameADocumentDeclaresSavesAndRestores)
{
    // These names break the rules for XML attribute names in different ways: spaces, slashes,
    // markup characters, a first character that is a digit, hyphen or dot. Others test multi-byte
    // characters and a length of 8000. The last name is a valid attribute name that uses the
    // permitted punctuation.
    const juce::StringArray names{ "level one", "cut/off", "a+b", "#hash", "50%", "a&b<c>", "it's", utf8 ("Lautst\xc3\xa4rke"),
                                   utf8 ("\xe9\x9f\xb3\xe9\x87\x8f"), utf8 ("smile \xf0\x9f\x98\x80"), "9lives", "-minus", ".dot", "two  spaces",
                                   "is=equal", juce::String::repeatedString ("long", 2000), "plain:name.with-parts_1" };
    juce::String widgets = "form caption(\"Names\") size(400, 300)\n"
                           "texteditor name(\"note\") channel(\"note text\") text(\"plain\")\n"
                           "xypad channel(\"pad x\", \"pad y\") name(\"pad\") rangeX(0, 10, 2) rangeY(0, 10, 8)\n"
                           "hrange channel(\"low end\", \"high\") name(\"band\") range(0, 1, 0.25:0.75)\n";

    // Widget names stay simple, w0, w1 and so on, so only the channel carries the unusual text.
    for (int i = 0; i < names.size(); ++i)
        widgets << "rslider name(\"w" << i << "\") channel(\"" << names[i] << "\") range(0, 1, 0.5)\n";

    // Each slider gets its own multiple of 1/16, which float and double both hold exactly, so the
    // checks can compare for equality and a mix-up between channels shows. The last, 0.0625 * 17 =
    // 1.0625, lies above the sliders' declared end of 1 and is still expected back unchanged.
    const auto valueOf = [] (int i)
    { return 0.0625 * (i + 1); };

    LoadedWidgets saved (widgets);

    for (int i = 0; i < names.size(); ++i)
    {
        // An invalid ValueTree has no parent, so this stops the test if the document did not yield
        // a widget for the name. Otherwise a later mismatch could be blamed on saving.
        ASSERT_EQ (saved.node (names[i]).getParent(), saved.processor->getWidgetTree()) << "declared: " << names[i];
        saved.setChannel (names[i], valueOf (i));
    }

    // Only one half of each pair is moved. The other halves, 2.0 for the pad and 0.75 for the
    // range, must come back with their initial values.
    saved.setChannel ("pad y", 6.5);
    saved.setChannel ("low end", 0.125);
    setWidgetStringProperty (saved.node ("note text"), VelmoraIds::text, "kept & sound");
    saved.processor->setJsonStateText ("{\"scene\": 3}");
    const auto block = stateOf (*saved.processor);

    // A second processor from the same document starts at the initial values, so what it shows
    // after the restore came from the block.
    LoadedWidgets restored (widgets);
    ASSERT_TRUE (restored.processor->restoreStateInformation (block.getData(), (int) block.getSize()).wasOk());

    for (int i = 0; i < names.size(); ++i)
    {
        // Shortened because one of the names is 8000 characters long.
        SCOPED_TRACE (names[i].substring (0, 20));
        EXPECT_EQ (numberOf (restored, names[i], VelmoraIds::value), (float) valueOf (i));
        EXPECT_DOUBLE_EQ (restored.channel (names[i]), valueOf (i)) << "the channel is written again";
    }

    EXPECT_EQ (getWidgetStringProperty (restored.node ("note text"), VelmoraIds::text), "kept & sound");
    EXPECT_EQ (numberOf (restored, "pad x", VelmoraIds::valueX), 2.0f);
    EXPECT_EQ (numberOf (restored, "pad x", VelmoraIds::valueY), 6.5f);
    EXPECT_EQ (numberOf (restored, "low end", VelmoraIds::minValue), 0.125f);
    EXPECT_EQ (numberOf (restored, "low end", VelmoraIds::maxValue), 0.75f);
    EXPECT_EQ (restored.processor->getJsonStateText().value_or ("none"), "{\"scene\": 3}");
    EXPECT_EQ (textOf (stateOf (*restored.processor)), textOf (block)) << "nothing was lost on the way";

    std::unique_ptr<juce::XmlElement> state;
    ASSERT_TRUE (VelmoraPluginState::decodeStateBlock (block.getData(), (int) block.getSize(), state).wasOk());
    // Saving must not move every channel into child elements just because some need it. The range
    // is even split: "low end" needs an element while its partner "high" stays an attribute.
    EXPECT_EQ (state->getStringAttribute ("plain:name.with-parts_1"), "1.0625") << "a name an attribute can carry stays one";
    EXPECT_EQ (state->getStringAttribute ("high"), "0.75");
}

TEST (SavedState, RoundTripOnAFreshProcessorRestoresWidgetsChannelsAndJsonText)
{
    LoadedWidgets saved (stateTestWidgets);
    // Parameters take normalised values: 0.65 on the pad's 0 to 10 axis is the 6.5 expected after
    // the restore.
    saved.parameter ("gain").setValue (0.875f);
    saved.parameter ("pad_y").setValue (0.65f);
    saved.parameter ("band_max").setValue (0.5f);
    setWidgetStringProperty (saved.node ("note"), VelmoraIds::text, "kept & sound");
    saved.processor->setJsonStateText ("{\"steps\": [1, 2, 3]}");
    const auto block = stateOf (*saved.processor);

    LoadedWidgets restored (stateTestWidgets);
    // Attached to the new processor just before the restore, so it records nothing from loading
    // the document.
    HostRecorder host (*restored.parameter ("gain").hostParameter);
    ASSERT_TRUE (restored.processor->restoreStateInformation (block.getData(), (int) block.getSize()).wasOk());

    EXPECT_EQ (numberOf (restored, "gain", VelmoraIds::value), 0.875f);
    EXPECT_EQ (getWidgetStringProperty (restored.node ("note"), VelmoraIds::text), "kept & sound");
    EXPECT_EQ (numberOf (restored, "padX", VelmoraIds::valueX), 2.0f);
    EXPECT_EQ (numberOf (restored, "padX", VelmoraIds::valueY), 6.5f);
    EXPECT_EQ (numberOf (restored, "low", VelmoraIds::maxValue), 0.5f);
    EXPECT_EQ (restored.processor->getJsonStateText().value_or ("none"), "{\"steps\": [1, 2, 3]}");
    EXPECT_DOUBLE_EQ (restored.channel ("gain"), 0.875);
    EXPECT_DOUBLE_EQ (restored.channel ("padY"), 6.5) << "every channel is written again";
    // One restore gives the host one complete gesture for the parameter, as recalling a preset
    // does.
    EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value 0.875", "end" }));

    // The same block again from the restored processor: nothing was lost on the way.
    EXPECT_EQ (textOf (stateOf (*restored.processor)), textOf (block));
}

TEST (SavedState, JsonTextSurvivesEveryNewEngine)
{
    LoadedWidgets loaded (stateTestWidgets);
    // The block comes from a processor that is gone when the lambda returns, so the text can reach
    // the tested one only through the restore.
    const auto block = [&]
    {
        LoadedWidgets other (stateTestWidgets);
        other.processor->setJsonStateText ("{\"a\": 1}");
        return stateOf (*other.processor);
    }();

    ASSERT_TRUE (loaded.processor->restoreStateInformation (block.getData(), (int) block.getSize()).wasOk());

    // A new rate, a new layout at start-up, a reload of the document: each makes a new engine.
    loaded.processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (loaded.processor->getJsonStateText().value_or ("none"), "{\"a\": 1}");
    loaded.processor->loadCsd (loaded.document, false);
    EXPECT_EQ (loaded.processor->getJsonStateText().value_or ("none"), "{\"a\": 1}");
    // Being readable is not enough: the text must also go into the next saved block after the
    // engine was replaced twice.
    EXPECT_TRUE (textOf (stateOf (*loaded.processor)).find ("velmoraJSONData=\"{&quot;a&quot;: 1}\"") != std::string::npos);
}

TEST (SavedState, PairsReadTheirSecondValueFromTheirOwnChannel)
{
    LoadedWidgets loaded (stateTestWidgets);

    // The range's second channel comes before its first, the pad's second is missing, and a
    // slider sits right after the pad's first channel: nobody's value is taken by a neighbour.
    const auto xml = juce::parseXML ("<S high=\"0.9\" low=\"0.1\" padX=\"3.0\" gain=\"0.625\"/>");
    // Goes past the framing and hands over parsed XML; the root may have another tag name than the
    // saved one. Reading neighbours instead of names would give the range a maximum of 3.0 from
    // padX and the pad a y of 0.625 from gain.
    ASSERT_TRUE (loaded.processor->restorePluginState (xml.get()).wasOk());

    EXPECT_EQ (numberOf (loaded, "low", VelmoraIds::minValue), 0.1f);
    EXPECT_EQ (numberOf (loaded, "low", VelmoraIds::maxValue), 0.9f);
    EXPECT_EQ (numberOf (loaded, "padX", VelmoraIds::valueX), 3.0f);
    EXPECT_EQ (numberOf (loaded, "padX", VelmoraIds::valueY), 8.0f);
    EXPECT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.625f);
}

TEST (SavedState, WidgetKindsKeepTheirOwnValues)
{
    TemporaryFolder files;
    const auto sample = files.write ("Loop.wav", "not really audio");
    // One widget for each special rule: the resize combo, a preset chooser, file buttons with and
    // without populate or presetIgnore, an ordinary slider with presetIgnore, and a combo box on a
    // string channel.
    LoadedWidgets loaded ("combobox name(\"PluginResizerCombBox\") channel(\"PluginResizerCombBox\") items(\"50%\", \"100%\") value(1)\n"
                          "combobox name(\"chooser\") channel(\"chooser\") fileType(\"*.snaps\")\n"
                          "filebutton name(\"open\") channel(\"open\") file(\"sounds/a.wav\")\n"
                          "filebutton name(\"fixed\") channel(\"fixed\") file(\"b.wav\") populate(\"*.wav\", \".\", 1)\n"
                          "filebutton name(\"quiet\") channel(\"quiet\") file(\"c.wav\") presetIgnore(1)\n"
                          "rslider name(\"keep\") channel(\"keep\") range(0, 1, 0.5) presetIgnore(1)\n"
                          "combobox name(\"sample\") channel(\"sample\") channelType(\"string\")\n");
    // The chooser has no value of its own to save; it stores the processor's current preset name.
    loaded.processor->setCurrentPresetName ("Warm");
    loaded.processor->getCsound()->SetStringChannel ("sample", const_cast<char*> (sample.getFullPathName().toRawUTF8()));

    // The argument has no effect on the root's tag name, which is checked below.
    const auto saved = loaded.processor->savePluginState ("ignored");
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "VELMORA_PRESETS");
    EXPECT_EQ (saved->getStringAttribute ("PluginResizerCombBox"), "1.0");
    EXPECT_EQ (saved->getStringAttribute ("chooser"), "Warm");
    // A relative file is saved as a full path, resolved against the folder of the document.
    EXPECT_EQ (saved->getStringAttribute ("open"), loaded.folder.folder.getChildFile ("sounds/a.wav").getFullPathName());
    // A file button with populate is left out, and so is one with presetIgnore.
    EXPECT_FALSE (saved->hasAttribute ("fixed"));
    EXPECT_FALSE (saved->hasAttribute ("quiet"));
    EXPECT_EQ (saved->getStringAttribute ("keep"), "0.5") << "only file buttons follow presetIgnore here";
    EXPECT_EQ (saved->getStringAttribute ("sample"), sample.getFullPathName());

    // Clears the name that was saved, so "Cold" below can only come from the restored chooser.
    loaded.processor->setCurrentPresetName ("");
    // "fixed" is given a value although it is never saved, to check that restoring passes over it
    // too. The relative path for "open" must again be resolved against the document's folder.
    const auto xml = juce::parseXML ("<S PluginResizerCombBox=\"2.0\" chooser=\"Cold\" sample=\"" + sample.getFullPathName() + "\" open=\"other/x.wav\" fixed=\"z.wav\"/>");
    ASSERT_TRUE (loaded.processor->restorePluginState (xml.get()).wasOk());

    EXPECT_EQ (loaded.processor->getResizeComboIndex(), 2);
    EXPECT_EQ (loaded.processor->getCurrentPresetName(), "Cold");
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("chooser"), VelmoraIds::value), "Cold");
    // The state carries the full path of Loop.wav, but both the value and the text shown on the
    // combo box become the bare name.
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("sample"), VelmoraIds::value), "Loop") << "a file's name without extension";
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("sample"), VelmoraIds::text), "Loop");
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("open"), VelmoraIds::file), loaded.folder.folder.getChildFile ("other/x.wav").getFullPathName());
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("fixed"), VelmoraIds::file), "b.wav");
}

TEST (SavedState, DamagedBlocksChangeNothing)
{
    LoadedWidgets loaded (stateTestWidgets);
    const std::string good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VELMORA_PRESETS gain=\"0.125\"/>";

    struct Case
    {
        const char* what;
        juce::MemoryBlock block;
    };

    // Only the first byte is altered, so the text and its length remain good and the magic number
    // alone must cause the refusal.
    auto wrongMagic = frame (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto eightBytes = frame (good);
    // Eight bytes are exactly the magic number and the length, with no text after them.
    eightBytes.setSize (8);

    // Single-argument frame measures the text it is given, so the truncated and huge cases have a
    // correct length and fail on their XML alone. Where gain is 0.125 and another entry is bad, a
    // restore that applied values as it read them would leave gain changed. The length 2^31 turns
    // negative when read as a signed 32-bit integer.
    const std::vector<Case> cases{
        { "eight bytes", eightBytes },
        { "wrong magic", wrongMagic },
        { "length 0", frame (good, 0) },
        { "length 2^31", frame (good, 0x80000000u) },
        { "truncated", frame (good.substr (0, good.size() / 2)) },
        { "not XML", frame ("gain = 0.125") },
        { "not UTF-8", frame ("<VELMORA_PRESETS gain=\"0.125\" note=\"\xff\xfe\"/>") },
        { "deeply nested", frame (juce::String::repeatedString ("<a>", 100000).toStdString()) },
        { "huge", frame ("<VELMORA_PRESETS note=\"" + std::string (64 * 1024 * 1024, 'x')) },
        { "a channel name written as an attribute name it cannot be",
          frame ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VELMORA_PRESETS velmoraJSONData=\"{}\" gain=\"0.125\" level one=\"1.0\"/>") },
        { "a channel entry without a name", frame ("<VELMORA_PRESETS velmoraJSONData=\"{}\" gain=\"0.125\"><CHANNEL value=\"1.0\"/></VELMORA_PRESETS>") },
        { "a number that is not a number", frame ("<VELMORA_PRESETS velmoraJSONData=\"{}\" gain=\"nan\"/>") },
        { "an infinite number", frame ("<VELMORA_PRESETS velmoraJSONData=\"{}\" gain=\"-inf\"/>") },
        { "a number beyond a float", frame ("<VELMORA_PRESETS velmoraJSONData=\"{}\" gain=\"1e300\"/>") },
        { "a channel entry without a value",
          frame ("<VELMORA_PRESETS velmoraJSONData=\"{}\" gain=\"0.125\"><CHANNEL name=\"note\"/></VELMORA_PRESETS>") },
    };

    // Many of the cases carry an empty JSON object, so a restore that took over the JSON text
    // before finding the fault would lose this one.
    loaded.processor->setJsonStateText ("{\"kept\": 1}");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Both the tree and the channel are put back for every case, so a change made by one case
        // cannot affect the next.
        setWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value, 0.5f);
        loaded.setChannel ("gain", 0.5);

        const auto result = loaded.processor->restoreStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_TRUE (result.failed());
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty());

        {
            CapturingLogger log;
            // The host's entry point returns nothing, so the log is the only place where the
            // reason appears. The logger lives only in this scope and must have caught exactly one
            // line, with the same message as the result above.
            loaded.processor->setStateInformation (c.block.getData(), (int) c.block.getSize());
            EXPECT_EQ (log.lines, juce::StringArray ("The saved state was not restored: " + result.getErrorMessage())) << "the reason is logged";
        }

        EXPECT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.5f);
        EXPECT_EQ (loaded.channel ("gain"), 0.5) << "no channel is written";
        EXPECT_EQ (getWidgetStringProperty (loaded.node ("note"), VelmoraIds::text), "plain");
        EXPECT_EQ (loaded.processor->getJsonStateText().value_or ("none"), "{\"kept\": 1}");
    }

    // The good text in the same framing does load.
    const auto block = frame (good);
    // Shows that the refusals came from the damage: this text has no JSON attribute and sets only
    // gain, yet it is accepted.
    EXPECT_TRUE (loaded.processor->restoreStateInformation (block.getData(), (int) block.getSize()).wasOk());
    EXPECT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.125f);
}

TEST (SavedState, AValueMovedSinceTheLastUpdateIsSaved)
{
    // Without audio no update copies the channels into the tree; saving must not lose the move.
    LoadedWidgets loaded (stateTestWidgets);
    loaded.parameter ("gain").setValue (0.75f);
    // Without this gap the test would prove nothing: the parameter already stands at 0.75 while
    // the tree still holds 0.5.
    ASSERT_EQ (numberOf (loaded, "gain", VelmoraIds::value), 0.5f) << "the tree has not followed yet";

    const auto block = stateOf (*loaded.processor);
    std::unique_ptr<juce::XmlElement> state;
    ASSERT_TRUE (VelmoraPluginState::decodeStateBlock (block.getData(), (int) block.getSize(), state).wasOk());
    // The saved number is the moved one, so saving has to bring in the channel values first
    // instead of writing the tree as it stood.
    EXPECT_EQ (state->getDoubleAttribute ("gain"), 0.75);
}
