#include "VelmoraPluginProcessor.h"

VelmoraPluginProcessor::VelmoraPluginProcessor (const juce::File& csdFileToLoad, const BusesProperties& buses)
    : CsoundPluginProcessor (csdFileToLoad, buses)
    , hostType (juce::PluginHostType().type)
    , loadedCsdFile (csdFileToLoad)
{
    loadCsd (csdFileToLoad, true);
    startTimer (20);
}

VelmoraPluginProcessor::~VelmoraPluginProcessor()
{
    stopTimer();
    widgetTree.removeAllChildren (nullptr);
}

void VelmoraPluginProcessor::prepareToPlay (double sampleRateToUse, int samplesPerBlock)
{
    sampleRate = (int) sampleRateToUse;
    CsoundPluginProcessor::prepareToPlay (sampleRateToUse, samplesPerBlock);
    initAllCsoundChannels (widgetTree);
}

void VelmoraPluginProcessor::setEditorOpen (bool isOpen)
{
    JUCE_ASSERT_MESSAGE_THREAD
    editorOpen = isOpen;
}

void VelmoraPluginProcessor::setResizeComboIndex (int zoomIndex)
{
    JUCE_ASSERT_MESSAGE_THREAD
    resizeComboIndex = zoomIndex;
}

void VelmoraPluginProcessor::setCurrentPresetName (const juce::String& presetName)
{
    JUCE_ASSERT_MESSAGE_THREAD
    currentPresetName = presetName;
}
