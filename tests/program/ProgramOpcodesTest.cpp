#include "ProgramAudio.h"
#include "ProgramJackRun.h"
#include "ProgramRun.h"
#include "ProgramScreen.h"

using namespace ProgramProcess;

namespace
{
/** A document of the widget lines, instrument 1's code and the score. */
juce::String makeDocument (const char* widgets, const char* instrument, const char* score)
{
    return juce::String ("<Velmora>\n") + widgets + "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -+rtmidi=NULL -M0 -Q0 -m0\n</CsOptions>\n" + "<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n\ninstr 1\n" + instrument + "endin\n</CsInstruments>\n" + "<CsScore>\n" + score + "\n</CsScore>\n</CsoundSynthesizer>\n";
}

// Five equal sliders, one per row: "driven" is moved by the instrument, "reference" shows what
// value 1 looks like, "source" is the user's, "follower" copies it through the instrument, and
// "zero" shows what value 0 looks like.
const juce::String document = makeDocument (R"(form caption("Opcodes") size(300, 210), colour(32, 34, 44), guiMode("polling")
hslider bounds(10, 10, 280, 30), channel("driven"), range(0, 1, 0, 1, 0.001)
hslider bounds(10, 50, 280, 30), channel("reference"), range(0, 1, 1, 1, 0.001)
hslider bounds(10, 90, 280, 30), channel("source"), range(0, 1, 0, 1, 0.001)
hslider bounds(10, 130, 280, 30), channel("follower"), range(0, 1, 0, 1, 0.001)
hslider bounds(10, 170, 280, 30), channel("zero"), range(0, 1, 0, 1, 0.001)
)",
                                            R"(    kone init 1
    velmoraSetValue "driven", kone
    ksource velmoraGetValue "source"
    velmoraSetValue "follower", ksource
)",
                                            "i 1 0.5 3600");

// Two equal sliders at value 1: "reference" stays where it is declared, "moved" is declared in the
// bottom row and moved by the instrument with velmoraSet to the middle one, in "polling" mode.
const juce::String movedDocument = makeDocument (R"(form caption("Moved") size(300, 170), colour(32, 34, 44), guiMode("polling")
hslider bounds(10, 10, 280, 30), channel("reference"), range(0, 1, 1, 1, 0.001)
hslider bounds(10, 130, 280, 30), channel("moved"), range(0, 1, 1, 1, 0.001)
)",
                                                 "    velmoraSet 1, \"moved\", \"bounds\", 10, 70, 280, 30\n",
                                                 "i 1 0.5 3600");

/** One slider row of the form, as shown on the screen. */
juce::Image row (const juce::Image& screen, juce::Rectangle<int> form, int top)
{
    return screen.getClippedImage (juce::Rectangle<int> (form.getX() + 10, form.getY() + top, 280, 30));
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.isNull())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

// In the real program, with audio running: an instrument that sets a slider with velmoraSetValue
// moves it on the screen, and one that reads a slider with velmoraGetValue follows the host
// parameter that a click on the slider changes.
TEST (Program, InstrumentMovesAndFollowsSlidersOnScreen)
{
    ProgramRun run ("VelmoraOpcodes");
    ASSERT_TRUE (run.getDocument().replaceWithText (document));
    ASSERT_TRUE (run.getSettingsFile().replaceWithText (JackServer::getProgramSettings()));

    JackServer jack (run.folder);
    ASSERT_TRUE (jack.waitUntilRunning()) << "jackd did not start: " << run.folder.getChildFile ("jackd.log").loadFileAsString();
    ASSERT_TRUE (run.start (jack.environment));
    ASSERT_TRUE (run.waitForWindow (60000)) << run.getLog();

    ScreenReader screen (run.getDisplayName());
    ASSERT_TRUE (screen.isOpen());
    // A pointer over a slider would draw it hovered, with a value bubble.
    screen.moveMouse ({ 0, 0 });

    const auto formColour = juce::Colour (32, 34, 44);
    juce::Image shot;
    juce::Rectangle<int> form;
    auto rowsMatch = [&] (int top, int otherTop)
    {
        shot = screen.capture();
        form = boundsOfColour (shot, formColour);
        return form.getWidth() == 300 && samePixels (row (shot, form, top), row (shot, form, otherTop));
    };

    // The instrument's velmoraSetValue reaches the widget: "driven" looks like "reference".
    const bool driven = waitUntil ([&]
                                   { return ! run.program.isRunning() || rowsMatch (10, 50); },
                                   60000);
    ASSERT_TRUE (driven && run.program.isRunning()) << run.getLog();
    ASSERT_FALSE (samePixels (row (shot, form, 50), row (shot, form, 170))) << "values 0 and 1 must look different";
    EXPECT_TRUE (samePixels (row (shot, form, 130), row (shot, form, 170))) << "the follower starts at 0";

    // A click near the right end of "source" sets its host parameter; the instrument reads it
    // with velmoraGetValue and the follower shows the same value.
    // A loaded machine (sanitizer builds in parallel) may lose a click on its way to the window;
    // clicking the same place again sets the same value, so a lost click is tried again.
    bool followed = false;

    for (int attempt = 0; attempt < 3 && ! followed; ++attempt)
    {
        screen.moveMouse (form.getPosition() + juce::Point<int> (10 + 230, 90 + 15));
        juce::Thread::sleep (100);
        screen.setLeftButton (true);
        juce::Thread::sleep (100);
        screen.setLeftButton (false);
        screen.moveMouse ({ 0, 0 });

        followed = waitUntil ([&]
                              { return rowsMatch (90, 130) && ! samePixels (row (shot, form, 130), row (shot, form, 170)); },
                              15000);
    }

    EXPECT_TRUE (followed) << "the follower did not follow the clicked slider";
    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
}

// In the real program, in "polling" mode: an instrument that sets a widget's bounds with velmoraSet
// at every control period moves the widget on the screen, and it stays there.
TEST (Program, VelmoraSetMovesAWidgetInPollingMode)
{
    PlayingForm playing ("VelmoraMoved");
    const auto formColour = juce::Colour (32, 34, 44);
    ASSERT_TRUE (playing.open (movedDocument, formColour, 300));

    auto& screen = *playing.screen;
    screen.moveMouse ({ 0, 0 });
    juce::Image shot;

    auto rowIsEmpty = [&] (int top)
    {
        const auto image = row (shot, playing.form, top);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getARGB() != formColour.getARGB())
                    return false;

        return true;
    };

    const bool moved = waitUntil ([&]
                                  {
                                      shot = screen.capture();
                                      return ! playing.run.program.isRunning()
                                             || (samePixels (row (shot, playing.form, 70), row (shot, playing.form, 10)) && rowIsEmpty (130)); },
                                  60000);
    ASSERT_TRUE (moved && playing.run.program.isRunning()) << playing.run.getLog();
    EXPECT_FALSE (rowIsEmpty (10)) << "the rows must show the sliders";

    // Posted again at every period, it stays where it was put.
    juce::Thread::sleep (500);
    shot = screen.capture();
    EXPECT_TRUE (samePixels (row (shot, playing.form, 70), row (shot, playing.form, 10)));
    EXPECT_TRUE (rowIsEmpty (130));
}
