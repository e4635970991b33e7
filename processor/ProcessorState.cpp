// The processor's side of the saved state and the presets: the state object does the work, the
// processor gives it the widget tree, the engine's channels and text, and the host parameters.

#include "VelmoraPluginProcessor.h"
#include "WidgetChannelSync.h"

void VelmoraPluginProcessor::bringWidgetTreeUpToDate()
{
    // Only the message thread changes the widget tree; a host asking from elsewhere gets the tree as it is.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    // The widget tree follows the channels only while the audio runs; a value moved since the last
    // update (or with no audio device at all) is taken into the tree first, so it is saved too.
    if (getGuiMode() == 0)
        applyQueuedWidgetUpdates();
    else
        handleAsyncUpdate();
}

void VelmoraPluginProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    bringWidgetTreeUpToDate();
    pluginState.getStateInformation (destData);
}

void VelmoraPluginProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto result = restoreStateInformation (data, sizeInBytes); result.failed())
        juce::Logger::writeToLog ("The saved state was not restored: " + result.getErrorMessage());
}

juce::Result VelmoraPluginProcessor::restoreStateInformation (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> state;

    if (auto decoded = VelmoraPluginState::decodeStateBlock (data, sizeInBytes, state); decoded.failed())
        return decoded;

    return restorePluginStateAndChannels (state.get());
}

std::unique_ptr<juce::XmlElement> VelmoraPluginProcessor::savePluginState (const juce::String& tagName)
{
    return pluginState.savePluginState (tagName);
}

juce::Result VelmoraPluginProcessor::restorePluginState (const juce::XmlElement* state)
{
    return pluginState.restorePluginState (state);
}

juce::Result VelmoraPluginProcessor::restorePluginStateAndChannels (const juce::XmlElement* state)
{
    // Both steps set engine channels and the initialisation performs the engine.
    const juce::ScopedLock sl (getCallbackLock());
    auto result = pluginState.restorePluginState (state);

    if (result.wasOk())
        initAllCsoundChannels (widgetTree);

    return result;
}

juce::Result VelmoraPluginProcessor::savePreset (juce::String& presetName, const juce::String& presetFile, bool remove)
{
    if (! remove)
        bringWidgetTreeUpToDate();

    return pluginState.savePreset (presetName, presetFile, remove);
}

juce::Result VelmoraPluginProcessor::renamePreset (const juce::String& oldName, const juce::String& newName, const juce::String& presetFile)
{
    return pluginState.renamePreset (oldName, newName, presetFile);
}

juce::Result VelmoraPluginProcessor::restorePreset (const juce::String& presetName, const juce::String& presetFile)
{
    return pluginState.restorePreset (presetName, presetFile);
}

//==============================================================================
juce::File VelmoraPluginProcessor::getStateDocumentFolder() const
{
    return loadedCsdFile.getParentDirectory();
}

juce::String VelmoraPluginProcessor::readStateStringChannel (const juce::String& channel)
{
    return csound != nullptr ? readStringChannel (csound->GetCsound(), channel) : juce::String();
}

void VelmoraPluginProcessor::writeStateStringChannel (const juce::String& channel, const juce::String& text)
{
    if (csound != nullptr && channel.isNotEmpty())
        csound->SetStringChannel (channel.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
}
