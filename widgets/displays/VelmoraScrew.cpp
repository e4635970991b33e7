#include "VelmoraScrew.h"

#include <BinaryData.h>

VelmoraScrew::VelmoraScrew (juce::ValueTree widgetTree, VelmoraPluginEditor* owningEditor)
    : SvgDecorationWidget (widgetTree, owningEditor, getDrawing())
{
}

juce::String VelmoraScrew::getDrawing()
{
    return getResourceText (BinaryData::screw_svg, BinaryData::screw_svgSize);
}
