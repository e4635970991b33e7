#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/SliderLookAndFeel.h"

class WidgetHost;

/** The widget of "nslider" nodes: a number box, a juce::Slider in the vertical bar style whose value
    text fills the box and which a vertical drag or typing changes, with an optional caption above,
    below, left or right of it as "align" says. The inner slider carries the node's "name"; the
    editor's slider attachment moves the host parameter of that name, so the widget itself writes no
    channel. Message thread only.
*/
class VelmoraNumberSlider : public juce::Component,
                            public juce::ValueTree::Listener,
                            public VelmoraWidgetBase
{
public:
    VelmoraNumberSlider (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraNumberSlider() override;

    /** The factory row's entry: the widget, its inner slider attached to its host parameter. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================
    juce::Slider slider;
    juce::Label textLabel;
    juce::String text;
    juce::String align;
    juce::String valuePostfix;
    SliderLookAndFeel sliderLookAndFeel;
    juce::ValueTree widgetData;

private:
    void applyColours (juce::ValueTree tree);
    void applyFontSize (juce::ValueTree tree);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraNumberSlider)
};
