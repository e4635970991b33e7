#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small round button of table and signal views: "zoomIn" and "zoomOut" draw a plus and a
    minus, any other name is a table button showing its name in its colour, dimmed unless its mode
    is "foreground" and crossed out in mode "off". A press tells the owner through a change
    message and then flips clickCount between 1 and 0 (the owner reads the new count).
*/
class RoundButton : public juce::Component,
                    public juce::ChangeBroadcaster
{
public:
    RoundButton (const juce::String& name, juce::Colour colour);

    void setMode (const juce::String& mode) { buttonMode = mode; }
    const juce::String& getMode() const noexcept { return buttonMode; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String buttonMode{ "bacground" };
    juce::Colour colour;
    int clickCount = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoundButton)
};
