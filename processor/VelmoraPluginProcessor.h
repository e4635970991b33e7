#pragma once

#include "CsoundPluginProcessor.h"
#include "PlantDefinition.h"
#include "ScriptErrorReporter.h"
#include "TemporaryDocumentCopy.h"
#include "VelmoraPluginParameter.h"

struct WidgetSectionSettings;

/** The processor that the program hands to the standalone holder: a Csound processor that also
    owns the widget tree built from the document's widget section, the host parameters, the XY pad
    automators and the state of the loaded document, and runs a 20 ms timer.
*/
class VelmoraPluginProcessor : public CsoundPluginProcessor,
                               public juce::Timer
{
public:
    /** Loads and compiles the document, then starts the timer. */
    VelmoraPluginProcessor (const juce::File& csdFile, const BusesProperties& buses);
    ~VelmoraPluginProcessor() override;

    //==============================================================================
    void prepareToPlay (double sampleRateToUse, int samplesPerBlock) override;
    void releaseResources() override {}
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    void applyQueuedWidgetUpdates() override;
    void updateWidgetsFromChannels() override;

    //==============================================================================
    // Loading the document; defined with the document loader.

    /** Loads and compiles the document; host parameters are made only when createParameters is set. */
    void loadCsd (juce::File file, bool createParameters);
    void readFormSize();
    bool addImports (juce::StringArray& lines);
    void readPlantFile (const juce::XmlElement& plantRoot, juce::StringArray& lines);
    void parseWidgetSection (const juce::StringArray& lines);
    void collectMacros (const juce::StringArray& lines);
    void expandMacros (juce::String& line);
    void runPlantScript (PlantDefinition& plant, const juce::String& script);
    juce::File getCsdFile() const;
    void applyWidgetSectionSettings (const WidgetSectionSettings& settings);

    /** The reload check and, in "queue" mode, the queue application. */
    void timerCallback() override;

    //==============================================================================
    // Host parameters and keeping widgets and channels in step; defined in WidgetChannelSync.cpp.

    /** Creates the host parameters for the automatable widgets of the widget tree. */
    void createParameters();

    /** Points every holder's host parameter at the node of the current widget tree that gives its
        parameterId (after a reload); a holder whose widget has gone gets an empty handle.
    */
    void rebindPluginParameters();

    /** Makes the host parameter visible to the host when automatable, and keeps the holder. */
    void addPluginParameter (std::unique_ptr<VelmoraPluginParameter> holder);

    /** The first holder whose parameterId equals the text exactly, or null. */
    VelmoraPluginParameter* findPluginParameter (const juce::String& parameterId) const;

    /** Hands the value to the widget in "queue" mode (message thread only) and writes the channel. */
    void sendParameterValue (const juce::String& channel, float value, juce::ValueTree widgetNode);

    /** 0 "queue", 1 "polling", 2 any other mode; any thread may read it. */
    int getGuiMode() const noexcept { return guiMode.load(); }

    juce::ValueTree getWidgetTree() const { return widgetTree; }
    int getFormWidth() const noexcept { return formWidth; }
    int getFormHeight() const noexcept { return formHeight; }

    //==============================================================================
    juce::ValueTree widgetTree{ "VelmoraWidgetData" };
    int timerTick = 0;
    bool autoUpdate = false;
    /** True while an editor exists; read by the XY automators' timers and the host's threads. */
    std::atomic<bool> editorOpen { false };
    juce::StringArray scriptOutputLines;
    juce::Array<PlantDefinition> plantDefinitions;
    juce::int64 csdModificationTime = 0;
    int resizeComboIndex = -1;
    juce::String currentPresetName;
    juce::PluginHostType::HostType hostType;
    juce::String pluginCaption;
    juce::File loadedCsdFile;
    int plantLineOffset = 0;
    juce::NamedValueSet macros;
    juce::var macroNames, macroStrings;
    int sampleRate = 44100;
    int formWidth = 0, formHeight = 0;
    juce::OwnedArray<VelmoraPluginParameter> pluginParameters;
    juce::Font customFont;
    juce::File customTypefaceFile;

    /** The temporary copy compiled in place of a document that imports files. */
    TemporaryDocumentCopy temporaryCopy;

    /** Shows plant-script errors once a load has finished. */
    ScriptErrorReporter scriptErrorReporter;

protected:
    juce::ValueTree getWidgetTreeForEngine() override { return widgetTree; }

private:
    // The polling road's steps for one widget (WidgetChannelSync.cpp).
    void updateValueFromChannel (juce::ValueTree node, const juce::String& channel, bool passToHost);
    void updatePairFromChannels (juce::ValueTree node, const juce::String& firstChannel, const juce::String& secondChannel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPluginProcessor)
};
