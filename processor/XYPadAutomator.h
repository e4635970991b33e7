#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "VelmoraPluginParameter.h"
#include "model/XYPadMotion.h"

/** Keeps a thrown XY pad moving: every 20 ms it adds its step to its position and bounces at the
    pad's limits. While the editor is open each step goes to the pad (a synchronous change message);
    while it is closed the automator sets the pad's two host parameters itself, so the sound keeps
    moving with no window. y is the pad's downward value (minY at the top).

    Message thread only.
*/
class XYPadAutomator : public juce::ChangeBroadcaster,
                       public juce::Timer,
                       public XYPadMotion
{
public:
    XYPadAutomator (const juce::String& padName, VelmoraPluginParameter& xParameter, VelmoraPluginParameter& yParameter,
                    std::function<bool()> editorIsOpen);
    ~XYPadAutomator() override;

    /** One step. */
    void timerCallback() override;

    /** Starts from the line's end, moving by 5 % of its extent per step. */
    void start (juce::Line<float> throwLine);

    /** Stops; position and steps stay. */
    void stop();

    /** Makes the pad the only one that hears the steps. A pad that goes away is never called: the
        automator keeps a safe pointer to it and drops it once it is deleted. A step that finds the
        editor open but its pad gone stops the timer; the next pad that takes the automator over
        sets it going again.
    */
    void setPad (juce::Component& padComponent, juce::ChangeListener& padListener);

    /** True while a throw waits, timer stopped, for a pad to take the automator over. */
    bool isWaitingForPad() const noexcept { return waitingForPad; }

    void setLimits (float newMinX, float newMaxX, float newMinY, float newMaxY);

    const juce::String name;
    VelmoraPluginParameter& xParameter;
    VelmoraPluginParameter& yParameter;

    float x = 0.0f, y = 0.0f;
    float dx = 1.0f, dy = 1.0f;
    juce::Line<float> line;
    float minX = 0.0f, maxX = 1.0f, minY = 0.0f, maxY = 1.0f;

private:
    std::function<bool()> editorIsOpen;
    juce::Component::SafePointer<juce::Component> pad;
    bool waitingForPad = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XYPadAutomator)
};
