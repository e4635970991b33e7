#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "widgets/ValueBubble.h"

class WidgetHost;
class VelmoraRangeSlider;

/** The two-value slider of a range widget: JUCE's two-thumb slider plus one gesture of its own,
    pressing between the thumbs and dragging moves the whole range.
*/
class RangeSlider : public juce::Slider
{
public:
    explicit RangeSlider (VelmoraRangeSlider* ownerWidget);
    ~RangeSlider() override;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;

    /** The new minimum and maximum proportions of a whole-range drag by distance pixels along the
        axis (upwards for a vertical track), from thumbs at the two press positions; each clamped
        to 0..1.
    */
    static juce::Range<double> getDraggedProportions (float minimumPosition, float maximumPosition, int distance,
                                                      float trackLength, bool vertical);

    VelmoraRangeSlider* owner = nullptr;
    bool isDraggingRange = false;
    float horizontalMinimumPosition = 0.0f, horizontalMaximumPosition = 0.0f;
    float verticalMinimumPosition = 0.0f, verticalMaximumPosition = 0.0f;

private:
    bool isVerticalTrack() const;
    float getTrackLength() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RangeSlider)
};

//==============================================================================
/** The widget of "hrange" and "vrange" nodes: a track with a minimum and a maximum thumb, an
    optional caption beside or below it and an optional value bubble. The editor listens to the
    inner slider, whose component name is the widget's, and moves the "_min" and "_max" host
    parameters; when the node's "minValue" or "maxValue" changes the widget moves its thumbs
    silently and writes both channels itself. Message thread only.
*/
class VelmoraRangeSlider : public juce::Component,
                           public juce::ValueTree::Listener,
                           public VelmoraWidgetBase
{
public:
    VelmoraRangeSlider (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraRangeSlider() override;

    /** The factory row's entry: the widget, its inner slider attached to its host parameters. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void setColours (juce::ValueTree tree);

    /** Reads the range and both values again, moves the thumbs without notification and writes
        both channels (when the document compiled).
    */
    void setRangeAndValues (juce::ValueTree tree);

    /** Shows the value bubble for the time, when the widget shows one. */
    void showPopupBubble (int milliseconds);

    //==============================================================================
    RangeSlider slider;
    juce::Label textLabel;
    bool isVertical = true;
    bool shouldShowPopup = false;
    float minValue = 0.0f, maxValue = 1.0f, min = 0.0f, max = 1.0f, increment = 0.0f, sliderSkew = 1.0f;
    ValueBubble popupBubble;
    juce::String popupPrefix, popupPostfix;
    juce::LookAndFeel_V4 flatLookAndFeel;
    juce::ValueTree widgetData;

private:
    void readNumbers (juce::ValueTree tree);
    void applyRangeAndValues (juce::NotificationType notification);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraRangeSlider)
};
