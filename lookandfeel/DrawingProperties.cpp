/*
 * Turns the loosely typed properties stored on components into numbers, colours, image files and
 * rectangles that painting code can use, and supplies drawing steps for sliders, buttons and title
 * bars. The readers replace missing or unsuitable values with a fallback, so callers need not
 * inspect a var themselves. Slider values are turned into finite proportions from 0 to 1 before
 * they become track geometry. Nothing is remembered between calls: each result comes from the
 * component, font and arguments passed in.
 */
#include "DrawingProperties.h"

#include "model/WidgetFiles.h"

#include <cmath>
#include <limits>

namespace
{
// Converting a double outside the int range is undefined in C++, so the value is limited first:
// 3e9 becomes 2147483647 and -2.7 becomes -2. NaN and the infinities give 0.
int saturatingTruncate (double value)
{
    if (! std::isfinite (value))
        return 0;

    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();
    return (int) juce::jlimit (lowest, highest, value);
}

// The elements are x, y, width and height; further ones are ignored. On false the result is
// untouched, so the caller can keep what it had.
bool readFourIntegers (const juce::var& value, juce::Rectangle<int>& result)
{
    const auto* elements = value.getArray();

    if (elements == nullptr || elements->size() < 4)
        return false;

    int numbers[4];

    for (int i = 0; i < 4; ++i)
        numbers[i] = saturatingTruncate ((double) elements->getReference (i));

    result = { numbers[0], numbers[1], numbers[2], numbers[3] };
    return true;
}
} // namespace

double getDrawingNumber (const juce::Component& component, const juce::Identifier& name, double fallback)
{
    const auto* value = component.getProperties().getVarPointer (name);

    // An array or object has no numeric meaning and would convert to 0, which would hide the
    // fallback. Text is let through and parsed as a number.
    if (value == nullptr || value->isVoid() || value->isUndefined() || value->isArray() || value->isObject())
        return fallback;

    const auto number = (double) *value;
    return std::isfinite (number) ? number : fallback;
}

int getDrawingInteger (const juce::Component& component, const juce::Identifier& name, int fallback)
{
    const auto* value = component.getProperties().getVarPointer (name);

    if (value == nullptr || value->isVoid() || value->isUndefined() || value->isArray() || value->isObject())
        return fallback;

    // A non-finite number gives 0 here, whereas getDrawingNumber returns its fallback.
    return saturatingTruncate ((double) *value);
}

juce::Colour getDrawingColour (const juce::Component& component, const juce::Identifier& name, juce::Colour fallback)
{
    const auto* value = component.getProperties().getVarPointer (name);

    if (value == nullptr || value->isVoid() || value->isUndefined())
        return fallback;

    const auto text = value->toString().trim();
    // The text is read as hexadecimal with alpha first, so "ff00ff00" is opaque green, while
    // "00ff00" has no alpha digits and comes out fully transparent.
    return text.isEmpty() ? fallback : juce::Colour::fromString (text);
}

bool isUsableImagePath (const juce::String& path)
{
    if (path.trim().isEmpty())
        return false;

    // getChildFile resolves a relative path against the working directory and takes an absolute
    // one as it is. getUsableImageFile builds its file the same way, so the file tested is the
    // file returned.
    return isUsableWidgetFile (juce::File::getCurrentWorkingDirectory().getChildFile (path));
}

juce::String getImagePath (const juce::Component& component, const juce::Identifier& name)
{
    // A missing property reads as a void var, whose text is empty, and isUsableImagePath turns
    // that down.
    return component.getProperties()[name].toString();
}

juce::File getUsableImageFile (const juce::Component& component, const juce::Identifier& name)
{
    const auto path = getImagePath (component, name);

    if (! isUsableImagePath (path))
        return {};

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool hasCustomFont (const juce::Font& customFont)
{
    return customFont.getHeight() <= noCustomFontHeight;
}

juce::Font requestFont (juce::Font& customFont, float size, int styleOfNewFont)
{
    if (! hasCustomFont (customFont))
        return juce::Font (size, styleOfNewFont);

    customFont.setHeight (size);
    return customFont;
}

juce::Slider::SliderLayout getSliderLayoutWithOverrides (juce::LookAndFeel_V2& lookAndFeel, juce::Slider& slider)
{
    // Naming the base class bypasses virtual dispatch, so a look-and-feel can call this from its
    // own getSliderLayout without recursing.
    auto layout = lookAndFeel.juce::LookAndFeel_V2::getSliderLayout (slider);
    const auto& properties = slider.getProperties();
    juce::Rectangle<int> bounds;

    // Each rectangle is overridden independently; a missing or short array keeps the standard
    // layout for that part.
    if (readFourIntegers (properties[DrawingPropertyNames::valueTextBoxBounds], bounds))
        layout.textBoxBounds = bounds;

    if (readFourIntegers (properties[DrawingPropertyNames::sliderBounds], bounds))
        layout.sliderBounds = bounds;

    return layout;
}

bool hasEmptyRange (const juce::Slider& slider)
{
    // Written as a negated comparison so that a NaN limit also counts as an empty range.
    return ! (slider.getMaximum() > slider.getMinimum());
}

double getSafeProportionOfLength (const juce::Slider& slider, double value)
{
    if (hasEmptyRange (slider) || ! std::isfinite (value))
        return 0.0;

    // The cast is needed because valueToProportionOfLength is not const. The result is limited as
    // well: on a plain 0 to 10 range, 5 gives 0.5 and 12 gives 1.
    const auto proportion = const_cast<juce::Slider&> (slider).valueToProportionOfLength (value);
    return std::isfinite (proportion) ? juce::jlimit (0.0, 1.0, proportion) : 0.0;
}

float getFinitePosition (float position, float fallback)
{
    return std::isfinite (position) ? position : fallback;
}

LinearTrackReading readLinearTrack (juce::Slider::LookAndFeelMethods& lookAndFeel, juce::Slider& slider)
{
    const auto startsBelowZero = slider.getMinimum() < 0.0;

    // These values are matched to LinearTrackReading by position, so their order must follow its
    // fields. The second is where zero lies on the track: 0.5 for an unskewed -10 to 10 range, 0
    // when the minimum is not negative, and 1 when the whole range is below zero.
    return { (float) (lookAndFeel.getSliderThumbRadius (slider) - 2),
             (float) (startsBelowZero ? getSafeProportionOfLength (slider, 0.0) : 0.0),
             (float) getDrawingNumber (slider, DrawingPropertyNames::trackerthickness, 0.75),
             slider.getValue(),
             (float) getSafeProportionOfLength (slider, slider.getMinValue()),
             (float) getSafeProportionOfLength (slider, slider.getMaxValue()),
             slider.findColour (juce::Slider::trackColourId),
             startsBelowZero };
}

bool isHorizontalSliderStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

void drawLinearSliderParts (juce::Slider::LookAndFeelMethods& lookAndFeel, juce::Graphics& g, int x, int y, int width,
                            int height, float sliderPos, float minSliderPos, float maxSliderPos,
                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical)
    {
        g.setColour (slider.findColour (juce::Slider::thumbColourId));
        g.fillRoundedRectangle ((float) x, (float) y, (float) width, (float) height, 3.0f);
        return;
    }

    // The background is drawn first so that the thumb lies on top. Both calls go through the
    // look-and-feel passed in, so its own overrides are used.
    lookAndFeel.drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
    lookAndFeel.drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

bool isSliderHovered (const juce::Slider& slider)
{
    return slider.isMouseOverOrDragging() && slider.isEnabled();
}

juce::Colour getSliderKnobColour (const juce::Slider& slider)
{
    const auto focused = slider.hasKeyboardFocus (false) && slider.isEnabled();
    auto colour = slider.findColour (juce::Slider::thumbColourId).withMultipliedSaturation (focused ? 1.3f : 0.9f);

    // Pressing is tested before hovering because isMouseOverOrDragging is also true during a
    // press, and the stronger contrast would otherwise never show. A disabled slider gets neither,
    // nor the extra saturation for focus.
    if (slider.isMouseButtonDown() && slider.isEnabled())
        return colour.contrasting (0.2f);

    if (isSliderHovered (slider))
        return colour.contrasting (0.1f);

    return colour;
}

float getSliderKnobOutlineThickness (const juce::Slider& slider)
{
    return slider.isEnabled() ? 0.8f : 0.3f;
}

void drawGapMarkers (juce::Graphics& g, bool horizontal, float length, float crossSize, float centre, float centreThickness)
{
    // Lines run across the track: "along" is the distance on the slider's axis, and the two
    // proportions are fractions of crossSize, so one set of numbers serves both orientations.
    const auto drawAcross = [&] (float along, float fromProportion, float toProportion, float thickness)
    {
        if (horizontal)
            g.drawLine (along, crossSize * fromProportion, along, crossSize * toProportion, thickness);
        else
            g.drawLine (crossSize * fromProportion, along, crossSize * toProportion, along, thickness);
    };

    g.setColour (juce::Colour (0xfff5f5f5));
    // setOpacity changes the alpha of the current colour, so it has to follow setColour.
    g.setOpacity (0.6f);
    drawAcross (centre, 0.25f, 0.75f, centreThickness);

    g.setOpacity (0.3f);

    for (int i = 1; i <= 4; ++i)
    {
        // Steps are a ninth of the length: for length 90 and centre 45 the side marks lie 10, 20,
        // 30 and 40 away, the outermost 5 short of each end.
        const auto offset = (float) i * length / 9.0f;
        drawAcross (centre + offset, 0.3f, 0.7f, 0.7f);
        drawAcross (centre - offset, 0.3f, 0.7f, 0.7f);
    }
}

void fillAndStrokePointer (juce::Graphics& g, const juce::Path& pointer, float x, float y, float diameter,
                           juce::Colour colour, float outlineThickness)
{
    const auto white = juce::Colours::white;
    const auto alpha = colour.getFloatAlpha();

    // Laying the colour over white keeps the body opaque even when the colour is translucent. The
    // tint runs from 70% strength at the top through full strength at 40% of the way down to 50%
    // at the bottom.
    juce::ColourGradient shading (white.overlaidWith (colour.withMultipliedAlpha (0.7f)), 0.0f, y,
                                  white.overlaidWith (colour.withMultipliedAlpha (0.5f)), 0.0f, y + diameter, false);
    shading.addColour (0.4, white.overlaidWith (colour));
    g.setGradientFill (shading);
    g.fillPath (pointer);

    const auto centreX = x + diameter * 0.5f;
    const auto centreY = y + diameter * 0.5f;
    // The radial shadow reaches 0.7 of the diameter from the centre. For diameter 100 it is clear
    // out to 35, faint at 49 and darkest at 70, so a pointer within the circle is shaded just near
    // its rim. The alphas are limited because withAlpha expects 0 to 1.
    juce::ColourGradient shadow (juce::Colours::transparentBlack, centreX, centreY,
                                 juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, 0.5f * outlineThickness * alpha)),
                                 x - 0.2f * diameter, centreY, true);
    shadow.addColour (0.5, juce::Colours::transparentBlack);
    shadow.addColour (0.7, juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, 0.07f * outlineThickness)));
    g.setGradientFill (shadow);
    g.fillPath (pointer);

    g.setColour (juce::Colours::black.withAlpha (0.5f * alpha));
    g.strokePath (pointer, juce::PathStrokeType (outlineThickness));
}

void drawFittedButtonText (juce::Graphics& g, juce::TextButton& button, const juce::Font& font, int narrowing)
{
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                            : juce::TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto yIndent = juce::jmin (4, juce::roundToInt (0.3f * (float) h));
    const auto cornerSize = juce::jmin (w, h) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    // A side joined to another button gets a smaller indent. For a 100 by 24 button with font
    // height 15, cornerSize is 12 and the indent is 8, or 5 on a joined side; with no joined side
    // textWidth is 84.
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = w - leftIndent - rightIndent;

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth - narrowing, h - yIndent * 2,
                          juce::Justification::centred, 2, 0.0f);
}

void drawTitleBarTitle (juce::DocumentWindow& window, juce::Graphics& g, int w, int h, int titleSpaceX, int titleSpaceW,
                        const juce::Image* icon, bool drawTitleTextOnLeft, const juce::LookAndFeel& lookAndFeel)
{
    const auto isActive = window.isActiveWindow();
    const auto background = window.findColour (juce::ResizableWindow::backgroundColourId);

    const juce::Font font (juce::Font::getDefaultSansSerifFontName(), juce::jlimit (0.1f, 10000.0f, (float) h * 0.65f),
                           juce::Font::bold);
    g.setFont (font);

    auto textW = (int) std::ceil (font.getStringWidthFloat (window.getName()));
    auto iconW = 0;
    auto iconH = 0;
    // The height test also protects the division that scales the icon's width.
    const auto hasIcon = icon != nullptr && icon->isValid() && icon->getHeight() > 0;

    if (hasIcon)
    {
        iconH = (int) font.getHeight();
        // The width keeps the icon's proportions and adds 4 pixels of gap: with h 30 the font
        // height is 19.5, so a 64 by 32 icon gets height 19 and width 38 + 4 = 42.
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    textW = juce::jmin (titleSpaceW, textW + iconW);
    // Centring uses the full window width, then the block is pushed back into the title space.
    // With w 300, titleSpaceX 10 and titleSpaceW 200, a block 150 wide starts at 75, would end at
    // 225 and is moved to 60 so that it ends at 210.
    auto textX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

    if (textX + textW > titleSpaceX + titleSpaceW)
        textX = titleSpaceX + titleSpaceW - textW;

    if (hasIcon)
    {
        g.setOpacity (isActive ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, textX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
        // The text starts after the icon and gives up the same width, so the two together keep the
        // width worked out above.
        textX += iconW;
        textW -= iconW;
    }

    juce::Colour textColour;

    if (window.isColourSpecified (juce::DocumentWindow::textColourId) || lookAndFeel.isColourSpecified (juce::DocumentWindow::textColourId))
    {
        textColour = window.findColour (juce::DocumentWindow::textColourId);

        // A fully transparent colour is left alone, since contrasting would blend in black or
        // white and make an inactive title visible. For an active window the amount 0 leaves the
        // colour unchanged.
        if (textColour.getAlpha() != 0)
            textColour = textColour.contrasting (isActive ? 0.0f : 0.4f);
    }
    else
    {
        // With no title colour set on the window or the look-and-feel, one is derived from the
        // background, with less contrast when the window is inactive.
        textColour = background.contrasting (isActive ? 0.7f : 0.4f);
    }

    g.setColour (textColour);
    g.drawText (window.getName(), textX, 0, textW, h, juce::Justification::centredLeft, true);
}
