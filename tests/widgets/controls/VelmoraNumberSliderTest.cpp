/*
 * Builds number sliders from node text and checks the layout of caption and box, the font height,
 * the dragging mode, the drawing and the handling of values. The fixture tests look at the
 * widget's own parts and at rendered pixels, and a listener shows whether a node change notifies.
 * The end-to-end test drags the slider and types into its box on a playing instrument. It then
 * follows the new value from the slider through the plug-in parameter and the channel to the audio
 * output.
 */
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraNumberSlider.h"

using namespace WidgetTestSupport;

namespace
{
struct NumberSliderFixture : public ::testing::Test
{
    // The widget holds a pointer to the fixture's host, so it must not outlive the test.
    std::unique_ptr<VelmoraNumberSlider> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraNumberSlider> (parseNode (declaration), &host);
    }

    /** The value box the slider's look-and-feel made. */
    static juce::Label* findValueBox (juce::Slider& slider)
    {
        // The box is found by its type, among the direct children only. The result is null when
        // there is none, so callers assert before using it.
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    FakeWidgetHost host;
};
} // namespace

//==============================================================================
TEST_F (NumberSliderFixture, AlignPlacesTheCaptionBesideTheBox)
{
    using Bounds = juce::Rectangle<int>;
    // The expected layout of a 100 by 40 widget. Stacked, the upper part is 18 high and the lower
    // one starts at 20, which leaves a gap of 2, whichever of them is the caption. Side by side,
    // each gets half the width, 50.
    struct Case
    {
        const char* align;
        Bounds caption, box;
    } cases[]{
        { "above", { 0, 0, 100, 18 }, { 0, 20, 100, 20 } },
        { "below", { 0, 20, 100, 20 }, { 0, 0, 100, 18 } },
        { "left", { 0, 0, 50, 40 }, { 50, 0, 50, 40 } },
        { "right", { 50, 0, 50, 40 }, { 0, 0, 50, 40 } },
    };

    for (const auto& c : cases)
    {
        auto widget = make (juce::String ("nslider bounds(0, 0, 100, 40) channel(\"n\") text(\"Gain\") align(\"") + c.align + "\")");
        EXPECT_EQ (widget->textLabel.getBounds(), c.caption) << c.align;
        EXPECT_EQ (widget->slider.getBounds(), c.box) << c.align;
        EXPECT_EQ (widget->textLabel.getText(), "Gain");
    }
}

TEST_F (NumberSliderFixture, AnEmptyTextOrAnUnknownAlignGivesTheBoxTheWholeWidget)
{
    // The first declaration has a known align but no text; the second has a text but an align that
    // places nothing.
    for (const auto* declaration : { "nslider bounds(0, 0, 100, 40) channel(\"n\") align(\"left\")",
                                     "nslider bounds(0, 0, 100, 40) channel(\"n\") text(\"Gain\") align(\"middle\")" })
    {
        auto widget = make (declaration);
        EXPECT_EQ (widget->slider.getBounds(), juce::Rectangle<int> (0, 0, 100, 40)) << declaration;
    }
}

TEST_F (NumberSliderFixture, FontSizeComesFromTheNodeOrTheHeight)
{
    // With -1 the font height is worked out from the widget's height, here 20 for a height of 30;
    // a given size is taken as it is.
    auto fromHeight = make ("nslider bounds(0, 0, 100, 30) channel(\"n\") fontSize(-1)");
    EXPECT_EQ (fromHeight->sliderLookAndFeel.fontHeight, 20);
    ASSERT_NE (findValueBox (fromHeight->slider), nullptr);
    // The box itself must use that height, not just the look-and-feel's field.
    EXPECT_FLOAT_EQ (findValueBox (fromHeight->slider)->getFont().getHeight(), 20.0f);

    auto given = make ("nslider bounds(0, 0, 100, 30) channel(\"n\") fontSize(12)");
    EXPECT_EQ (given->sliderLookAndFeel.fontHeight, 12);
}

TEST_F (NumberSliderFixture, OnlyVelocityOneTurnsVelocityDraggingOn)
{
    // A fraction such as 0.5 isn't rounded up to on.
    EXPECT_FALSE (make ("nslider bounds(0, 0, 100, 30) channel(\"n\") velocity(0.5)")->slider.getVelocityBasedMode());
    EXPECT_TRUE (make ("nslider bounds(0, 0, 100, 30) channel(\"n\") velocity(1)")->slider.getVelocityBasedMode());
}

TEST_F (NumberSliderFixture, NodeValueMovesTheBoxWithoutNotifying)
{
    auto widget = make ("nslider bounds(0, 0, 100, 30) channel(\"n\") range(0, 10, 2, 1, 1)");
    CountingListener listener;
    widget->slider.addListener (&listener);
    dispatchMessages();
    // Notifications still pending from construction were delivered just before. The count restarts
    // here, so that it covers the node change alone.
    listener.changes = 0;

    widget->widgetData.setProperty (VelmoraIds::value, 7.0, nullptr);
    // Gives a notification sent by message the chance to arrive; without this the count would be 0
    // either way.
    dispatchMessages();
    EXPECT_EQ (widget->slider.getValue(), 7.0);
    EXPECT_EQ (listener.changes, 0);
    // The listener is declared after the widget and so destroyed before it; the slider must not
    // keep a pointer to it.
    widget->slider.removeListener (&listener);
}

TEST_F (NumberSliderFixture, BoxIsDrawnInItsColourWithTheValueInTheFontColour)
{
    using namespace LookAndFeelRendering;

    // A clear outline and square corners leave the fill visible right up to the edges, so the two
    // points near opposite corners can be tested for it.
    auto widget = make ("nslider bounds(0, 0, 80, 30) channel(\"n\") range(0, 100, 88, 1, 1) colour(0, 0, 255) fontColour(255, 0, 0) outlineColour(0, 0, 0, 0) corners(0)");
    const auto image = renderOnBlack (*widget);

    EXPECT_TRUE (pixelIs (image, 2, 2, blue));
    EXPECT_TRUE (pixelIs (image, 77, 27, blue));
    EXPECT_GT (countDominant (image, 0), 10) << "the value text";
    // With a step of 1 the value is shown without decimals.
    EXPECT_EQ (widget->slider.getTextFromValue (88.0), "88");
}

//==============================================================================
TEST (VelmoraNumberSliderEndToEnd, DraggingAndTypingMoveTheParameterAndTheChannel)
{
    OpenInstrument instrument (instrumentPlaying ("kvalue chnget \"amount\"\naout upsamp kvalue\nouts aout, aout"),
                               "form size(200, 100)\nnslider bounds(10, 10, 80, 30) channel(\"amount\") range(0, 1, 0.5, 1, 0.01)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* widget = instrument.find<VelmoraNumberSlider> ("amount");
    ASSERT_NE (widget, nullptr);
    auto* holder = instrument.processor->findPluginParameter ("amount");
    ASSERT_NE (holder, nullptr);
    // Lets what is pending from the start run before the drag begins.
    dispatchMessages();

    // An upward drag raises the value; the parameter and the channel follow.
    auto& slider = widget->slider;
    const juce::Point<float> start (40.0f, 15.0f);
    slider.mouseDown (mouseAt (slider, start));
    // The gesture opens at the press, before the value moves, and has to be closed again by the
    // release.
    EXPECT_TRUE (holder->gestureInProgress);
    // The pointer is 10 pixels above the place of the press, which goes along as the last
    // argument. Going up means a smaller y.
    slider.mouseDrag (mouseAt (slider, start.translated (0.0f, -10.0f), start));
    slider.mouseUp (mouseAt (slider, start.translated (0.0f, -10.0f), start));

    const auto dragged = slider.getValue();
    EXPECT_GT (dragged, 0.5);
    EXPECT_NEAR (instrument.channel ("amount"), dragged, 1.0e-6);
    EXPECT_FALSE (holder->gestureInProgress);

    // Typing into the box sets the value as a drag does.
    auto* box = NumberSliderFixture::findValueBox (slider);
    ASSERT_NE (box, nullptr);
    // Sent synchronously, so the slider and the channel can be checked on the next lines without
    // running messages.
    box->setText ("0.25", juce::sendNotificationSync);
    EXPECT_NEAR (slider.getValue(), 0.25, 1.0e-6);
    EXPECT_NEAR (instrument.channel ("amount"), 0.25, 1.0e-6);

    const auto output = instrument.play (512);
    // The orchestra passes the channel on as a signal, so the last sample shows the typed value.
    EXPECT_NEAR (output.getSample (0, 511), 0.25f, 1.0e-6f);
}
