#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class VelmoraPluginProcessor;
class VelmoraPluginParameter;

/** What the attachments of sliders, buttons and combo boxes share: the host parameter named like
    their control (looked up at each change, so a reload's new parameters are found), the control's
    widget node, and the change gestures around a new value.

    Message thread only.
*/
class ParameterAttachment : private juce::ComponentListener
{
public:
    ParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::Component& controlToAttach);
    ~ParameterAttachment() override;

    juce::Component& getControl() const noexcept { return control; }

    /** Called once while the control is being deleted; the owner drops the attachment here, so none
        outlives its control (a later control at the same address must not be taken for it).
    */
    std::function<void()> onControlDeleted;

protected:
    /** The holder whose parameterId is the control's name followed by the suffix, or null. */
    VelmoraPluginParameter* findHolder (const char* suffix = "") const;

    /** The node of the widget named like the control. */
    juce::ValueTree findNode() const;

    /** The host parameter's normalised form of a widget value. */
    static float normalisedValue (const VelmoraPluginParameter& holder, double widgetValue);

    /** Marks the gesture and tells the host, when it may see the parameter. */
    static void beginGesture (VelmoraPluginParameter& holder);
    static void endGesture (VelmoraPluginParameter& holder);

    /** Sets the host parameter itself, then tells the host's listeners when it may see the parameter. */
    static void setHostParameter (VelmoraPluginParameter& holder, float normalised);

    /** Sets the holder's parameter inside a change gesture of its own. */
    static void setInsideGesture (VelmoraPluginParameter& holder, float normalised);

    VelmoraPluginProcessor& processor;
    juce::Component& control;

private:
    void componentBeingDeleted (juce::Component& component) override;

    JUCE_DECLARE_NON_COPYABLE (ParameterAttachment)
};
