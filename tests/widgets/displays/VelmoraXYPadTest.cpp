#include "DecorationTestSupport.h"

#include "tests/processor/WidgetSyncFixtures.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraXYPad.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using namespace WidgetTestSupport;
namespace Ids = VelmoraIds;

const char* const padLine = "xypad bounds(0, 0, 200, 200) channel(\"px\", \"py\") rangeX(0, 1, 0) rangeY(0, 1, 0)";

/** A mouse event with the given buttons held, at position on the pad, pressed at downPosition. */
juce::MouseEvent buttonAt (juce::Component& component, juce::ModifierKeys::Flags buttons, juce::Point<float> position,
                           juce::Point<float> downPosition)
{
    return mouseAt (component, position, downPosition, 1, buttons);
}

/** The pad of the document, the processor's automator for it, and the instrument, editor open. */
struct OpenPad : public OpenInstrument
{
    explicit OpenPad (const juce::String& line = juce::String (padLine) + " name(\"pad\")")
        : OpenInstrument (instrumentPlaying ("kx chnget \"px\"\nky chnget \"py\"\nouts a(kx), a(ky)"),
                          "form size(300, 300)\n" + line)
    {
    }

    VelmoraXYPad* pad() const { return find<VelmoraXYPad> ("pad"); }

    XYPadAutomator& automator() const { return *processor->getXYAutomators().getFirst(); }
};

/** Lets the message thread (and so the automators' timers) run until the condition holds, for at
    most five seconds.
*/
bool dispatchUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 500 && ! condition(); ++i)
        dispatchMessages (10);

    return condition();
}

/** While it lives, a second pad of the document's pad name has the automator; then it goes, with
    the editor left open (as when the form is rebuilt).
*/
void letAPassingPadTakeTheAutomator (OpenPad& instrument, juce::Line<float> throwLine)
{
    auto node = findWidgetTree (instrument.processor->getWidgetTree(), "px", true);
    FakeWidgetHost host;
    VelmoraXYPad passing (node, &host);
    instrument.processor->addXYAutomator (passing, passing, node);
    instrument.processor->enableXYAutomator ("pad", true, throwLine);
}
} // namespace

TEST (VelmoraXYPad, PositionsGiveValuesWithYUpwardAndLimitsThatHold)
{
    FakeWidgetHost host;
    auto node = parseNode (juce::String (padLine) + " name(\"pad\") valuePrefix(\"x=\",\"y=\") valuePostfix(\"Hz\",\"dB\")");
    VelmoraXYPad pad (node, &host);

    // 200 x 200: the area from (4, 4), 192 x 166; the value travel is 168 across and 142 down.
    EXPECT_EQ (pad.getPadArea(), juce::Rectangle<float> (4.0f, 4.0f, 192.0f, 166.0f));
    EXPECT_EQ (pad.getXSlider().getName(), "pad_x");
    EXPECT_EQ (pad.getYSlider().getName(), "pad_y");

    const struct
    {
        juce::Point<float> topLeft;
        float x, reportedY;
    } cases[]{
        { { 4.0f, 4.0f }, 0.0f, 1.0f },     // top left: maxY is at the top
        { { 88.0f, 75.0f }, 0.5f, 0.5f },   // the middle of the travel
        { { 172.0f, 146.0f }, 1.0f, 0.0f }, // the travel's far corner
        { { 500.0f, -80.0f }, 1.0f, 1.0f }, // beyond: clamped to the limits
    };

    for (const auto& c : cases)
    {
        const auto values = pad.getValueFromPosition (c.topLeft);
        EXPECT_NEAR (pad.getXSlider().getValue(), c.x, 1.0e-5) << c.topLeft.toString();
        EXPECT_NEAR (pad.getYSlider().getValue(), c.reportedY, 1.0e-5) << c.topLeft.toString();
        EXPECT_NEAR (values.y, 1.0f - c.reportedY, 1.0e-5f) << "returned y is the downward value";
    }

    pad.getValueFromPosition ({ 88.0f, 75.0f });
    EXPECT_EQ (pad.getXValueLabel().getText(), "x=0.500Hz");
    EXPECT_EQ (pad.getYValueLabel().getText(), "y=0.500dB");

    // The node's values place the ball (clamped into the area), and send nothing back.
    node.setProperty (Ids::valueX, 1.0, nullptr);
    node.setProperty (Ids::valueY, 1.0, nullptr);
    EXPECT_EQ (pad.getBall().getPosition(), juce::Point<int> (172, 4));
    EXPECT_EQ (pad.getBall().getWidth(), 20);
}

TEST (VelmoraXYPad, EqualLimitsAndTinyPadsKeepFiniteValues)
{
    FakeWidgetHost host;
    auto node = parseNode (juce::String (padLine) + " name(\"flat\")");
    node.setProperty (Ids::minxX, 0.25, nullptr);
    node.setProperty (Ids::maxX, 0.25, nullptr);
    VelmoraXYPad pad (node, &host);

    pad.getValueFromPosition ({ 50.0f, 50.0f });
    EXPECT_TRUE (std::isfinite (pad.getXSlider().getValue()));
    EXPECT_TRUE (std::isfinite (pad.getYSlider().getValue()));
    EXPECT_TRUE (pad.getXValueLabel().getText().startsWith ("0.25"));

    node.setProperty (Ids::valueX, 0.25, nullptr);
    node.setProperty (Ids::valueY, 0.5, nullptr);
    EXPECT_GE (pad.getBall().getX(), 0);

    // A pad of no size: every position gives the limits, never NaN.
    pad.setSize (0, 0);
    for (const auto point : { juce::Point<float> (0.0f, 0.0f), juce::Point<float> (-20.0f, -20.0f), juce::Point<float> (5.0f, 5.0f) })
    {
        const auto values = pad.getValueFromPosition (point);
        EXPECT_TRUE (std::isfinite (values.x) && std::isfinite (values.y)) << point.toString();
        EXPECT_GE (values.y, 0.0f);
        EXPECT_LE (values.y, 1.0f);
    }

    const auto image = DecorationTestSupport::renderOn (pad, juce::Colours::white);
    EXPECT_EQ (image.getWidth(), 0);
}

TEST (VelmoraXYPad, ARightButtonThrowStartsTheAutomatorAndAnyPressStopsIt)
{
    FakeWidgetHost host;
    auto node = parseNode (juce::String (padLine) + " name(\"pad\")");
    auto created = VelmoraXYPad::create (host, node);
    auto& pad = dynamic_cast<VelmoraXYPad&> (*created);

    EXPECT_EQ (host.attachedSliders.size(), 2u);
    EXPECT_EQ (host.xyRequests, juce::StringArray ("add pad"));

    const auto right = juce::ModifierKeys::rightButtonModifier;
    const juce::Point<float> start (60.0f, 60.0f), end (120.0f, 90.0f);
    pad.mouseDown (buttonAt (pad, right, start, start));
    pad.mouseDrag (buttonAt (pad, right, end, start));
    pad.mouseUp (buttonAt (pad, right, end, start));

    EXPECT_EQ (host.xyRequests, juce::StringArray ({ "add pad", "stop pad", "start pad" }));
    EXPECT_TRUE (pad.isThrown());

    // Both ends read as a ball corner: (60, 60) -> x (56 / 168), yDown (56 / 142).
    EXPECT_NEAR (host.lastXYLine.getStartX(), 56.0f / 168.0f, 1.0e-5f);
    EXPECT_NEAR (host.lastXYLine.getStartY(), 56.0f / 142.0f, 1.0e-5f);
    EXPECT_NEAR (host.lastXYLine.getEndX(), 116.0f / 168.0f, 1.0e-5f);
    EXPECT_NEAR (host.lastXYLine.getEndY(), 86.0f / 142.0f, 1.0e-5f);
    EXPECT_NEAR (pad.getXSlider().getValue(), 116.0 / 168.0, 1.0e-5) << "the sliders end at the release";

    // A left press and release stops and never starts.
    pad.mouseDown (buttonAt (pad, juce::ModifierKeys::leftButtonModifier, start, start));
    pad.mouseUp (buttonAt (pad, juce::ModifierKeys::leftButtonModifier, start, start));
    EXPECT_EQ (host.xyRequests.size(), 4);
    EXPECT_EQ (host.xyRequests[3], "stop pad");
    EXPECT_FALSE (pad.isThrown());
}

TEST (XYPadAutomation, StepsBounceAtTheLimitsAndMoveThePadsParameters)
{
    OpenPad instrument;
    ASSERT_NE (instrument.pad(), nullptr);
    ASSERT_EQ (instrument.processor->getXYAutomators().size(), 1);
    auto& automator = instrument.automator();
    auto& pad = *instrument.pad();

    instrument.processor->enableXYAutomator ("pad", true, { 0.2f, 0.5f, 0.4f, 0.5f });
    EXPECT_TRUE (automator.isTimerRunning());
    automator.stopTimer(); // the test takes the steps itself
    EXPECT_NEAR (automator.dx, 0.01f, 1.0e-6f);
    EXPECT_EQ (automator.dy, 0.0f);

    automator.timerCallback();
    EXPECT_NEAR (automator.xValue, 0.41, 1.0e-5);
    EXPECT_NEAR (pad.getXSlider().getValue(), 0.41, 1.0e-5);
    EXPECT_NEAR (pad.getYSlider().getValue(), 0.5, 1.0e-5);
    EXPECT_FALSE (automator.repaintRequested) << "the pad repainted once and cleared the request";

    // Up to 1, where the pad sees the value before the limit once, then back down.
    int steps = 1;
    while (automator.dx > 0.0f && steps < 200)
    {
        automator.timerCallback();
        ++steps;
    }

    EXPECT_NEAR (steps, 60, 1);
    EXPECT_GE (automator.xValue, 1.0 - 1.0e-5);
    EXPECT_EQ (automator.x, 1.0f);
    automator.timerCallback();
    EXPECT_NEAR (automator.xValue, 0.99, 1.0e-4);
    EXPECT_NEAR (automator.y, 0.5f, 1.0e-6f);

    // The host parameter follows the pad's sliders (which tell the editor asynchronously).
    dispatchMessages (20);
    EXPECT_NEAR (instrument.processor->findPluginParameter ("pad_x")->hostParameter->getCurrentValue(), 0.99f, 1.0e-4f);

    // With the editor closed, the automator moves the parameters and channels itself.
    instrument.editor.reset();
    for (int i = 0; i < 5; ++i)
        automator.timerCallback();

    EXPECT_NEAR (instrument.channel ("px"), 0.94, 1.0e-4);
    EXPECT_NEAR (instrument.channel ("py"), 0.5, 1.0e-4) << "the reported, upward y";
    const auto played = instrument.play (256);
    EXPECT_NEAR (played.getSample (0, 255), 0.94f, 1.0e-3f);

    // A new editor's pad takes the automator over.
    instrument.editor = std::make_unique<VelmoraPluginEditor> (*instrument.processor, getProgramWidgetTable());
    ASSERT_EQ (instrument.processor->getXYAutomators().size(), 1);
    automator.timerCallback();
    EXPECT_NEAR (instrument.pad()->getXSlider().getValue(), 0.93, 1.0e-4);

    // A press stops it, keeping its position.
    auto& newPad = *instrument.pad();
    newPad.mouseDown (buttonAt (newPad, juce::ModifierKeys::leftButtonModifier, { 20.0f, 20.0f }, { 20.0f, 20.0f }));
    EXPECT_FALSE (automator.isTimerRunning());
    EXPECT_NEAR (automator.x, 0.93f, 1.0e-4f);
}

TEST (XYPadAutomation, ADeletedPadNeverHearsAStepAndTheProcessorStopsItsAutomators)
{
    auto instrument = std::make_unique<OpenPad>();
    auto& automator = instrument->automator();

    {
        // A second pad of the name (a rebuilt form) takes over, then goes while the editor is open.
        auto node = findWidgetTree (instrument->processor->getWidgetTree(), "px", true);
        FakeWidgetHost host;
        VelmoraXYPad replacement (node, &host);
        instrument->processor->addXYAutomator (replacement, replacement, node);
        ASSERT_EQ (instrument->processor->getXYAutomators().size(), 1);
    }

    instrument->processor->enableXYAutomator ("pad", true, { 0.0f, 0.0f, 0.5f, 0.5f });
    automator.timerCallback(); // would call the deleted pad

    EXPECT_NEAR (automator.xValue, 0.525, 1.0e-5);

    // A zero-length throw sends the same values each step.
    instrument->processor->enableXYAutomator ("pad", true, { 0.3f, 0.3f, 0.3f, 0.3f });
    automator.timerCallback();
    automator.timerCallback();
    EXPECT_NEAR (automator.xValue, 0.3, 1.0e-6);

    // Destroyed while running: the automators go before the parameters they hold.
    instrument.reset();
}

TEST (VelmoraXYPad, AFreshPadsFirstClickAtAnAxisMinimumReachesTheHostParametersAndChannels)
{
    // The pad starts at x 0.25 and y 0.5; each click puts one axis or both at its minimum.
    const struct
    {
        const char* where;
        juce::Point<float> press;
        double x, y;
    } cases[]{
        { "bottom edge", { 98.0f, 199.0f }, 0.5, 0.0 },
        { "left edge", { 1.0f, 85.0f }, 0.0, 0.5 },
        { "bottom left corner", { 1.0f, 199.0f }, 0.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        OpenPad instrument (juce::String ("xypad bounds(0, 0, 200, 200) channel(\"px\", \"py\") rangeX(0, 1, 0.25) rangeY(0, 1, 0.5) name(\"pad\")"));
        auto* pad = instrument.pad();
        ASSERT_NE (pad, nullptr);
        ASSERT_EQ (instrument.channel ("px"), 0.25);
        ASSERT_EQ (instrument.channel ("py"), 0.5);
        auto& xParameter = *instrument.processor->findPluginParameter ("pad_x")->hostParameter;
        auto& yParameter = *instrument.processor->findPluginParameter ("pad_y")->hostParameter;
        HostRecorder xHost (xParameter), yHost (yParameter);

        pad->mouseDown (mouseAt (*pad, c.press));
        pad->mouseUp (mouseAt (*pad, c.press));
        dispatchMessages (30);

        EXPECT_NEAR (instrument.channel ("px"), c.x, 1.0e-6) << c.where;
        EXPECT_NEAR (instrument.channel ("py"), c.y, 1.0e-6) << c.where;

        // The host hears of every axis that moved, the one that went to its minimum too.
        const auto heard = [] (const HostRecorder& host, double value)
        { return std::find (host.events.begin(), host.events.end(), "value " + juce::String (value, 3)) != host.events.end(); };
        EXPECT_EQ (heard (xHost, c.x), c.x != 0.25) << c.where;
        EXPECT_EQ (heard (yHost, c.y), c.y != 0.5) << c.where;

        if (c.x != 0.25)
            EXPECT_NEAR (xParameter.getCurrentValue(), c.x, 1.0e-6) << c.where;

        if (c.y != 0.5)
            EXPECT_NEAR (yParameter.getCurrentValue(), c.y, 1.0e-6) << c.where;

        const auto played = instrument.play (256);
        EXPECT_NEAR (played.getSample (1, 255), c.y, 1.0e-6) << c.where << ": the instrument reads the new y";
    }
}

TEST (XYPadAutomation, AThrowWhosePadWentWaitsWithItsTimerStoppedUntilAPadTakesItOver)
{
    OpenPad instrument;
    auto& automator = instrument.automator();

    letAPassingPadTakeTheAutomator (instrument, { 0.2f, 0.5f, 0.4f, 0.5f });
    ASSERT_TRUE (automator.isTimerRunning());

    // Its next step finds the editor open and no pad: the timer stops, the position stays.
    ASSERT_TRUE (dispatchUntil ([&]
                                { return ! automator.isTimerRunning(); }));
    EXPECT_TRUE (automator.isWaitingForPad());
    const auto waitingAt = automator.x;
    dispatchMessages (100);
    EXPECT_EQ (automator.x, waitingAt);

    // A new editor's pad takes it over, and the throw goes on there.
    instrument.editor.reset();
    EXPECT_FALSE (automator.isTimerRunning()) << "closing the editor does not wake it";
    instrument.editor = std::make_unique<VelmoraPluginEditor> (*instrument.processor, getProgramWidgetTable());
    EXPECT_TRUE (automator.isTimerRunning());
    EXPECT_FALSE (automator.isWaitingForPad());
    auto& pad = *instrument.pad();
    EXPECT_TRUE (dispatchUntil ([&]
                                { return pad.getXSlider().getValue() > waitingAt + 0.005; }));
    EXPECT_TRUE (dispatchUntil ([&]
                                { return instrument.channel ("px") > waitingAt + 0.005; }));

    // A stop request while it waits is a stop: the next pad leaves it stopped.
    letAPassingPadTakeTheAutomator (instrument, { 0.2f, 0.5f, 0.4f, 0.5f });
    ASSERT_TRUE (dispatchUntil ([&]
                                { return automator.isWaitingForPad(); }));
    instrument.processor->enableXYAutomator ("pad", false, { 0.0f, 0.0f, 1.0f, 1.0f });
    instrument.editor.reset();
    instrument.editor = std::make_unique<VelmoraPluginEditor> (*instrument.processor, getProgramWidgetTable());
    EXPECT_FALSE (automator.isTimerRunning());
    EXPECT_FALSE (automator.isWaitingForPad());
}
