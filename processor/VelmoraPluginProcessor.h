#pragma once

#include "CsoundPluginProcessor.h"
#include "PlantDefinition.h"
#include "ScriptErrorReporter.h"
#include "TemporaryDocumentCopy.h"
#include "VelmoraPluginParameter.h"
#include "WidgetPollIndex.h"
#include "XYPadAutomator.h"
#include "state/PluginStateHost.h"
#include "state/VelmoraPluginState.h"

struct WidgetSectionSettings;
class WidgetUpdateQueue;
struct DocumentLoadContext;

/** The processor that the program hands to the standalone holder: a Csound processor that also
    owns the widget tree built from the document's widget section, the host parameters, the XY pad
    automators and the state of the loaded document, and runs a 20 ms timer.
*/
class VelmoraPluginProcessor : public CsoundPluginProcessor,
                               public juce::Timer,
                               private PluginStateHost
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
    // The saved state and presets; defined in ProcessorState.cpp.

    /** The state block: every widget value and the instrument's JSON text. */
    void getStateInformation (juce::MemoryBlock& destData) override;

    /** Applies a state block and writes all channels again; a damaged block changes nothing. */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** What setStateInformation does, with the reason when the block did not load. */
    juce::Result restoreStateInformation (const void* data, int sizeInBytes);

    /** The state element "VELMORA_PRESETS". */
    std::unique_ptr<juce::XmlElement> savePluginState (const juce::String& tagName);

    /** Applies a state element (nothing for null). */
    juce::Result restorePluginState (const juce::XmlElement* state);

    /** restorePluginState, then every channel written again. */
    juce::Result restorePluginStateAndChannels (const juce::XmlElement* state);

    /** Saves (or with remove set, removes) a preset of a ".snaps" file; an empty name is replaced
        by the generated one.
    */
    juce::Result savePreset (juce::String& presetName, const juce::String& presetFile, bool remove);

    /** Renames a preset of a ".snaps" file in its place. */
    juce::Result renamePreset (const juce::String& oldName, const juce::String& newName, const juce::String& presetFile);

    /** Applies a preset of a ".snaps" file. */
    juce::Result restorePreset (const juce::String& presetName, const juce::String& presetFile);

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

    /** 0 "queue", 1 "polling", 2 any other mode; any thread may read it. */
    int getGuiMode() const noexcept { return guiMode.load(); }

    //==============================================================================
    // State that the editor, the saved state and the presets read and change; message thread.

    /** The widget tree: a handle that shares the processor's nodes. */
    juce::ValueTree getWidgetTree() const { return widgetTree; }
    int getFormWidth() const noexcept { return formWidth; }
    int getFormHeight() const noexcept { return formHeight; }

    /** True while an editor exists; any thread may read it (the XY automators' timers, the host's threads). */
    bool isEditorOpen() const noexcept { return editorOpen.load(); }
    void setEditorOpen (bool isOpen);

    //==============================================================================
    // XY pad automation; message thread.

    /** Gives the pad the automator of its name: the existing one (which keeps running), or a new
        one when both host parameters name + "_x" and name + "_y" exist.
    */
    void addXYAutomator (juce::Component& pad, juce::ChangeListener& padListener, juce::ValueTree padNode);

    /** Starts (from the line's end) or stops the automators of the pad's name. */
    void enableXYAutomator (const juce::String& padName, bool enable, juce::Line<float> dragLine);

    /** The automators, in creation order. */
    const juce::OwnedArray<XYPadAutomator>& getXYAutomators() const noexcept { return xyAutomators; }

    /** The zoom item (1 to 7) the user chose last; -1 for none. */
    int getResizeComboIndex() const noexcept { return resizeComboIndex; }
    void setResizeComboIndex (int zoomIndex);

    juce::String getCurrentPresetName() const { return currentPresetName; }
    void setCurrentPresetName (const juce::String& presetName);

    /** The form's typeface and the file it came from. */
    juce::Font getCustomFont() const { return customFont; }
    juce::File getCustomTypefaceFile() const { return customTypefaceFile; }

    /** The document that was loaded (not its temporary copy) and its modification time at the load. */
    juce::File getLoadedCsdFile() const { return loadedCsdFile; }
    juce::int64 getCsdModificationTime() const noexcept { return csdModificationTime; }

    /** The form's caption. */
    juce::String getPluginCaption() const { return pluginCaption; }

    /** The host parameter holders, in creation order. */
    const juce::OwnedArray<VelmoraPluginParameter>& getPluginParameters() const noexcept { return pluginParameters; }

    /** The number of lines that plants added before the widget section's first own line. */
    int getPlantLineOffset() const noexcept { return plantLineOffset; }

    /** The plants the last load imported. */
    const juce::Array<PlantDefinition>& getPlantDefinitions() const noexcept { return plantDefinitions; }

    /** The temporary copy compiled in place of a document that imports files. */
    const TemporaryDocumentCopy& getTemporaryCopy() const noexcept { return temporaryCopy; }

    /** Shows plant-script errors once a load has finished. */
    ScriptErrorReporter& getScriptErrorReporter() noexcept { return scriptErrorReporter; }

    /** The host the processor runs in, as JUCE names it. */
    juce::PluginHostType::HostType getHostType() const noexcept { return hostType; }

protected:
    juce::ValueTree getWidgetTreeForEngine() override { return widgetTree; }

private:
    //==============================================================================
    // Fixed at construction.
    juce::PluginHostType::HostType hostType;

    // Message thread: the loaded document and its widgets.
    juce::ValueTree widgetTree{ "VelmoraWidgetData" };
    juce::OwnedArray<VelmoraPluginParameter> pluginParameters;
    WidgetPollIndex pollIndex{ widgetTree }; // the widgets and parameters by channel, built once per load

    // After the parameters, so that they go first; the destructor stops them before anything else.
    juce::OwnedArray<XYPadAutomator> xyAutomators;
    juce::File loadedCsdFile;
    juce::int64 csdModificationTime = 0;
    juce::String pluginCaption;
    int formWidth = 0, formHeight = 0;
    juce::Font customFont;
    juce::File customTypefaceFile;
    juce::StringArray scriptOutputLines;
    juce::Array<PlantDefinition> plantDefinitions;
    int plantLineOffset = 0;
    juce::NamedValueSet macros;
    juce::var macroNames, macroStrings;
    TemporaryDocumentCopy temporaryCopy;
    ScriptErrorReporter scriptErrorReporter;

    // Message thread: what the editor and the user chose.
    int resizeComboIndex = -1;
    juce::String currentPresetName;

    // Message thread: the reload check of the 20 ms timer.
    int timerTick = 0;
    bool autoUpdate = false;

    // Set by prepareToPlay, read by the next load.
    int sampleRate = 44100;

    // Written on the message thread, read by any.
    std::atomic<bool> editorOpen{ false };

    /** Takes the values that reached the channels since the last widget update into the tree. */
    void bringWidgetTreeUpToDate();

    // What the saved state needs of the processor (ProcessorState.cpp).
    juce::ValueTree getStateWidgetTree() override { return widgetTree; }
    juce::File getStateDocumentFolder() const override;
    bool hasStateEngine() const override { return csound != nullptr; }
    juce::String readStateStringChannel (const juce::String& channel) override;
    void writeStateStringChannel (const juce::String& channel, const juce::String& text) override;
    void setStateParameters (const juce::String& parameterId, float widgetValue) override;
    std::optional<juce::String> getStateJsonText() override { return getJsonStateText(); }
    void setStateJsonText (const juce::String& text) override { setJsonStateText (text); }
    juce::String getStatePresetName() const override { return currentPresetName; }
    void setStatePresetName (const juce::String& name) override { setCurrentPresetName (name); }
    void setStateResizeComboIndex (int index) override { setResizeComboIndex (index); }

    VelmoraPluginState pluginState{ static_cast<PluginStateHost&> (*this) };

    // The document loader's steps (DocumentLoading.cpp).
    DocumentLoadContext makeLoadContext();

    /** Queues a load's script errors; they are shown after the load, with the editor's look. */
    void reportScriptErrors (const juce::StringArray& errors);

    /** Tells the console and the log how many posts a full widget-update queue dropped. */
    void reportDroppedWidgetUpdates (WidgetUpdateQueue& queue);

    // The polling road's steps for one widget (WidgetChannelSync.cpp).
    void updateValueFromChannel (WidgetPollIndex::Entry& entry, bool passToHost);
    void updatePairFromChannels (WidgetPollIndex::Entry& entry);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPluginProcessor)
};
