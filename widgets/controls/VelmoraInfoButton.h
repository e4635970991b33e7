#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"

/** The widget of "infobutton" nodes: a text button that opens its node's "file" (as read when the
    button is made) in the desktop's default application: a web address starting with http:// or
    https://, or a file that exists beside the instrument document. It writes no channel and has no
    host parameter. Message thread only.
*/
class VelmoraInfoButton : public juce::TextButton,
                          public juce::ValueTree::Listener,
                          public VelmoraWidgetBase,
                          public juce::Button::Listener
{
public:
    VelmoraInfoButton (juce::ValueTree widgetTree, WidgetHost* widgetHost, const juce::String& formStyle);
    ~VelmoraInfoButton() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked (juce::Button* button) override;

    void setColours (juce::ValueTree widgetTree);

    /** What a click hands to the desktop: the address as written, the checked file's full path, or
        an empty text when the target is neither.
    */
    juce::String getLaunchTarget() const;

private:
    juce::String target;
    juce::ValueTree widgetData;
    FlatButtonLookAndFeel flatLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraInfoButton)
};
