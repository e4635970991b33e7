#pragma once

#include <memory>

#include "SvgDecorationWidget.h"

/** The widget of "screw" nodes: a cross-head screw, the built-in screw drawing stretched over the
    widget. Message thread only.
*/
class VelmoraScrew : public SvgDecorationWidget
{
public:
    VelmoraScrew (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    /** The built-in drawing's SVG text. */
    static juce::String getDrawing();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraScrew)
};
