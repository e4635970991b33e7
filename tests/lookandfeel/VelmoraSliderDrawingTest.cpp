/*
 * Checks how VelmoraLookAndFeel2 draws rotary and linear sliders, pointer thumbs and the slider
 * layout. Most tests set up the shared fixture with makeRotary or makeLinear, adjust properties
 * and then render the slider. Others call a drawing function directly to pass positions a real
 * slider would not supply. Red stands for the tracker, green for the thumb or knob and blue for
 * the rotary outline and pointer, so counting a dominant colour tells whether a part was drawn.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/VelmoraLookAndFeel2.h"

#include <cmath>
#include <limits>

using namespace LookAndFeelRendering;

namespace
{

using SliderFixture = SliderDrawingFixture<VelmoraLookAndFeel2>;

/** Fixes the thumb radius at 7, so that r = 5 whatever the slider's size. */
struct FixedThumbRadiusLookAndFeel : public VelmoraLookAndFeel2
{
    int getSliderThumbRadius (juce::Slider&) override { return 7; }
};
} // namespace

//==============================================================================
TEST_F (SliderFixture, LargeRotaryDrawsTrackerOutlineAndKnob)
{
    // The rotary range runs from 1.2 pi to 2.8 pi, so a value of 0.5 ends at 2.0 pi, straight up.
    makeRotary (60, 0.5);
    const auto image = renderOnBlack (slider);
    const auto pi = juce::MathConstants<float>::pi;

    // Drawing switches the slider's style as a side effect. The filmstrip test below skips the
    // drawing and still finds RotaryHorizontalDrag.
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);

    // Radius 28: the tracker ring (0.7 to 1.0) is filled from the start to the top, not beyond.
    const auto filled = pointAt (30.0f, 24.0f, 1.6f * pi);
    const auto empty = pointAt (30.0f, 24.0f, 2.4f * pi);
    EXPECT_TRUE (isRedDominant (image.getPixelAt (filled.x, filled.y)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (empty.x, empty.y)));

    // The outline runs along the outer edge of the whole arc, the knob fills the centre.
    const auto outerEdge = pointAt (30.0f, 28.0f, 2.4f * pi);
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (outerEdge.x, outerEdge.y)));
    // This pixel is about 15 from the centre, inside the ring's inner edge at 19.6, so it belongs
    // to the knob.
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (40, 40)));
}

TEST_F (SliderFixture, RadiusAboveTwelveGetsTheLargeDrawingAndTwelveTheSmallKnob)
{
    // The radius is half the size less 2: 30 gives 13 and 28 gives 12, one on each side of the
    // switch. The value 1.0 fills the whole ring, so red shows wherever a tracker exists.
    makeRotary (30, 1.0);
    EXPECT_GT (countDominant (renderOnBlack (slider), 0), 0);

    makeRotary (28, 1.0);
    const auto small = renderOnBlack (slider);
    EXPECT_EQ (countDominant (small, 0), 0);
}

TEST_F (SliderFixture, SmallKnobPointsAtTheValue)
{
    makeRotary (28, 0.5);
    const auto image = renderOnBlack (slider);

    // The disc (radius 9.6) in the thumb colour at 0.7; the pointer line reaches radius 12 straight up.
    EXPECT_TRUE (pixelIs (image, 20, 14, juce::Colour (0xff00b300), 8));
    // This pixel is about 10.5 above the centre, beyond the disc's 9.6 but within the pointer's
    // 12, so only the pointer can colour it. The pixel opposite shows that the line does not run
    // through to the other side.
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (14, 3)));
    EXPECT_FALSE (isBlueDominant (image.getPixelAt (14, 25)));

    slider.setValue (0.0, juce::dontSendNotification);
    const auto atStart = renderOnBlack (slider);
    // At the minimum the pointer turns to the start angle, 1.2 pi. A distance of 11 again falls
    // between the disc and the pointer's tip.
    const auto start = pointAt (14.0f, 11.0f, 1.2f * juce::MathConstants<float>::pi);
    EXPECT_TRUE (isBlueDominant (atStart.getPixelAt (start.x, start.y)));
    EXPECT_FALSE (isBlueDominant (atStart.getPixelAt (14, 3)));
}

TEST_F (SliderFixture, FilmstripRotaryDrawsNothingAndKeepsItsStyle)
{
    makeRotary (60, 0.5);
    slider.getProperties().set ("filmstrip", 1);
    const auto image = renderOnBlack (slider);

    // None of the three channels dominates anywhere, so tracker, knob and outline are all absent.
    EXPECT_EQ (countDominant (image, 0) + countDominant (image, 1) + countDominant (image, 2), 0);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalDrag);
}

TEST_F (SliderFixture, BackgroundImageRemovesTheOutlineButKeepsTrackerAndKnob)
{
    ScratchFolder scratch;
    makeRotary (60, 1.0);
    // The image is grey, so it adds nothing to the colour counts, which then measure the drawn
    // parts alone.
    slider.getProperties().set ("imgsliderbg", scratch.writeSvg ("back.svg", juce::Colour (0xff202020)).getFullPathName());
    const auto image = renderOnBlack (slider);

    EXPECT_EQ (countDominant (image, 2), 0);
    EXPECT_GT (countDominant (image, 0), 0);
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (40, 40)));
    EXPECT_TRUE (pixelIs (image, 1, 1, juce::Colour (0xff202020), 2));
}

TEST_F (SliderFixture, NonFinitePositionDrawsLikeTheStart)
{
    makeRotary (60, 0.0);
    // Passes the position straight to the drawing method, since the slider's own value is not the
    // way to deliver a number that is not finite.
    const auto draw = [&] (float position)
    {
        return drawOnBlack (60, 60, [&] (juce::Graphics& g)
                            { lookAndFeel.drawRotarySlider (g, 0, 0, 60, 60, position, 1.2f * juce::MathConstants<float>::pi,
                                                            2.8f * juce::MathConstants<float>::pi, slider); });
    };

    const auto atStart = draw (0.0f);
    // Comparisons with NaN are false, so it can slip through an ordinary clamp and reach the path
    // geometry.
    const auto notANumber = draw (std::numeric_limits<float>::quiet_NaN());

    // The assertion stops at the first differing pixel, instead of reporting up to 3600 of them.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ (atStart.getPixelAt (x, y).getARGB(), notANumber.getPixelAt (x, y).getARGB()) << x << ", " << y;
}

//==============================================================================
TEST_F (SliderFixture, HorizontalTrackerUsesTheTrackColourAndThickness)
{
    makeLinear (juce::Slider::LinearHorizontal, 0.0, 1.0, 0.5);
    // Turns off the fade, so the tracker can be compared with the plain track colour.
    slider.getProperties().set ("gradient", 0);
    // The thickness is a share of the slider's height: 0.5 of 40 is 20. The probes at 11 and 28
    // lie just inside the band, those at 8 and 31 just outside.
    slider.getProperties().set ("trackerthickness", 0.5);
    const auto image = renderOnBlack (slider);

    // Band 20 high and centred (rows 10 to 29), from the start to just before the thumb (x = 100).
    EXPECT_TRUE (pixelIs (image, 50, 11, red));
    EXPECT_TRUE (pixelIs (image, 50, 28, red));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (50, 8)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (50, 31)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (150, 20)));

    // The track behind it is near black; the thumb is a green sphere at the value.
    EXPECT_TRUE (pixelIs (image, 150, 20, juce::Colour (0xff050505), 8));
    EXPECT_TRUE (isGreenDominant (image.getPixelAt (96, 20)));
}

TEST_F (SliderFixture, GradientTrackerFadesInFromTheStart)
{
    makeLinear (juce::Slider::LinearHorizontal, 0.0, 1.0, 1.0);
    const auto image = renderOnBlack (slider);

    // Transparent at x = 0, full track colour from a quarter of the width on.
    EXPECT_LT (image.getPixelAt (10, 20).getRed(), 100);
    EXPECT_TRUE (pixelIs (image, 100, 20, red));
}

TEST_F (SliderFixture, RangeBelowZeroFillsFromTheThumbToZero)
{
    // The value -1 lies a quarter along the range and 0 lies at its middle. The fill joins those
    // two points, so x = 30, between the minimum and the thumb, stays empty.
    makeLinear (juce::Slider::LinearHorizontal, -2.0, 2.0, -1.0);
    slider.getProperties().set ("gradient", 0);
    const auto image = renderOnBlack (slider);

    // The thumb lies near x = 55, the zero point near x = 103.
    EXPECT_TRUE (isRedDominant (image.getPixelAt (80, 20)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (30, 20)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (150, 20)));
}

TEST_F (SliderFixture, VerticalTrackerRisesFromTheBottom)
{
    makeLinear (juce::Slider::LinearVertical, 0.0, 1.0, 0.5, 40, 200);
    slider.getProperties().set ("gradient", 0);
    const auto image = renderOnBlack (slider);

    // With y growing downwards, the thumb at 0.5 sits near y = 100. The tracker fills the part
    // below it, which includes y = 160 but not y = 50.
    EXPECT_TRUE (isRedDominant (image.getPixelAt (20, 160)));
    EXPECT_FALSE (isRedDominant (image.getPixelAt (20, 50)));
}

TEST_F (SliderFixture, BarStylesShowTheFullBarAtEveryValue)
{
    for (auto value : { 0.0, 0.3, 1.0 })
    {
        // The call below passes a fixed position of 10 whatever the value is. Were the bar drawn
        // up to that position, the pixel at x = 190 would not be green.
        makeLinear (juce::Slider::LinearBar, 0.0, 1.0, value);
        const auto image = drawOnBlack (200, 40, [&] (juce::Graphics& g)
                                        { lookAndFeel.drawLinearSlider (g, 0, 0, 200, 40, 10.0f, 0.0f, 0.0f, juce::Slider::LinearBar, slider); });
        EXPECT_TRUE (pixelIs (image, 190, 20, green)) << value;
        EXPECT_TRUE (pixelIs (image, 5, 20, green)) << value;
    }
}

TEST_F (SliderFixture, ImagesSuppressTheDrawnLinearParts)
{
    ScratchFolder scratch;
    makeLinear (juce::Slider::LinearHorizontal, 0.0, 1.0, 0.5);
    slider.getProperties().set ("gradient", 0);
    // Both images are blue, so red could only come from a drawn tracker and green from a drawn
    // thumb.
    slider.getProperties().set ("imgsliderbg", scratch.writePng ("track.png", blue).getFullPathName());
    slider.getProperties().set ("imgslider", scratch.writePng ("thumb.png", blue).getFullPathName());

    const auto image = renderOnBlack (slider);
    EXPECT_EQ (countDominant (image, 0), 0);
    EXPECT_EQ (countDominant (image, 1), 0);
}

TEST (VelmoraPointerThumbs, TwoValueHorizontalPointersSitAboveAndBelowTheCentre)
{
    // For a slider 100 high with r = 5 the minimum pointer starts at y = max(0, 50 - 10) - 1 = 39 and
    // the maximum pointer at y = min(50, 90) + 1 = 51. Turned half a turn, the minimum pointer covers
    // rows 39 to 51; turned a whole turn, the maximum pointer covers rows 49 to 61.
    FixedThumbRadiusLookAndFeel lookAndFeel;
    juce::Slider slider (juce::Slider::TwoValueHorizontal, juce::Slider::NoTextBox);
    slider.setBounds (0, 0, 200, 100);
    slider.setColour (juce::Slider::thumbColourId, green);

    const auto image = drawOnBlack (200, 100, [&] (juce::Graphics& g)
                                    { lookAndFeel.drawLinearSliderThumb (g, 0, 0, 200, 100, 0.0f, 50.0f, 150.0f, juce::Slider::TwoValueHorizontal, slider); });

    // Collects the rows from top to bottom, so the first and last entries are the pointer's upper
    // and lower ends.
    const auto rowsLitInColumn = [&] (int x)
    {
        juce::Array<int> rows;
        for (int y = 0; y < 100; ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.2f)
                rows.add (y);
        return rows;
    };

    const auto minimumRows = rowsLitInColumn (48);
    const auto maximumRows = rowsLitInColumn (150);
    // An empty array would give 0 for getFirst and getLast and hide the real cause, so this is
    // checked first.
    ASSERT_FALSE (minimumRows.isEmpty());
    ASSERT_FALSE (maximumRows.isEmpty());
    EXPECT_NEAR (minimumRows.getFirst(), 39, 2);
    EXPECT_NEAR (minimumRows.getLast(), 51, 2);
    EXPECT_NEAR (maximumRows.getFirst(), 49, 2);
    EXPECT_NEAR (maximumRows.getLast(), 61, 2);
}

TEST (VelmoraPointerThumbs, NothingWhenTheDiameterDoesNotExceedTheOutline)
{
    // Diameter and outline are both 0.8, which leaves no area inside the outline to fill.
    const auto image = drawOnBlack (40, 40, [] (juce::Graphics& g)
                                    { drawPointerThumb (g, 10.0f, 10.0f, 0.8f, green, 0.8f, 1); });
    EXPECT_EQ (countDominant (image, 1, 10), 0);

    // With a diameter of 20 from (10, 10) the thumb's middle is (20, 20), the pixel read below.
    const auto drawn = drawOnBlack (40, 40, [] (juce::Graphics& g)
                                    { drawPointerThumb (g, 10.0f, 10.0f, 20.0f, green, 0.8f, 0); });
    EXPECT_GT (drawn.getPixelAt (20, 20).getGreen(), 100);
}

TEST_F (SliderFixture, LayoutReadsFourElementArraysOnly)
{
    makeLinear (juce::Slider::LinearHorizontal, 0.0, 1.0, 0.5);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 60, 20);
    // The layout without properties is the reference for the cases in which a property must be
    // ignored.
    const auto plain = lookAndFeel.getSliderLayout (slider);

    slider.getProperties().set ("valueTextBoxBounds", juce::Array<juce::var>{ 0, 0, 50, 20 });
    // Two elements do not describe a rectangle, so the slider bounds stay at the default while the
    // valid text box array next to it is still used.
    slider.getProperties().set ("sliderBounds", juce::Array<juce::var>{ 1, 2 });
    auto layout = lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int> (0, 0, 50, 20));
    EXPECT_EQ (layout.sliderBounds, plain.sliderBounds);

    // The same four numbers as a string are not an array, so the default bounds return.
    slider.getProperties().set ("valueTextBoxBounds", "0, 0, 50, 20");
    layout = lookAndFeel.getSliderLayout (slider);
    EXPECT_EQ (layout.textBoxBounds, plain.textBoxBounds);
}
