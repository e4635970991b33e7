/*
 * Builds two-thumb sliders from declaration text and drives them with synthetic mouse events, node
 * changes and message-loop runs. Most tests use a fixture whose fake host records channel writes,
 * so a value can be followed from the node to the thumbs and on to the channels. The last test
 * opens a real Csound instrument and follows a drag through plugin parameters and channels into
 * rendered samples. Work that the widget posts asynchronously shows up once the message queue has
 * run, so some checks are preceded by a dispatch.
 */
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraRangeSlider.h"

using namespace WidgetTestSupport;

namespace
{
/** Range sliders from declaration lines on a fake host. */
struct RangeFixture : public ::testing::Test
{
    // The widget receives the address of the fixture's host. Test bodies hold the returned pointer
    // in a local variable, so the widget is destroyed before the host.
    std::unique_ptr<VelmoraRangeSlider> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraRangeSlider> (parseNode (declaration), &host);
    }

    FakeWidgetHost host;
};

// 200 pixels cover 100 units, so one unit is 2 pixels and the thumbs at 20 and 60 sit 40 and 120
// pixels along. The mouse positions in the drag tests rest on these numbers.
const juce::String horizontalRange ("hrange bounds(0, 0, 200, 30) channel(\"lo\", \"hi\") range(0, 100, 20:60, 1, 1)");
} // namespace

//==============================================================================
TEST_F (RangeFixture, NodeGivesStyleRangeAndBothValues)
{
    auto range = make (horizontalRange);
    EXPECT_EQ (range->slider.getSliderStyle(), juce::Slider::TwoValueHorizontal);
    EXPECT_EQ (range->slider.getName(), range->getName());
    EXPECT_EQ (range->slider.getMinValue(), 20.0);
    EXPECT_EQ (range->slider.getMaxValue(), 60.0);
    EXPECT_EQ (range->slider.getMaximum(), 100.0);
    EXPECT_EQ (range->channels[0], "lo");
    EXPECT_EQ (range->channels[1], "hi");

    // Any kind but "horizontal" stands upright.
    for (const auto* kind : { "vertical", "", "sideways" })
    {
        auto other = make (juce::String ("hrange bounds(0, 0, 30, 200) channel(\"a\", \"b\") kind(\"") + kind + "\")");
        EXPECT_EQ (other->slider.getSliderStyle(), juce::Slider::TwoValueVertical) << kind;
    }
}

TEST_F (RangeFixture, NodeValuesMoveTheThumbsSilentlyAndWriteBothChannels)
{
    auto range = make (horizontalRange);
    CountingListener listener;
    range->slider.addListener (&listener);
    // Messages left over from construction are delivered first and the counter is then cleared, so
    // that the count below covers the node change alone.
    dispatchMessages();
    listener.changes = 0;

    range->widgetData.setProperty (VelmoraIds::minValue, 30.0, nullptr);
    dispatchMessages();

    EXPECT_EQ (range->slider.getMinValue(), 30.0);
    EXPECT_EQ (listener.changes, 0);
    // Just the minimum changed in the node, yet the host has to hold both ends: 30 for "lo" and
    // the untouched 60 for "hi".
    EXPECT_EQ (host.values.at ("lo"), 30.0f);
    EXPECT_EQ (host.values.at ("hi"), 60.0f);
    range->slider.removeListener (&listener);
}

TEST_F (RangeFixture, WholeRangeDragKeepsTheWidthAndStopsExactlyAtTheLimits)
{
    auto range = make (horizontalRange);
    auto& slider = range->slider;
    const juce::Point<float> between (80.0f, 15.0f);

    // 200 pixels for 100 units: 40 pixels right move the range by 20.
    slider.mouseDown (mouseAt (slider, between));
    EXPECT_TRUE (slider.isDraggingRange);
    // The third argument stays at the press point, so each drag event describes the whole distance
    // from the press and not a step from the previous event.
    slider.mouseDrag (mouseAt (slider, between.translated (40.0f, 0.0f), between));
    EXPECT_EQ (slider.getMinValue(), 40.0);
    EXPECT_EQ (slider.getMaxValue(), 80.0);

    // Far past the end: the maximum stops at the limit and the minimum keeps the width.
    slider.mouseDrag (mouseAt (slider, between.translated (500.0f, 0.0f), between));
    // 500 pixels would be 250 units. The maximum is held at 100, and the minimum becomes 100 - 40
    // = 60 because the width of 40 is kept.
    EXPECT_EQ (slider.getMaxValue(), 100.0);
    EXPECT_EQ (slider.getMinValue(), 60.0);

    slider.mouseDrag (mouseAt (slider, between.translated (-500.0f, 0.0f), between));
    // Still the same press: the offset now counts from the starting range 20 to 60, not from the
    // clamped 60 to 100, and the lower limit gives 0 to 40.
    EXPECT_EQ (slider.getMinValue(), 0.0);
    EXPECT_EQ (slider.getMaxValue(), 40.0);
    slider.mouseUp (mouseAt (slider, between.translated (-500.0f, 0.0f), between));
}

TEST_F (RangeFixture, VerticalWholeRangeDragMovesUpWithTheMouse)
{
    auto range = make ("vrange bounds(0, 0, 30, 200) channel(\"lo\", \"hi\") range(0, 100, 20:60, 1, 1)");
    auto& slider = range->slider;

    // The range spans 40 to 120 pixels up from the bottom; press at 80 up (y = 120).
    const juce::Point<float> between (15.0f, 120.0f);
    slider.mouseDown (mouseAt (slider, between));
    ASSERT_TRUE (slider.isDraggingRange);
    // Screen y grows downwards, so -20 pixels is upwards and adds 20 / 200 * 100 = 10 units to
    // both ends.
    slider.mouseDrag (mouseAt (slider, between.translated (0.0f, -20.0f), between));
    EXPECT_EQ (slider.getMinValue(), 30.0);
    EXPECT_EQ (slider.getMaxValue(), 70.0);
}

TEST_F (RangeFixture, PressOnAThumbDragsOnlyThatThumb)
{
    auto range = make (horizontalRange);
    auto& slider = range->slider;
    // The radius is asked of the look and feel in use, so the edge position stays right if the
    // thumb size changes.
    const auto radius = (float) slider.getLookAndFeel().getSliderThumbRadius (slider);

    // Exactly at the minimum's position + the thumb radius is not between the thumbs.
    const juce::Point<float> atEdge (40.0f + radius, 15.0f);
    slider.mouseDown (mouseAt (slider, atEdge));
    EXPECT_FALSE (slider.isDraggingRange);
    slider.mouseUp (mouseAt (slider, atEdge));

    const juce::Point<float> onMinimum (40.0f, 15.0f);
    slider.mouseDown (mouseAt (slider, onMinimum));
    // The drag ends 20 pixels along, which is about 10 on this scale. The checks ask for a minimum
    // strictly between 0 and 20 and for a maximum that has not moved.
    slider.mouseDrag (mouseAt (slider, onMinimum.translated (-20.0f, 0.0f), onMinimum));
    slider.mouseUp (mouseAt (slider, onMinimum.translated (-20.0f, 0.0f), onMinimum));
    EXPECT_LT (slider.getMinValue(), 20.0);
    EXPECT_GT (slider.getMinValue(), 0.0);
    EXPECT_EQ (slider.getMaxValue(), 60.0);
}

TEST_F (RangeFixture, TheFirstLayoutSeesTheStyleAndCaptionInEveryFormStyle)
{
    for (const auto* formStyle : { "", "legacy" })
    {
        // The form style has to be on the host before the widget is made, because the bounds are
        // read straight after construction with no later layout.
        host.formStyle = formStyle;
        auto range = make ("hrange bounds(0, 0, 200, 30) channel(\"lo\", \"hi\") text(\"Band\")");
        const auto labelWidth = range->textLabel.getFont().getStringWidthFloat ("Band") + 10.0f;

        EXPECT_TRUE (range->textLabel.isVisible()) << formStyle;
        EXPECT_EQ (range->textLabel.getBounds(), juce::Rectangle<int> (0, 0, (int) labelWidth, 30)) << formStyle;
        // The slider starts where the caption ends and gives up 1.1 caption widths. With a caption
        // width of 40, it would start at 40 and be 200 - 44 = 156 wide.
        EXPECT_EQ (range->slider.getBounds(), juce::Rectangle<int> ((int) labelWidth, 0, (int) (200.0f - labelWidth * 1.1f), 30)) << formStyle;
    }

    auto vertical = make ("vrange bounds(0, 0, 40, 200) channel(\"lo\", \"hi\") text(\"Band\")");
    EXPECT_EQ (vertical->textLabel.getBounds(), juce::Rectangle<int> (0, 180, 40, 20));
    // From 4 to 184, the slider reaches 4 pixels into the caption, which starts at 180.
    EXPECT_EQ (vertical->slider.getBounds(), juce::Rectangle<int> (0, 4, 40, 180));
}

TEST_F (RangeFixture, BubbleShowsBothChannelsOnlyWhenAskedFor)
{
    auto plain = make (horizontalRange);
    plain->slider.mouseEnter (mouseAt (plain->slider, { 10.0f, 10.0f }));
    EXPECT_TRUE (plain->popupBubble.getShownText().isEmpty());

    auto prefixed = make (horizontalRange + " popupPrefix(\"~\") popupPostfix(\" Hz\")");
    prefixed->slider.mouseEnter (mouseAt (prefixed->slider, { 10.0f, 10.0f }));
    // A prefix or postfix is enough to turn the bubble on. Each channel gets its own line, with
    // the prefix and postfix around its value.
    EXPECT_EQ (prefixed->popupBubble.getShownText(), "lo: ~20.00 Hz\nhi: ~60.00 Hz");

    // The popup text "0" wins over a prefix, which would otherwise bring up the bubble.
    auto off = make (horizontalRange + " popupText(\"0\") popupPrefix(\"~\")");
    off->slider.mouseEnter (mouseAt (off->slider, { 10.0f, 10.0f }));
    EXPECT_TRUE (off->popupBubble.getShownText().isEmpty());
}

//==============================================================================
TEST (VelmoraRangeSliderEndToEnd, DraggingOneThumbMovesItsParameterChannelAndSound)
{
    OpenInstrument instrument (instrumentPlaying ("klo chnget \"lo\"\nkhi chnget \"hi\"\nalo upsamp klo\nahi upsamp khi\nouts alo, ahi"),
                               "form size(300, 100)\nhrange bounds(0, 0, 200, 30) channel(\"lo\", \"hi\") range(0, 1, 0.2:0.6, 1, 0.01)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* range = instrument.find<VelmoraRangeSlider> ("lo");
    ASSERT_NE (range, nullptr);
    // One widget owns two plugin parameters, told apart by the suffixes added to its name.
    auto* minimum = instrument.processor->findPluginParameter (range->getName() + "_min");
    auto* maximum = instrument.processor->findPluginParameter (range->getName() + "_max");
    ASSERT_NE (minimum, nullptr);
    ASSERT_NE (maximum, nullptr);
    dispatchMessages();

    // The minimum thumb sits 40 pixels along; dragging it 40 pixels right sets 0.4.
    dragThrough (range->slider, { 40.0f, 15.0f }, { { 60.0f, 15.0f }, { 80.0f, 15.0f } });
    dispatchMessages();

    // The tolerance is just over one 0.01 step. The channel is then compared with the value the
    // slider really took, so rounding to a step does not disturb that check.
    EXPECT_NEAR (range->slider.getMinValue(), 0.4, 0.011);
    EXPECT_NEAR (instrument.channel ("lo"), range->slider.getMinValue(), 1.0e-6);
    EXPECT_NEAR (instrument.channel ("hi"), 0.6, 1.0e-6);
    EXPECT_FALSE (minimum->gestureInProgress);

    const auto output = instrument.play (512);
    // "lo" goes to the left output and "hi" to the right. The last of the 512 samples is read,
    // when the instrument has long picked up both channels.
    EXPECT_NEAR (output.getSample (0, 511), (float) range->slider.getMinValue(), 1.0e-5f);
    EXPECT_NEAR (output.getSample (1, 511), 0.6f, 1.0e-5f);
}
