#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "PopupWindowFollower.h"
#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

/** The widget of "groupbox" nodes: a titled panel behind a group of widgets, drawn by its own
    VelmoraLookAndFeel2 from the colours and component properties it sets from the node ("colour",
    "fontColour", "outlineColour", "outlineThickness", "lineThickness", "corners", "text", "align",
    "imggroupbox"). Its children take the clicks, it takes none itself, and it writes no channel. In
    a popup window the window follows the node's "visible", and closing the window sets "visible"
    to 0. Message thread only.
*/
class VelmoraGroupBox : public juce::GroupComponent,
                        public juce::ValueTree::Listener,
                        public VelmoraWidgetBase,
                        public juce::ChangeListener
{
public:
    VelmoraGroupBox (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraGroupBox() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void applyColours();
    void applyJustification();

    int outlineThickness = 0, lineThickness = 0, corners = 0;
    juce::String text, colour, fontColour, align, outlineColour;
    VelmoraLookAndFeel2 lookAndFeel;
    juce::ValueTree widgetData;
    PopupWindowFollower popupWindow{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraGroupBox)
};
