/*
 * Drives Soundfiler through its public calls and hand-made mouse events, then reads back the
 * visible range, loop region, status text and rendered pixels. Sound arrives in two ways:
 * ShownBuffer hands over samples directly, so the view can be checked at once, while setFile loads
 * in the background and needs waitForSound to run the message loop before anything is read. Most
 * expected times follow from the view's width: 400 pixels over 4 seconds make one pixel 0.01 s.
 */
#include "SoundFileTestSupport.h"

#include "TestFolders.h"

#include <sys/stat.h>

using namespace SoundFileTestSupport;
using WidgetTestSupport::dispatchMessages;

namespace
{
const auto waveColour = juce::Colour (0xff00ff00);

/** A view of the given size showing seconds of a quiet tone at the rate. */
struct ShownBuffer
{
    // The length is cut to whole samples: 2.0 s at 44100 gives 88200. The zoom of 0 shows the
    // sound whole, which the tests take as their starting range.
    ShownBuffer (double seconds, int width = 400, double rate = 44100.0)
    {
        view.setSize (width, 100);
        juce::AudioBuffer<float> buffer (1, (int) (seconds * rate));

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, 0.5f * std::sin ((float) i * 0.05f));

        view.setZoomFactor (0.0);
        view.setWaveform (buffer, 1, rate);
    }

    Soundfiler view{ waveColour, juce::Colours::black };
};

// The tolerance allows for floating-point rounding in the range; the text names the failing step,
// since one test calls this several times.
void expectRange (const Soundfiler& view, double start, double end, const char* what)
{
    EXPECT_NEAR (view.getVisibleRange().getStart(), start, 1.0e-9) << what;
    EXPECT_NEAR (view.getVisibleRange().getEnd(), end, 1.0e-9) << what;
}
} // namespace

TEST (Soundfiler, ZoomShowsLessAroundTheCentreAndItsButtonsStepAndHide)
{
    ShownBuffer shown (2.0);
    auto& view = shown.view;
    expectRange (view, 0.0, 2.0, "a new sound is shown whole");

    // The visible length is the total times (1 - zoom), around the middle. For 2 s, zoom 0.5
    // leaves 1 s around 1.0, so 0.5 to 1.5; zoom 1.0, held at 0.99, leaves 0.02 s. The last case
    // must be 0 with buttons, because the clicks below start from there.
    const struct
    {
        double zoom, start, end;
        bool buttonsVisible;
    } cases[]{
        { 0.5, 0.5, 1.5, true },
        { 1.0, 0.99, 1.01, true }, // held at 0.99
        { -1.0, 0.0, 2.0, false }, // as 0, without buttons
        { 0.0, 0.0, 2.0, true },
    };

    for (const auto& c : cases)
    {
        view.setZoomFactor (c.zoom);
        expectRange (view, c.start, c.end, juce::String (c.zoom).toRawUTF8());
        EXPECT_EQ (view.getZoomInButton().isVisible(), c.buttonsVisible);
        EXPECT_EQ (view.getZoomOutButton().isVisible(), c.buttonsVisible);
        EXPECT_EQ (view.getZoom(), c.zoom) << "kept as given";
    }

    const auto click = [] (ZoomButton& button, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            button.mouseDown (eventAt (button, 5.0f, 5.0f));
            // Lets anything the press has posted arrive before the next press.
            dispatchMessages (5);
        }
    };

    // Each click steps by 0.1, so five give 0.5. Ten more would reach 1.5 but stop at 1.0, and
    // fifteen back would pass 0 but stop there.
    click (view.getZoomInButton(), 5);
    EXPECT_NEAR (view.getZoom(), 0.5, 1.0e-9);
    click (view.getZoomInButton(), 10);
    EXPECT_EQ (view.getZoom(), 1.0);
    EXPECT_NEAR (view.getVisibleRange().getLength(), 0.02, 1.0e-9) << "the view uses 0.99";
    click (view.getZoomOutButton(), 15);
    EXPECT_EQ (view.getZoom(), 0.0);
}

TEST (Soundfiler, ThePressAndTheDragMarkARegionOfTheShownTime)
{
    // The press at x = 100 is 1.0 s. Dragging to 300 (3.0 s) gives a length of 2.0; dragging left
    // to 20 moves the start to 0.2 and keeps the press as the end, hence 0.8. At 450, beyond the
    // width of 400, the drag is ignored and the region stays as the press left it.
    const struct
    {
        const char* what;
        float dragTo;
        double start, length;
    } cases[]{
        { "to the right", 300.0f, 1.0, 2.0 },
        { "to the left", 20.0f, 0.2, 0.8 },
        { "outside the view", 450.0f, 1.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        ShownBuffer shown (4.0);
        auto& view = shown.view;
        view.mouseDown (eventAt (view, 100.0f, 100.0f));
        EXPECT_DOUBLE_EQ (view.getLoopStart(), 1.0) << c.what;
        EXPECT_EQ (view.getLoopLength(), 0.0);

        view.mouseDrag (eventAt (view, c.dragTo, 100.0f));
        EXPECT_NEAR (view.getLoopStart(), c.start, 1.0e-9) << c.what;
        EXPECT_NEAR (view.getLoopLength(), c.length, 1.0e-9) << c.what;
    }

    // Zoomed to the middle two seconds, the same drag spans half the time.
    ShownBuffer zoomed (4.0);
    // The range is now 1.0 to 3.0, or 0.005 s a pixel: x = 100 is 1.5 s and x = 300 is 2.5 s.
    zoomed.view.setZoomFactor (0.5);
    zoomed.view.mouseDown (eventAt (zoomed.view, 100.0f, 100.0f));
    zoomed.view.mouseDrag (eventAt (zoomed.view, 300.0f, 100.0f));
    EXPECT_NEAR (zoomed.view.getLoopStart(), 1.5, 1.0e-9);
    EXPECT_NEAR (zoomed.view.getLoopLength(), 1.0, 1.0e-9);
}

TEST (Soundfiler, PressesAnnounceTheRegionUnlessRightAndDraggingNeedsSelection)
{
    // Declared before the view so that it outlives the broadcaster, which keeps only a pointer to
    // it.
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    } counter;

    ShownBuffer shown (4.0);
    auto& view = shown.view;
    view.addChangeListener (&counter);

    view.mouseDown (eventAt (view, 200.0f, 200.0f, juce::ModifierKeys::rightButtonModifier));
    // Change messages are delivered by the message loop, so the count means nothing until it has
    // run.
    dispatchMessages (10);
    EXPECT_EQ (counter.messages, 0);
    EXPECT_EQ (view.getLoopStart(), 0.0) << "a right press changes nothing";
    view.mouseUp (eventAt (view, 200.0f, 200.0f, juce::ModifierKeys::rightButtonModifier));
    dispatchMessages (10);
    EXPECT_EQ (counter.messages, 1) << "its release is announced";

    view.setSelectable (false);
    view.mouseDown (eventAt (view, 100.0f, 100.0f));
    view.mouseDrag (eventAt (view, 300.0f, 100.0f));
    dispatchMessages (10);
    // Press and drag together add one message. Pending change messages are merged into one, so
    // this count alone does not tell which of the two sent it.
    EXPECT_EQ (counter.messages, 2);
    EXPECT_DOUBLE_EQ (view.getLoopStart(), 1.0) << "the press still marks the start";
    EXPECT_EQ (view.getLoopLength(), 0.0);
    view.removeChangeListener (&counter);
}

TEST (Soundfiler, ScrubberWheelAndScrollBarMoveTheView)
{
    ShownBuffer shown (4.0);
    auto& view = shown.view;
    view.setZoomFactor (0.5);
    expectRange (view, 1.0, 3.0, "zoomed");

    // At 0 the view returns to the start and the line stays put.
    const auto lineBefore = view.getScrubber().getRectangle();
    view.setScrubberPosition (0.0);
    expectRange (view, 0.0, 2.0, "scrubber at 0");
    EXPECT_EQ (view.getScrubber().getRectangle(), lineBefore);

    // 2.5 s (in samples of the sound's rate) is followed: the view centres on it.
    view.setScrubberPosition (2.5 * 44100.0);
    // The span of 2 s is kept, one second on either side of 2.5, which puts the line at half of
    // the 400 pixels.
    expectRange (view, 1.5, 3.5, "scrubber followed");
    EXPECT_NEAR (view.getScrubber().getRectangle().topLeft.x, 200.0f, 1.0e-3f);

    // The wheel steps a tenth of the span, within the sound.
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = 1.0f;
    view.mouseWheelMove (eventAt (view, 0.0f, 0.0f), wheel);
    // A tenth of the 2 s span is 0.2 s, and a positive delta goes back: 1.5 becomes 1.3. The next
    // delta of -10 asks for 2 s forward, to 3.3, but the start is held at 2.0 so that the span
    // still ends with the sound at 4.0.
    expectRange (view, 1.3, 3.3, "wheel back");
    wheel.deltaX = -10.0f;
    view.mouseWheelMove (eventAt (view, 0.0f, 0.0f), wheel);
    expectRange (view, 2.0, 4.0, "wheel held at the end");

    view.scrollBarMoved (&view.getScrollBar(), 0.25);
    expectRange (view, 0.25, 2.25, "scroll bar");

    // Sounds of half a second or less ignore the wheel.
    ShownBuffer shortSound (0.5);
    // Zoomed in so that there is room to move on both sides; otherwise an unchanged range would
    // prove nothing. The wheel still holds the -10 from above.
    shortSound.view.setZoomFactor (0.5);
    const auto before = shortSound.view.getVisibleRange();
    shortSound.view.mouseWheelMove (eventAt (shortSound.view, 0.0f, 0.0f), wheel);
    EXPECT_EQ (shortSound.view.getVisibleRange(), before);
}

TEST (Soundfiler, AWavFileIsReadAtItsOwnRateAndDrawnChannelByChannel)
{
    TestFolder folder ("velmora-sound");
    const auto file = folder.getFile ("tone.wav");
    // 1.5 s at 48 kHz: a loud left channel, a silent right one.
    ASSERT_TRUE (writeWav (file, 48000.0, 2, 72000, [] (int channel, int i)
                           { return channel == 0 ? ((i / 2) % 2 == 0 ? 0.9f : -0.9f) : 0.0f; }));

    Soundfiler view (waveColour, juce::Colours::black);
    view.setSize (300, 228); // drawing area 12 to 212: a strip of 100 per channel
    view.setFile (file);
    // The read cannot have been delivered yet, because no messages have run since setFile.
    EXPECT_TRUE (view.isLoading());
    ASSERT_TRUE (waitForSound (view));
    EXPECT_TRUE (view.getStatusText().isEmpty()) << view.getStatusText();

    EXPECT_EQ (view.getSampleRate(), 48000.0);
    EXPECT_DOUBLE_EQ (view.getTotalLength(), 1.5) << "the drawn axis is the file's own time";
    expectRange (view, 0.0, 1.5, "shown whole");

    view.setShowScrubber (false); // no highlight over the waveform
    const auto image = render (view);
    // With 72000 frames over about 300 columns, each column covers some 240 frames and so both 0.9
    // and -0.9. The rows counted lie well inside the left strip (12 to 112); 60 of the 70 must be
    // filled, and 296 columns leave a little room at the sides.
    EXPECT_GT (countPixels (image, waveColour, 30, 100), 296 * 60) << "the left channel fills its strip";
    EXPECT_LT (countPixels (image, waveColour, 113, 212), 296 * 3) << "the right channel is a line";

    // A press a third of the way in marks 0.5 s; samples at the file's rate are 24000.
    view.mouseDown (eventAt (view, 100.0f, 100.0f));
    EXPECT_NEAR (view.getLoopStart(), 0.5, 1.0e-6);
}

TEST (Soundfiler, FilesThatCannotBeShownLeaveAnEmptyViewWithTheReason)
{
    TestFolder folder ("velmora-sound");
    const auto good = folder.getFile ("good.wav");
    ASSERT_TRUE (writeWav (good, 44100.0, 1, 44100, [] (int, int i)
                           { return i % 2 == 0 ? 0.5f : -0.5f; }));

    const auto garbage = folder.write ("garbage.wav", "RIFF this is no sound at all");
    // One channel over the limit but only 16 frames long, so the channel count and not the length
    // is what makes it too large.
    const auto manyChannels = folder.getFile ("many.wav");
    ASSERT_TRUE (writeWav (manyChannels, 44100.0, SoundFileLoader::maxChannels + 1, 16, [] (int, int)
                           { return 0.1f; }));
    // A well-formed WAV with no frames: it opens like any other and fails only for being empty.
    const auto empty = folder.getFile ("empty.wav");
    ASSERT_TRUE (writeWav (empty, 44100.0, 1, 0, [] (int, int)
                           { return 0.0f; }));
    const auto pipe = folder.getFile ("pipe.wav");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    const struct
    {
        juce::File file;
        const char* reason; // empty for a folder: the plain "no file" text
    } cases[]{
        { garbage, "could not be read" },
        { folder.getFile ("missing.wav"), "was not found" },
        { manyChannels, "too large" },
        { empty, "holds no sound" },
        { pipe, "is not a regular file" }, // never opened: a reader would wait for a writer
        { folder.folder, "" },
    };

    for (const auto& c : cases)
    {
        Soundfiler view (waveColour, juce::Colours::black);
        view.setSize (300, 120);
        view.setFile (good);
        // The good sound must have arrived first, or the zero length and missing waveform below
        // would hold for a view that never showed anything.
        ASSERT_TRUE (waitForSound (view));
        ASSERT_GT (view.getTotalLength(), 0.0);

        view.setFile (c.file);
        ASSERT_TRUE (waitForSound (view)) << c.file.getFileName();
        EXPECT_TRUE (view.getStatusText().contains (c.reason)) << c.file.getFileName() << ": " << view.getStatusText();
        // Status text must be present exactly when the case names a reason.
        EXPECT_EQ (juce::String (c.reason).isEmpty(), view.getStatusText().isEmpty());
        EXPECT_EQ (view.getTotalLength(), 0.0) << "the earlier sound is gone";
        EXPECT_EQ (countPixels (render (view), waveColour, 0, 120), 0) << c.file.getFileName();
    }
}

TEST (Soundfiler, AViewGoneWhileReadingIsNeverCalledBack)
{
    TestFolder folder ("velmora-sound");
    const auto file = folder.getFile ("long.wav");
    // Twenty seconds in stereo, 882000 frames, make it likely that the read is still going on when
    // the view is destroyed or given another file.
    ASSERT_TRUE (writeWav (file, 44100.0, 2, 44100 * 20, [] (int, int i)
                           { return (float) (i % 100) / 100.0f; }));

    auto view = std::make_unique<Soundfiler> (waveColour, juce::Colours::black);
    view->setFile (file);
    view.reset();
    // Runs whatever the read has posted after the view is gone; a callback into the dead view
    // would happen here.
    dispatchMessages (50);

    // A second file replaces the first mid-read; only the second arrives.
    const auto other = folder.getFile ("short.wav");
    // 2205 frames at 22050 Hz last 0.1 s. Rate and length both differ from the first file, so the
    // checks below can tell which one is shown.
    ASSERT_TRUE (writeWav (other, 22050.0, 1, 2205, [] (int, int)
                           { return 0.25f; }));
    Soundfiler replaced (waveColour, juce::Colours::black);
    int shown = 0;
    replaced.onSoundShown = [&shown]
    { ++shown; };
    replaced.setFile (file);
    replaced.setFile (other);
    ASSERT_TRUE (waitForSound (replaced));
    // Waits beyond the second file's arrival, so that a late result of the first would still be
    // counted.
    dispatchMessages (50);
    EXPECT_EQ (shown, 1);
    EXPECT_EQ (replaced.getSampleRate(), 22050.0);
    EXPECT_NEAR (replaced.getTotalLength(), 0.1, 1.0e-9);
}
