/*
 * Plays an instrument through the engine and checks that its graph windows end up as pixels in
 * four signal displays. The orchestra hands copies of a sine and a cosine to the display opcodes,
 * and the widget text binds the displays to them by name, so the names in both texts must agree.
 * Playing alternates with message dispatch, because the displays fetch their data in timer
 * callbacks; after that each display is rendered and probed in small areas.
 */
#include "SignalDisplayTestSupport.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraSignalDisplay.h"

namespace
{
using SignalDisplayTestSupport::countReddish;
using namespace WidgetTestSupport;

/** A 441 Hz sine of amplitude 0.5 drawn by the engine's display opcodes under one name per display
    (a name names one new-data flag), and its cosine for the y of the Lissajous figure.
*/
const juce::String displayingInstrument = instrumentPlaying ("  asig poscil 0.5, 441\n"
                                                             "  acos poscil 0.5, 441, -1, 0.25\n"
                                                             "  awave = asig\n  aspec = asig\n  agram = asig\n  alx = asig\n  aly = acos\n"
                                                             "  display awave, 0.01\n"
                                                             "  dispfft aspec, 0.05, 1024\n"
                                                             "  dispfft agram, 0.05, 1024\n"
                                                             "  display alx, 0.01\n"
                                                             "  display aly, 0.01\n"
                                                             "  outs asig, acos");

// Each display is 200 x 100, and the test's pixel positions are relative to its own corner. The
// spectroscope's font is black like its background, so labels add no red to the counts.
const juce::String displayWidgets = "form size(420, 220)\n"
                                    "signaldisplay bounds(0, 0, 200, 100), channel(\"wave\"), displayType(\"waveform\"), signalVariable(\"awave\"), colour(255, 0, 0), backgroundColour(0, 0, 0), updateRate(10)\n"
                                    "signaldisplay bounds(210, 0, 200, 100), channel(\"spec\"), displayType(\"spectroscope\"), signalVariable(\"aspec\"), colour(255, 0, 0), backgroundColour(0, 0, 0), fontColour(0, 0, 0), updateRate(10)\n"
                                    "signaldisplay bounds(0, 110, 200, 100), channel(\"gram\"), displayType(\"spectrogram\"), signalVariable(\"agram\"), backgroundColour(0, 0, 0), updateRate(10)\n"
                                    "signaldisplay bounds(210, 110, 200, 100), channel(\"figure\"), displayType(\"lissajous\"), signalVariable(\"alx\", \"aly\"), colour(255, 0, 0), backgroundColour(0, 0, 0), updateRate(10)";

/** The row of the brightest pixel of the column. */
int brightestRow (const juce::Image& image, int x)
{
    // The strict comparison keeps the topmost of equal rows, so an unlit column gives 0 and can't
    // pass a check for a row near the bottom.
    int row = 0;

    for (int y = 1; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getBrightness() > image.getPixelAt (x, row).getBrightness())
            row = y;

    return row;
}
} // namespace

// The engine's graph windows of a playing instrument reach all four kinds of display.
TEST (VelmoraSignalDisplayEngine, AllFourDisplayTypesDrawTheSignalsOfARealOrchestra)
{
    OpenInstrument instrument (displayingInstrument, displayWidgets, "-n -+rtmidi=NULL -M0 -Q0");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* wave = instrument.find<VelmoraSignalDisplay> ("wave");
    auto* spec = instrument.find<VelmoraSignalDisplay> ("spec");
    auto* gram = instrument.find<VelmoraSignalDisplay> ("gram");
    auto* figure = instrument.find<VelmoraSignalDisplay> ("figure");
    ASSERT_TRUE (wave != nullptr && spec != nullptr && gram != nullptr && figure != nullptr);

    // Long enough for several spectrogram columns; the displays' timers poll in between.
    for (int round = 0; round < 20; ++round)
    {
        // At 44100 Hz a round is 0.1 s, two dispfft periods of 0.05 s.
        instrument.play (4410);
        dispatchMessages (25);
    }

    using LookAndFeelRendering::renderOnBlack;
    const auto waveImage = renderOnBlack (*wave);
    // A value v lies at row 50 - 50 * v, so 0.5 gives row 25 and -0.5 row 75.
    EXPECT_GT (countReddish (waveImage, { 0, 20, 200, 10 }), 10) << "peaks of 0.5 a quarter down";
    EXPECT_GT (countReddish (waveImage, { 0, 70, 200, 10 }), 10) << "troughs three quarters down";
    EXPECT_EQ (countReddish (waveImage, { 0, 0, 200, 18 }), 0);
    EXPECT_EQ (countReddish (waveImage, { 0, 82, 200, 18 }), 0);
    EXPECT_GT (countReddish (waveImage, { 150, 20, 50, 60 }), 10) << "the trace crosses the whole width";

    // 441 Hz lies in bin 10 of 512, at x 4: its stroke stands high; the rest stays low.
    spec->frequencyScale.setVisible (false);
    const auto specImage = renderOnBlack (*spec);
    // At 44100 Hz the bin is 441 * 1024 / 44100 = 10.24, and 10 * 200 / 512 puts it at x 3.9.
    EXPECT_GT (countReddish (specImage, { 0, 0, 10, 90 }), 20) << "the sine's bin";
    EXPECT_EQ (countReddish (specImage, { 40, 0, 160, 85 }), 0) << "bins far from the sine";

    const auto gramImage = renderOnBlack (*gram);
    // Bin 10 of 512 stands about 2 of the 100 rows above the bottom.
    EXPECT_GE (brightestRow (gramImage, 199), 95) << "the sine's low bin at the bottom of the newest column";
    EXPECT_GT (gramImage.getPixelAt (199, brightestRow (gramImage, 199)).getBrightness(), 0.3f);
    EXPECT_LT (gramImage.getPixelAt (199, 40).getBrightness(), 0.05f);
    EXPECT_GE (brightestRow (gramImage, 195), 95) << "older columns moved to the left";

    // A sine against its cosine draws an ellipse around the middle.
    const auto figureImage = renderOnBlack (*figure);
    // Both axes spread -1 to 1 over the whole side, so amplitude 0.5 spans x 50 to 150 and rows 25
    // to 75. The empty middle shows that the signals are out of phase: two equal ones would draw a
    // diagonal through it.
    EXPECT_GT (countReddish (figureImage, { 145, 40, 10, 20 }), 3) << "the right end";
    EXPECT_GT (countReddish (figureImage, { 45, 40, 10, 20 }), 3) << "the left end";
    EXPECT_GT (countReddish (figureImage, { 90, 20, 20, 10 }), 3) << "the top";
    EXPECT_GT (countReddish (figureImage, { 90, 70, 20, 10 }), 3) << "the bottom";
    EXPECT_EQ (countReddish (figureImage, { 80, 40, 40, 20 }), 0) << "the middle";
    EXPECT_EQ (countReddish (figureImage, { 0, 0, 30, 100 }), 0);
}
