#include "VelmoraPluginProcessor.h"

// The one reach upward: the processor makes its own editor, with the program's widgets.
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
    JUCE_ASSERT_MESSAGE_THREAD
    return new VelmoraPluginEditor (*this, getProgramWidgetTable());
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
