/*
 * Links a control to the plugin parameter and the widget node that share its name. Both are looked
 * up at each use rather than stored, so a replaced parameter or node is picked up. Derived classes
 * work out the value and send it through the gesture helpers here.
 */
#include "ParameterAttachment.h"

#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginParameter.h"
#include "processor/VelmoraPluginProcessor.h"

ParameterAttachment::ParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::Component& controlToAttach)
    : processor (processorToUse)
    , control (controlToAttach)
{
    control.addComponentListener (this);
}

ParameterAttachment::~ParameterAttachment()
{
    control.removeComponentListener (this);
}

// After the callback this object may be gone, so no member may be touched behind it.
void ParameterAttachment::componentBeingDeleted (juce::Component&)
{
    // The owner may delete this attachment from the callback, so the callback runs from a copy.
    if (const auto callback = std::move (onControlDeleted))
        callback();
}

VelmoraPluginParameter* ParameterAttachment::findHolder (const char* suffix) const
{
    return processor.findPluginParameter (control.getName() + suffix);
}

juce::ValueTree ParameterAttachment::findNode() const
{
    return findWidgetTree (processor.getWidgetTree(), control.getName(), false);
}

float ParameterAttachment::normalisedValue (const VelmoraPluginParameter& holder, double widgetValue)
{
    // Without skew, 3 in a range from 1 to 5 becomes 0.5.
    return holder.hostParameter->getNormalisableRange().convertTo0to1 ((float) widgetValue);
}

void ParameterAttachment::beginGesture (VelmoraPluginParameter& holder)
{
    // The flag is set even for parameters that are not automatable; only the host's notification
    // depends on that.
    holder.gestureInProgress = true;

    if (holder.isAutomatable)
        holder.hostParameter->beginChangeGesture();
}

void ParameterAttachment::endGesture (VelmoraPluginParameter& holder)
{
    holder.gestureInProgress = false;

    if (holder.isAutomatable)
        holder.hostParameter->endChangeGesture();
}

void ParameterAttachment::setHostParameter (VelmoraPluginParameter& holder, float normalised)
{
    // In JUCE setValue alone does not tell the host, hence the separate message for automatable
    // parameters.
    holder.hostParameter->setValue (normalised);

    if (holder.isAutomatable)
        holder.hostParameter->sendValueChangedMessageToListeners (normalised);
}

void ParameterAttachment::setInsideGesture (VelmoraPluginParameter& holder, float normalised)
{
    beginGesture (holder);
    // This goes through the holder's own setValue, whereas setHostParameter writes to the host
    // parameter directly.
    holder.setValue (normalised);
    endGesture (holder);
}
