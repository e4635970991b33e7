#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
/** A triangle table shown with its breakpoints; the instrument plays a tone scaled by the table's
    middle point and writes every new value of that point to a file.
*/
const juce::String tableDocument = "<Velmora>\nform size(420, 260), colour(20, 60, 90), caption(\"Table\")\n"
                                   "gentable bounds(10, 10, 400, 225), channel(\"shape\"), tableNumber(1), active(1), ampRange(0, 1, -1, 0.01)\n"
                                   "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                   "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "gitri ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0\n"
                                   "instr 1\n"
                                   "  kmiddle table 512, 1\n"
                                   "  if changed:k (kmiddle) == 1 then\n"
                                   "    fprintks \"middle.txt\", \"%.4f\\n\", kmiddle\n"
                                   "  endif\n"
                                   "  asig poscil 0.5, 440\n"
                                   "  outs asig * kmiddle, asig * kmiddle\n"
                                   "endin\n"
                                   "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
} // namespace

// The real program plays through JACK; a person drags the table's middle breakpoint from the top of
// the view to its bottom, and the engine's table, and so the sound, follow.
TEST (ProgramGenTable, DraggingABreakpointChangesWhatTheInstrumentPlays)
{
    PlayingForm playing ("VelmoraTable");
    ASSERT_TRUE (playing.open (tableDocument, juce::Colour (20, 60, 90), 420));

    const auto before = playing.recordOutputs (2, "before");
    ASSERT_EQ (before.getNumChannels(), 2);

    // The middle breakpoint sits at the table's middle and, at amplitude 1, on the view's top edge.
    playing.screen->drag (playing.at (10 + 200, 10 + 3), playing.at (10 + 200, 10 + 260));

    const auto middleFile = playing.run.folder.getChildFile ("middle.txt");
    ASSERT_TRUE (waitUntil ([&]
                            {
                                const auto last = lastLine (middleFile);
                                return last.isNotEmpty() && std::abs (last.getDoubleValue()) < 0.02; },
                            10000))
        << "the table's middle did not come down: " << middleFile.loadFileAsString();

    const auto after = playing.recordOutputs (2, "after");
    ASSERT_EQ (after.getNumChannels(), 2);
    EXPECT_TRUE (playing.run.program.isRunning()) << playing.run.getLog();

    // A 0.5 sine scaled by the middle point: RMS 0.354 at 1, nothing at 0.
    EXPECT_NEAR (rms (before, 0), 0.354f, 0.02f);
    EXPECT_LT (rms (after, 0), 0.01f);
    EXPECT_LT (rms (after, 1), 0.01f);
}
