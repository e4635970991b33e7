/*
 * Passes the screw drawing's embedded SVG text to the base constructor, whose argument is
 * evaluated before the base exists, so getDrawing must remain static.
 */
#include "VelmoraScrew.h"

#include <BinaryData.h>

VelmoraScrew::VelmoraScrew (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : SvgDecorationWidget (widgetTree, widgetHost, getDrawing())
{
}

std::unique_ptr<juce::Component> VelmoraScrew::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraScrew> (widgetTree, &widgetHost);
}

juce::String VelmoraScrew::getDrawing()
{
    return getResourceText (BinaryData::screw_svg, BinaryData::screw_svgSize);
}
