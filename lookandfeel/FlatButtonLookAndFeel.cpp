/*
 * Paints buttons, linear sliders, rotary sliders and window title bars from colours of the
 * component and values in its property set, read afresh on each draw. A linear slider goes through
 * a shared routine that calls back into this class for the track and then the thumb, so both must
 * work from the same radius, the thumb radius less 2. The rotary slider is painted in one pass, in
 * layers that rely on their order. Fonts come from one shared custom font, which the font getters
 * resize as they are asked, so what one getter returns can depend on which ran before.
 */
#include "FlatButtonLookAndFeel.h"

#include "DrawingProperties.h"

#include <cmath>

namespace
{

/** A pie segment of the rotary square, scaled by the outer proportion about the bounds' centre. */
juce::Path makeTrackerPie (juce::Rectangle<float> square, float fromAngle, float toAngle, float inner,
                           float outer, juce::Rectangle<int> bounds)
{
    // The inner proportion is applied before the scaling, so outer shrinks the hole along with the
    // rim: inner 0.7 and outer 0.8 put the rim at 0.8 and the hole at 0.56 of the square's radius.
    juce::Path pie;
    pie.addPieSegment (square, fromAngle, toAngle, inner);
    pie.applyTransform (juce::AffineTransform::scale (outer, outer, (float) (bounds.getWidth() / 2),
                                                      (float) (bounds.getHeight() / 2)));
    return pie;
}
} // namespace

//==============================================================================
void FlatButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The background colour passed in is ignored; the button's own colours decide, by toggle
    // state.
    auto base = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                           : juce::TextButton::buttonColourId);

    // Pressed is tested first because a pressed button is usually highlighted too, and only one
    // contrast step may apply.
    if (shouldDrawButtonAsDown)
        base = base.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.contrasting (0.3f);

    // Both values are truncated to whole pixels, so a stored thickness of 0.9 gives no outline.
    const auto thickness = getDrawingInteger (button, DrawingPropertyNames::outlinethickness, 0);
    const auto corners = (float) getDrawingInteger (button, DrawingPropertyNames::corners, 0);
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    // The outline is not stroked: the whole button is filled in the outline colour and the base
    // rectangle laid over it, leaving a rim. The order matters, and a translucent base colour lets
    // the outline colour show through.
    g.setColour (getDrawingColour (button, DrawingPropertyNames::outlinecolour, juce::Colours::white));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corners);

    // Thickness is the total taken from both sides together, so 4 leaves a 2-pixel rim on each
    // side. The offset is truncated: 3 gives 1 pixel at the left and top and 2 at the right and
    // bottom.
    const auto half = (float) (int) ((float) thickness * 0.5f);
    g.setColour (base);
    g.fillRoundedRectangle (half, half, w - (float) thickness, h - (float) thickness, corners);
}

juce::Font FlatButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // A height of 20 gives a 12-point request; from 25 upwards the size stays at 15. With a custom
    // font this also resizes the shared member.
    return requestFont (customFont, juce::jmin (15.0f, (float) buttonHeight * 0.6f), juce::Font::plain);
}

void FlatButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The height is enlarged before the getter takes its 0.6, so the text gets nearly the full
    // button height: 12 becomes 19, which gives 11.4, still limited to 15.
    const auto font = getTextButtonFont (button, (int) ((float) button.getHeight() * 1.6f));
    drawFittedButtonText (g, button, font, 0);
}

juce::Font FlatButtonLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return requestFont (customFont, juce::jmin (15.0f, (float) box.getHeight() * 0.85f), juce::Font::plain);
}

juce::Font FlatButtonLookAndFeel::getLabelFont (juce::Label&)
{
    // No size is requested here, so a custom font comes back at the height it has at that moment,
    // which may be the one last set for a button, combo box or popup.
    return hasCustomFont (customFont) ? customFont : juce::Font();
}

juce::Font FlatButtonLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    // The size is set first, then bold is added to the flags already present, so italic or
    // underline survives. With a custom font the member turns bold as well, and getLabelFont then
    // returns it bold too.
    auto font = requestFont (customFont, 15.0f, juce::Font::plain);

    if (hasCustomFont (customFont))
        customFont.setStyleFlags (customFont.getStyleFlags() | juce::Font::bold);

    font.setStyleFlags (font.getStyleFlags() | juce::Font::bold);
    return font;
}

juce::Slider::SliderLayout FlatButtonLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    return getSliderLayoutWithOverrides (*this, slider);
}

//==============================================================================
void FlatButtonLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                              juce::Slider& slider)
{
    // In filmstrip mode the fill is fully transparent and changes no pixels, so neither track nor
    // thumb is drawn.
    if (getDrawingInteger (slider, DrawingPropertyNames::filmstrip, 0) == 1)
    {
        g.setColour (juce::Colours::transparentWhite);
        g.fillRect (x, y, width, height);
        return;
    }

    drawLinearSliderParts (*this, g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void FlatButtonLookAndFeel::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                        float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                        juce::Slider& slider)
{
    // The names bind by position to the fields of LinearTrackReading. Reordering fields of the
    // same type there would still compile but swap their meaning here.
    const auto [r, zero, thickness, value, minimumProportion, maximumProportion, trackColour, startsBelowZero] = readLinearTrack (*this, slider);
    const auto gapMarkers = getDrawingInteger (slider, DrawingPropertyNames::gapmarkers, 0) != 0;
    const auto trackerBackground = getDrawingColour (slider, DrawingPropertyNames::trackerbgcolour, juce::Colours::black);

    if (isHorizontalSliderStyle (style))
    {
        const auto w = (float) (width - 8);
        const auto h = (float) height;
        // A position that is not finite falls back to the left end.
        sliderPos = getFinitePosition (sliderPos, (float) x);

        // Markers go down first so that the track, the value band and later the thumb cover them.
        if (gapMarkers)
            drawGapMarkers (g, true, w, h, 0.5f * w + r + 3.0f, 1.5f);

        g.setColour (trackerBackground);
        // The bar is centred on half the height: with h = 40 it runs from 17 to 23.
        g.fillRoundedRectangle (1.5f * r, 0.425f * h, w + 1.1f * r, 0.15f * h, 0.05f * h);

        // An empty range has no value to show: the track stays empty.
        if (hasEmptyRange (slider))
            return;

        g.setColour (trackColour);

        if (style == juce::Slider::TwoValueHorizontal)
        {
            // The clamp to 0 is needed because pow of a negative base with a fractional exponent
            // gives NaN. The exponent pushes the start slightly right: a proportion of 0.25 with w
            // = 200 gives about 52 instead of 50, before the radius offset.
            g.fillRoundedRectangle (std::pow (juce::jmax (0.0f, minimumProportion * w), 1.01f) + 1.5f * r, 0.425f * h,
                                    (maximumProportion - minimumProportion) * w, 0.15f * h, 0.05f * h);
            return;
        }

        const auto bandHeight = h * thickness;
        const auto top = (h - bandHeight) / 2.0f;
        // The band grows from the zero point, which is the left end when the range does not start
        // below 0.
        const auto zeroX = w * zero;

        // Both branches meet at zeroX + r. With w = 200, a range of -50 to 50 and r = 8, zeroX is
        // 100: position 150 fills 108 to 154, and position 50 fills 50 to 108. The clamps keep
        // widths from going negative near zero.
        if (value > 0.0)
            g.fillRoundedRectangle (zeroX + r, top, juce::jmax (0.0f, sliderPos - 0.5f * r - zeroX), bandHeight, 5.0f);
        else
            g.fillRoundedRectangle (sliderPos, top, juce::jmax (zeroX + r - sliderPos, 0.0f), bandHeight, 5.0f);

        return;
    }

    const auto h = (float) (height - 6);
    const auto w = (float) width;
    // The fallback is the bottom, the low end of a vertical slider.
    sliderPos = getFinitePosition (sliderPos, (float) (y + height));

    if (gapMarkers)
        drawGapMarkers (g, false, h, w, 0.5f * h + r + 3.0f, 1.59f);

    g.setColour (trackerBackground);
    g.fillRoundedRectangle (0.425f * w, r, 0.15f * w, 1.005f * h + 2.0f * r - 6.0f, 0.05f * w);

    if (hasEmptyRange (slider))
        return;

    g.setColour (trackColour);

    if (style == juce::Slider::TwoValueVertical)
    {
        // Y grows downwards, so the top edge comes from the maximum: with h = 200 and proportions
        // 0.25 and 0.75 the bar starts at 50 plus the radius offset and is 100 high.
        g.fillRoundedRectangle (0.44f * w, juce::jmax (h - maximumProportion * h, 0.0f) + 1.5f * r, 0.15f * w,
                                (maximumProportion - minimumProportion) * h, 0.05f * w);
        return;
    }

    const auto bandWidth = w * thickness;
    const auto left = (w - bandWidth) / 2.0f;
    const auto zeroY = h * zero;

    // The band hangs from just above the slider position down to the zero level. With h = 200, r =
    // 8, y = 0, a range starting at 0 and position 60, it starts at 52 and is 156 high, ending at
    // 208.
    if (value >= 0.0)
        g.fillRoundedRectangle (left, (float) y + sliderPos - r, bandWidth,
                                (float) (int) juce::jmax (h - sliderPos + 2.0f * r - zeroY, 0.0f), 3.0f);
    else
        g.fillRoundedRectangle (left, zeroY + r, bandWidth, std::abs (sliderPos - r - zeroY), 3.0f);
}

void FlatButtonLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                   float sliderPos, float minSliderPos, float maxSliderPos,
                                                   juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    auto knobColour = getSliderKnobColour (slider);

    // A transparent track colour makes the knob colour transparent as well, so a widget that hides
    // its track does not keep a coloured knob.
    if (slider.findColour (juce::Slider::trackColourId).isTransparent())
        knobColour = knobColour.withAlpha ((juce::uint8) 0);

    const auto outline = getSliderKnobOutlineThickness (slider);

    if (style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical)
    {
        // The horizontal position below is divided by width, so an empty area must leave first.
        if (width <= 0 || height <= 0)
            return;

        const auto horizontal = style == juce::Slider::LinearHorizontal;
        sliderPos = getFinitePosition (sliderPos, horizontal ? (float) x : (float) (y + height));
        // The travel is stretched by r so the knob's left edge, drawn at knobX - r, runs from x -
        // r to x + width. With x = 0, width 100 and r = 8, position 50 maps to 54 and the knob
        // covers 46 to 56.
        const auto knobX = horizontal ? (float) x + (sliderPos - (float) x) * ((float) width + r) / (float) width
                                      : (float) x + (float) width / 2.0f;
        const auto knobY = horizontal ? (float) y + (float) height / 2.0f : sliderPos;
        const auto knobW = horizontal ? 1.25f * r : 2.0f * r;
        const auto knobH = horizontal ? 2.0f * r : 1.25f * r;

        juce::ColourGradient shading (juce::Colours::white, 0.0f, 0.0f, knobColour, knobW / 2.0f, knobH / 2.0f, false);
        shading.addColour (0.4, juce::Colours::white.overlaidWith (knobColour));
        g.setGradientFill (shading);
        g.fillRoundedRectangle (knobX - r, knobY - r, knobW, knobH, 3.0f);
        return;
    }

    minSliderPos = getFinitePosition (minSliderPos, 0.0f);
    maxSliderPos = getFinitePosition (maxSliderPos, 0.0f);

    if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        // The minimum pointer sits above the centre line and the maximum pointer below it, so both
        // stay visible when the values meet. Three-value styles get these two pointers only; their
        // current value shows in the track's band.
        const auto s = juce::jmin (0.4f * (float) height, r);
        const auto centreY = (float) y + (float) height / 2.0f;
        drawFlatPointer (g, minSliderPos - s, juce::jmax (centreY - 2.0f * r, 0.0f) - 0.01f * (float) height,
                         2.0f * r, knobColour, outline, 2);
        drawFlatPointer (g, maxSliderPos - r,
                         juce::jmin (centreY, (float) (y + height) - 2.0f * r) + 0.01f * (float) height,
                         2.0f * r, knobColour, outline, 4);
    }
    else if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        // The same split turned on its side: minimum to the left of the centre line, maximum to
        // the right.
        const auto centreX = (float) x + (float) width / 2.0f;
        drawFlatPointer (g, juce::jmax (centreX - 2.0f * r, 0.0f), minSliderPos - r, 2.0f * r, knobColour, outline, 1);
        drawFlatPointer (g, juce::jmin (centreX, (float) (x + width) - 2.0f * r),
                         maxSliderPos - juce::jmin (0.4f * (float) width, r), 2.0f * r, knobColour, outline, 3);
    }
}

void FlatButtonLookAndFeel::drawFlatPointer (juce::Graphics& g, float x, float y, float diameter,
                                             const juce::Colour& colour, float outlineThickness, int direction)
{
    // Written as a negated comparison so that a NaN diameter also leaves here.
    if (! (diameter > outlineThickness))
        return;

    juce::Path pointer;
    // The bar is narrower than the diameter and off-centre, so turning it about the middle of the
    // diameter square also moves it. With diameter 16 at (0, 0) it covers x 0 to 9.6; direction 2
    // moves it to 6.4 to 16, direction 1 lays it flat, and direction 4 is a full turn that leaves
    // it in place.
    pointer.addRoundedRectangle (x, y - 3.0f, diameter * 0.6f, diameter, 3.0f);
    pointer.applyTransform (juce::AffineTransform::rotation ((float) direction * juce::MathConstants<float>::halfPi,
                                                             x + diameter * 0.5f, y + diameter * 0.5f));
    fillAndStrokePointer (g, pointer, x, y, diameter, colour, outlineThickness);
}

void FlatButtonLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPosProportional, float rotaryStartAngle,
                                              float rotaryEndAngle, juce::Slider& slider)
{
    if (getDrawingInteger (slider, DrawingPropertyNames::filmstrip, 0) == 1)
    {
        g.setColour (juce::Colours::transparentWhite);
        g.fillRect (x, y, width, height);
        return;
    }

    // The area comes from the layout, not from the arguments, so the slider's "sliderBounds"
    // property moves and sizes the knob.
    const auto bounds = getSliderLayout (slider).sliderBounds;
    // Halves are whole numbers: bounds of 50 by 41 give 20 - 2 = 18.
    const auto radius = (float) (juce::jmin (bounds.getHeight() / 2, bounds.getWidth() / 2) - 2);
    const auto diameter = radius * 2.0f;
    const auto centre = bounds.toFloat().getCentre();
    const juce::Rectangle<float> square (centre.x - radius, centre.y - radius, diameter, diameter);
    // The finite check must come before jlimit, which would pass NaN through.
    const auto position = juce::jlimit (0.0f, 1.0f, getFinitePosition (sliderPosProportional, 0.0f));
    const auto angle = rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle);

    const auto inner = (float) getDrawingNumber (slider, DrawingPropertyNames::trackerinnerradius, 0.7);
    const auto outer = (float) getDrawingNumber (slider, DrawingPropertyNames::trackerouterradius, 1.0);
    // The marker's width follows the ring's: with the defaults and a diameter of 100 it is 100 ×
    // 0.3 × 0.125 = 3.75.
    const auto widthFactor = std::abs (outer - inner) * 0.25f * 0.5f;
    const auto markerThickness = (float) getDrawingNumber (slider, DrawingPropertyNames::markerthickness, 1.0) * diameter * widthFactor;
    // Angles run clockwise from the top, so 0.5 gives two pi, the top, and the default 0.1 gives
    // 1.2 pi, at the lower left.
    const auto centreAngle = ((float) getDrawingNumber (slider, DrawingPropertyNames::trackerCentre, 0.1) * 2.0f + 1.0f) * juce::MathConstants<float>::pi;
    const auto over = isSliderHovered (slider);

    // This changes the slider itself while it is being drawn, replacing another rotary style set
    // elsewhere. It precedes the size check, so it applies to tiny sliders too.
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);

    // A slider too small to hold a knob draws nothing rather than a mirrored shape.
    if (radius <= 0.0f)
        return;

    g.setColour (getDrawingColour (slider, DrawingPropertyNames::trackerbgcolour, juce::Colours::black));
    g.fillPath (makeTrackerPie (square, rotaryStartAngle, rotaryEndAngle, inner, outer, bounds));

    auto trackColour = slider.findColour (juce::Slider::trackColourId);
    g.setColour (over ? trackColour.contrasting (0.1f) : trackColour);
    // The value arc starts at the tracker centre, not at the start angle, and covers part of the
    // background ring painted before it.
    g.fillPath (makeTrackerPie (square, centreAngle, angle, inner, outer, bounds));

    auto outlinePie = makeTrackerPie (square, rotaryStartAngle, rotaryEndAngle, inner, outer, bounds);
    outlinePie.closeSubPath();
    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.strokePath (outlinePie, juce::PathStrokeType (! slider.isEnabled() ? 0.3f : (over ? 2.0f : 1.2f)));

    // The disc appears once the shorter side of the bounds reaches 30 pixels, which gives a
    // diameter of 26; at 29 the diameter is 24 and it is left out.
    if (diameter >= 25.0f)
    {
        juce::Path disc;
        disc.addPolygon (centre, 24, inner * radius);
        disc.applyTransform (juce::AffineTransform::rotation (angle, centre.x, centre.y));
        const auto thumb = slider.findColour (juce::Slider::thumbColourId);
        g.setColour (over ? thumb : thumb.withMultipliedAlpha (0.9f));
        g.fillPath (disc);
    }

    auto markerColour = getDrawingColour (slider, DrawingPropertyNames::markercolour, juce::Colours::white);

    // Contrasting overlays a partly opaque black or white, which would make a transparent marker
    // appear on hover.
    if (over && ! markerColour.isTransparent())
        markerColour = markerColour.contrasting (0.1f);

    const auto markerLength = inner * radius * 0.95f;
    juce::Path segment;
    // The marker is built pointing up from the origin, then rotated and moved to the centre when
    // filled. With the default proportions and radius 40 its length base is 26.6, and it spans
    // 13.3 to 23.9 from the centre.
    segment.addLineSegment ({ 0.0f, -markerLength * (float) getDrawingNumber (slider, DrawingPropertyNames::markerstart, 0.5),
                              0.0f, -markerLength * (float) getDrawingNumber (slider, DrawingPropertyNames::markerend, 0.9) },
                            markerThickness);
    juce::Path marker;
    // Stroking the outline of an already thick segment rounds its corners and doubles its width,
    // so a thickness of 3.75 shows as about 7.5.
    juce::PathStrokeType (markerThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (marker, segment);

    g.setColour (markerColour);
    g.fillPath (marker, juce::AffineTransform::rotation (angle).translated (centre.x, centre.y));
}

//==============================================================================
void FlatButtonLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                        int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                        bool drawTitleTextOnLeft)
{
    if (w <= 0 || h <= 0)
        return;

    // The background must be filled before the title, since it covers the whole clip area.
    g.fillAll (window.findColour (juce::ResizableWindow::backgroundColourId));
    drawTitleBarTitle (window, g, w, h, titleSpaceX, titleSpaceW, icon, drawTitleTextOnLeft, *this);
}
