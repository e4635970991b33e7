#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"

class WidgetHost;

/** The widget of "optionbutton" nodes: a text button whose "value" is the index of one of its
    texts. Each click steps the host parameter of its name to the next index (after the last, the
    first) through the editor's button attachment; the new index comes back as the node's "value",
    and the button shows that text. Message thread only.
*/
class VelmoraOptionButton : public juce::TextButton,
                            public juce::ValueTree::Listener,
                            public VelmoraWidgetBase
{
public:
    VelmoraOptionButton (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraOptionButton() override;

    /** The factory row's entry: the widget, attached to its host parameter. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    void setColours (juce::ValueTree tree);

    /** The index a click moves to from the current one among count texts. */
    static int getNextIndex (int current, int count) noexcept { return current < count - 1 ? current + 1 : 0; }

    //==============================================================================
    juce::String popupText;
    FlatButtonLookAndFeel flatLookAndFeel;
    juce::ValueTree widgetData;

private:
    void showCurrentText();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraOptionButton)
};
