#include "VelmoraPort.h"

#include <BinaryData.h>

VelmoraPort::VelmoraPort (juce::ValueTree widgetTree, VelmoraPluginEditor* owningEditor)
    : SvgDecorationWidget (widgetTree, owningEditor, getDrawing())
{
}

juce::String VelmoraPort::getDrawing()
{
    return getResourceText (BinaryData::port_svg, BinaryData::port_svgSize);
}
