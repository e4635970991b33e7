/*
 * Hands the port drawing's embedded SVG text to SvgDecorationWidget; getDrawing has to stay
 * static, since it runs before that base is constructed.
 */
#include "VelmoraPort.h"

#include <BinaryData.h>

VelmoraPort::VelmoraPort (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : SvgDecorationWidget (widgetTree, widgetHost, getDrawing())
{
}

std::unique_ptr<juce::Component> VelmoraPort::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraPort> (widgetTree, &widgetHost);
}

juce::String VelmoraPort::getDrawing()
{
    return getResourceText (BinaryData::port_svg, BinaryData::port_svgSize);
}
