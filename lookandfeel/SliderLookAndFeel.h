#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws the number slider: a box in the slider's thumb colour, plain or with corners rounded by
    the slider's "corners" property (3 when it has none), and nothing else, so that the centred
    value text box fills it. The owning number slider sets the two fields after construction.
*/
class SliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SliderLookAndFeel() = default;
    ~SliderLookAndFeel() override = default;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;

    /** A centred label for the value, coloured from the slider's text-box colour ids, in a plain font
        of fontHeight when that is not -1. The slider owns it.
    */
    juce::Label* createSliderTextBox (juce::Slider&) override;

    /** Handed to the value label first; the slider's text-box text colour then replaces it. */
    juce::Colour fontColour{ 0xffffffff };

    /** Height of the value label's font; -1 keeps the label's default font. */
    int fontHeight = -1;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLookAndFeel)
};
