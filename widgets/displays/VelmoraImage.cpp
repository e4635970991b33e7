/*
 * Paints a picture, a plain shape or a line from a node of the widget tree. The constructor and
 * the property callback read the node into cached values, the image source and a parsed inline
 * SVG, and paint works from these caches without touching the node. A panel also rescales its
 * children when its width or height changes, measuring from the last size it applied. Mouse
 * presses send a toggle value through the host.
 */
#include "VelmoraImage.h"

#include "editor/WidgetHost.h"
#include "lookandfeel/SvgDrawing.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>

namespace
{
// Replaces infinities and NaN by 0 before they reach the drawing code. For a crop width or height,
// that 0 then selects the image's full extent.
float finiteNumber (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    const auto number = getWidgetNumberProperty (widgetTree, identifier);
    return std::isfinite (number) ? number : 0.0f;
}
} // namespace

// The last size starts as the node's own, so the first resize scales children relative to the size
// they were laid out for. The line and parent flags are read here once and stay fixed.
VelmoraImage::VelmoraImage (juce::ValueTree widgetTree, WidgetHost* widgetHost, bool drawAsLine)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
    , isLine (drawAsLine)
    , isParent (getWidgetNumberProperty (widgetTree, VelmoraIds::isparent) != 0.0f)
    , lastWidth (getWidgetNumberProperty (widgetTree, VelmoraIds::width))
    , lastHeight (getWidgetNumberProperty (widgetTree, VelmoraIds::height))
{
    readDrawingProperties();
    corners = finiteNumber (widgetData, VelmoraIds::corners);
    readCrop();

    widgetData.addListener (this);
    // The argument is evaluated first and sets hasSvgElement, which setSvgText then reads.
    setSvgText (makeSvgFromElement (widgetData));
    loadImage (widgetData);

    setWantsKeyboardFocus (false);
    loadCommonProperties (this, widgetData);

    const auto mouseInteraction = IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetData, VelmoraIds::mouseInteraction));
    // The second argument lets children receive clicks even when the image itself ignores them.
    setInterceptsMouseClicks (mouseInteraction != 0, true);
}

std::unique_ptr<juce::Component> VelmoraImage::createImage (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraImage> (widgetTree, &widgetHost, false);
}

std::unique_ptr<juce::Component> VelmoraImage::createLine (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraImage> (widgetTree, &widgetHost, true);
}

VelmoraImage::~VelmoraImage()
{
    widgetData.removeListener (this);
}

void VelmoraImage::readDrawingProperties()
{
    shape = getWidgetStringProperty (widgetData, VelmoraIds::shape);
    outlineThickness = IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetData, VelmoraIds::outlineThickness));
    outlineColour = getWidgetColour (widgetData, VelmoraIds::outlineColour);
    colour = getWidgetColour (widgetData, VelmoraIds::colour);
}

void VelmoraImage::readCrop()
{
    cropX = finiteNumber (widgetData, VelmoraIds::cropX);
    cropY = finiteNumber (widgetData, VelmoraIds::cropY);
    cropWidth = finiteNumber (widgetData, VelmoraIds::cropWidth);
    cropHeight = finiteNumber (widgetData, VelmoraIds::cropHeight);
}

void VelmoraImage::loadImage (juce::ValueTree widgetTree)
{
    source.load (widgetTree);
}

// Besides returning the text it updates hasSvgElement, which setSvgText and paint test, so it has
// to run before either relies on the flag.
juce::String VelmoraImage::makeSvgFromElement (juce::ValueTree widgetTree)
{
    const auto element = getWidgetStringProperty (widgetTree, VelmoraIds::svgElement);

    if (element.isEmpty())
    {
        hasSvgElement = false;
        return {};
    }

    svgHeader = "<svg viewBox=\"0 0 " + getWidgetStringProperty (widgetTree, VelmoraIds::width) + " " + getWidgetStringProperty (widgetTree, VelmoraIds::height) + "\">";
    hasSvgElement = true;
    return svgHeader + element + "\n</svg>";
}

void VelmoraImage::setSvgText (const juce::String& newText)
{
    // Parsed once per change rather than at every paint; a text that does not parse draws nothing.
    svgText = newText;
    svgElementDrawing = hasSvgElement ? createSvgDrawable (svgText) : nullptr;
}

void VelmoraImage::scaleChildren (juce::ValueTree widgetTree)
{
    const auto newWidth = (double) getWidgetNumberProperty (widgetTree, VelmoraIds::width);
    const auto newHeight = (double) getWidgetNumberProperty (widgetTree, VelmoraIds::height);

    // Written as negated comparisons so that a NaN size also returns here. The last size is left
    // alone on this path: going from 200 to 10 and then to 400 wide scales the children once, by
    // 2. The test on the last size keeps zero out of the divisions below.
    if (! (newWidth >= 30.0 && newHeight >= 30.0) || ! (lastWidth > 0.0 && lastHeight > 0.0))
        return;

    // Growing from 200 to 300 wide gives 1.5, so a child at x 15 with width 25 moves to 22 and
    // becomes 37 wide. If just one dimension changed, the other factor is 1.
    const auto sx = newWidth / lastWidth;
    const auto sy = newHeight / lastHeight;

    for (auto* child : getChildren())
        child->setBounds (IdentifierArguments::truncateToInt (child->getX() * sx), IdentifierArguments::truncateToInt (child->getY() * sy),
                          IdentifierArguments::truncateToInt (child->getWidth() * sx), IdentifierArguments::truncateToInt (child->getHeight() * sy));

    lastWidth = newWidth;
    lastHeight = newHeight;
}

void VelmoraImage::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    popupWindow.follow (*this, widgetData);

    if ((property == VelmoraIds::width || property == VelmoraIds::height) && isParent)
        scaleChildren (widgetData);

    readDrawingProperties();
    loadImage (widgetData);
    readCrop();
    updateCommonProperties (this, widgetData, false, property);

    // The inline SVG is parsed again for a change of its own property alone, while the values
    // above are cheap enough to refresh on each change.
    if (property == VelmoraIds::svgElement)
        setSvgText (makeSvgFromElement (widgetData));

    repaint();
}

void VelmoraImage::changeListenerCallback (juce::ChangeBroadcaster*)
{
    setWidgetNumberProperty (widgetData, VelmoraIds::visible, 0.0f);
}

void VelmoraImage::mouseDown (const juce::MouseEvent&)
{
    // The host writes nothing while the document has not compiled; the toggle flips all the same.
    if (host != nullptr)
        host->sendValueToChannel (channel, toggleState ? 1.0f : 0.0f);

    // Flipped after sending, so getToggleState() tells what the next press will send.
    toggleState = ! toggleState;
}

// The test for 0 comes after truncation, so a width of 0.6 also selects the full width. On a 64 by
// 48 image, x 10.7, y 4.2, width 0 and height 32.9 give the area 10, 4, 64, 32. Negative sizes
// pass through and are turned away in paint.
juce::Rectangle<int> VelmoraImage::getCropArea (float x, float y, float width, float height, juce::Point<int> imageSize)
{
    const auto w = IdentifierArguments::truncateToInt (width);
    const auto h = IdentifierArguments::truncateToInt (height);
    return { IdentifierArguments::truncateToInt (x), IdentifierArguments::truncateToInt (y), w == 0 ? imageSize.x : w, h == 0 ? imageSize.y : h };
}

void VelmoraImage::paintShape (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto t = (float) outlineThickness;

    g.setColour (colour);

    // Any shape name other than "square" is drawn as an ellipse. At 100 wide with thickness 10 its
    // fill spans 9 to 90, meeting an outline that covers 0 to 10 and 90 to 100, so no gap shows
    // between them.
    if (shape == "square")
        g.fillRoundedRectangle (0.0f, 0.0f, w, h, corners);
    else
        g.fillEllipse (0.9f * t, 0.9f * t, w - 1.9f * t, h - 1.9f * t);

    g.setColour (outlineColour);

    // The square's outline is centred on the component's edge, where by default the outer half of
    // the stroke is clipped: thickness 10 shows as 5. The ellipse's is inset by half the thickness
    // and shows in full. The minimum of 1 keeps the size positive when the outline is thicker than
    // the component.
    if (shape == "square")
        g.drawRoundedRectangle (0.0f, 0.0f, juce::jmax (w, 1.0f), juce::jmax (h, 1.0f), corners, t);
    else
        g.drawEllipse (0.5f * t, 0.5f * t, juce::jmax (w - t, 1.0f), juce::jmax (h - t, 1.0f), t);
}

void VelmoraImage::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The dark fill is one pixel smaller each way, so 100 by 4 leaves 99 by 3 dark and a one-pixel
    // strip in the node's colour.
    if (isLine)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 1.0f);
        g.setColour (juce::Colour (0xff050f14));
        g.fillRoundedRectangle (0.0f, 0.0f, (float) (w - 1), (float) (h - 1), 1.0f);
        return;
    }

    // Tested first, or a rejected file could fall through to the shape branch.
    if (source.isRejected())
    {
        // The named picture cannot be drawn: nothing stands in for it.
    }
    else if (source.getFile().hasFileExtension ("svg"))
    {
        // An SVG file without a drawing paints nothing and does not fall back to the shape.
        if (auto* drawing = source.getSvgDrawing())
            drawStretchedSvg (g, *drawing, w, h, {});
    }
    else if (const auto& image = source.getImage(); image.isValid())
    {
        const auto crop = getCropArea (cropX, cropY, cropWidth, cropHeight, { image.getWidth(), image.getHeight() });

        // A crop without area would scale the picture by a division by zero.
        if (crop.getWidth() > 0 && crop.getHeight() > 0)
            g.drawImage (image, 0, 0, w, h, crop.getX(), crop.getY(), crop.getWidth(), crop.getHeight());
    }
    else
    {
        paintShape (g);
    }

    // Reached by each case except a line, which has returned above, so the inline SVG also appears
    // over a rejected file.
    if (hasSvgElement && svgElementDrawing != nullptr)
        svgElementDrawing->draw (g, 1.0f, {});
}
