#pragma once

#include <gtest/gtest.h>
#include "TestFolders.h"
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

/*  Rendering helpers for the look-and-feel tests: components are painted onto an opaque black
    image, so that every pixel read back is a plain colour.
*/
namespace LookAndFeelRendering
{
/** Pure colours, so that each drawn part can be told apart by its dominant channel. */
inline const juce::Colour red (0xffff0000);
inline const juce::Colour green (0xff00ff00);
inline const juce::Colour blue (0xff0000ff);
inline const juce::Colour white (0xffffffff);

/** Paints the component (with its children) onto black. */
inline juce::Image renderOnBlack (juce::Component& component)
{
    juce::Image image (juce::Image::RGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    component.paintEntireComponent (g, false);
    return image;
}

/** Runs a drawing call onto a black image of the given size. */
inline juce::Image drawOnBlack (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    draw (g);
    return image;
}

/** True when every channel lies within tolerance of the expected colour. */
inline bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 12)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance && std::abs (actual.getGreen() - expected.getGreen()) <= tolerance && std::abs (actual.getBlue() - expected.getBlue()) <= tolerance;
}

inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected,
                                           int tolerance = 12)
{
    const auto actual = image.getPixelAt (x, y);

    if (isNear (actual, expected, tolerance))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (false)
                                         << ", expected " << expected.toDisplayString (false);
}

/** Counts pixels whose colour is dominated by the given primary (red, green or blue). */
inline int countDominant (const juce::Image& image, int channel, int minimum = 120)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const int values[]{ c.getRed(), c.getGreen(), c.getBlue() };
            const auto value = values[channel];

            if (value >= minimum && value > values[(channel + 1) % 3] * 2 && value > values[(channel + 2) % 3] * 2)
                ++count;
        }
    }

    return count;
}

inline bool isRedDominant (juce::Colour c)
{
    return c.getRed() > 120 && c.getRed() > 2 * c.getGreen() && c.getRed() > 2 * c.getBlue();
}
inline bool isGreenDominant (juce::Colour c)
{
    return c.getGreen() > 120 && c.getGreen() > 2 * c.getRed() && c.getGreen() > 2 * c.getBlue();
}
inline bool isBlueDominant (juce::Colour c)
{
    return c.getBlue() > 120 && c.getBlue() > 2 * c.getRed() && c.getBlue() > 2 * c.getGreen();
}

/** The pixel holding the point at distance from a rotary slider's centre in the direction of
    angle (0 up, clockwise, as JUCE measures rotary angles).
*/
inline juce::Point<int> pointAt (float centre, float distance, float angle)
{
    return { (int) std::floor (centre + distance * std::sin (angle)), (int) std::floor (centre - distance * std::cos (angle)) };
}

/** A slider drawn with its own look-and-feel: no text box, a red track, a green thumb and a
    blue rotary outline.
*/
template <typename LookAndFeelType>
struct SliderDrawingFixture : public ::testing::Test
{
    SliderDrawingFixture()
    {
        slider.setLookAndFeel (&lookAndFeel);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setColour (juce::Slider::trackColourId, red);
        slider.setColour (juce::Slider::thumbColourId, green);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, blue);
    }

    ~SliderDrawingFixture() override { slider.setLookAndFeel (nullptr); }

    void makeRotary (int size, double value)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalDrag);
        slider.setRange (0.0, 1.0);
        slider.setValue (value, juce::dontSendNotification);
        slider.setBounds (0, 0, size, size);
    }

    void makeLinear (juce::Slider::SliderStyle style, double minimum, double maximum, double value, int w = 200, int h = 40)
    {
        slider.setSliderStyle (style);
        slider.setRange (minimum, maximum);
        slider.setValue (value, juce::dontSendNotification);
        slider.setBounds (0, 0, w, h);
    }

    LookAndFeelType lookAndFeel;
    juce::Slider slider;
};

/** A test folder that also writes pictures. */
struct ScratchFolder : public TestFolder
{
    /** Writes a solid PNG of the colour and gives its file. */
    juce::File writePng (const juce::String& name, juce::Colour colour, int size = 8) const
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics (image).fillAll (colour);

        auto file = getFile (name);
        file.deleteFile();
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return file;
    }

    /** Writes an SVG that fills its whole view box with the colour. */
    juce::File writeSvg (const juce::String& name, juce::Colour colour) const
    {
        return write (name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">"
                            "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#" +
                                colour.toDisplayString (false) + "\"/></svg>");
    }
};
} // namespace LookAndFeelRendering
