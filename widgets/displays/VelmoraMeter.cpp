/*
 * Shows a level by hiding rather than drawing: paint fills the whole inner area with the gradient,
 * and the overlay child, painted after its parent, covers the part beyond the value. A change of
 * "value" therefore only moves the overlay, through updateOverlay and getOverlayBounds. The
 * constructor reads the outline, corners, orientation and meter colours once; later changes of
 * other properties refresh the overlay colour and the common properties.
 */
#include "VelmoraMeter.h"

#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>

namespace
{
// A property that is not an array gives an empty list, for which makeGradient falls back to
// transparent black.
juce::Array<juce::Colour> readMeterColours (juce::ValueTree widgetTree)
{
    juce::Array<juce::Colour> colours;
    const auto list = getWidgetProperty (widgetTree, VelmoraIds::meterColour);

    if (const auto* elements = list.getArray())
        for (const auto& element : *elements)
            colours.add (colourFromText (element.toString()));

    return colours;
}
} // namespace

//==============================================================================
VelmoraMeter::Overlay::Overlay (juce::Colour overlayColour)
    : colour (overlayColour)
{
}

void VelmoraMeter::Overlay::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}

//==============================================================================
VelmoraMeter::VelmoraMeter (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , outlineColour (getWidgetColour (widgetTree, VelmoraIds::outlineColour))
    , outlineThickness (getWidgetNumberProperty (widgetTree, VelmoraIds::outlineThickness))
    , corners (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::corners)))
    , isVertical (getWidgetStringProperty (widgetTree, VelmoraIds::orientation) == "vertical")
    , overlay (getWidgetColour (widgetTree, VelmoraIds::overlayColour))
    , widgetData (widgetTree)
{
    // A thickness that is not finite would reach the layout as NaN.
    if (! std::isfinite (outlineThickness))
        outlineThickness = 0.0f;

    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    widgetData.addListener (this);

    loadCommonProperties (this, widgetData);
    updateOverlay (widgetData);

    meterColours = readMeterColours (widgetData);
    // Built once, from the size the component has after loadCommonProperties; resized leaves it
    // alone, so the gradient keeps these end points when the meter grows or shrinks.
    gradient = makeGradient (meterColours, getWidth(), getHeight(), isVertical);

    addAndMakeVisible (overlay);
}

std::unique_ptr<juce::Component> VelmoraMeter::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraMeter> (widgetTree, &widgetHost);
}

VelmoraMeter::~VelmoraMeter()
{
    widgetData.removeListener (this);
}

juce::ColourGradient VelmoraMeter::makeGradient (const juce::Array<juce::Colour>& colours, int width, int height,
                                                 bool vertical)
{
    const auto n = colours.size();
    const auto first = n > 0 ? colours.getFirst() : juce::Colours::transparentBlack;
    const auto last = n > 0 ? colours.getLast() : juce::Colours::transparentBlack;
    const auto w = (float) width;
    const auto h = (float) height;

    auto result = vertical ? juce::ColourGradient (first, 0.0f, 0.0f, last, w, h, false)
                           : juce::ColourGradient (first, 0.0f, h, last, w, h, false);

    // Only the inner colours are added, since the ColourGradient constructor has placed the ends
    // at 0 and 1. Dividing by n spaces them unevenly: four colours land at 0, 0.25, 0.5 and 1.
    for (int i = 1; i < n - 1; ++i)
        result.addColour ((double) i / (double) n, colours.getReference (i));

    return result;
}

juce::Rectangle<int> VelmoraMeter::getOverlayBounds (double meterValue, float thickness, int width, int height,
                                                     bool vertical)
{
    // A value that is not finite counts as 0, which covers the whole gradient.
    const auto v = std::isfinite (meterValue) ? meterValue : 0.0;
    const auto t = (double) thickness;
    const auto w = (double) width;
    const auto h = (double) height;

    // With value 0.25 and thickness 2, a vertical meter 20 wide and 100 high gets an overlay at
    // (2, 2), 16 wide and 75 - 4 = 71 high, so the gradient shows from y = 73 down. A horizontal
    // one 100 wide gets it at x = 27, 71 wide, ending at 98, the inner right edge.
    const auto area = vertical ? juce::Rectangle<int> (IdentifierArguments::truncateToInt (t), IdentifierArguments::truncateToInt (t), IdentifierArguments::truncateToInt (w - 2.0 * t),
                                                       IdentifierArguments::truncateToInt ((1.0 - v) * h - 2.0 * t))
                               : juce::Rectangle<int> (IdentifierArguments::truncateToInt (w * v + t), IdentifierArguments::truncateToInt (t),
                                                       IdentifierArguments::truncateToInt (w - w * v - 2.0 * t), IdentifierArguments::truncateToInt (h - 2.0 * t));

    // At value 1 the covered length comes out as minus twice the thickness, which is cut to 0
    // here.
    return area.withSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));
}

void VelmoraMeter::updateOverlay (juce::ValueTree widgetTree)
{
    overlay.setBounds (getOverlayBounds (getWidgetNumberProperty (widgetTree, VelmoraIds::value), outlineThickness,
                                         getWidth(), getHeight(), isVertical));
}

// The overlay's bounds are pixels derived from the current size, so a resize has to work them out
// again.
void VelmoraMeter::resized()
{
    overlay.setBounds (getLocalBounds());
    updateOverlay (widgetData);
}

void VelmoraMeter::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == VelmoraIds::value)
    {
        updateOverlay (widgetData);
        return;
    }

    overlay.colour = getWidgetColour (widgetData, VelmoraIds::overlayColour);
    updateCommonProperties (this, widgetData, false, property);
}

void VelmoraMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto t = outlineThickness;
    const auto corner = (float) corners;

    g.setColour (outlineColour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    const juce::Rectangle<float> inner (t, t, w - 2.0f * t, h - 2.0f * t);

    // An outline of at least half the width or height leaves no inner area, and paint stops at the
    // outline colour.
    if (inner.isEmpty())
        return;

    // A gradient without length would divide by zero in the renderer: its last colour fills instead.
    if (gradient.point1.getDistanceFrom (gradient.point2) < 0.001f)
        g.setColour (gradient.getColourAtPosition (1.0));
    else
        g.setGradientFill (gradient);

    g.fillRoundedRectangle (inner, corner);
}
