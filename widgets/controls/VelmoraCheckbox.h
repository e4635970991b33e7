#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

class WidgetHost;

/** The widget of "checkbox" nodes: a toggle with a square or round face and a text, drawn by its
    own main look-and-feel, that flips at every click, can show on and off images and can share a
    named radio group with buttons. Clicks reach the host parameter of its name through the
    editor's button attachment; the widget writes no channel. Message thread only.
*/
class VelmoraCheckbox : public juce::ToggleButton,
                        public juce::ValueTree::Listener,
                        public VelmoraWidgetBase
{
public:
    VelmoraCheckbox (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraCheckbox() override;

    /** The factory row's entry: the widget, attached to its host parameter. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    juce::String getTooltip() override { return popupText; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    //==============================================================================
    bool square = false;
    juce::String popupText;
    juce::String text;
    VelmoraLookAndFeel2 lookAndFeel;
    juce::ValueTree widgetData;

private:
    void applyColoursAndShape (juce::ValueTree tree);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraCheckbox)
};
