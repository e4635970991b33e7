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
    PlayingForm playing ("VelmoraTexts");
    ASSERT_TRUE (playing.open (textDocument, juce::Colour (30, 70, 40), 400));
    const auto& screen = *playing.screen;
    const auto label = juce::Rectangle<int> (10, 10, 120, 30) + playing.form.getPosition();
    const auto console = juce::Rectangle<int> (10, 50, 380, 200) + playing.form.getPosition();

    // What starting printed reaches the console within its polls.
    ASSERT_TRUE (waitUntil ([&]
                            { return countConsoleText (captureArea (screen, console)) > 0; },
                            10000))
        << "the console shows nothing";
    juce::Thread::sleep (500);
    const auto before = captureArea (screen, console);

    const auto toggleFile = playing.run.folder.getChildFile ("toggle.txt");
    screen.click (label.getCentre());
    ASSERT_TRUE (waitUntil ([&]
                            { return lastLine (toggleFile) == "1"; },
                            10000))
        << "the label's channel did not turn to 1: " << toggleFile.loadFileAsString();

    EXPECT_TRUE (waitUntil ([&]
                            { return differ (captureArea (screen, console), before); },
                            10000))
        << "the console did not show the instrument's new line";

    screen.click (label.getCentre());
    EXPECT_TRUE (waitUntil ([&]
                            { return lastLine (toggleFile) == "0"; },
                            10000))
        << "the second click did not turn the channel back: " << toggleFile.loadFileAsString();

    EXPECT_TRUE (playing.run.program.isRunning()) << playing.run.getLog();
}

namespace
{
/** A text editor whose string channel the instrument writes to a file each time it changes. */
const juce::String editorDocument = "<Velmora>\nform size(400, 120), colour(40, 30, 70), caption(\"Editor\")\n"
                                    "texteditor bounds(10, 10, 380, 30), channel(\"message\"), text(\"\")\n"
                                    "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n"
                                    "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                    "instr 1\n"
                                    "  Smessage chnget \"message\"\n"
                                    "  if changed2:k (Smessage) == 1 then\n"
                                    "    fprintks \"message.txt\", \"[%s]\\n\", Smessage\n"
                                    "  endif\n"
                                    "  outs a(0), a(0)\n"
                                    "endin\n"
                                    "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
} // namespace

// A person clicks into the text editor, types and presses Return: the instrument reads the typed
// text from the string channel; nothing is sent before Return.
TEST (ProgramTextWidgets, TextTypedIntoTheEditorReachesTheInstrumentOnReturn)
{
    PlayingForm playing ("VelmoraEditor");
    ASSERT_TRUE (playing.open (editorDocument, juce::Colour (40, 30, 70), 400));
    const auto& screen = *playing.screen;
    screen.click (playing.at (200, 25));
    juce::Thread::sleep (200);

    for (const auto key : { XK_h, XK_i, XK_space, XK_t, XK_h, XK_e, XK_r, XK_e })
        screen.typeKey (key);

    const auto messages = playing.run.folder.getChildFile ("message.txt");
    juce::Thread::sleep (500);
    EXPECT_FALSE (messages.loadFileAsString().contains ("hi")) << "text was sent before Return: " << messages.loadFileAsString();

    screen.typeKey (XK_Return);
    EXPECT_TRUE (waitUntil ([&]
                            { return lastLine (messages) == "[hi there]"; },
                            10000))
        << "the instrument read: " << messages.loadFileAsString();

    EXPECT_TRUE (playing.run.program.isRunning()) << playing.run.getLog();
}
