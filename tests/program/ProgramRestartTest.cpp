// JUCE comes before X11, whose macros would otherwise rename JUCE's classes.
#include <juce_audio_processors/juce_audio_processors.h>

#include "state/VelmoraPluginState.h"

#include "ProgramJackRun.h"
#include "ProgramRun.h"
#include "ProgramScreen.h"

#include <csignal>

using namespace ProgramProcess;

namespace
{
const juce::Colour formColour (32, 34, 44);

const juce::String restartDocument = "<Velmora>\nform size(300, 160), caption(\"Restart\"), colour(32, 34, 44)\n"
                                     "hslider bounds(20, 60, 260, 40), channel(\"level\"), range(0, 1, 0.2), valueTextBox(0)\n"
                                     "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                     "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n  outs a(0), a(0)\nendin\n"
                                     "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

// An instrument that counts its starts in its JSON text, half a second into each run.
const juce::String countingDocument = "<Velmora>\nform size(300, 160), caption(\"Count\"), colour(32, 34, 44)\n</Velmora>\n"
                                      "<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                      "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                      "instr 1\n  ivisits velmoraGetStateValue \"visits\"\n  inext = (ivisits < 0 ? 0 : ivisits) + 1\n"
                                      "  velmoraSetStateValue \"visits\", inext\nendin\n"
                                      "instr 2\n  outs a(0), a(0)\nendin\n"
                                      "</CsInstruments>\n<CsScore>\ni 1 0.5 0.1\ni 2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

// Widgets on channels whose names no XML attribute can carry. The instrument moves them at its
// first start; at later starts it keeps what it finds on their channels in its JSON text.
const juce::String longChannel = juce::String::repeatedString ("long ", 40).trimEnd();
const juce::StringArray oddChannels{ "level one", "cut/off+#", juce::String (juce::CharPointer_UTF8 ("Lautst\xc3\xa4rke")), longChannel };

juce::String oddNamesDocument()
{
    juce::String widgets, firstRun, laterRuns;

    for (int i = 0; i < oddChannels.size(); ++i)
    {
        widgets << "hslider bounds(20, " << 10 + 30 * i << ", 260, 30), channel(\"" << oddChannels[i] << "\"), range(0, 1, 0.2), valueTextBox(0)\n";
        firstRun << "    chnset " << (0.3 + 0.1 * i) << ", \"" << oddChannels[i] << "\"\n";
        laterRuns << "    velmoraSetStateValue \"seen " << i << "\", chnget:i(\"" << oddChannels[i] << "\")\n";
    }

    return "<Velmora>\nform size(300, 160), caption(\"Names\"), colour(32, 34, 44)\n" + widgets + "hslider bounds(20, 130, 260, 30), channel(\"level\"), range(0, 1, 0.2), valueTextBox(0)\n</Velmora>\n"
                                                                                                  "<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                                                                                  "instr 1\n  ivisits velmoraGetStateValue \"visits\"\n  if ivisits < 0 then\n" +
           firstRun + "    chnset 0.9, \"level\"\n  else\n" + laterRuns + "  endif\n" + "  velmoraSetStateValue \"visits\", (ivisits < 0 ? 0 : ivisits) + 1\nendin\n"
                                                                                        "instr 2\n  outs a(0), a(0)\nendin\n</CsInstruments>\n<CsScore>\ni 1 0.5 0.1\ni 2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
}

/** A channel's saved value: its attribute, or the entry of a name no attribute can carry; -1 when absent. */
double savedValue (const juce::XmlElement& state, const juce::String& channel)
{
    for (const auto* entry : state.getChildWithTagNameIterator ("CHANNEL"))
        if (entry->getStringAttribute ("name") == channel)
            return entry->getDoubleAttribute ("value", -1.0);

    return state.getDoubleAttribute (channel, -1.0);
}

/** The state block the holder saved in its settings file; empty when there is none. */
std::unique_ptr<juce::XmlElement> savedState (const juce::File& settingsFile)
{
    const auto settings = juce::parseXML (settingsFile);
    juce::MemoryBlock block;
    std::unique_ptr<juce::XmlElement> state;

    if (settings != nullptr)
        for (const auto* value : settings->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "filterState" && block.fromBase64Encoding (value->getStringAttribute ("val")))
                VelmoraPluginState::decodeStateBlock (block.getData(), (int) block.getSize(), state);

    return state;
}

/** A settings file holding the state block. */
void writeSettingsWithState (const juce::File& settingsFile, const juce::MemoryBlock& block)
{
    juce::XmlElement settings ("PROPERTIES");
    auto* value = settings.createNewChildElement ("VALUE");
    value->setAttribute ("name", "filterState");
    value->setAttribute ("val", block.toBase64Encoding());
    settings.writeTo (settingsFile);
}

/** A settings file holding a state block with nothing but the instrument's JSON text. */
void writeSettingsWithJsonText (const juce::File& settingsFile, const juce::String& jsonText)
{
    juce::XmlElement state ("VELMORA_PRESETS");
    state.setAttribute ("velmoraJSONData", jsonText);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (state, block);
    writeSettingsWithState (settingsFile, block);
}

/** Waits for the form and returns the screen with it; the form's bounds go to form. */
juce::Image waitForForm (ProgramRun& run, ScreenReader& screen, juce::Rectangle<int>& form)
{
    juce::Image shot;
    waitUntil ([&]
               {
                   shot = screen.capture();
                   form = boundsOfColour (shot, formColour);
                   return ! run.program.isRunning() || form.getWidth() >= 300; },
               60000);
    juce::Thread::sleep (500); // the first paints settle
    shot = screen.capture();
    return shot;
}

/** The mean x of the slider's light thumb in an image of the slider; -1 when none shows. */
double thumbPosition (const juce::Image& slider)
{
    double sum = 0.0;
    int count = 0;

    for (int y = 0; y < slider.getHeight(); ++y)
    {
        for (int x = 0; x < slider.getWidth(); ++x)
        {
            const auto pixel = slider.getPixelAt (x, y);

            if (pixel.getRed() > 180 && pixel.getGreen() > 180 && pixel.getBlue() > 180)
            {
                sum += x;
                ++count;
            }
        }
    }

    return count > 0 ? sum / count : -1.0;
}

bool quit (ProgramRun& run)
{
    int exitCode = -1;
    return run.program.sendSignal (SIGTERM) && run.program.waitForExit (10000, exitCode) && exitCode == 0;
}

/** Starts the document again from the settings an earlier run left, plays it through the same JACK
    server for a second and a half (past the instrument's note at half a second) and quits.
*/
::testing::AssertionResult playAgainAndQuit (ProgramRun& run, const ProgramRun& earlier, JackServer& jack, const juce::String& document)
{
    if (! run.getDocument().replaceWithText (document) || ! earlier.getSettingsFile().copyFileTo (run.getSettingsFile()))
        return ::testing::AssertionFailure() << "the run's files could not be written";

    if (! run.start (jack.environment) || ! run.waitForWindow (60000))
        return ::testing::AssertionFailure() << "the program showed no window: " << run.getLog();

    if (! waitUntil ([&]
                     { return jack.listPorts().contains ("Velmora:out_2"); },
                     60000))
        return ::testing::AssertionFailure() << "the program did not open JACK: " << run.getLog();

    juce::Thread::sleep (1500);

    if (! quit (run))
        return ::testing::AssertionFailure() << "the program did not quit cleanly: " << run.getLog();

    return ::testing::AssertionSuccess();
}
} // namespace

// Quit and start again: the moved slider and the instrument's JSON text come back.
TEST (ProgramRestart, MovedSliderAndJsonTextComeBackAfterQuitAndRestart)
{
    ProgramRun first ("VelmoraRestart");
    ASSERT_TRUE (first.getDocument().replaceWithText (restartDocument));
    writeSettingsWithJsonText (first.getSettingsFile(), "{\"scene\": 7}");

    ASSERT_TRUE (first.start());
    ASSERT_TRUE (first.waitForWindow (60000)) << first.getLog();

    juce::Rectangle<int> form;
    juce::Image before, moved;
    juce::Rectangle<int> sliderArea;
    {
        ScreenReader screen (first.getDisplayName());
        ASSERT_TRUE (screen.isOpen());

        before = waitForForm (first, screen, form);
        ASSERT_EQ (form.getWidth(), 300) << first.getLog();
        sliderArea = juce::Rectangle<int> (20, 60, 260, 40) + form.getPosition();

        // Pressed near the slider's left end and dragged three quarters of the way along.
        screen.drag ({ sliderArea.getX() + 40, sliderArea.getCentreY() }, { sliderArea.getX() + 200, sliderArea.getCentreY() });
        moved = screen.capture();
    }

    ASSERT_GT (thumbPosition (moved.getClippedImage (sliderArea)) - thumbPosition (before.getClippedImage (sliderArea)), 50.0)
        << "the drag did not move the slider";
    ASSERT_TRUE (quit (first)) << first.getLog();

    const auto afterFirst = savedState (first.getSettingsFile());
    ASSERT_NE (afterFirst, nullptr) << first.getSettingsFile().loadFileAsString();
    const auto level = afterFirst->getDoubleAttribute ("level", -1.0);
    EXPECT_GT (level, 0.4) << "the moved value was saved";
    EXPECT_EQ (afterFirst->getStringAttribute ("velmoraJSONData"), "{\"scene\": 7}");

    // The second run starts from the settings the first one left.
    ProgramRun second ("VelmoraRestart");
    ASSERT_TRUE (second.getDocument().replaceWithText (restartDocument));
    ASSERT_TRUE (first.getSettingsFile().copyFileTo (second.getSettingsFile()));
    ASSERT_TRUE (second.start());
    ASSERT_TRUE (second.waitForWindow (60000)) << second.getLog();

    {
        ScreenReader screen (second.getDisplayName());
        juce::Rectangle<int> secondForm;
        const auto shown = waitForForm (second, screen, secondForm);
        ASSERT_EQ (secondForm.getWidth(), 300) << second.getLog();
        const auto secondSlider = juce::Rectangle<int> (20, 60, 260, 40) + secondForm.getPosition();

        // The slider's thumb is drawn where it was left, not at its default.
        const auto now = thumbPosition (shown.getClippedImage (secondSlider));
        EXPECT_NEAR (now, thumbPosition (moved.getClippedImage (sliderArea)), 1.5) << "the slider is not where the first run left it";
        EXPECT_GT (std::abs (now - thumbPosition (before.getClippedImage (sliderArea))), 50.0);
    }

    ASSERT_TRUE (quit (second)) << second.getLog();
    const auto afterSecond = savedState (second.getSettingsFile());
    ASSERT_NE (afterSecond, nullptr);
    EXPECT_DOUBLE_EQ (afterSecond->getDoubleAttribute ("level", -1.0), level);
    EXPECT_EQ (afterSecond->getStringAttribute ("velmoraJSONData"), "{\"scene\": 7}") << "the JSON text outlived a second engine";
}

// The instrument's own JSON text comes back at the next start and lives on through the recompile
// that the device's rate (48 kHz against the document's default) brings.
TEST (ProgramRestart, InstrumentsJsonTextComesBackThroughTheRecompile)
{
    ProgramRun first ("VelmoraCount");
    JackServer jack (first.folder);
    ASSERT_TRUE (startPlayingThroughJack (first, jack, countingDocument));
    juce::Thread::sleep (1500); // the counting instrument runs at half a second
    ASSERT_TRUE (quit (first)) << first.getLog();

    const auto afterFirst = savedState (first.getSettingsFile());
    ASSERT_NE (afterFirst, nullptr) << first.getSettingsFile().loadFileAsString();
    EXPECT_EQ (afterFirst->getStringAttribute ("velmoraJSONData"), "{\"visits\":1.0}");

    ProgramRun second ("VelmoraCount");
    ASSERT_TRUE (playAgainAndQuit (second, first, jack, countingDocument));

    const auto afterSecond = savedState (second.getSettingsFile());
    ASSERT_NE (afterSecond, nullptr);
    EXPECT_EQ (afterSecond->getStringAttribute ("velmoraJSONData"), "{\"visits\":2.0}") << "the instrument read what it kept";
}

// Channels with spaces, punctuation, non-ASCII letters or long names keep their values, and the
// instrument its JSON text, through a quit and a restart.
TEST (ProgramRestart, ChannelsOfAnyNameComeBackAfterQuitAndRestart)
{
    const auto document = oddNamesDocument();
    ProgramRun first ("VelmoraNames");
    JackServer jack (first.folder);
    ASSERT_TRUE (startPlayingThroughJack (first, jack, document));
    juce::Thread::sleep (1500); // the instrument moves the sliders at half a second
    ASSERT_TRUE (quit (first)) << first.getLog();

    const auto afterFirst = savedState (first.getSettingsFile());
    ASSERT_NE (afterFirst, nullptr) << first.getSettingsFile().loadFileAsString();
    EXPECT_EQ (afterFirst->getStringAttribute ("velmoraJSONData"), "{\"visits\":1.0}");
    EXPECT_NEAR (afterFirst->getDoubleAttribute ("level", -1.0), 0.9, 1.0e-6);

    for (int i = 0; i < oddChannels.size(); ++i)
        EXPECT_NEAR (savedValue (*afterFirst, oddChannels[i]), 0.3 + 0.1 * i, 1.0e-6) << oddChannels[i];

    ProgramRun second ("VelmoraNames");
    ASSERT_TRUE (playAgainAndQuit (second, first, jack, document));
    EXPECT_FALSE (second.getLog().contains ("The saved state was not restored")) << second.getLog();

    const auto afterSecond = savedState (second.getSettingsFile());
    ASSERT_NE (afterSecond, nullptr);
    const auto json = juce::JSON::parse (afterSecond->getStringAttribute ("velmoraJSONData"));
    EXPECT_EQ ((double) json.getProperty ("visits", -1.0), 2.0) << "the JSON text came back";
    EXPECT_NEAR (afterSecond->getDoubleAttribute ("level", -1.0), 0.9, 1.0e-6);

    for (int i = 0; i < oddChannels.size(); ++i)
    {
        SCOPED_TRACE (oddChannels[i]);
        EXPECT_NEAR ((double) json.getProperty ("seen " + juce::String (i), -1.0), 0.3 + 0.1 * i, 1.0e-6) << "the instrument found the value on its channel";
        EXPECT_NEAR (savedValue (*afterSecond, oddChannels[i]), 0.3 + 0.1 * i, 1.0e-6) << "and it was saved again";
    }
}

// A state that cannot be read (as older builds wrote names no attribute can carry) is reported
// and changes nothing: the program starts with its defaults and saves them at the next quit.
TEST (ProgramRestart, AStateThatCannotBeReadIsReportedAndChangesNothing)
{
    ProgramRun run ("VelmoraUnreadable");
    ASSERT_TRUE (run.getDocument().replaceWithText (oddNamesDocument()));

    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VELMORA_PRESETS velmoraJSONData=\"{&quot;visits&quot;:5.0}\""
                             " level=\"0.9\" level one=\"0.9\"/>";
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
    }
    writeSettingsWithState (run.getSettingsFile(), block);

    ASSERT_TRUE (run.start());
    ASSERT_TRUE (run.waitForWindow (60000)) << run.getLog();
    ASSERT_TRUE (waitUntil ([&]
                            { return run.getLog().contains ("The saved state was not restored: "); },
                            20000))
        << run.getLog();
    ASSERT_TRUE (quit (run)) << run.getLog();

    const auto after = savedState (run.getSettingsFile());
    ASSERT_NE (after, nullptr) << run.getSettingsFile().loadFileAsString();
    EXPECT_NEAR (after->getDoubleAttribute ("level", -1.0), 0.2, 1.0e-6) << "no value was taken from the unreadable state";
    EXPECT_NEAR (savedValue (*after, "level one"), 0.2, 1.0e-6);
    EXPECT_EQ (after->getStringAttribute ("velmoraJSONData"), "") << "nor the JSON text";
}
