/*
 * Plays one document of decorations through the real program and judges it from outside, by screen
 * pixels and by a file the instrument writes. The drawing is checked first: one known point per
 * decoration is compared with its colour, on a single capture retried until it matches or time
 * runs out. Clicks on the image then travel from the screen through its channel to the instrument,
 * which reports the new value in toggle.txt. Both halves need the form already found on the
 * screen, since positions are given relative to it.
 */
#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
// Must equal the colour in the document's form line: the form is located on the screen by this
// colour, and the gap between the decorations is compared with it.
const juce::Colour formColour (20, 60, 90);

/** Every decoration in a colour of its own; the instrument keeps the meter at 0.5 and writes every
    new value of the image's channel to a file.
*/
const juce::String decorationsDocument = "<Velmora>\nform size(400, 240), colour(20, 60, 90), caption(\"Decorations\")\n"
                                         "image bounds(10, 10, 40, 40), channel(\"toggle\"), colour(255, 0, 0), mouseInteraction(1)\n"
                                         "line bounds(10, 60, 100, 4), colour(0, 255, 0)\n"
                                         "light bounds(60, 10, 20, 20), colour(0, 0, 255)\n"
                                         "cvinput bounds(90, 10, 20, 20)\n"
                                         "screw bounds(120, 10, 20, 20)\n"
                                         "vmeter bounds(150, 10, 20, 100), channel(\"level\"), meterColour(255, 255, 0), overlayColour(0, 0, 0, 255), outlineThickness(0)\n"
                                         "path bounds(10, 120, 100, 50), points(0, 10.5, 90, 10.5), colour(255, 0, 255)\n"
                                         "groupbox bounds(200, 120, 150, 100), colour(0, 255, 255), lineThickness(0)\n"
                                         "image bounds(200, 10, 60, 40), file(\"picture.svg\")\n"
                                         "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                         "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                         "instr 1\n"
                                         "  if timeinstk() == 1 then\n"
                                         "    chnset 7, \"toggle\"\n"
                                         "  endif\n"
                                         "  ktoggle chnget \"toggle\"\n"
                                         "  if changed:k (ktoggle) == 1 then\n"
                                         "    fprintks \"toggle.txt\", \"%d\\n\", ktoggle\n"
                                         "  endif\n"
                                         "  chnset 0.5, \"level\"\n"
                                         "  outs a (0), a (0)\n"
                                         "endin\n"
                                         "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

// Compares red, green and blue separately and ignores alpha. The limit is inclusive: with 24, a
// channel expected at 128 passes from 104 to 152.
bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 24)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}
} // namespace

// The real program draws every decoration where its bounds say; the instrument's channel moves the
// meter, and clicks on the image write its toggle to its channel.
TEST (ProgramDecorations, EveryDecorationIsDrawnAndTheImageTogglesItsChannel)
{
    PlayingForm playing ("VelmoraDecorations");
    auto& run = playing.run;
    // The picture has to exist before open() starts the program, because the document names it by
    // a relative path.
    run.folder.getChildFile ("picture.svg")
        .replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"#ff8000\"/></svg>");
    // The 400 repeats the width in the document's form line; the form counts as found only at
    // exactly that width. The screen reader exists only once this has succeeded.
    ASSERT_TRUE (playing.open (decorationsDocument, formColour, 400));
    const auto& screen = *playing.screen;

    const auto at = [&] (int x, int y)
    { return playing.at (x, y); };
    // Points are in form coordinates and chosen well inside what they test. The meter spans y 10
    // to 110, so at 0.5 its boundary is y 60: 30 lies above it and 90 below. The path's 10.5 plus
    // its top of 120 gives 130.5, the middle of pixel row 130.
    const struct
    {
        const char* what;
        juce::Point<int> where;
        juce::Colour colour;
    } expected[]{
        { "image square", { 30, 30 }, juce::Colour (255, 0, 0) },
        { "line edge", { 50, 63 }, juce::Colour (0, 255, 0) },
        { "light", { 70, 20 }, juce::Colour (0, 0, 255) },
        { "port centre", { 100, 20 }, juce::Colour (0, 0, 0) },
        { "screw cross", { 130, 20 }, juce::Colour (0x4d, 0x4d, 0x4d) },
        { "meter overlay above 0.5", { 160, 30 }, juce::Colour (0, 0, 0) },
        { "meter gradient below 0.5", { 160, 90 }, juce::Colour (255, 255, 0) },
        { "path", { 50, 130 }, juce::Colour (255, 0, 255) },
        { "group box panel", { 275, 190 }, juce::Colour (0, 255, 255) },
        { "SVG file beside the document", { 230, 30 }, juce::Colour (255, 128, 0) },
        { "the form between them", { 300, 80 }, formColour },
    };

    // Kept outside the lambda so that the expectations below judge the last capture tried.
    juce::Image shot;
    const auto allDrawn = [&]
    {
        shot = screen.capture();

        for (const auto& e : expected)
            if (! isNear (shot.getPixelAt (at (e.where.x, e.where.y).x, at (e.where.x, e.where.y).y), e.colour))
                return false;

        return true;
    };

    // The result is dropped on purpose: after a timeout the loop below names the decorations that
    // are wrong.
    waitUntil (allDrawn, 20000);

    for (const auto& e : expected)
    {
        const auto p = at (e.where.x, e.where.y);
        EXPECT_TRUE (isNear (shot.getPixelAt (p.x, p.y), e.colour))
            << e.what << " is " << shot.getPixelAt (p.x, p.y).toDisplayString (false) << ", expected " << e.colour.toDisplayString (false);
    }

    // Each click writes the current toggle (0 first) and flips it.
    const auto toggles = [&]
    { return juce::StringArray::fromLines (run.folder.getChildFile ("toggle.txt").loadFileAsString().trim()); };

    // The instrument first sets the channel to 7, so the first click's 0 is a change and gets
    // written; from a channel already at 0 it would leave no line.
    for (const auto* value : { "0", "1" })
    {
        // Start and end are the same point, inside the image's 10 to 50 square, so this is a click
        // in place.
        screen.drag (at (30, 30), at (30, 30), 1);
        // Waiting for the value before the next click keeps the two apart. While the file is
        // missing or empty the last line reads as an empty string, which matches neither value.
        EXPECT_TRUE (waitUntil ([&]
                                { return toggles()[toggles().size() - 1] == value; },
                                10000))
            << "the channel did not become " << value << ": " << toggles().joinIntoString (" ");
    }

    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
}
