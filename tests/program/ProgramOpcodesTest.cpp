#include "ProgramAudio.h"
#include "ProgramRun.h"
#include "ProgramScreen.h"

using namespace ProgramProcess;

namespace
{
// Five equal sliders, one per row: "driven" is moved by the instrument, "reference" shows what
// value 1 looks like, "source" is the user's, "follower" copies it through the instrument, and
// "zero" shows what value 0 looks like.
const char* const document = R"(<Velmora>
form caption("Opcodes") size(300, 210), colour(32, 34, 44), guiMode("polling")
hslider bounds(10, 10, 280, 30), channel("driven"), range(0, 1, 0, 1, 0.001)
hslider bounds(10, 50, 280, 30), channel("reference"), range(0, 1, 1, 1, 0.001)
hslider bounds(10, 90, 280, 30), channel("source"), range(0, 1, 0, 1, 0.001)
hslider bounds(10, 130, 280, 30), channel("follower"), range(0, 1, 0, 1, 0.001)
hslider bounds(10, 170, 280, 30), channel("zero"), range(0, 1, 0, 1, 0.001)
</Velmora>
<CsoundSynthesizer>
<CsOptions>
-n -d -+rtmidi=NULL -M0 -Q0 -m0
</CsOptions>
<CsInstruments>
ksmps = 32
nchnls = 2
0dbfs = 1

instr 1
    kone init 1
    velmoraSetValue "driven", kone
    ksource velmoraGetValue "source"
    velmoraSetValue "follower", ksource
endin
</CsInstruments>
<CsScore>
i 1 0.5 3600
</CsScore>
</CsoundSynthesizer>
)";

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
