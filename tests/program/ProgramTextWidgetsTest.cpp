#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
/** A label whose channel the instrument reports to a file and to the console, beside a console
    with green text on a black field.
*/
const juce::String textDocument = "<Velmora>\nform size(400, 260), colour(30, 70, 40), caption(\"Texts\")\n"
                                  "label bounds(10, 10, 120, 30), channel(\"toggle\"), text(\"Toggle\"), colour(200, 40, 40), "
                                  "fontColour(255, 255, 255), mouseInteraction(1)\n"
                                  "csoundoutput bounds(10, 50, 380, 200), channel(\"console\"), colour(0, 0, 0), fontColour(0, 255, 0)\n"
                                  "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                                  "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                  "instr 1\n"
                                  "  ktoggle chnget \"toggle\"\n"
                                  "  if changed:k (ktoggle) == 1 then\n"
                                  "    fprintks \"toggle.txt\", \"%d\\n\", ktoggle\n"
                                  "    printks \"label now %d\\n\", 0, ktoggle\n"
                                  "  endif\n"
                                  "  outs a(0), a(0)\n"
                                  "endin\n"
                                  "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";

juce::String lastLine (const juce::File& file)
{
    const auto lines = juce::StringArray::fromLines (file.loadFileAsString().trim());
    return lines[lines.size() - 1];
}

/** The console's area of the screen. */
juce::Image captureArea (const ScreenReader& screen, juce::Rectangle<int> area)
{
    return screen.capture().getClippedImage (area).createCopy();
}

/** The number of pixels of the console's text colour (green on black) in the picture. */
int countConsoleText (const juce::Image& image)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getGreen() > 120 && c.getRed() < 80 && c.getBlue() < 80)
                ++count;

    return count;
}

bool differ (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;

    return false;
}
} // namespace

// The real program plays through JACK. A person clicks the label: its channel turns to 1 in the
// instrument, which prints a line that the console shows; a second click turns it back to 0.
TEST (ProgramTextWidgets, ClickingALabelTogglesItsChannelAndTheConsoleShowsTheMessages)
{
    ProgramRun run ("VelmoraTexts");
    JackServer jack (run.folder);
    ASSERT_TRUE (startPlayingThroughJack (run, jack, textDocument));

    ScreenReader screen (run.getDisplayName());
    ASSERT_TRUE (screen.isOpen());
    const auto form = findForm (screen, juce::Colour (30, 70, 40), 400);
    ASSERT_FALSE (form.isEmpty()) << "the form is not on the screen";
    const auto label = juce::Rectangle<int> (10, 10, 120, 30) + form.getPosition();
    const auto console = juce::Rectangle<int> (10, 50, 380, 200) + form.getPosition();

    // What starting printed reaches the console within its polls.
    ASSERT_TRUE (waitUntil ([&]
                            { return countConsoleText (captureArea (screen, console)) > 0; },
                            10000))
        << "the console shows nothing";
    juce::Thread::sleep (500);
    const auto before = captureArea (screen, console);

    const auto click = [&]
    {
        screen.moveMouse (label.getCentre());
        juce::Thread::sleep (120);
        screen.setLeftButton (true);
        juce::Thread::sleep (120);
        screen.setLeftButton (false);
        juce::Thread::sleep (120);
    };

    const auto toggleFile = run.folder.getChildFile ("toggle.txt");
    click();
    ASSERT_TRUE (waitUntil ([&]
                            { return lastLine (toggleFile) == "1"; },
                            10000))
        << "the label's channel did not turn to 1: " << toggleFile.loadFileAsString();

    EXPECT_TRUE (waitUntil ([&]
                            { return differ (captureArea (screen, console), before); },
                            10000))
        << "the console did not show the instrument's new line";

    click();
    EXPECT_TRUE (waitUntil ([&]
                            { return lastLine (toggleFile) == "0"; },
                            10000))
        << "the second click did not turn the channel back: " << toggleFile.loadFileAsString();

    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
    run.program.stop();
    jack.stop();
}
