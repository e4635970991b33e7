#include "VelmoraLookAndFeel2.h"

#include "DrawingProperties.h"
#include "FontFamilies.h"
#include "ImageDecoding.h"
#include "SvgDrawing.h"

#include <BinaryData.h>
#include <cmath>

namespace
{

bool hasExtension (const juce::File& file, const char* extension)
{
    return file != juce::File() && file.hasFileExtension (extension);
}

/** The image that an image-cache file gives, brought to w × h; invalid when it does not decode. */
juce::Image loadRescaledImage (const juce::File& file, int w, int h)
{
    auto image = loadImageFileWithinLimits (file);

    if (! image.isValid() || w <= 0 || h <= 0)
        return {};

    return image.rescaled (w, h);
}

/** Draws one of two images of the same kind (both PNG or both SVG) over w × h; nothing when
    the two are of different kinds.
*/
void drawImageFace (juce::Graphics& g, const juce::File& first, const juce::File& second,
                    const juce::File& chosen, int w, int h)
{
    if (hasExtension (first, "png") && hasExtension (second, "png"))
    {
        const auto image = loadRescaledImage (chosen, w, h);

        if (image.isValid())
            g.drawImageAt (image, 0, 0);
    }
    else if (hasExtension (first, "svg") && hasExtension (second, "svg"))
    {
        drawSvgFile (g, chosen, w, h, {});
    }
}

/** Fills a rounded rectangle with a linear gradient, or with the end colour when the gradient
    has no length (a zero-length gradient divides by zero in the renderer).
*/
void fillRoundedWithGradient (juce::Graphics& g, juce::Colour from, juce::Point<float> fromPoint, juce::Colour to,
                              juce::Point<float> toPoint, juce::Rectangle<float> area, float corner)
{
    if (fromPoint.getDistanceFrom (toPoint) < 0.001f)
        g.setColour (to);
    else
        g.setGradientFill (juce::ColourGradient (from, fromPoint, to, toPoint, false));

    g.fillRoundedRectangle (area, corner);
}

/** Fills a slider's value band in the track colour: flat, or fading in from transparent black at
    fadeFrom to the full colour at fadeTo.
*/
void fillTrackerBand (juce::Graphics& g, juce::Colour track, juce::Rectangle<float> band, float corner, bool flat,
                      juce::Point<float> fadeFrom, juce::Point<float> fadeTo)
{
    if (flat)
    {
        g.setColour (track);
        g.fillRoundedRectangle (band, corner);
        return;
    }

    fillRoundedWithGradient (g, juce::Colours::transparentBlack, fadeFrom, track, fadeTo, band, corner);
}

void fillTwoHighlights (juce::Graphics& g, juce::Rectangle<float> area, float length, float corner, float opacity)
{
    const juce::Colour from (0xfff5f5f5);
    const juce::Colour to (0x00ffffff);

    g.setGradientFill (juce::ColourGradient (from, 0.0f, 0.0f, to, 0.0f, length, false));
    g.setOpacity (opacity);
    g.fillRoundedRectangle (area, corner);

    g.setGradientFill (juce::ColourGradient (from, 0.0f, 0.0f, to, length, 0.0f, false));
    g.setOpacity (opacity);
    g.fillRoundedRectangle (area, corner);
}

/** The group-box title face: "Helvetica" as the installed family that stands for it. */
juce::Font getDefaultTitleFont()
{
    return juce::Font (getInstalledFontFamily ("Helvetica"), 12.5f, juce::Font::bold);
}

void useVerdanaAsFallback()
{
    juce::Font::setFallbackFontName (getInstalledFontFamily ("Verdana"));
}

std::unique_ptr<juce::Drawable> createAlertIcon()
{
    const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (BinaryData::alert_icon_svg,
                                                                       BinaryData::alert_icon_svgSize));
    return xml != nullptr ? juce::Drawable::createFromSVG (*xml) : nullptr;
}
} // namespace

//==============================================================================
VelmoraLookAndFeel2::VelmoraLookAndFeel2()
    : customFont (999.0f)
{
}

VelmoraLookAndFeel2::~VelmoraLookAndFeel2() = default;

//==============================================================================
juce::Font VelmoraLookAndFeel2::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return requestFont (customFont, juce::jmin ((float) buttonHeight * 0.6f, 15.0f), juce::Font::plain);
}

juce::Font VelmoraLookAndFeel2::getComboBoxFont (juce::ComboBox& box)
{
    return requestFont (customFont, juce::jmin ((float) box.getHeight() * 0.85f, 15.0f), juce::Font::plain);
}

juce::Font VelmoraLookAndFeel2::getLabelFont (juce::Label& label)
{
    return requestFont (customFont, juce::jmin ((float) label.getHeight() * 0.85f, 15.0f), juce::Font::bold);
}

juce::Font VelmoraLookAndFeel2::getSliderPopupFont (juce::Slider&)
{
    if (! hasCustomFont (customFont))
        return juce::Font (15.0f, juce::Font::bold);

    customFont.setHeight (15.0f);
    customFont.setStyleFlags (customFont.getStyleFlags() | juce::Font::bold);
    return customFont;
}

void VelmoraLookAndFeel2::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (1, 2, box.getWidth() - box.getHeight() + 3, box.getHeight() - 4);
    label.setFont (getComboBoxFont (box));
}

//==============================================================================
void VelmoraLookAndFeel2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();
    const auto on = getUsableImageFile (button, DrawingPropertyNames::imgbuttonon);
    const auto off = getUsableImageFile (button, DrawingPropertyNames::imgbuttonoff);
    auto over = getUsableImageFile (button, DrawingPropertyNames::imgbuttonover);

    if (over == juce::File())
        over = off;

    if (on != juce::File() && off != juce::File())
    {
        const auto toggled = button.getToggleState();
        const auto& chosen = toggled ? on : (shouldDrawButtonAsHighlighted ? over : off);
        drawImageFace (g, on, off, chosen, w, h);
        return;
    }

    const auto fw = (float) w;
    const auto fh = (float) h;
    const auto corner = 0.1f * fh;
    const juce::Rectangle<float> shadowArea (0.0f, 0.0f, 0.95f * fw, 0.95f * fh);
    auto highlightOpacity = 0.1f;

    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRoundedRectangle (shadowArea, corner);

    if (! shouldDrawButtonAsDown)
    {
        for (int i = 1; i <= 4; ++i)
        {
            const auto offset = (float) i / 100.0f;
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (255 / i)));
            g.fillRoundedRectangle (offset * fw, offset * fh, 0.95f * fw, 0.95f * fh, corner);
        }

        highlightOpacity = 0.3f;
    }

    const auto face = button.findColour (button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                                 : juce::TextButton::buttonColourId);
    fillRoundedWithGradient (g, face, { 0.0f, 0.0f }, face.darker (0.4f), { fw / 2.0f, fh / 2.0f },
                             { 0.01f * fw, 0.01f * fh, 0.93f * fw, 0.93f * fh }, corner);
    fillTwoHighlights (g, shadowArea, 0.1f * fh, corner, highlightOpacity);
}

void VelmoraLookAndFeel2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    const auto font = hasCustomFont (customFont)
                          ? customFont
                          : juce::Font (juce::jmin ((float) button.getHeight() * 0.6f, 15.0f), juce::Font::plain);
    drawFittedButtonText (g, button, font, shouldDrawButtonAsDown ? 3 : 0);
}

void VelmoraLookAndFeel2::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto w = button.getWidth();
    const auto h = button.getHeight();

    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, w, h, 1);
    }

    const auto on = getUsableImageFile (button, DrawingPropertyNames::imgbuttonon);
    const auto off = getUsableImageFile (button, DrawingPropertyNames::imgbuttonoff);
    const auto corners = (float) (int) getDrawingNumber (button, DrawingPropertyNames::corners, 2.0);
    const auto square = (bool) button.getProperties().getWithDefault (DrawingPropertyNames::shape, false);
    const auto toggled = button.getToggleState();

    if (on != juce::File() && off != juce::File())
    {
        drawImageFace (g, on, off, toggled ? on : off, w, h);
    }
    else
    {
        const auto colour = button.findColour (toggled ? juce::TextButton::buttonOnColourId
                                                       : juce::TextButton::buttonColourId);
        const auto face = createToggleImage ((float) (button.getButtonText().isEmpty() ? w : h), (float) h, toggled,
                                             colour, square, corners);
        g.setOpacity (colour.getFloatAlpha());

        if (face.isValid())
            g.drawImageAt (face, 0, 0);
    }

    g.setColour (button.findColour (toggled ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    useVerdanaAsFallback();
    g.setFont (hasCustomFont (customFont) ? customFont : juce::Font());

    if (button.getButtonText().isNotEmpty())
        g.drawText (button.getButtonText(), h + 5, 1, w, h - 3, juce::Justification::left, false);
}

juce::Image createToggleImage (float width, float height, bool on, juce::Colour colour, bool rectangle, float cornerSize)
{
    const auto imageW = (int) width;
    const auto imageH = (int) height;

    if (imageW < 1 || imageH < 1)
        return {};

    juce::Image image (juce::Image::ARGB, imageW, imageH, true);
    juce::Graphics g (image);
    drawToggleFace (g, width, height, on, colour, rectangle, cornerSize);
    return image;
}

void drawToggleFace (juce::Graphics& g, float w, float h, bool on, juce::Colour colour, bool rectangle, float cornerSize)
{
    if (rectangle)
    {
        auto highlightOpacity = 0.4f;

        if (on)
        {
            g.setColour (colour);
            g.fillRoundedRectangle (0.01f * w, 0.01f * h, 0.98f * w, 0.98f * h, cornerSize);
        }
        else
        {
            for (int i = 1; i <= 4; ++i)
            {
                const auto offset = (float) i / 100.0f;
                g.setColour (juce::Colours::black.withAlpha ((juce::uint8) (255 / i)));
                g.fillRoundedRectangle (offset * w + 1.0f, offset * h + 1.0f, 0.95f * w, 0.95f * h, cornerSize);
            }

            fillRoundedWithGradient (g, colour.darker (0.4f), { 0.0f, 0.0f }, colour, { w / 2.0f, h / 2.0f },
                                     { 0.01f * w, 0.01f * h, 0.99f * w, 0.99f * h }, cornerSize);
            highlightOpacity = 0.2f;
        }

        fillTwoHighlights (g, { 0.0f, 0.0f, w, h }, 0.1f * h, cornerSize, highlightOpacity);
        return;
    }

    g.setGradientFill (juce::ColourGradient (juce::Colours::white, -0.3f * w, -0.3f * h, juce::Colours::black,
                                             0.8f * w, 0.8f * h, false));
    g.fillEllipse (0.0f, 0.0f, w, h);

    g.setColour (colour);
    g.fillEllipse (0.09f * w, 0.09f * h, 0.82f * w, 0.82f * h);

    g.setColour (juce::Colour (0x464646).withAlpha (colour.getAlpha()));
    g.fillEllipse (0.04f * w, 0.04f * h, 0.92f * w, 0.92f * h);

    g.setColour (colour);
    g.fillEllipse (0.09f * w, 0.09f * h, 0.82f * w, 0.82f * h);

    if (! on)
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff19191c), 0.0f, 0.0f, juce::Colour (0xff0f0f12),
                                                 w / 2.0f, h / 2.0f, false));
        g.setOpacity (0.4f);
        g.fillEllipse (0.1f * w, 0.1f * h, 0.8f * w, 0.8f * h);
    }
}

//==============================================================================
void VelmoraLookAndFeel2::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                        juce::ComboBox& box)
{
    const auto arrowZone = width >= 40 ? 20 : width / 2;
    const auto w = (float) width;
    const auto h = (float) height;
    const auto corner = 0.1f * h;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    g.setColour (juce::Colour (0xa0a0a0).withAlpha (0.2f));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, corner, 1.0f);

    const auto arrowX = w - (float) arrowZone / 2.0f;
    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.drawArrow ({ arrowX, 0.3f * h, arrowX, 0.7f * h }, 0.0f, 0.4f * (float) arrowZone, 0.4f * h);
}

void VelmoraLookAndFeel2::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = getLabelFont (label);
        const auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        const auto lines = font.getHeight() > 0.0f
                               ? juce::jmax (1, (int) juce::jmin ((float) textArea.getHeight() / font.getHeight(), 4096.0f))
                               : 1;

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        g.drawFittedText (label.getText(), textArea, label.getJustificationType(), lines,
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

//==============================================================================
void VelmoraLookAndFeel2::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void VelmoraLookAndFeel2::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool,
                                             bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                             const juce::String& shortcutKeyText, const juce::Drawable*,
                                             const juce::Colour* textColour)
{
    const auto w = area.getWidth();
    const auto h = area.getHeight();
    juce::Colour colour;

    if (isHighlighted && ! isSeparator)
    {
        g.fillAll (juce::Colour (0xffc8c8c8));
        colour = juce::Colour (0xff0a0a0a);
    }
    else
    {
        colour = textColour != nullptr ? *textColour : juce::Colours::black.brighter (0.6f);
    }

    g.setColour (colour);
    const juce::Font measuringFont (juce::Font::getDefaultSansSerifFontName(), 11.5f, juce::Font::bold);
    g.drawText (fitTextToWidth (text, measuringFont, 0.8f * (float) w), 20, 0, (int) (0.8f * (float) w), h,
                juce::Justification::left, false);

    if (isSeparator)
    {
        g.setColour (juce::Colour (0x644b555a));
        g.fillRect (0, h / 2, w, 3);
    }

    if (isTicked)
        g.drawImageAt (createTickImage(), 5, h / 2 - 5);

    if (hasSubMenu)
    {
        const auto fh = (float) h;
        g.setColour (juce::Colour (0xff6495ed));
        g.drawArrow ({ (float) w - 15.0f, 0.5f * fh, (float) w - 5.0f, 0.5f * fh }, 0.0f, 0.3f * fh, 0.3f * fh);
    }

    if (shortcutKeyText.isNotEmpty())
    {
        g.setColour (colour);
        g.drawText (shortcutKeyText, 5 * h / 4, 0, w - 5 * h / 4 - 8, h, juce::Justification::centredRight, true);
    }
}

juce::Image createTickImage()
{
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);

    juce::Path tick;
    tick.startNewSubPath (3.0f, 7.0f);
    tick.lineTo (5.0f, 10.0f);
    tick.lineTo (10.0f, 0.0f);

    g.setColour (juce::Colours::black.brighter (0.2f));
    g.strokePath (tick, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    return image;
}

juce::String fitTextToWidth (const juce::String& text, const juce::Font& font, float maxWidth)
{
    const auto width = juce::jmax (1.0f, font.getStringWidthFloat (text));
    const auto length = juce::jmax (1, text.length());

    if (! (width > maxWidth))
        return text;

    const auto keep = (int) (maxWidth / (width / (float) length) + 0.5f - 2.0f);
    return keep < 1 ? juce::String ("..") : text.substring (0, keep) + "..";
}

//==============================================================================
void VelmoraLookAndFeel2::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int, int, int width, int height,
                                         bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    const auto background = findColour (juce::ScrollBar::backgroundColourId);
    g.fillAll (background);
    g.setColour (background.contrasting (0.3f));

    if (isScrollbarVertical)
        g.fillRoundedRectangle (3.0f, (float) (thumbStartPosition + 3), (float) (width - 6),
                                (float) juce::jmax (1, thumbSize - 2), 5.0f);
    else
        g.fillRoundedRectangle ((float) (thumbStartPosition + 3), 3.0f, (float) juce::jmax (0, thumbSize - 2),
                                (float) (height - 6), 5.0f);
}

int VelmoraLookAndFeel2::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

int VelmoraLookAndFeel2::getDefaultScrollbarWidth()
{
    return 18;
}

int VelmoraLookAndFeel2::getScrollbarButtonSize (juce::ScrollBar& bar)
{
    return 2 + (bar.isVertical() ? bar.getWidth() : bar.getHeight());
}

//==============================================================================
void VelmoraLookAndFeel2::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colours::white);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, { 0.0f, 0.0f, (float) width, (float) height });
}

juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::centred);
    attributed.append (text, juce::Font (13.0f), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (attributed, 400.0f);
    return layout;
}

void VelmoraLookAndFeel2::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                        const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    g.fillAll (juce::Colour (0xff52636a));

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        if (auto icon = createAlertIcon())
        {
            icon->setTransformToFit ({ 20.0f, 20.0f, 80.0f, 80.0f }, juce::RectanglePlacement::stretchToFit);
            icon->draw (g, 1.0f);
        }
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + 110, textArea.getY(),
                                              juce::jmax (0, textArea.getWidth() - 200), textArea.getHeight())
                            .toFloat());

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (0, 0, alert.getWidth(), alert.getHeight(), 1);
}

//==============================================================================
void VelmoraLookAndFeel2::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                                     const juce::Justification& justification,
                                                     juce::GroupComponent& group)
{
    const auto image = getUsableImageFile (group, DrawingPropertyNames::imggroupbox);
    const auto outlineThickness = (float) getDrawingInteger (group, DrawingPropertyNames::outlinethickness, 1);
    const auto lineThickness = getDrawingInteger (group, DrawingPropertyNames::linethickness, 1);
    const auto w = (float) width;

    if (image == juce::File())
    {
        const auto corner = (float) getDrawingInteger (group, DrawingPropertyNames::cornersize, 5);
        g.setColour (group.findColour (juce::TextButton::buttonColourId));
        g.fillRoundedRectangle (0.0f, 0.0f, w, (float) height, corner);

        g.setColour (group.findColour (juce::GroupComponent::outlineColourId));
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, (float) height - 1.0f, corner, outlineThickness);

        if (lineThickness >= 1)
            g.drawLine (10.0f, 20.0f, w - 10.0f, 20.0f, outlineThickness);
    }
    else if (image.hasFileExtension ("svg"))
    {
        drawSvgFile (g, image, width, height, {});
    }
    else if (image.hasFileExtension ("png"))
    {
        const auto picture = loadRescaledImage (image, width, height);

        if (picture.isValid())
            g.drawImageAt (picture, 0, 0);
    }

    const auto font = hasCustomFont (customFont) ? customFont : getDefaultTitleFont();
    useVerdanaAsFallback();
    g.setFont (font);
    g.setColour (group.findColour (juce::GroupComponent::textColourId));

    const auto flags = justification.getFlags();
    g.drawFittedText (fitTextToWidth (text, font, w), flags == juce::Justification::left ? 10 : 0, 5,
                      flags == juce::Justification::right ? width - 10 : width, (int) font.getHeight(), justification,
                      36, 0.0f);
}

//==============================================================================
void VelmoraLookAndFeel2::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                                      int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                                      bool drawTitleTextOnLeft)
{
    if (w <= 0 || h <= 0)
        return;

    const auto background = window.findColour (juce::ResizableWindow::backgroundColourId);
    const auto contrast = window.isActiveWindow() ? titleBarContrast : juce::jmax (0.0f, titleBarContrast - 0.1f);

    g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.0f, background.contrasting (contrast), 0.0f,
                                             (float) h, false));
    g.fillAll();

    drawTitleBarTitle (window, g, w, h, titleSpaceX, titleSpaceW, icon, drawTitleTextOnLeft, *this);
}

void drawSvgFile (juce::Graphics& g, const juce::File& svgFile, int width, int height,
                  const juce::AffineTransform& transform)
{
    if (auto drawing = createSvgDrawable (readSvgFileText (svgFile)))
        drawStretchedSvg (g, *drawing, width, height, transform);
}

//==============================================================================
juce::Slider::SliderLayout VelmoraLookAndFeel2::getSliderLayout (juce::Slider& slider)
{
    return getSliderLayoutWithOverrides (*this, slider);
}

void VelmoraLookAndFeel2::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                            float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                            juce::Slider& slider)
{
    drawLinearSliderParts (*this, g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void VelmoraLookAndFeel2::drawLinearSliderBackground (juce::Graphics& g, int x, int y, int width, int height,
                                                      float sliderPos, float, float, juce::Slider::SliderStyle style,
                                                      juce::Slider& slider)
{
    if (isUsableImagePath (getImagePath (slider, DrawingPropertyNames::imgsliderbg)))
        return;

    const auto [r, zero, thickness, value, minimumProportion, maximumProportion, track, startsBelowZero] = readLinearTrack (*this, slider);
    const auto flat = getDrawingInteger (slider, DrawingPropertyNames::gradient, 1) == 0;

    if (isHorizontalSliderStyle (style))
    {
        const auto w = (float) (width - 8);
        const auto h = (float) height;
        sliderPos = getFinitePosition (sliderPos, (float) x);

        drawGapMarkers (g, true, w, h, w / 2.0f + r + 4.0f, 1.5f);

        g.setColour (juce::Colour (0xfff5f5f5));
        g.setOpacity (0.1f);
        g.fillRoundedRectangle (r, 0.44f * h, 1.021f * w, 0.15f * h, 0.05f * h);
        g.setColour (juce::Colour (0xff050505));
        g.fillRoundedRectangle (r, 0.425f * h, 1.1f * w, 0.15f * h, 0.05f * h);

        // An empty range has no value to show: the track stays empty.
        if (hasEmptyRange (slider))
            return;

        if (style == juce::Slider::TwoValueHorizontal)
        {
            const auto minP = minimumProportion * w;
            const auto maxP = maximumProportion * w;
            g.setColour (track);
            g.fillRoundedRectangle (1.5f * r + minP, 0.425f * h, maxP - minP + 0.5f * r, 0.15f * h, 0.05f * h);
            return;
        }

        const auto trackerH = h * thickness;
        const auto trackerY = (h - trackerH) / 2.0f;
        const auto zeroX = w * zero;
        const juce::Rectangle<float> band = value > 0.0
                                                ? juce::Rectangle<float> (zeroX + r, trackerY, juce::jmax (0.0f, sliderPos - 0.5f * r - zeroX), trackerH)
                                                : juce::Rectangle<float> (sliderPos, trackerY, juce::jmax (0.0f, zeroX + r - sliderPos), trackerH);

        if (startsBelowZero)
            fillTrackerBand (g, track, band, 5.0f, flat, { value <= 0.0 ? zeroX * 1.25f : zeroX, 0.0f }, { value > 0.0 ? w : 0.0f, 0.0f });
        else
            fillTrackerBand (g, track, band, 5.0f, flat, { 0.0f, 0.0f }, { 0.25f * w, 0.0f });

        return;
    }

    const auto h = (float) (height - 6);
    const auto w = (float) width;
    sliderPos = getFinitePosition (sliderPos, (float) (y + height));

    drawGapMarkers (g, false, h, w, h / 2.0f + r + 3.0f, 1.59f);

    g.setColour (juce::Colour (0xfff5f5f5));
    g.setOpacity (0.1f);
    g.fillRoundedRectangle (0.44f * w, r, 0.15f * w, 1.003f * h, 0.05f * w);
    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (0.425f * w, r, 0.15f * w, 1.1f * h, 0.05f * w);

    if (hasEmptyRange (slider))
        return;

    if (style == juce::Slider::TwoValueVertical)
    {
        const auto minP = minimumProportion * h;
        const auto maxP = maximumProportion * h;
        g.setColour (track);
        g.fillRoundedRectangle (0.44f * w, juce::jmax (0.0f, h - maxP) + 1.5f * r, 0.15f * w, maxP - minP, 0.05f * w);
        return;
    }

    const auto trackerW = w * thickness;
    const auto trackerX = (w - trackerW) / 2.0f;
    const auto zeroY = h * zero;
    const juce::Rectangle<float> band = value >= 0.0
                                            ? juce::Rectangle<float> (trackerX, (float) y + sliderPos - 2.0f * r, trackerW,
                                                                      (float) (int) juce::jmax (0.0f, h - sliderPos + r + 1.5f - zeroY))
                                            : juce::Rectangle<float> (trackerX, zeroY + r, trackerW, std::abs (sliderPos - r - zeroY));

    if (startsBelowZero)
        fillTrackerBand (g, track, band, 3.0f, flat, { 0.0f, value > 0.0 ? zeroY * 1.25f : zeroY }, { 0.0f, value <= 0.0 ? h : 0.0f });
    else
        fillTrackerBand (g, track, band, 3.0f, flat, { 0.0f, h }, { 0.0f, 0.8f * h });
}

void VelmoraLookAndFeel2::drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                                 float sliderPos, float minSliderPos, float maxSliderPos,
                                                 juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (isUsableImagePath (getImagePath (slider, DrawingPropertyNames::imgslider)))
        return;

    const auto r = (float) (getSliderThumbRadius (slider) - 2);
    const auto knob = getSliderKnobColour (slider);
    const auto outline = getSliderKnobOutlineThickness (slider);
    const auto fx = (float) x;
    const auto fy = (float) y;
    const auto fw = (float) width;
    const auto fh = (float) height;

    if (style == juce::Slider::LinearHorizontal)
    {
        drawSphereThumb (g, getFinitePosition (sliderPos, fx) - r, fy + fh / 2.0f - r, 1.5f * r, 2.0f * r, knob);
    }
    else if (style == juce::Slider::LinearVertical)
    {
        drawSphereThumb (g, fx + fw / 2.0f - r, getFinitePosition (sliderPos, fy + fh) - r, 2.0f * r, 1.5f * r, knob);
    }
    else if (style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal)
    {
        const auto sr = juce::jmin (0.4f * fh, r);
        drawPointerThumb (g, getFinitePosition (minSliderPos, fx) - sr,
                          juce::jmax (0.0f, fy + fh / 2.0f - 2.0f * r) - 0.01f * fh, 2.0f * r, knob, outline, 2);
        drawPointerThumb (g, getFinitePosition (maxSliderPos, fx) - r,
                          juce::jmin (fy + fh / 2.0f, fy + fh - 2.0f * r) + 0.01f * fh, 2.0f * r, knob, outline, 4);
    }
    else if (style == juce::Slider::TwoValueVertical || style == juce::Slider::ThreeValueVertical)
    {
        const auto sr = juce::jmin (0.4f * fw, r);
        drawPointerThumb (g, juce::jmax (0.0f, fx + fw / 2.0f - 2.0f * r), getFinitePosition (minSliderPos, fy) - r,
                          2.0f * r, knob, outline, 1);
        drawPointerThumb (g, juce::jmin (fx + fw / 2.0f, fx + fw - 2.0f * r), getFinitePosition (maxSliderPos, fy) - sr,
                          2.0f * r, knob, outline, 3);
    }
}

void drawSphereThumb (juce::Graphics& g, float x, float y, float width, float height, juce::Colour colour)
{
    juce::ColourGradient shading (juce::Colours::white, 0.0f, 0.0f, colour, width / 2.0f, height / 2.0f, false);
    shading.addColour (0.4, juce::Colours::white.overlaidWith (colour));

    g.setGradientFill (shading);
    g.fillEllipse (x, y, width, height);
    g.setOpacity (0.4f);
    g.fillEllipse (x + 1.0f, y + 1.0f, width, height);
}

void drawPointerThumb (juce::Graphics& g, float x, float y, float diameter, juce::Colour colour,
                       float outlineThickness, int direction)
{
    if (! (diameter > outlineThickness))
        return;

    juce::Path pointer;
    pointer.startNewSubPath (x + 0.2f * diameter, y - 0.2f * diameter);
    pointer.lineTo (x + 0.8f * diameter, y - 0.2f * diameter);
    pointer.lineTo (x + diameter, y + diameter);
    pointer.lineTo (x, y + diameter);
    pointer.closeSubPath();
    pointer.applyTransform (juce::AffineTransform::rotation ((float) direction * juce::MathConstants<float>::halfPi,
                                                             x + diameter / 2.0f, y + diameter / 2.0f));
    fillAndStrokePointer (g, pointer, x, y, diameter, colour, outlineThickness);
}

void VelmoraLookAndFeel2::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    if (getDrawingInteger (slider, DrawingPropertyNames::filmstrip, 0) == 1)
        return;

    const auto radius = (float) (juce::jmin (width / 2, height / 2) - 2);
    const auto rw = radius * 2.0f;
    const auto cx = (float) x + (float) width / 2.0f;
    const auto cy = (float) y + (float) height / 2.0f;
    const auto rx = cx - radius;
    const auto ry = cy - radius;
    const auto position = juce::jlimit (0.0f, 1.0f, getFinitePosition (sliderPosProportional, 0.0f));
    const auto angle = rotaryStartAngle + position * (rotaryEndAngle - rotaryStartAngle);
    const auto inner = (float) getDrawingNumber (slider, DrawingPropertyNames::trackerinnerradius, 0.7);
    const auto outer = (float) getDrawingNumber (slider, DrawingPropertyNames::trackerouterradius, 1.0);
    const auto scaling = juce::AffineTransform::scale (outer, outer, (float) width / 2.0f, (float) height / 2.0f);
    const auto hovered = isSliderHovered (slider);
    const auto thumb = slider.findColour (juce::Slider::thumbColourId);
    const auto outlineColour = slider.findColour (juce::Slider::rotarySliderOutlineColourId);

    const auto background = getUsableImageFile (slider, DrawingPropertyNames::imgsliderbg);
    const auto hasBackground = background != juce::File();

    if (hasBackground)
    {
        if (background.hasFileExtension ("png"))
        {
            const auto image = loadRescaledImage (background, width, height);

            if (image.isValid())
                g.drawImage (image, (int) rx, (int) ry, (int) rw, (int) rw, 0, 0, image.getWidth(), image.getHeight());
        }
        else if (background.hasFileExtension ("svg"))
        {
            drawSvgFile (g, background, width, height, {});
        }
    }

    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);

    // A slider too small to hold a knob draws nothing rather than a mirrored shape.
    if (radius <= 0.0f)
        return;

    if (radius > 12.0f)
    {
        const auto trackColour = hovered ? slider.findColour (juce::Slider::trackColourId)
                                         : slider.findColour (juce::Slider::trackColourId).withMultipliedAlpha (0.9f);
        juce::Path tracker;
        tracker.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, angle, inner);
        tracker.applyTransform (scaling);
        g.setColour (trackColour);
        g.fillPath (tracker);

        const auto knobImage = getUsableImageFile (slider, DrawingPropertyNames::imgslider);
        const auto hasKnobImage = knobImage != juce::File();

        if (hasKnobImage)
        {
            g.fillPath (tracker);
            g.setOpacity (1.0f);
            const auto turn = juce::AffineTransform::rotation (angle, (float) (width / 2), (float) (width / 2));

            if (knobImage.hasFileExtension ("png"))
            {
                juce::FileInputStream stream (knobImage);

                if (stream.openedOk())
                {
                    if (auto drawable = juce::Drawable::createFromImageDataStream (stream))
                    {
                        drawable->setTransformToFit ({ 0.0f, 0.0f, (float) width, (float) width },
                                                     juce::RectanglePlacement::centred);
                        drawable->draw (g, 1.0f, turn);
                    }
                }
            }
            else if (knobImage.hasFileExtension ("svg"))
            {
                drawSvgFile (g, knobImage, width, height, turn);
            }
        }

        if (! hasBackground)
        {
            juce::Path outline;
            outline.addPieSegment (rx, ry, rw, rw, rotaryStartAngle, rotaryEndAngle, inner);
            outline.applyTransform (scaling);
            outline.closeSubPath();
            g.setColour (outlineColour);
            g.strokePath (outline, juce::PathStrokeType (hovered ? 2.0f : (slider.isEnabled() ? 1.2f : 0.3f)));
        }

        if (! hasKnobImage)
        {
            juce::Path knob;
            knob.addPolygon ({ cx, cy }, 12, inner * radius);
            knob.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));

            const auto knobColour = hovered ? thumb : thumb.withMultipliedAlpha (0.9f);

            if (thumb.isTransparent())
                g.setColour (knobColour);
            else
                g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (thumb.getAlpha()), 0.0f, 0.0f,
                                                         knobColour, 0.6f * rw, 0.4f * rw, false));

            g.fillPath (knob);
        }

        return;
    }

    const auto placement = juce::AffineTransform::rotation (angle).translated (cx, cy);
    juce::Path knob;
    knob.addEllipse (-0.4f * rw, -0.4f * rw, 0.8f * rw, 0.8f * rw);
    g.setColour (thumb.withAlpha (hovered ? 1.0f : 0.7f));
    g.fillPath (knob, placement);

    const juce::PathStrokeType stroke (0.1f * rw);
    juce::Path rim;
    stroke.createStrokedPath (rim, knob);

    juce::Path pointer;
    pointer.startNewSubPath (0.0f, 0.0f);
    pointer.lineTo (0.0f, -radius);
    juce::Path pointerOutline;
    stroke.createStrokedPath (pointerOutline, pointer);
    rim.addPath (pointerOutline);

    g.setColour (outlineColour.withAlpha (hovered ? 0.7f : 0.5f));
    g.fillPath (rim, placement);
}
