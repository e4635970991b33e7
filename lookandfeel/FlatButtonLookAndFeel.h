#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws buttons and sliders in the "flat" style: plain rounded rectangles for buttons, a track
    with optional gap markers for linear sliders and a pie-segment tracker with a marker line for
    rotary sliders. Everything is steered by values the owning widget stores in the JUCE
    component's property set; all other drawing is LookAndFeel_V3's.
*/
class FlatButtonLookAndFeel : public juce::LookAndFeel_V3
{
public:
    FlatButtonLookAndFeel() = default;
    ~FlatButtonLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    /** Draws one pointer of a two-value slider: a rounded bar turned by direction quarter turns. */
    void drawFlatPointer (juce::Graphics&, float x, float y, float diameter, const juce::Colour&,
                          float outlineThickness, int direction);

    /** The font for labels, combo boxes, button texts and slider popups, assigned by the owning
        widget; taller than 900 means that no custom font is set.
    */
    juce::Font customFont;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButtonLookAndFeel)
};
