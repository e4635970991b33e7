#include "VelmoraPluginProcessor.h"

#include "editor/VelmoraPluginEditor.h"
#include "widgets/WidgetTable.h"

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

juce::AudioProcessorEditor* VelmoraPluginProcessor::createEditor()
{
    return new VelmoraPluginEditor (*this, getProgramWidgetTable());
}
