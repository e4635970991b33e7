/*
 * Turns drops into channel messages, and changes of the form's node into host latency and OpenGL
 * state. The owning editor does the sending and switching, so both paths stop at once when the
 * owner is null. setWidgetData moves the listener from the old node to the new one. From then on a
 * property change arrives in valueTreePropertyChanged, which compares the node's numbers with the
 * remembered ones and acts only on a difference.
 */
#include "VelmoraForm.h"

#include "VelmoraPluginEditor.h"
#include "WidgetComponentHelpers.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginProcessor.h"
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

VelmoraForm::VelmoraForm (VelmoraPluginEditor* owningEditor)
    : VelmoraWidgetBase (owningEditor)
    , owner (owningEditor)
{
    setOpaque (false);
    widgetData.addListener (this);
}

VelmoraForm::~VelmoraForm()
{
    widgetData.removeListener (this);
}

void VelmoraForm::setWidgetData (juce::ValueTree formNode)
{
    widgetData.removeListener (this);
    widgetData = formNode;
    widgetData.addListener (this);
}

void VelmoraForm::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}

void VelmoraForm::reportDrop (const juce::String& channelName, const juce::String& droppedText, int x, int y)
{
    if (owner == nullptr)
        return;

    // The position goes out before the text, so both coordinates are already sent when the drop
    // itself is announced.
    owner->sendValueToChannel (VelmoraChannels::MOUSE_X, (float) x);
    owner->sendValueToChannel (VelmoraChannels::MOUSE_Y, (float) y);
    owner->sendStringToChannel (channelName, droppedText);
}

void VelmoraForm::filesDropped (const juce::StringArray& files, int x, int y)
{
    // Only the first file of a multiple drop is reported.
    reportDrop (VelmoraChannels::LAST_FILE_DROPPED, files.isEmpty() ? juce::String() : files[0], x, y);
}

void VelmoraForm::textDropped (const juce::String& droppedText, int x, int y)
{
    reportDrop (VelmoraChannels::LAST_TEXT_DROPPED, droppedText, x, y);
}

void VelmoraForm::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (owner == nullptr)
        return;

    const auto latency = truncateToInt (getWidgetNumberProperty (tree, VelmoraIds::latency));

    if (property == VelmoraIds::latency && latency != lastLatency)
    {
        auto& processor = owner->getProcessor();

        // Kept as the processor's setting too, or the next prepareToPlay would report the old one.
        processor.setLatencySetting (latency);

        if (processor.getLatencySamples() != latency)
            processor.setLatencySamples (latency);

        lastLatency = latency;
    }

    const auto openGL = truncateToInt (getWidgetNumberProperty (tree, VelmoraIds::openGL));

    if (openGL != lastOpenGL)
    {
        // Exactly 1 attaches; a change to any other number, 2 for instance, detaches.
        if (openGL == 1)
            owner->attachOpenGL();
        else
            owner->detachOpenGL();

        lastOpenGL = openGL;
    }
}
