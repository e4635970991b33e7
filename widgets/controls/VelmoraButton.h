#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

class WidgetHost;

/** The widget of "button" nodes: a text button that flips between off and on at each click and
    shows one text per state ("text" element 0 off, 1 on; a single text serves both), with the
    node's colours, corners, outline and state images, in the flat or the main look, optionally
    in a named radio group.

    Its host parameter moves through the button attachment the widget table makes: to the toggle
    state at each click for a latched button, to 1 while held down otherwise. The widget writes
    no channel itself; a new "value" moves the toggle without telling anyone, except inside a
    radio group, where JUCE's group rule must run. Message thread only.
*/
class VelmoraButton : public juce::TextButton,
                      public juce::ValueTree::Listener,
                      public VelmoraWidgetBase
{
public:
    VelmoraButton (juce::ValueTree widgetTree, WidgetHost* owningHost);
    ~VelmoraButton() override;

    /** The widget table's entry: the button, attached to its host parameter. */
    static std::unique_ptr<juce::Component> create (WidgetHost& owningHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Applies the node's colours and drawing values, then repaints. */
    void setColours (juce::ValueTree tree);

    /** The text for the current state: "text" element 1 when on, 0 when off. */
    juce::String getTextForState() const;

    juce::String popupText;
    VelmoraLookAndFeel2 mainLookAndFeel;
    FlatButtonLookAndFeel flatLookAndFeel;
    juce::ValueTree widgetData;

protected:
    void clicked() override;

private:
    void chooseLookAndFeel();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraButton)
};
