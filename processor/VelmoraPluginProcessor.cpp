/*
 * Sets up and tears down the processor around its loaded document, and keeps the message-thread
 * state that the editor changes. XY pads are tied to their automators by component name: adding a
 * pad finds or creates the automator, and enabling starts or stops it by that same name.
 */
#include "VelmoraPluginProcessor.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

VelmoraPluginProcessor::VelmoraPluginProcessor (const juce::File& csdFileToLoad, const BusesProperties& buses)
    : CsoundPluginProcessor (csdFileToLoad, buses)
    , hostType (juce::PluginHostType().type)
    , loadedCsdFile (csdFileToLoad)
{
    // The document and its host parameters are in place before the timer can tick.
    loadCsd (csdFileToLoad, true);
    startTimer (20);
}

VelmoraPluginProcessor::~VelmoraPluginProcessor()
{
    // The automators move host parameters and, through them, the engine: they stop first.
    xyAutomators.clear();
    // Stopped while the members still exist, so no timerCallback meets a half-destroyed processor.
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

void VelmoraPluginProcessor::addXYAutomator (juce::Component& pad, juce::ChangeListener& padListener, juce::ValueTree padNode)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto name = pad.getName();

    for (int i = xyAutomators.size(); --i >= 0;)
    {
        if (xyAutomators[i]->name == name)
        {
            // An existing automator only receives the new pad; the limits in padNode are read just
            // for a new one.
            xyAutomators[i]->setPad (pad, padListener);
            return;
        }
    }

    // A pad named "pad1" needs the parameters "pad1_x" and "pad1_y". If either is missing, no
    // automator is made and enableXYAutomator finds nothing for that name.
    auto* xParameter = findPluginParameter (name + "_x");
    auto* yParameter = findPluginParameter (name + "_y");

    if (xParameter == nullptr || yParameter == nullptr)
        return;

    // The callback captures this, so the automators must not outlive the processor.
    auto* automator = xyAutomators.add (std::make_unique<XYPadAutomator> (name, *xParameter, *yParameter, [this]
                                                                          { return isEditorOpen(); }));
    automator->setLimits (getWidgetNumberProperty (padNode, VelmoraIds::minxX), getWidgetNumberProperty (padNode, VelmoraIds::maxX),
                          getWidgetNumberProperty (padNode, VelmoraIds::minY), getWidgetNumberProperty (padNode, VelmoraIds::maxY));
    automator->setPad (pad, padListener);
}

void VelmoraPluginProcessor::enableXYAutomator (const juce::String& padName, bool enable, juce::Line<float> dragLine)
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (auto* automator : xyAutomators)
    {
        // The search goes on after a match, so each automator of that name is switched; dragLine
        // matters only when starting.
        if (automator->name != padName)
            continue;

        if (enable)
            automator->start (dragLine);
        else
            automator->stop();
    }
}
