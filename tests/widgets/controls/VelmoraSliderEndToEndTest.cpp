/*
 * Runs slider widgets inside a real processor with its editor open, and checks that a mouse drag
 * reaches the plugin parameter, the Csound channel and the rendered sound. The instrument turns
 * its "gain" channel into a constant output level and echoes it to "seen", so one number can be
 * compared at each stage. Rendering drives the Csound side and the message loop drives the widget
 * side, so the tests advance both by hand.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraSlider.h"

namespace
{
/** An instrument whose output is its "gain" channel, which it also copies to "seen" every control period. */
const char* const gainOrchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                  "instr 1\n"
                                  "kgain chnget \"gain\"\n"
                                  "chnset kgain, \"seen\"\n"
                                  "aout upsamp kgain\n"
                                  "outs aout, aout\n"
                                  "endin\n"
                                  "schedule 1, 0, 3600\n";

/** A real processor playing the gain instrument with the widgets, its editor open. */
struct OpenInstrument : public WidgetTestSupport::OpenInstrument
{
    // The constructor fixes the orchestra, so a test supplies just the widget text.
    explicit OpenInstrument (const juce::String& widgets)
        : WidgetTestSupport::OpenInstrument (gainOrchestra, widgets)
    {
    }
};

// Leaves the click count and the modifiers to the helper's defaults.
juce::MouseEvent leftMouseAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downPosition)
{
    return WidgetTestSupport::mouseAt (component, position, downPosition);
}
} // namespace

TEST (VelmoraSliderEndToEnd, DraggingARotarySliderMovesTheParameterChannelAndSound)
{
    OpenInstrument instrument ("form size(200, 100)\nrslider bounds(10, 10, 60, 60) channel(\"gain\") range(0, 1, 0)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    auto* widget = dynamic_cast<VelmoraSlider*> (instrument.editor->findComponentByName ("gain"));
    ASSERT_NE (widget, nullptr);
    auto* holder = instrument.processor->findPluginParameter ("gain");
    ASSERT_NE (holder, nullptr);

    // With the gain at 0 the output is exactly zero, which gives the later level check a known
    // starting point.
    const auto silent = renderInBlocks (*instrument.processor, 256, 64);
    EXPECT_EQ (silent.getMagnitude (0, 0, 256), 0.0f);

    // A rotary slider drags vertically: 100 pixels up of JUCE's 250 for the whole range.
    auto& slider = widget->slider;
    const juce::Point<float> start (30.0f, 30.0f), end (30.0f, -70.0f);
    slider.mouseDown (leftMouseAt (slider, start, start));
    EXPECT_TRUE (holder->gestureInProgress);

    // The drag covers 100 of 250 pixels, so the value is 100 / 250 = 0.4. The parameter and the
    // channel follow while the button is still down, and no audio is rendered in between.
    slider.mouseDrag (leftMouseAt (slider, end, start));
    const auto dragged = slider.getValue();
    EXPECT_NEAR (dragged, 0.4, 1.0e-3);
    // The range is 0 to 1, so the host's normalised value equals the slider's value. Another range
    // would need a conversion here.
    EXPECT_NEAR (holder->hostParameter->getValue(), (float) dragged, 1.0e-5f);
    EXPECT_NEAR (instrument.channel ("gain"), dragged, 1.0e-5);

    slider.mouseUp (leftMouseAt (slider, end, start));
    EXPECT_FALSE (holder->gestureInProgress);

    // The instrument reads the new value at its next control period, and its output follows.
    renderInBlocks (*instrument.processor, 32, 32);
    // The slider's side writes "gain" but the orchestra writes "seen", so this value proves that
    // the instrument ran and read the channel. The 32 samples rendered are one control period of
    // ksmps = 32.
    EXPECT_NEAR (instrument.channel ("seen"), dragged, 1.0e-5);

    const auto loud = renderInBlocks (*instrument.processor, 256, 64);
    // With 0dbfs = 1, a gain of 0.4 comes out as samples of 0.4, on both outputs.
    EXPECT_NEAR (loud.getSample (0, 255), (float) dragged, 1.0e-4f);
    EXPECT_NEAR (loud.getSample (1, 255), (float) dragged, 1.0e-4f);

    // The processor's next widget update copies the channel into the node, and the slider stays.
    renderInBlocks (*instrument.processor, 8192, 64);
    // The update of the node arrives through the message loop, so it needs time to run after the
    // rendering.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_NEAR ((double) widget->widgetData.getProperty ("value"), dragged, 1.0e-5);
    EXPECT_NEAR (slider.getValue(), dragged, 1.0e-5);
}

TEST (VelmoraSliderEndToEnd, TheEditorMakesAWidgetForEachSliderType)
{
    OpenInstrument instrument ("form size(300, 200)\n"
                               "rslider bounds(0, 0, 60, 60) channel(\"gain\")\n"
                               "hslider bounds(0, 70, 150, 30) channel(\"pan\")\n"
                               "vslider bounds(200, 0, 30, 150) channel(\"level\")");

    for (const auto* name : { "gain", "pan", "level" })
    {
        // Widgets are found by their component name, which comes from the channel. The cast also
        // fails if the editor built some other widget class under that name.
        auto* widget = dynamic_cast<VelmoraSlider*> (instrument.editor->findComponentByName (name));
        ASSERT_NE (widget, nullptr) << name;
        EXPECT_EQ (widget->popupBubble.getParentComponent(), instrument.editor.get()) << name;
    }

    auto* pan = dynamic_cast<VelmoraSlider*> (instrument.editor->findComponentByName ("pan"));
    EXPECT_EQ (pan->slider.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (pan->getBounds(), juce::Rectangle<int> (0, 70, 150, 30));
}
