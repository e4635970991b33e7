/*
 * Strokes a line through the node's points. A property change, whichever it is, re-reads the
 * colour text and the points and asks for a repaint; paint then parses the colour and rebuilds the
 * polyline, so no path is kept between repaints.
 */
#include "VelmoraPath.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>

VelmoraPath::VelmoraPath (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , colourText (getWidgetStringProperty (widgetTree, VelmoraIds::colour))
    , points (getWidgetProperty (widgetTree, VelmoraIds::points))
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);
}

std::unique_ptr<juce::Component> VelmoraPath::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraPath> (widgetTree, &widgetHost);
}

VelmoraPath::~VelmoraPath()
{
    widgetData.removeListener (this);
}

juce::Path VelmoraPath::makePolyline (const juce::var& points)
{
    juce::Path path;
    const auto* numbers = points.getArray();

    if (numbers == nullptr)
        return path;

    // A flag rather than i == 0 picks the starting point, because the first pair may be skipped.
    bool started = false;

    // The test on i + 1 drops an unpaired last number: five numbers give the pairs at 0 and 2.
    for (int i = 0; i + 1 < numbers->size(); i += 2)
    {
        const auto x = (double) numbers->getReference (i);
        const auto y = (double) numbers->getReference (i + 1);

        // A skipped pair does not break the line: its neighbours are joined directly.
        if (! std::isfinite (x) || ! std::isfinite (y))
            continue;

        // Limited while still double: 1e300 becomes 1e6, where narrowing it to float first would
        // overflow.
        const auto limit = (double) maximumCoordinate;
        const auto point = juce::Point<float> ((float) juce::jlimit (-limit, limit, x), (float) juce::jlimit (-limit, limit, y));

        if (started)
            path.lineTo (point);
        else
            path.startNewSubPath (point);

        started = true;
    }

    return path;
}

void VelmoraPath::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    const auto newColour = getWidgetStringProperty (widgetData, VelmoraIds::colour);

    if (newColour != colourText)
        colourText = newColour;

    updateCommonProperties (this, widgetData, false, property);
    points = getWidgetProperty (widgetData, VelmoraIds::points);
    repaint();
}

void VelmoraPath::paint (juce::Graphics& g)
{
    g.setColour (colourFromText (colourText));
    g.strokePath (makePolyline (points),
                  juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
