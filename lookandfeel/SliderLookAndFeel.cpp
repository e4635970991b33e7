/*
 * Draws linear sliders as one filled block and builds the label that shows a slider's value. Both
 * take their colours from the slider itself, so sliders sharing this object can look different.
 */
#include "SliderLookAndFeel.h"

#include "DrawingProperties.h"

namespace
{
bool isBarStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
}
} // namespace

// Fills the whole area it is given; the slider's positions and style are ignored. The corner
// radius is a drawing property of the slider, 3 when it has none, and 0 selects the plain
// rectangle.
void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    g.setColour (slider.findColour (juce::Slider::thumbColourId));

    const auto corners = getDrawingInteger (slider, DrawingPropertyNames::corners, 3);

    if (corners != 0)
        g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, (float) corners);
    else
        g.fillRect (x, y, width, height);
}

// Returns a new label that the calling slider takes over and deletes.
juce::Label* SliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = new juce::Label();
    const auto bar = isBarStyle (slider.getSliderStyle());

    label->setColour (juce::Label::textColourId, fontColour);
    label->setJustificationType (juce::Justification::centred);
    label->setKeyboardType (juce::TextInputTarget::decimalKeyboard);

    label->setColour (juce::Label::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // In the bar styles the text lies over the bar, so a clear background lets the bar show
    // through.
    label->setColour (juce::Label::backgroundColourId,
                      bar ? juce::Colours::transparentBlack : slider.findColour (juce::Slider::textBoxBackgroundColourId));
    label->setColour (juce::Label::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    // The TextEditor colours are stored on the label because JUCE copies them to the editor it
    // opens for typing. Over a bar that editor is about 70 % opaque (178 of 255), otherwise fully.
    label->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    label->setColour (juce::TextEditor::backgroundColourId,
                      slider.findColour (juce::Slider::textBoxBackgroundColourId).withAlpha ((juce::uint8) (bar ? 178 : 255)));
    label->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    label->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));

    // A height of -1 keeps the label's default font.
    if (fontHeight != -1)
        label->setFont (juce::Font ((float) fontHeight, juce::Font::plain));

    return label;
}
