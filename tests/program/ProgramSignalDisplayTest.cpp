#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
const juce::Colour formColour (20, 60, 90);
const juce::Rectangle<int> displayArea (20, 20, 260, 120);

/** A waveform display of a playing 103 Hz sine: each graph of 20 ms starts at another phase, so the
    trace moves from one draw to the next.
*/
const juce::String displayDocument = "<Velmora>\nform size(300, 200), colour(20, 60, 90), caption(\"Signal display\")\n"
                                     "signaldisplay bounds(20, 20, 260, 120), displayType(\"waveform\"), signalVariable(\"asig\"), "
                                     "colour(255, 0, 0), backgroundColour(0, 0, 0), outlineThickness(2), updateRate(50), zoom(-1)\n"
                                     "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -m0 -+rtmidi=NULL -M0\n</CsOptions>\n<CsInstruments>\n"
                                     "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                     "instr 1\n"
                                     "  asig poscil 0.8, 103\n"
                                     "  display asig, 0.02\n"
                                     "  outs asig * 0.1, asig * 0.1\n"
                                     "endin\n"
                                     "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

bool isReddish (juce::Colour c)
{
    return c.getRed() > 100 && c.getRed() > c.getGreen() + 50 && c.getRed() > c.getBlue() + 50;
}

/** Where the trace is: one flag per pixel of the display's area on the screen. */
std::vector<bool> traceOf (const juce::Image& shot, juce::Rectangle<int> area)
{
    std::vector<bool> trace;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            trace.push_back (isReddish (shot.getPixelAt (x, y)));

    return trace;
}

int countSet (const std::vector<bool>& trace)
{
    return (int) std::count (trace.begin(), trace.end(), true);
}
} // namespace

// The real program plays through JACK; its signal display draws the instrument's waveform, and the
// trace changes as the engine draws new graphs.
TEST (ProgramSignalDisplay, APlayingInstrumentsWaveformIsDrawnAndMoves)
{
    PlayingForm playing ("VelmoraSignalDisplay");
    ASSERT_TRUE (playing.open (displayDocument, formColour, 300));
    auto& run = playing.run;
    const auto& screen = *playing.screen;

    const auto area = displayArea + playing.form.getPosition();
    std::vector<bool> first;
    ASSERT_TRUE (waitUntil ([&]
                            { first = traceOf (screen.capture(), area);
                              return countSet (first) > 200; },
                            20000 * sanitizerSlowdown))
        << "no trace: " << countSet (first) << " red pixels\n"
        << run.getLog();

    // An amplitude of 0.8 reaches a tenth of the height from the top and the bottom.
    const auto rowHas = [&] (const std::vector<bool>& trace, int fromRow, int toRow)
    {
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                if (trace[(size_t) (y * area.getWidth() + x)])
                    return true;
        return false;
    };
    EXPECT_TRUE (rowHas (first, 8, 17)) << "no peak near the top";
    EXPECT_TRUE (rowHas (first, 103, 112)) << "no trough near the bottom";
    EXPECT_FALSE (rowHas (first, 0, 6)) << "the trace goes beyond the signal's peaks";

    std::vector<bool> later;
    EXPECT_TRUE (waitUntil ([&]
                            { later = traceOf (screen.capture(), area);
                              return countSet (later) > 200 && later != first; },
                            10000 * sanitizerSlowdown))
        << "the trace did not change";

    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
}
