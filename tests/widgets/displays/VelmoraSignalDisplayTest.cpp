#include "SignalDisplayTestSupport.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraSignalDisplay.h"

namespace
{
using SignalDisplayTestSupport::countReddish;
using namespace LookAndFeelRendering;
using WidgetTestSupport::parseNode;

const juce::Colour background (0xff102030);

/** A display of the type and size drawing in red on the background, reading signal "asig". */
juce::ValueTree displayNode (const juce::String& type, int width, int height, const juce::String& more = {})
{
    return parseNode ("signaldisplay bounds(0, 0, " + juce::String (width) + ", " + juce::String (height) + "), displayType(\"" + type + "\"), signalVariable(\"asig\"), colour(255, 0, 0), backgroundColour(16, 32, 48), outlineThickness(2)" + more);
}

juce::Array<float, juce::CriticalSection> valuesOf (std::initializer_list<float> values)
{
    juce::Array<float, juce::CriticalSection> result;

    for (auto v : values)
        result.add (v);

    return result;
}

/** Hands the display new points of the signal as the engine's next draw does, and polls. */
void deliver (FakeWidgetHost& host, VelmoraSignalDisplay& display, const juce::String& name,
              const juce::Array<float, juce::CriticalSection>& values)
{
    host.signals[name] = values;
    host.newSignals.insert (name);
    display.timerCallback();
}

bool isChild (const juce::Component& parent, const juce::Component& child)
{
    return child.getParentComponent() == &parent;
}
} // namespace

// The declared zoom is the level the display opens at, and resizes lay it out again at that level.
TEST (VelmoraSignalDisplay, TheDeclaredZoomIsAppliedOnceAndResizesKeepTheLevel)
{
    const struct
    {
        const char* type;
        int width, height, zoom;
        int level, scrollbarHeight, labels;
        bool scrollbarShown;
    } cases[]{
        { "spectroscope", 300, 100, 0, 0, 9, 5, false },
        { "spectroscope", 500, 166, 0, 0, 14, 10, false },
        { "spectroscope", 500, 167, 0, 0, 15, 10, false },
        { "spectroscope", 300, 200, 2, 2, 15, 21, true },
        { "waveform", 150, 100, 3, 3, 9, 31, true },
        { "spectroscope", 100, 100, 25, 20, 9, 201, true },
        { "spectrogram", 300, 100, 2, 2, 9, 5, false }, // never shown zoomed
    };

    FakeWidgetHost host;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " " + juce::String (c.width) + "x" + juce::String (c.height) + " zoom " + juce::String (c.zoom));
        VelmoraSignalDisplay display (displayNode (c.type, c.width, c.height, " zoom(" + juce::String (c.zoom) + ")"), &host);

        for (int resize = 0; resize < 3; ++resize)
        {
            display.setSize (c.width + 10, c.height);
            display.setSize (c.width, c.height);

            EXPECT_EQ (display.getZoomLevel(), c.level) << "after resize " << resize;
            EXPECT_EQ (display.getScrollbarHeight(), c.scrollbarHeight);
            EXPECT_EQ (display.isScrollbarShown(), c.scrollbarShown);
            EXPECT_EQ (display.scrollbar.getX(), c.scrollbarShown ? 0 : -1000);

            const auto shownLevel = c.scrollbarShown ? c.level : 0;
            EXPECT_EQ (display.getDrawWidth(), (shownLevel + 1) * c.width);
            EXPECT_EQ (display.frequencyScale.getWidth(), (shownLevel + 1) * c.width);
            EXPECT_EQ (display.frequencyScale.getLabelCount(), c.labels);

            const auto buttonY = c.height - (c.scrollbarShown ? 2 * c.scrollbarHeight : c.scrollbarHeight) - 5;
            EXPECT_EQ (display.zoomInButton.getBounds(), juce::Rectangle<int> (c.width - 40, buttonY, 20, 20));
            EXPECT_EQ (display.zoomOutButton.getBounds(), juce::Rectangle<int> (c.width - 20, buttonY, 20, 20));
        }
    }
}

// Zoom buttons exist only for displays that can zoom; which parts show follows the display type.
TEST (VelmoraSignalDisplay, ControlsShownFollowTheDisplayType)
{
    const struct
    {
        const char* type;
        int zoom;
        bool buttons, scale;
    } cases[]{
        { "waveform", 0, true, false },
        { "spectroscope", 0, true, true },
        { "spectrogram", 0, false, false },
        { "lissajous", 0, false, false },
        { "waveform", -1, false, false },
        { "spectroscope", -1, false, true },
    };

    FakeWidgetHost host;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " zoom " + juce::String (c.zoom));
        VelmoraSignalDisplay display (displayNode (c.type, 200, 100, " zoom(" + juce::String (c.zoom) + ")"), &host);
        EXPECT_EQ (isChild (display, display.zoomInButton) && display.zoomInButton.isVisible(), c.buttons);
        EXPECT_EQ (isChild (display, display.zoomOutButton) && display.zoomOutButton.isVisible(), c.buttons);
        EXPECT_EQ (display.frequencyScale.isVisible(), c.scale);
    }

    // A change of type moves the controls with it; buttons never added stay away.
    auto node = displayNode ("waveform", 200, 100);
    VelmoraSignalDisplay display (node, &host);
    node.setProperty (VelmoraIds::displayType, "spectrogram", nullptr);
    EXPECT_FALSE (display.zoomInButton.isVisible());
    EXPECT_FALSE (display.scrollbar.isVisible());
    node.setProperty (VelmoraIds::displayType, "spectroscope", nullptr);
    EXPECT_TRUE (display.zoomInButton.isVisible());
    EXPECT_TRUE (display.frequencyScale.isVisible());

    auto lissajousNode = displayNode ("lissajous", 200, 100);
    VelmoraSignalDisplay lissajous (lissajousNode, &host);
    lissajousNode.setProperty (VelmoraIds::displayType, "waveform", nullptr);
    EXPECT_FALSE (isChild (lissajous, lissajous.zoomInButton));
}

// A press on a zoom button reaches the display as a change message; the scroll bar follows the level.
TEST (VelmoraSignalDisplay, ZoomButtonsStepTheLevelAndPlaceTheScrollBar)
{
    FakeWidgetHost host;
    VelmoraSignalDisplay display (displayNode ("spectroscope", 300, 200), &host);
    const auto press = [&] (RoundButton& button)
    {
        button.mouseDown (WidgetTestSupport::mouseAt (button, { 10.0f, 10.0f }));
        WidgetTestSupport::dispatchMessages (30);
    };

    press (display.zoomInButton);
    EXPECT_EQ (display.getZoomLevel(), 1);
    EXPECT_EQ (display.scrollbar.getX(), 0);
    EXPECT_EQ (display.scrollbar.getCurrentRange(), juce::Range<double> (0.0, 19.0));
    EXPECT_EQ (display.frequencyScale.getWidth(), 600);
    EXPECT_EQ (display.frequencyScale.getLabelCount(), 11);

    press (display.zoomOutButton);
    EXPECT_EQ (display.getZoomLevel(), 0);
    EXPECT_EQ (display.scrollbar.getX(), -1000);
    EXPECT_EQ (display.zoomInButton.getY(), 200 - 15 - 5);
    EXPECT_EQ (display.getDrawWidth(), 300);

    display.zoomIn (30);
    EXPECT_EQ (display.getZoomLevel(), 20);
    EXPECT_EQ (display.scrollbar.getCurrentRange().getLength(), 0.0);
    press (display.zoomInButton);
    EXPECT_EQ (display.getZoomLevel(), 20);

    // Scrolling at the deepest zoom (a range without length) keeps the drawing in place.
    display.scrollBarMoved (&display.scrollbar, 0.0);
    EXPECT_EQ (display.getXOffset(), 0);

    display.zoomOut();
    EXPECT_EQ (display.getZoomLevel(), 19);
    display.scrollBarMoved (&display.scrollbar, 0.5);
    EXPECT_EQ (display.getXOffset(), -(int) (0.5 / 1.0 * 6000));
    EXPECT_EQ (display.frequencyScale.getX(), display.getXOffset());
}

// Only the first half of a waveform's values is drawn, spread over the width, +1 at the top.
TEST (VelmoraSignalDisplay, AWaveformIsDrawnFromTheFirstHalfOfItsValues)
{
    FakeWidgetHost host;
    VelmoraSignalDisplay display (displayNode ("waveform", 200, 100), &host);
    deliver (host, display, "asig", valuesOf ({ 0.5f, 0.5f, -0.5f, -0.5f, 1.0f, 1.0f, 1.0f, 1.0f }));

    EXPECT_EQ (host.signalRequests.joinIntoString (", "), "asig waveform");
    EXPECT_EQ (display.getNumPoints(), 4);

    const auto image = renderOnBlack (display);
    EXPECT_TRUE (pixelIs (image, 25, 25, red, 60)) << "0.5 a quarter down";
    EXPECT_TRUE (pixelIs (image, 125, 75, red, 60)) << "-0.5 three quarters down";
    EXPECT_TRUE (pixelIs (image, 75, 50, red, 60)) << "the fall between them";
    EXPECT_EQ (countReddish (image, { 0, 0, 200, 10 }), 0) << "the second half (1.0) is not drawn";
    EXPECT_EQ (countReddish (image, { 160, 0, 40, 100 }), 0) << "the last point is at three quarters of the width";
    EXPECT_TRUE (pixelIs (image, 180, 10, background, 2));
}

// Points are drawn again on every repaint until new ones arrive; with no new draw the host is not asked.
TEST (VelmoraSignalDisplay, ARepaintWithoutNewDataDrawsTheLastTrace)
{
    FakeWidgetHost host;
    VelmoraSignalDisplay display (displayNode ("waveform", 200, 100), &host);

    display.timerCallback();
    EXPECT_TRUE (host.signalRequests.isEmpty()) << "no new points, nothing to ask for";
    EXPECT_EQ (countReddish (renderOnBlack (display), display.getLocalBounds()), 0);

    deliver (host, display, "asig", valuesOf ({ 0.5f, 0.5f, 0.5f, 0.5f }));
    const auto first = countReddish (renderOnBlack (display), display.getLocalBounds());
    EXPECT_GT (first, 100);

    display.timerCallback(); // the engine drew nothing new
    EXPECT_EQ (host.signalRequests.size(), 1);
    EXPECT_EQ (countReddish (renderOnBlack (display), display.getLocalBounds()), first);

    display.setSize (201, 100);
    display.setSize (200, 100);
    EXPECT_EQ (countReddish (renderOnBlack (display), display.getLocalBounds()), first) << "after a resize";

    deliver (host, display, "asig", {});
    EXPECT_EQ (countReddish (renderOnBlack (display), display.getLocalBounds()), 0) << "a signal that is gone";
}

// x values run from the left (-1) to the right edge (+1), y values from the top (-1) to the bottom.
TEST (VelmoraSignalDisplay, ALissajousFigurePlotsTheFirstSignalAgainstTheSecond)
{
    FakeWidgetHost host;
    auto node = parseNode ("signaldisplay bounds(0, 0, 200, 100), displayType(\"lissajous\"), signalVariable(\"left\", \"right\"), "
                           "colour(255, 0, 0), backgroundColour(16, 32, 48), outlineThickness(2)");
    VelmoraSignalDisplay display (node, &host);

    host.signals["left"] = valuesOf ({ -1.0f, 1.0f });
    host.signals["right"] = valuesOf ({ 1.0f, -1.0f });
    host.newSignals.insert ("left");
    display.timerCallback();

    EXPECT_EQ (host.signalRequests.joinIntoString (", "), "left lissajous, right lissajous");
    const auto image = renderOnBlack (display);
    EXPECT_TRUE (pixelIs (image, 100, 50, red, 60));
    EXPECT_TRUE (pixelIs (image, 50, 75, red, 60)) << "the line from bottom left";
    EXPECT_TRUE (pixelIs (image, 150, 25, red, 60)) << "to top right";
    EXPECT_TRUE (pixelIs (image, 50, 25, background, 2));

    // One name is not a figure: nothing is asked for or drawn.
    node.setProperty (VelmoraIds::signalVariable, juce::Array<juce::var> ({ "left" }), nullptr);
    host.signalRequests.clear();
    host.newSignals.insert ("left");
    display.timerCallback();
    EXPECT_TRUE (host.signalRequests.isEmpty());
}

TEST (VelmoraSignalDisplay, TheSkewedOutlineShowsBinsTowardsTheLowEnd)
{
    const struct
    {
        int i, n;
        float skew;
        int bin;
    } cases[]{
        { 256, 512, 2.0f, 128 },
        { 510, 512, 2.0f, 508 },
        { 256, 512, 1.0f, 256 },
        { 256, 512, 0.5f, 362 },
        { 0, 512, 1.0f, 0 },
        { 0, 512, -1.0f, -1 }, // 0 to a negative power
        { 10, 512, std::numeric_limits<float>::quiet_NaN(), -1 },
        { 10, 0, 1.0f, -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (VelmoraSignalDisplay::getSkewedBin (c.i, c.n, c.skew), c.bin) << c.i << " of " << c.n << " skew " << c.skew;
}

// Each drawn bin is a vertical stroke from the previous bin's height to its own; 0.2 reaches the top.
TEST (VelmoraSignalDisplay, ASpectrumIsDrawnAsAnOutlineOfItsBins)
{
    FakeWidgetHost host;
    VelmoraSignalDisplay display (displayNode ("spectroscope", 200, 100, " zoom(-1)"), &host);
    juce::Array<float, juce::CriticalSection> spectrum;
    spectrum.insertMultiple (0, 0.0f, 100);
    spectrum.set (50, 0.2f); // x 100, to the top
    spectrum.set (20, 0.1f); // x 40, half way
    spectrum.set (21, 5.0f); // odd bins are skipped
    spectrum.set (70, std::numeric_limits<float>::infinity());
    deliver (host, display, "asig", spectrum);

    EXPECT_EQ (host.signalRequests.joinIntoString (", "), "asig spectroscope");
    EXPECT_EQ (display.getNumPoints(), 100);

    display.frequencyScale.setVisible (false); // the labels would cover the top edge
    const auto image = renderOnBlack (display);
    EXPECT_GT (countReddish (image, { 99, 0, 3, 100 }), 80) << "the loud bin's stroke spans the height";
    EXPECT_GT (countReddish (image, { 103, 0, 3, 100 }), 80) << "the next bin's stroke falls back";
    EXPECT_GT (countReddish (image, { 39, 52, 3, 46 }), 40) << "the half-height bin";
    EXPECT_EQ (countReddish (image, { 36, 0, 10, 48 }), 0) << "nothing above it: the loud odd bin is skipped";
    EXPECT_EQ (countReddish (image, { 110, 0, 90, 97 }), 0) << "silent and non-finite bins stay at the bottom";
}

// The newest spectrum fills the two rightmost columns, low bins at the bottom, and the picture
// moves one pixel left per update; brightness is each bin's share of the loudest.
TEST (VelmoraSignalDisplay, SpectrogramColumnsScrollLeftWithLowBinsAtTheBottom)
{
    FakeWidgetHost host;
    VelmoraSignalDisplay display (displayNode ("spectrogram", 512, 300), &host);
    const auto& image = display.getSpectrogramImage();
    ASSERT_EQ (image.getWidth(), 512);
    ASSERT_EQ (image.getHeight(), 300);

    juce::Array<float, juce::CriticalSection> spectrum;
    spectrum.insertMultiple (0, 0.0f, 300);
    spectrum.set (0, 1.0f);   // the lowest bin, loudest
    spectrum.set (299, 0.5f); // the highest bin at half
    deliver (host, display, "asig", spectrum);

    const auto brightness = [&] (int x, int y)
    { return image.getPixelAt (x, y).getBrightness(); };
    const auto loudest = 1.0f / 1.1f; // v / max (v + 0.1, m)
    EXPECT_NEAR (brightness (511, 299), loudest, 0.02f);
    EXPECT_NEAR (brightness (510, 299), loudest, 0.02f);
    EXPECT_NEAR (brightness (511, 0), 0.5f, 0.02f) << "the top row holds the highest bin";
    EXPECT_NEAR (brightness (511, 150), 0.0f, 0.01f);
    EXPECT_EQ (image.getPixelAt (511, 150).getAlpha(), 255) << "quiet bins are black, not clear";
    EXPECT_EQ (image.getPixelAt (509, 299).getAlpha(), 0) << "one update, one column";

    // A weak spectrum: a bin's level never passes v / (v + 0.1).
    juce::Array<float, juce::CriticalSection> weak;
    weak.insertMultiple (0, 0.0f, 300);
    weak.set (0, 0.05f);
    deliver (host, display, "asig", weak);
    EXPECT_NEAR (brightness (511, 299), 0.05f / 0.15f, 0.02f);
    EXPECT_NEAR (brightness (509, 299), loudest, 0.02f) << "the first column moved one pixel left";
    EXPECT_EQ (image.getPixelAt (508, 299).getAlpha(), 0);

    // An all-zero spectrum gives a black column; the widget shows the picture stretched over itself.
    juce::Array<float, juce::CriticalSection> silence;
    silence.insertMultiple (0, 0.0f, 300);
    deliver (host, display, "asig", silence);
    EXPECT_NEAR (brightness (511, 299), 0.0f, 0.01f);
    EXPECT_NEAR (brightness (508, 299), loudest, 0.02f);

    display.setSize (1024, 600);
    const auto shown = renderOnBlack (display);
    EXPECT_GT (shown.getPixelAt (1016, 599).getBrightness(), 0.4f) << "the first column, stretched to twice its size";
    EXPECT_LT (shown.getPixelAt (1017, 300).getBrightness(), 0.1f);
    EXPECT_TRUE (pixelIs (shown, 200, 300, background, 2)) << "clear parts show the background";
}

// Timer, skew and frequency range follow the node; rates below 1 ms poll every millisecond.
TEST (VelmoraSignalDisplay, PropertyChangesReachTheTimerAndTheScale)
{
    FakeWidgetHost host;
    auto node = displayNode ("spectroscope", 200, 100, " updateRate(0)");
    VelmoraSignalDisplay display (node, &host);
    EXPECT_EQ (display.getTimerInterval(), 1);

    const struct
    {
        double rate;
        int interval;
    } rates[]{ { 50.0, 50 }, { -20.0, 1 }, { 12.9, 12 } };

    for (const auto& r : rates)
    {
        node.setProperty (VelmoraIds::updaterate, r.rate, nullptr);
        EXPECT_EQ (display.getTimerInterval(), r.interval) << r.rate;
    }

    node.setProperty (VelmoraIds::max, 8000, nullptr);
    EXPECT_EQ (display.frequencyScale.getMaxFrequency(), 8000);
    node.setProperty (VelmoraIds::min, 9000.7, nullptr);
    EXPECT_EQ (display.frequencyScale.getMinFrequency(), 9000);
    EXPECT_EQ (display.frequencyScale.getMaxFrequency(), 9000) << "a maximum below the minimum is raised to it";
}

// The polled name is the node's current "signalVariable".
TEST (VelmoraSignalDisplay, TheTimerPollsTheCurrentSignalName)
{
    FakeWidgetHost host;
    auto node = displayNode ("waveform", 200, 100, " updateRate(5)");
    VelmoraSignalDisplay display (node, &host);
    node.setProperty (VelmoraIds::signalVariable, juce::Array<juce::var> ({ "other" }), nullptr);

    host.signals["other"] = valuesOf ({ 0.0f, 0.0f, 0.0f, 0.0f });
    host.newSignals.insert ("asig");
    host.newSignals.insert ("other");
    WidgetTestSupport::dispatchMessages (100);

    EXPECT_EQ (host.signalRequests.joinIntoString (", "), "other waveform");
    EXPECT_EQ (host.newSignals.count ("asig"), 1u) << "the old name is no longer polled";
}
