/*
 * Sends quit signals to a running copy of the real program and checks its exit status and what it
 * leaves behind. Each test writes the document before start() and signals only after a window is
 * mapped, so the program is past the first part of its start-up. Log and settings are read while
 * the ProgramRun is alive, because its destructor deletes the folder.
 */
#include "ProgramRun.h"

#include <csignal>

using namespace ProgramProcess;

namespace
{
// The score holds one silent note of 3600 s, so the performance does not end by itself before the
// signal arrives.
const juce::String playingDocument = "<Velmora>\nform size(300, 200), caption(\"Signals\")\n"
                                     "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5)\n</Velmora>\n"
                                     "<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                     "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n  outs a(0), a(0)\nendin\n"
                                     "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
} // namespace

class ProgramSignals : public ::testing::TestWithParam<int>
{
};

// A quit signal quits as closing the window does: the settings are written and the status is 0.
TEST_P (ProgramSignals, QuitSignalEndsTheProgramWithStatusZeroAndWritesTheSettings)
{
    const int signalNumber = GetParam();
    // The number keeps the cases apart: SIGTERM, 15 on Linux, runs as VelmoraSignal15 with
    // VelmoraSignal15.csd beside it.
    ProgramRun run ("VelmoraSignal" + juce::String (signalNumber));
    ASSERT_TRUE (run.getDocument().replaceWithText (playingDocument));
    ASSERT_TRUE (run.start());
    ASSERT_TRUE (run.waitForWindow (60000)) << run.getLog();
    juce::Thread::sleep (500); // the engine runs its first periods

    ASSERT_TRUE (run.program.sendSignal (signalNumber));
    int exitCode = -1;
    ASSERT_TRUE (run.program.waitForExit (2000, exitCode)) << "still running 2 s after the signal\n"
                                                           << run.getLog();
    EXPECT_EQ (exitCode, 0) << run.getLog();
    EXPECT_FALSE (run.getLog().contains ("Csound tidy up")) << "the engine's own signal handler ran";
    EXPECT_TRUE (run.getSettingsFile().loadFileAsString().contains ("filterState")) << "the plug-in state was not saved";
}

INSTANTIATE_TEST_SUITE_P (QuitSignals, ProgramSignals, ::testing::Values (SIGTERM, SIGINT, SIGHUP),
                          [] (const auto& info)
                          { return info.param == SIGTERM ? "Term" : (info.param == SIGINT ? "Int" : "Hup"); });

// A second signal while the first quit is under way ends the process at once.
TEST (ProgramSignalsTwice, SecondSignalEndsAtOnce)
{
    ProgramRun run ("VelmoraSignalTwice");
    ASSERT_TRUE (run.getDocument().replaceWithText (playingDocument));
    ASSERT_TRUE (run.start());
    ASSERT_TRUE (run.waitForWindow (60000)) << run.getLog();

    ASSERT_TRUE (run.program.sendSignal (SIGTERM));
    // The result is not asserted, because the first signal may already have ended the process.
    run.program.sendSignal (SIGTERM);
    int exitCode = -1;
    ASSERT_TRUE (run.program.waitForExit (2000, exitCode)) << run.getLog();
    // Statuses above 128 stand for a signal: 139 is 128 + 11 (SIGSEGV), 143 is 128 + 15 (SIGTERM).
    // Status 0 is accepted too, for a first quit that finishes before the second signal lands.
    EXPECT_NE (exitCode, 139) << "crashed";
    EXPECT_TRUE (exitCode == 0 || exitCode == 128 + SIGTERM) << exitCode;
}
