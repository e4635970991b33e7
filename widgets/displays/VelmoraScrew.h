#pragma once

#include "SvgDecorationWidget.h"

/** The widget of "screw" nodes: a cross-head screw, the built-in screw drawing stretched over the
    widget. Message thread only.
*/
class VelmoraScrew : public SvgDecorationWidget
{
public:
    VelmoraScrew (juce::ValueTree widgetTree, VelmoraPluginEditor* owningEditor);

    /** The built-in drawing's SVG text. */
    static juce::String getDrawing();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraScrew)
};
