#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "textbox" nodes: a multi-line field showing a text file, read once when the widget
    is made. A missing, unreadable or oversized file shows a line saying so instead. It has no
    channel; what the user types goes nowhere. Message thread only.
*/
class VelmoraTextBox : public juce::TextEditor,
                       public juce::ValueTree::Listener,
                       public VelmoraWidgetBase
{
public:
    VelmoraTextBox (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraTextBox() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    juce::String fileText;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraTextBox)
};
