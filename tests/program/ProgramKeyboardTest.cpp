#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
/** An on-screen keyboard that plays a sine through MIDI, and a button whose channel switches a drone
    on; the instrument writes each new note and each new value of the button's channel to files.
*/
const juce::String keyboardDocument = "<Velmora>\nform size(420, 160), colour(70, 20, 60), caption(\"Keys\")\n"
                                      "button bounds(10, 10, 100, 30), channel(\"drone\"), text(\"Drone\", \"Drone on\")\n"
                                      "keyboard bounds(10, 60, 400, 90), value(48), scrollbars(0), keyWidth(25), keypressBaseOctave(4)\n"
                                      "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0 -+rtmidi=NULL -M0\n</CsOptions>\n<CsInstruments>\n"
                                      "ksmps = 32\nnchnls = 2\n0dbfs = 1\nmassign 0, 1\n"
                                      "instr 1\n"
                                      "  inote notnum\n"
                                      "  chnset inote, \"note\"\n"
                                      "  aenv linsegr 0, 0.01, 1, 0.02, 0\n"
                                      "  asig poscil 0.5, cpsmidinn (inote)\n"
                                      "  outs asig * aenv, asig * aenv\n"
                                      "endin\n"
                                      "instr 2\n"
                                      "  knote chnget \"note\"\n"
                                      "  kdrone chnget \"drone\"\n"
                                      "  if changed:k (knote) == 1 then\n"
                                      "    fprintks \"notes.txt\", \"%d\\n\", knote\n"
                                      "  endif\n"
                                      "  if changed:k (kdrone) == 1 then\n"
                                      "    fprintks \"drone.txt\", \"%d\\n\", kdrone\n"
                                      "  endif\n"
                                      "  adrone poscil 0.5 * kdrone, 110\n"
                                      "  outs adrone, adrone\n"
                                      "endin\n"
                                      "</CsInstruments>\n<CsScore>\ni 2 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
} // namespace

// The real program plays through JACK. A person presses a key of the on-screen keyboard: the note
// reaches the instrument and the recording sounds; a computer key plays too; then a click on the
// button changes its channel, which turns on the drone.
TEST (ProgramKeyboard, ClickingAKeySoundsAndClickingAButtonChangesItsChannel)
{
    PlayingForm playing ("VelmoraKeys");
    ASSERT_TRUE (playing.open (keyboardDocument, juce::Colour (70, 20, 60), 420));
    auto& run = playing.run;
    auto& screen = *playing.screen;

    const auto silence = playing.recordOutputs (1, "silence");
    ASSERT_GT (silence.getNumSamples(), 0);
    EXPECT_LT (rms (silence), 0.001f) << "nothing plays before a key is pressed";

    // Keys of 25 pixels from note 48 (C): E (52) is the third white key; its lower half has no black key.
    screen.moveMouse (playing.at (10 + 2 * 25 + 12, 60 + 75));
    juce::Thread::sleep (150);
    screen.setLeftButton (true);

    ASSERT_TRUE (waitUntil ([&]
                            { return lastLine (run.folder.getChildFile ("notes.txt")) == "52"; },
                            10000))
        << "the note did not reach the instrument: " << run.folder.getChildFile ("notes.txt").loadFileAsString();

    const auto held = playing.recordOutputs (1, "held");
    screen.setLeftButton (false);
    EXPECT_GT (rms (held), 0.1f) << "the held key does not sound";

    // The click gave the keyboard the focus: the computer's "g" plays G of octave 4's keys (55).
    screen.setKey (XK_g, true);
    const bool typedNoteArrived = waitUntil ([&]
                                             { return lastLine (run.folder.getChildFile ("notes.txt")) == "55"; },
                                             10000);
    const auto typed = playing.recordOutputs (1, "typed");
    screen.setKey (XK_g, false);
    EXPECT_TRUE (typedNoteArrived) << "the computer key played no note: " << run.folder.getChildFile ("notes.txt").loadFileAsString();
    EXPECT_GT (rms (typed), 0.1f) << "the computer key does not sound";

    // The button sits at (10, 10) and is 100 by 30.
    const auto button = playing.at (60, 25);
    screen.moveMouse (button);
    juce::Thread::sleep (150);
    screen.setLeftButton (true);
    juce::Thread::sleep (150);
    screen.setLeftButton (false);

    ASSERT_TRUE (waitUntil ([&]
                            { return lastLine (run.folder.getChildFile ("drone.txt")) == "1"; },
                            10000))
        << "the button's channel did not change: " << run.folder.getChildFile ("drone.txt").loadFileAsString();

    const auto drone = playing.recordOutputs (1, "drone");
    EXPECT_GT (rms (drone), 0.2f) << "the drone does not sound";
    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
}
