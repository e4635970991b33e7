/*
 * Checks the encoder's stepping, limits, typing, popup, layout and drawing, mostly on a fake host
 * that records channel writes. The tests send synthetic mouse events or label edits straight to
 * the widget, then compare its value and label with what reached the host. A drag is judged by
 * distance from its press point: each change of distance is one increment, whatever its size in
 * pixels. The last test repeats a drag on a real instrument and follows the value through the
 * channel into the rendered audio.
 */
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraEncoder.h"

using namespace WidgetTestSupport;

namespace
{
/** Encoders from declaration lines on a fake host, which records the channel writes. */
struct EncoderFixture : public ::testing::Test
{
    // The encoder gets the address of the fixture's host. Encoders are locals of the test bodies,
    // so they are destroyed before it.
    std::unique_ptr<VelmoraEncoder> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraEncoder> (parseNode (declaration), &host);
    }

    /** One drag: pressed at the centre, then moved by each vertical distance in turn. */
    static void drag (VelmoraEncoder& encoder, std::initializer_list<int> distances)
    {
        const juce::Point<float> start (20.0f, 20.0f);
        encoder.mouseDown (mouseAt (encoder, start));

        // Distances are measured from the press point and not from the previous event, and
        // negative ones lie above it.
        for (auto distance : distances)
            encoder.mouseDrag (mouseAt (encoder, start.translated (0.0f, (float) distance), start));

        encoder.mouseUp (mouseAt (encoder, start));
    }

    // at() throws when the channel was never written, so a missing write fails the test instead of
    // reading as zero.
    float sent (const juce::String& channelName) { return host.values.at (channelName); }

    FakeWidgetHost host;
};
} // namespace

//==============================================================================
TEST_F (EncoderFixture, EachDragStepMovesOneIncrementWithoutDrift)
{
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 10, 0, 1, 0.1)");

    // Ten steps up (the distance shrinks), whatever the number of pixels each.
    drag (*encoder, { -1, -2, -7, -8, -20, -21, -22, -30, -31, -40 });
    // The exact comparison matters: adding 0.1f ten times in single precision gives slightly more
    // than 1, so a value built up by plain addition would fail here.
    EXPECT_EQ (encoder->currentValue, 1.0f);
    EXPECT_EQ (sent ("enc"), 1.0f);
    EXPECT_EQ (encoder->valueLabel.getText(), "1.000");

    // The same distance again is no step; down takes one increment off each time.
    drag (*encoder, { 3, 3, 5 });
    // From 1.0, the first 3 steps down to 0.9, the second 3 is no change, and 5 steps down to 0.8.
    EXPECT_FLOAT_EQ (encoder->currentValue, 0.8f);
}

TEST_F (EncoderFixture, EveryDragCountsItsStepsFromItsOwnPressPoint)
{
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 10, 5, 1, 1)");

    drag (*encoder, { -10, -20, -30 });
    // Starts at 5, the third number of range(), and takes three steps of 1.
    EXPECT_EQ (encoder->currentValue, 8.0f);

    // A new drag that starts upwards steps up, not down from where the last drag ended.
    drag (*encoder, { -3 });
    // Measured from its own press, -3 lies above 0 and steps up from 8 to 9. Compared with the -30
    // that ended the last drag it would count as a move down and give 7.
    EXPECT_EQ (encoder->currentValue, 9.0f);
    drag (*encoder, { 4 });
    EXPECT_EQ (encoder->currentValue, 8.0f);
}

TEST_F (EncoderFixture, LimitsHoldOnlyWhenEnabledForDragsButAlwaysForTheWheel)
{
    struct Case
    {
        const char* limits;
        // Four steps of 1 down from 1 reach -3 when the declaration has no min(), and stop at 0
        // when it has one, although range() names 0 as its lowest value in both cases.
        float afterDragDown;
    } cases[]{ { "", -3.0f }, { " min(0)", 0.0f } };

    for (const auto& c : cases)
    {
        auto encoder = make (juce::String ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 2, 1, 1, 1)") + c.limits);
        drag (*encoder, { 1, 2, 3, 4 });
        EXPECT_EQ (encoder->currentValue, c.afterDragDown) << c.limits;
    }

    // No min() or max() here, and the value starts at the top of its range, so the wheel's own
    // clamping is what gets tested.
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 2, 2, 1, 1)");
    juce::MouseWheelDetails up{ 0.0f, 0.5f, false, false, false };
    encoder->mouseWheelMove (mouseAt (*encoder, { 20.0f, 20.0f }), up);
    EXPECT_EQ (encoder->currentValue, 2.0f);
    EXPECT_EQ (encoder->rotation, -50.0f) << "the pointer still turns at the limit";
    // The value did not change, yet the channel was written. Building an encoder writes nothing,
    // so without that write at() would throw.
    EXPECT_EQ (sent ("enc"), 2.0f);

    juce::MouseWheelDetails down{ 0.0f, -0.5f, false, false, false };

    for (int i = 0; i < 4; ++i)
        encoder->mouseWheelMove (mouseAt (*encoder, { 20.0f, 20.0f }), down);

    // Four notches of 1 down from 2 would end at -2 if the wheel followed the same rule as a drag.
    EXPECT_EQ (encoder->currentValue, 0.0f);
}

TEST_F (EncoderFixture, DoubleClickSendsZeroAndTypingIsClampedIntoTheRange)
{
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(2, 5, 3, 1, 1) valuePostfix(\" Hz\")");

    // The 2 is the click count. The zero it sends lies below the range's minimum of 2, so this
    // path is not clamped, unlike the typing below.
    encoder->mouseDown (mouseAt (*encoder, { 20.0f, 20.0f }, 2));
    EXPECT_EQ (encoder->currentValue, 0.0f);
    EXPECT_EQ (sent ("enc"), 0.0f);

    // sendNotificationSync calls the label's listeners before setText() returns, so no messages
    // need dispatching. The typed 9 is brought down to the maximum of 5.
    encoder->valueLabel.setText ("9", juce::sendNotificationSync);
    EXPECT_EQ (encoder->currentValue, 5.0f);
    EXPECT_EQ (sent ("enc"), 5.0f);
    EXPECT_EQ (encoder->valueLabel.getText(), "5.000 Hz");

    encoder->valueLabel.setText ("many", juce::sendNotificationSync);
    EXPECT_EQ (encoder->currentValue, 5.0f) << "a text that is no number is ignored";
    // The rejected text is also replaced, so the label shows the value in force again, with its
    // postfix.
    EXPECT_EQ (encoder->valueLabel.getText(), "5.000 Hz");
}

TEST_F (EncoderFixture, AnInactiveEncoderRefusesMouseStepsButNotTyping)
{
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 10, 5, 1, 1) active(0)");

    drag (*encoder, { -5, -10 });
    encoder->mouseDown (mouseAt (*encoder, { 20.0f, 20.0f }, 2));
    encoder->mouseWheelMove (mouseAt (*encoder, { 20.0f, 20.0f }), { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (encoder->currentValue, 5.0f);
    // Refused steps do not even write the unchanged value. The channel stays absent until
    // something is typed.
    EXPECT_TRUE (host.values.empty());

    encoder->valueLabel.setText ("7", juce::sendNotificationSync);
    EXPECT_EQ (sent ("enc"), 7.0f);
}

TEST_F (EncoderFixture, NodeValueMovesTheEncoderWithoutWritingTheChannel)
{
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 10, 5, 1, 1)");
    // The listener runs inside setProperty(). 3.25 is exact in binary, so it survives the
    // conversion to float and the plain comparison holds.
    encoder->widgetData.setProperty (VelmoraIds::value, 3.25, nullptr);

    EXPECT_EQ (encoder->currentValue, 3.25f);
    EXPECT_EQ (encoder->valueLabel.getText(), "3.250");
    EXPECT_TRUE (host.values.empty());
}

TEST_F (EncoderFixture, BubbleShowsTheValueUnlessTurnedOff)
{
    auto encoder = make ("encoder bounds(0, 0, 60, 60) channel(\"enc\") range(0, 1, 0.5, 1, 0.01)");
    encoder->mouseEnter (mouseAt (*encoder, { 20.0f, 20.0f }));
    // The bubble's parent is the host's editor component and not the encoder, whose bounds would
    // otherwise clip it.
    EXPECT_EQ (encoder->popupBubble.getParentComponent(), &host.editorComponent);
    EXPECT_EQ (encoder->popupBubble.getShownText(), "enc: 0.5000") << "an increment of 0.01 prints as four characters";

    auto silent = make ("encoder bounds(0, 0, 60, 60) channel(\"quiet\") popupText(\"0\")");
    silent->mouseEnter (mouseAt (*silent, { 20.0f, 20.0f }));
    EXPECT_TRUE (silent->popupBubble.getShownText().isEmpty());
}

TEST_F (EncoderFixture, LayoutPlacesCaptionValueAndKnob)
{
    auto both = make ("encoder bounds(0, 0, 90, 90) channel(\"a\") text(\"Cut\") valueTextBox(1)");
    // With both labels on, the caption takes the top 20 pixels and the value the bottom 15, from
    // 75 to 90. The knob lies between them, from 20 to 70, centred across the width.
    EXPECT_EQ (both->textLabel.getBounds(), juce::Rectangle<int> (0, 0, 90, 20));
    EXPECT_EQ (both->valueLabel.getBounds(), juce::Rectangle<int> (30, 75, 30, 15));
    EXPECT_EQ (both->knobBounds, juce::Rectangle<float> (20.0f, 20.0f, 50.0f, 50.0f));

    auto captionOnly = make ("encoder bounds(0, 0, 90, 90) channel(\"b\") text(\"Cut\") valueTextBox(0)");
    // Without the value box the caption moves to the bottom edge, from 70 to 90.
    EXPECT_EQ (captionOnly->textLabel.getBounds(), juce::Rectangle<int> (0, 70, 90, 20));
    EXPECT_FALSE (captionOnly->valueLabel.isVisible());

    auto bare = make ("encoder bounds(0, 0, 90, 90) channel(\"c\") valueTextBox(0)");
    EXPECT_FALSE (bare->textLabel.isVisible());
    // With no labels the knob gets the whole component.
    EXPECT_EQ (bare->knobBounds, juce::Rectangle<float> (0.0f, 0.0f, 90.0f, 90.0f));
}

TEST_F (EncoderFixture, KnobsDrawTheBodyAndThePointerInTheirColours)
{
    using namespace LookAndFeelRendering;

    // 29 pixels: r = 12.5, the 24-sided body with a pointer segment straight up.
    auto normal = make ("encoder bounds(0, 0, 29, 29) channel(\"a\") valueTextBox(0) colour(0, 0, 255) trackerColour(255, 0, 0) style(\"flat\")");
    auto image = renderOnBlack (*normal);
    // Samples a point just below the centre, where only the body is drawn, then one near the top
    // on the pointer, then one near the bottom, which shows that the pointer does not run through
    // to the other side.
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (14, 16)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (14, 4)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (14, 25)));

    // One step up turns the pointer by 314 radians: about 9 degrees clockwise.
    normal->dragTo (-1);
    // Fifty whole turns are 314.159 radians, so a turn of 314 falls 0.159 short, about 9.1
    // degrees. Ten pixels above the centre that moves the pointer sideways by about 1.6 pixels.
    image = renderOnBlack (*normal);
    EXPECT_TRUE (isRedDominant (image.getPixelAt (15, 4)));

    // 28 pixels: r = 12, the small knob's disc and pointer line.
    auto small = make ("encoder bounds(0, 0, 28, 28) channel(\"b\") valueTextBox(0) colour(0, 0, 255) trackerColour(255, 0, 0)");
    image = renderOnBlack (*small);
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (14, 17)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (14, 4)));
    // The corner is about 17.7 pixels from the centre, outside the disc of radius 12, so the black
    // behind it must show through.
    EXPECT_TRUE (pixelIs (image, 1, 1, juce::Colours::black, 4));
}

//==============================================================================
TEST (VelmoraEncoderEndToEnd, DraggingTheEncoderWritesTheChannelTheInstrumentPlays)
{
    // The instrument reads the channel at control rate and sends it out as a constant signal, so
    // the encoder's value can be read straight from the samples.
    OpenInstrument instrument (instrumentPlaying ("kvalue chnget \"steps\"\naout upsamp kvalue\nouts aout, aout"),
                               "form size(200, 100)\nencoder bounds(10, 10, 60, 60) channel(\"steps\") range(0, 1, 0, 1, 0.25)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* encoder = instrument.find<VelmoraEncoder> ("steps");
    ASSERT_NE (encoder, nullptr);

    const juce::Point<float> start (30.0f, 30.0f);
    encoder->mouseDown (mouseAt (*encoder, start));
    // Two changes of distance, to -4 and then to -9, make two steps of 0.25 and so 0.5. The
    // release stays at the last distance and adds no step.
    encoder->mouseDrag (mouseAt (*encoder, start.translated (0.0f, -4.0f), start));
    encoder->mouseDrag (mouseAt (*encoder, start.translated (0.0f, -9.0f), start));
    encoder->mouseUp (mouseAt (*encoder, start.translated (0.0f, -9.0f), start));

    EXPECT_DOUBLE_EQ (instrument.channel ("steps"), 0.5);
    const auto output = instrument.play (512);
    EXPECT_NEAR (output.getSample (0, 511), 0.5f, 1.0e-6f);
}
