#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
/** A range slider whose two channels scale a tone on the left and on the right; the instrument
    writes every new value of the minimum's channel to a file.
*/
const juce::String rangeDocument = "<Velmora>\nform size(300, 100), colour(20, 60, 90), caption(\"Range\")\n"
                                   "hrange bounds(20, 30, 260, 40), channel(\"lo\", \"hi\"), range(0, 1, 0.2:0.8, 1, 0.001)\n"
                                   "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                   "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n"
                                   "  klo chnget \"lo\"\n"
                                   "  khi chnget \"hi\"\n"
                                   "  if changed:k (klo) == 1 then\n"
                                   "    fprintks \"lo.txt\", \"%.4f\\n\", klo\n"
                                   "  endif\n"
                                   "  asig poscil 0.5, 440\n"
                                   "  outs asig * klo, asig * khi\n"
                                   "endin\n"
                                   "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
} // namespace

// The real program plays through JACK; a person drags the range's minimum thumb from 0.2 to 0.6 on
// the screen, and the channel and the left channel's level follow while the maximum stays.
TEST (ProgramRangeSlider, DraggingOneThumbChangesItsChannelAndTheRecordedSound)
{
    PlayingForm playing ("VelmoraRange");
    ASSERT_TRUE (playing.open (rangeDocument, juce::Colour (20, 60, 90), 300));

    const auto before = playing.recordOutputs (2, "before");
    ASSERT_EQ (before.getNumChannels(), 2);

    // The flat range's thumbs run 12 pixels in from the slider's ends: value v lies at 12 + 236 v.
    const auto thumbAt = [&] (double value)
    { return playing.at (20 + 12 + juce::roundToInt (236.0 * value), 30 + 20); };
    playing.screen->drag (thumbAt (0.2), thumbAt (0.6));

    const auto loFile = playing.run.folder.getChildFile ("lo.txt");
    ASSERT_TRUE (waitUntil ([&]
                            { return std::abs (lastLine (loFile).getDoubleValue() - 0.6) < 0.03; },
                            10000))
        << "the minimum's channel did not reach 0.6: " << loFile.loadFileAsString();

    const auto after = playing.recordOutputs (2, "after");
    ASSERT_EQ (after.getNumChannels(), 2);
    EXPECT_TRUE (playing.run.program.isRunning()) << playing.run.getLog();

    // A 0.5 sine scaled by the channel: RMS 0.354 times the value.
    EXPECT_NEAR (rms (before, 0), 0.354f * 0.2f, 0.01f);
    EXPECT_NEAR (rms (after, 0), 0.354f * 0.6f, 0.02f);
    EXPECT_NEAR (rms (before, 1), 0.354f * 0.8f, 0.01f);
    EXPECT_NEAR (rms (after, 1), 0.354f * 0.8f, 0.01f) << "the maximum moved too";
}
