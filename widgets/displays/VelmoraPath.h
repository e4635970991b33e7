#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "path" nodes: an open polyline through the node's "points" (x0, y0, x1, y1, ...
    in the widget's own pixels, not scaled to its size), stroked 1.5 pixels wide in the node's
    "colour". The instrument moves the line by changing "points". Writes no channel. Message thread
    only.
*/
class VelmoraPath : public juce::Component,
                    public juce::ValueTree::Listener,
                    public VelmoraWidgetBase
{
public:
    VelmoraPath (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraPath() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The polyline through the points taken in pairs (an odd last number is ignored); empty when
        there is no pair. A pair holding a number that is not finite is left out, and coordinates
        are kept within ±maximumCoordinate, so that the renderer only ever sees usable numbers.
    */
    static juce::Path makePolyline (const juce::var& points);

    static constexpr float maximumCoordinate = 1.0e6f;

private:
    juce::String colourText;
    juce::var points;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPath)
};
