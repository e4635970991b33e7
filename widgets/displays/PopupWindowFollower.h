#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Lets a widget that the editor placed in a popup window (a document window that is also a
    change broadcaster, sending a change when the user closes it) drive that window: the window
    shows and comes to the front while the node's "visible" is 1 and hides otherwise, and the widget
    hears of the window's changes. The widget's listener is registered once and removed again when
    the follower goes, so a late change message never reaches a deleted widget. Message thread only.
*/
class PopupWindowFollower
{
public:
    explicit PopupWindowFollower (juce::ChangeListener& widgetListener);
    ~PopupWindowFollower();

    /** Nothing when the widget's parent is no popup window; otherwise registers the listener with
        the window (once) and shows or hides it from the node's "visible".
    */
    void follow (juce::Component& widget, juce::ValueTree widgetTree);

    /** The window the listener is registered with, or null. */
    juce::Component* getWindow() const noexcept { return window.getComponent(); }

private:
    juce::ChangeListener& listener;
    juce::Component::SafePointer<juce::Component> window;
    juce::ChangeBroadcaster* broadcaster = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PopupWindowFollower)
};
