#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small round plus ("zoomIn") or minus (any other name) button of the sound-file view: a
    press sends a change message and nothing else.
*/
class ZoomButton : public juce::Component,
                   public juce::ChangeBroadcaster
{
public:
    explicit ZoomButton (const juce::String& name);
    ~ZoomButton() override = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomButton)
};
