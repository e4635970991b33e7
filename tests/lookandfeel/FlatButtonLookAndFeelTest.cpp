/*
 * Draws a text button and a slider off screen through FlatButtonLookAndFeel and compares chosen
 * pixels with the colours expected there. One fixture prepares a 60 x 30 button, the other takes
 * its slider and shape helpers from SliderDrawingFixture. Drawing tests set the values and
 * component properties first and render afterwards, because the effect is read back from the
 * finished image. On the sliders each colour stands for one part: red for the filled track, green
 * for the thumb, blue for the tracker background and white for the rotary marker. Fonts and layout
 * are checked by calling the look-and-feel directly.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/FlatButtonLookAndFeel.h"

#include <cmath>

using namespace LookAndFeelRendering;

namespace
{

struct FlatButtonFixture : public ::testing::Test
{
    FlatButtonFixture()
    {
        button.setLookAndFeel (&lookAndFeel);
        button.setBounds (0, 0, 60, 30);
        button.setColour (juce::TextButton::buttonColourId, green);
        button.setColour (juce::TextButton::buttonOnColourId, blue);
    }

    // Detaches the look-and-feel before the members go; button is declared after lookAndFeel, so
    // it is also destroyed first and cannot outlive it.
    ~FlatButtonFixture() override { button.setLookAndFeel (nullptr); }

    FlatButtonLookAndFeel lookAndFeel;
    juce::TextButton button;
};

/** The rotary outline is black here so that the blue tracker background stands alone. */
struct FlatSliderFixture : public SliderDrawingFixture<FlatButtonLookAndFeel>
{
    FlatSliderFixture()
    {
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::black);
        // The property carries the colour as text, the hexadecimal ARGB string that toString
        // gives. The base constructor has already run, so the outline set above replaces its blue.
        slider.getProperties().set ("trackerbgcolour", blue.toString());
    }

    void makeHorizontal (double minimum, double maximum, double value)
    {
        makeLinear (juce::Slider::LinearHorizontal, minimum, maximum, value);
    }
};
} // namespace

//==============================================================================
TEST_F (FlatButtonFixture, OutlineRingSurroundsTheBaseColour)
{
    button.getProperties().set ("outlinethickness", 4);
    button.getProperties().set ("corners", 6);
    button.getProperties().set ("outlinecolour", red.toString());

    const auto image = renderOnBlack (button);

    // A two-pixel ring of the outline colour, the base colour inside (2, 2, w - 4, h - 4).
    EXPECT_TRUE (pixelIs (image, 0, 15, red));
    EXPECT_TRUE (pixelIs (image, 1, 15, red));
    EXPECT_TRUE (pixelIs (image, 30, 0, red));
    // The inner area starts at 2 and is 60 - 4 = 56 wide, so it covers x 2 to 57, and 58 is the
    // first ring pixel on the right. The samples lie near the middle of each side, away from the
    // rounded corners.
    EXPECT_TRUE (pixelIs (image, 58, 15, red));
    EXPECT_TRUE (pixelIs (image, 30, 29, red));
    EXPECT_TRUE (pixelIs (image, 2, 15, green));
    EXPECT_TRUE (pixelIs (image, 30, 2, green));
    EXPECT_TRUE (pixelIs (image, 57, 15, green));
    EXPECT_TRUE (pixelIs (image, 30, 27, green));
}

TEST_F (FlatButtonFixture, WithoutPropertiesTheBaseCoversTheWhiteFace)
{
    const auto image = renderOnBlack (button);

    // Three corners and the centre: with no "corners" property the base must reach the very
    // corners, where a rounded shape would leave the background showing.
    for (auto point : { juce::Point<int> (0, 0), juce::Point<int> (59, 29), juce::Point<int> (30, 15), juce::Point<int> (0, 29) })
        EXPECT_TRUE (pixelIs (image, point.x, point.y, green));
}

TEST_F (FlatButtonFixture, ToggledButtonUsesTheOnColourAndPressContrasts)
{
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (renderOnBlack (button), 30, 15, blue));

    // Calls the drawing method directly to pass the pressed flag without a mouse. Yellow is handed
    // in as the background colour, yet blue is expected, so the colour must come from the toggled
    // button and not from the argument.
    const auto pressed = drawOnBlack (60, 30, [&] (juce::Graphics& g)
                                      { lookAndFeel.drawButtonBackground (g, button, juce::Colours::yellow, false, true); });
    EXPECT_TRUE (pixelIs (pressed, 30, 15, blue.contrasting (0.2f), 3));
}

TEST_F (FlatButtonFixture, FontsFollowTheCustomFontRule)
{
    // The default-constructed member counts as a custom font and takes the requested height.
    juce::TextButton tall;
    tall.setSize (100, 25);
    // A height of 20 gives 12, which is 0.6 of it; the same ratio would make 24 out of 40, but 15
    // is expected, so the size stops growing.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (tall, 40).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (tall, 20).getHeight(), 12.0f);
    // The call writes the height into the shared member, so customFont keeps the 12 of the latest
    // call. Swapping the two calls above would change this result.
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 12.0f);

    // With a height of 999 the member no longer counts as a custom font: the popup font is a bold
    // 15, and the member must come out of the call unchanged.
    lookAndFeel.customFont = juce::Font (999.0f);
    juce::Slider slider;
    const auto popup = lookAndFeel.getSliderPopupFont (slider);
    EXPECT_FLOAT_EQ (popup.getHeight(), 15.0f);
    EXPECT_TRUE (popup.isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 999.0f);

    juce::ComboBox box;
    box.setSize (100, 10);
    // 0.85 of the box height of 10.
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 8.5f);
}

//==============================================================================
TEST_F (FlatSliderFixture, LargeRotaryFillsTheValueArcAndTurnsTheMarker)
{
    makeRotary (100, 0.5);
    const auto image = renderOnBlack (slider);

    // makeRotary chose RotaryHorizontalDrag, so the vertical style can only have been set while
    // the slider was laid out or painted.
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);

    // Radius 48; the ring lies between 0.7 and 1.0 of it. Half way, the tracker reaches the top.
    const auto pi = juce::MathConstants<float>::pi;
    // The arc runs from 1.2 pi to 2.8 pi, a sweep of 1.6 pi, so value 0.5 ends at 2.0 pi, the top.
    // The samples at 1.6 pi and 2.4 pi match values 0.25 and 0.75, one on each side of it;
    // distance 41 is about the middle of the ring from 33.6 to 48.
    const auto start = pi * 1.2f;
    const auto leftRing = pointAt (50.0f, 41.0f, start + 0.4f * pi);
    const auto rightRing = pointAt (50.0f, 41.0f, start + 1.2f * pi);
    EXPECT_TRUE (isRedDominant (image.getPixelAt (leftRing.x, leftRing.y)));
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (rightRing.x, rightRing.y)));

    // The white marker points straight up, from 0.5 to 0.9 of 0.95 × the inner radius.
    EXPECT_TRUE (pixelIs (image, 50, 50 - 22, white, 40));
    // The same distance to the right and below shows only the green disc, so the marker points in
    // one direction and is not a ring.
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (50 + 22, 50)));
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (50, 50 + 22)));
}

TEST_F (FlatSliderFixture, MarkerFollowsTheValue)
{
    makeRotary (100, 1.0);
    const auto image = renderOnBlack (slider);
    // Value 1.0 turns the marker to 2.8 pi, which is 144 degrees clockwise from the top, so the
    // sample falls at the lower right, on pixel (62, 67).
    const auto end = juce::MathConstants<float>::pi * 2.8f;
    const auto onMarker = pointAt (50.0f, 22.0f, end);

    EXPECT_TRUE (pixelIs (image, onMarker.x, onMarker.y, white, 40));
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (50, 50 - 22)));
}

TEST_F (FlatSliderFixture, TrackerCentreMovesTheStartOfTheValueArc)
{
    // From the top (trackerCentre 0.5, angle 2 pi) to a value below it: the arc lies left of the top.
    makeRotary (100, 0.25);
    slider.getProperties().set ("trackerCentre", 0.5);
    const auto image = renderOnBlack (slider);
    const auto pi = juce::MathConstants<float>::pi;

    // Value 0.25 lies at 1.6 pi and the tracker centre at 2.0 pi, so 1.8 pi is inside the arc and
    // 1.4 pi before it. An arc that still began at 1.2 pi would give the opposite colours at both
    // points.
    const auto betweenValueAndTop = pointAt (50.0f, 41.0f, 2.0f * pi - 0.2f * pi);
    const auto beforeValue = pointAt (50.0f, 41.0f, 1.2f * pi + 0.2f * pi);
    EXPECT_TRUE (isRedDominant (image.getPixelAt (betweenValueAndTop.x, betweenValueAndTop.y)));
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (beforeValue.x, beforeValue.y)));
}

TEST_F (FlatSliderFixture, SmallRotaryHasNoThumbDiscButKeepsItsMarker)
{
    makeRotary (24, 0.5);
    const auto image = renderOnBlack (slider);

    // Channel 1 is green, the thumb colour; a single green pixel would mean that the disc was
    // drawn.
    EXPECT_EQ (countDominant (image, 1), 0);

    int markerPixels = 0;

    // At value 0.5 the marker points up from the centre (12, 12), so column 12 is searched in rows
    // 5 to 9. One bright pixel is enough, as a thin line at this size may be blended with its
    // surroundings.
    for (int y = 12 - 7; y <= 12 - 3; ++y)
        if (image.getPixelAt (12, y).getBrightness() > 0.5f)
            ++markerPixels;

    EXPECT_GT (markerPixels, 0);
}

TEST_F (FlatSliderFixture, FilmstripRotaryDrawsNothing)
{
    makeRotary (100, 0.5);
    slider.getProperties().set ("filmstrip", 1);
    const auto image = renderOnBlack (slider);

    // Every third pixel is compared with no tolerance, and ASSERT ends the test at the first
    // difference instead of reporting it for each of the 34 x 34 samples.
    for (int y = 0; y < 100; y += 3)
        for (int x = 0; x < 100; x += 3)
            ASSERT_TRUE (pixelIs (image, x, y, juce::Colours::black, 0));
}

TEST_F (FlatSliderFixture, NegativeValueFillsFromTheThumbToZero)
{
    makeHorizontal (-1.0, 1.0, -0.5);
    auto image = renderOnBlack (slider);

    // The thumb sits near x = 55, the zero point near x = 103.
    EXPECT_TRUE (isRedDominant (image.getPixelAt (80, 20)));
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (130, 20)));
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (30, 20)));

    // A positive value turns the fill round: it now runs from the zero point to the thumb on its
    // right, so x = 80, red before, must fall back to blue.
    slider.setValue (0.5, juce::dontSendNotification);
    image = renderOnBlack (slider);
    EXPECT_TRUE (isRedDominant (image.getPixelAt (125, 20)));
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (80, 20)));
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (170, 20)));
}

TEST_F (FlatSliderFixture, GapMarkersAppearOnlyWhenAsked)
{
    // The minimum value keeps the thumb at the left end, away from the centre marker that is
    // looked for.
    makeHorizontal (-1.0, 1.0, -1.0);

    // The slider hands over its track area (x 9, width 182), so w = 174 and the centre marker lies at
    // 0.5 w + r + 3 = 97; above the band only that marker (0.25 to 0.75 of the height) reaches y = 11.
    const auto markerX = 87 + 7 + 3;
    EXPECT_TRUE (pixelIs (renderOnBlack (slider), markerX, 11, juce::Colours::black, 0));

    slider.getProperties().set ("gapmarkers", 1);
    const auto image = renderOnBlack (slider);
    EXPECT_GT (image.getPixelAt (markerX, 11).getBrightness(), 0.3f);
    EXPECT_TRUE (pixelIs (image, markerX + 10, 11, juce::Colours::black, 0));
}

TEST_F (FlatSliderFixture, TrackerThicknessSetsTheBandHeight)
{
    // At the maximum the fill covers the sampled column x = 100, and the black tracker background
    // leaves red as the only colour that shows the band's height.
    makeHorizontal (0.0, 1.0, 1.0);
    slider.getProperties().set ("trackerthickness", 0.5);
    slider.getProperties().set ("trackerbgcolour", juce::Colours::black.toString());
    const auto image = renderOnBlack (slider);

    // Band 20 high, centred: rows 10 to 29.
    EXPECT_TRUE (isRedDominant (image.getPixelAt (100, 11)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (100, 28)));
    // Rows 8 and 31 lie two pixels beyond the band, which leaves room for a softened edge.
    EXPECT_FALSE (isRedDominant (image.getPixelAt (100, 8)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (100, 31)));
}

TEST_F (FlatSliderFixture, LayoutPropertiesReplaceTheTextBoxAndSliderBounds)
{
    makeHorizontal (0.0, 1.0, 0.5);
    slider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 60, 20);
    // The four numbers are x, y, width and height. The text box style set above asks for 60 x 20
    // on the right, so a layout that ignored the properties would differ from both rectangles.
    slider.getProperties().set ("valueTextBoxBounds", juce::Array<juce::var>{ 0, 0, 40, 20 });
    slider.getProperties().set ("sliderBounds", juce::Array<juce::var>{ 5, 6, 70, 30 });

    const auto layout = lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 0, 40, 20));
    EXPECT_EQ (layout.sliderBounds, juce::Rectangle<int> (5, 6, 70, 30));
}
