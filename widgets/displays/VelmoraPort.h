#pragma once

#include <memory>

#include "SvgDecorationWidget.h"

/** The widget of "cvinput" and "cvoutput" nodes: a jack socket, three concentric circles of the
    built-in port drawing stretched over the widget. Message thread only.
*/
class VelmoraPort : public SvgDecorationWidget
{
public:
    VelmoraPort (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    /** The built-in drawing's SVG text. */
    static juce::String getDrawing();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPort)
};
