#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wsign-conversion", "-Wconversion", "-Wshadow", "-Wold-style-cast", "-Wzero-as-null-pointer-constant", "-Wcast-align")
#include <csound.hpp>
#include <cwindow.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include "EngineMidi.h"
#include "ScoreLineMailbox.h"
#include "SequencerMatrix.h"
#include "SignalDisplayStore.h"
#include "TransportChannels.h"
#include "opcodes/PublishedWidgetTree.h"

class TableGenerator;

/** The audio processor that owns one Csound engine at a time: it compiles a document with the
    program's options, runs the engine one control period at a time inside the audio callback and
    moves MIDI between the host and the engine.

    The audio path (processBlock and the engine callbacks it triggers) takes no lock of its own,
    does no file I/O and allocates nothing once prepared: MIDI buffers are reserved up front, the
    on-screen keyboard reaches it through a lock-free FIFO, score lines from the message thread
    wait in a lock-free mailbox, and widget-update requests are flags that the message thread
    polls. The message thread's own work on the engine holds the callback lock only for short
    steps.
*/
class CsoundPluginProcessor : public juce::AudioProcessor,
                              public juce::AsyncUpdater,
                              private juce::MidiKeyboardState::Listener
{
public:
    /** The bus layout a processor is made with (public here, so the factory can build one). */
    using BusesProperties = juce::AudioProcessor::BusesProperties;

    CsoundPluginProcessor (const juce::File& csdFile, const BusesProperties& buses);
    ~CsoundPluginProcessor() override;

    //==============================================================================
    /** Replaces the engine by a new one set up for the file and compiles it; true on success.
        The working folder is the document's own folder; the rate applies when the header sets no sr.
        Takes the callback lock while the engine is replaced, so it may run while audio plays.
    */
    bool SetupAndCompile (const juce::File& fileToCompile, const juce::File& workingFolder, int sampleRate);

    /** Destroys the engine's global variables and forgets the active editor. */
    void resetCsound();

    /** Creates the engine global variables that are missing: the JSON state text, the handle to the
        widget tree and the widget-update queue. The opcodes' copy of the widget tree is made now,
        or, with copyWidgetsNow false, when first read on the message thread or at the next call.
    */
    void createCsoundGlobals (juce::ValueTree widgetTree, bool copyWidgetsNow = true);

    /** Passes the "#define" lines of the document's widget section to the engine as macro options. */
    void setMacroOptions (const juce::String& documentText);

    /** The macro options that setMacroOptions makes from a document's text, in document order. */
    static juce::StringArray getMacroOptions (const juce::String& documentText);

    //==============================================================================
    // The processor's own operations, overridden by the framework processor.

    /** Called by the asynchronous update after the widgets were updated; does nothing here. */
    virtual void asyncUpdateHook() {}

    /** Applies the widget changes the opcodes queued; nothing in this class. */
    virtual void applyQueuedWidgetUpdates() {}

    /** Copies changed channel values into the widget tree; nothing in this class. */
    virtual void updateWidgetsFromChannels() {}

    /** Writes every widget's value to its channel and fills the reserved channels, then runs the
        engine for one control period plus preCycles. Defined with the document loading.
    */
    virtual void initAllCsoundChannels (juce::ValueTree widgetTree);

    /** Dispatches the engine-to-widget traffic by guiMode. Defined with the channel initialisation. */
    void handleAsyncUpdate() override;

    /** Makes the log file beside the document the current logger. Defined with the channel initialisation. */
    void createFileLogger (juce::File csdFileToLog);

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRateToUse, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    /** The engine object, or null before the first set-up. */
    Csound* getCsound() const noexcept { return csound.get(); }

    /** True when the current engine compiled the document. */
    bool csdCompiledWithoutError() const noexcept { return compileResult == 0; }

    int getCompileResult() const noexcept { return compileResult; }
    int getEngineKsmps() const noexcept { return ksmps; }
    int getEngineOutputChannels() const noexcept { return engineOutputChannels; }
    int getLatencySetting() const noexcept { return latencySetting; }

    /** The latency the form asks for (-1, 0 or a sample count); prepareToPlay reports it to the host. */
    void setLatencySetting (int newSetting) noexcept { latencySetting = newSetting; }
    juce::File getWorkingDirectory() const { return workingDirectory; }
    bool hasEngineFinished() const noexcept { return engineFinished; }

    /** Counts the engines set up so far: tells a new engine from an old one at the same address. */
    int getEngineGeneration() const noexcept { return engineGeneration; }

    /** The text the engine shows as its version line after a successful compile. */
    static juce::String getVersionMessage();

    //==============================================================================
    // The engine's services to widgets; defined in EngineServices.cpp. Message thread.

    /** A copy of the graph window that the variable name and display type select (see
        SignalDisplayStore::find); a placeholder with window id -1 when none does.
    */
    SignalDisplayData findSignalDisplay (const juce::String& variableName, const juce::String& displayType) const;

    /** Whether the variable's graph was drawn since the last call; each draw is seen once. */
    bool consumeSignalUpdateFlag (const juce::String& variableName);

    /** Takes the engine's waiting messages, drops the MIDI-channel, muted-instrument and
        score-end notices, logs the rest as one entry and returns them. Once the performance has
        ended, audio processing is suspended (once per compiled engine).
    */
    juce::String collectConsoleMessages();

    /** The values of a function table of the compiled engine; empty when there is no such table,
        or when the engine replaced it at every attempt to read it (which is logged). The table is
        copied in short steps, so the audio thread never waits long for the callback lock.
    */
    juce::Array<float, juce::CriticalSection> readTableValues (int tableNumber);

    /** One empty element, then, for a table of the compiled engine: its number, "0", its length and
        its GEN arguments as number texts ("1" when it has none).
    */
    juce::StringArray getTableStatement (int tableNumber);

    /** Regenerates a table from edited handle values: GEN 2, 5 and 7 only (genNumber may be negative
        for a table that is not normalised). newValues receives at once the values the statement
        gives, made apart from the playing engine; the statement itself reaches the playing engine
        between two of its control periods and rebuilds the table there. Nothing waits for the
        audio thread. Returns the statement text; empty when nothing was done.
    */
    juce::String updateFunctionTable (int tableNumber, int tableSize, int genNumber,
                                      const juce::Array<double>& handleValues,
                                      juce::Array<float, juce::CriticalSection>& newValues);

    /** Points of a table copied in one step of readTableValues, and the pause between steps. */
    static constexpr int tableStepPoints = 1 << 15;
    static constexpr std::chrono::microseconds tableStepPause{ 100 };

    /** Reads of a table that the engine keeps replacing give up after this many attempts. */
    static constexpr int maxTableReadAttempts = 4;

    /** Appends a matrix of the name: columns of rows cells, each holding one space. */
    void createSequencerMatrix (int rows, int columns, const juce::String& name);

    /** Sets a cell of every matrix of that name; a row past a column's end appends to it. */
    void setSequencerMatrixCell (int column, int row, const juce::String& matrixName, const juce::String& text);

    /** The cells of the first matrix of that name, column by column; empty when there is none. */
    juce::Array<juce::StringArray> getSequencerMatrix (const juce::String& matrixName) const;

    /** The number text of a table value: six significant digits, as a default stream writes it. */
    static juce::String tableNumberText (double number);

    /** A whole number written in full; any other number as tableNumberText writes it. */
    static juce::String wholeNumberText (double number);

    //==============================================================================
    // The instrument's JSON state text ("velmoraData"), kept across engines.

    /** The current engine's text, or else the kept text when there is one; read under the
        callback lock, so that no opcode changes it while it is copied. Nothing when neither exists.
    */
    std::optional<juce::String> getJsonStateText();

    /** Replaces the kept text and the current engine's text; every later engine starts with it. */
    void setJsonStateText (const juce::String& text);

    //==============================================================================
    /** State of the on-screen keyboards; their notes reach the engine with the next block. */
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }

    //==============================================================================
    // External MIDI, called by the engine inside a control period.
    static int midiInOpenCallback (CSOUND* csound, void** userData, const char* deviceName);
    static int midiReadCallback (CSOUND* csound, void* userData, unsigned char* buffer, int size);
    static int midiOutOpenCallback (CSOUND* csound, void** userData, const char* deviceName);
    static int midiWriteCallback (CSOUND* csound, void* userData, const unsigned char* bytes, int count);

    // Graph windows of the engine; collected for the signal display.
    static void makeGraphCallback (CSOUND* csound, WINDAT* windat, const char* name);
    static void drawGraphCallback (CSOUND* csound, WINDAT* windat);
    static void killGraphCallback (CSOUND* csound, WINDAT* windat);
    static int exitGraphCallback (CSOUND* csound);

    /** The most raw bytes of MIDI kept waiting for the engine, or written by it, between reads. */
    static constexpr int midiBufferCapacity = EngineMidi::bufferCapacity;

    /** The most engine messages kept when no console collects them. */
    static constexpr int maxUncollectedMessages = 4096;

protected:
    /** Registers the framework opcodes in the new engine; called by SetupAndCompile before compiling. */
    void registerFrameworkOpcodes();

    /** Writes what made a compile fail to standard error and the log: the engine's messages in order,
        the program's own refusals, then one line naming the document.
    */
    void reportCompileFailure (const juce::StringArray& refusals, const juce::File& document);

    /** Compiles the document's enciphered orchestra and reads its enciphered score, once their reader exists. */
    void compileEncipheredBlocks (const juce::File& compiledFile);

    /** The widget tree that the engine's global "velmoraWidgetsValueTree" shares. */
    virtual juce::ValueTree getWidgetTreeForEngine() { return {}; }

    /** Runs one engine control period and the work that follows it; the block's play-head
        position, when there is one, goes to the transport channels.
    */
    void performKsmpsCycle (const juce::Optional<juce::AudioPlayHead::PositionInfo>& blockPosition);

    //==============================================================================
    // Message thread: the engine's set-up. The engine and what describes it are replaced only under
    // the callback lock, so the audio thread reads them between callbacks only.
    std::unique_ptr<CSOUND_PARAMS> csoundParams;
    int compileResult = -1;
    int engineOutputChannels = 0;
    int engineInputChannels = 0;
    int compiledOutputChannelCount = 0; // the output channel count last seen, at a compile or prepareToPlay
    int ksmps = 0;
    double zeroDbFs = 0.0;
    double outputScale = 0.0;        // 1 / zeroDbFs
    bool outputScaleIsExact = false; // when it is, multiplying by it gives the same samples as dividing
    MYFLT* spin = nullptr;
    MYFLT* spout = nullptr;
    int hostSampleRate = 44100; // the rate the current engine runs at
    bool deviceRateKnown = false;
    int engineGeneration = 0; // set by the first prepareToPlay: the device's rate then wins over sr
    int latencySetting = 32;
    juce::File csdFile;
    juce::File workingDirectory;
    TransportChannels transportChannels; // of the current engine
    /** The copy of the widget tree that the engine's opcodes read; outlives every engine. */
    PublishedWidgetTree publishedWidgetTree;
    std::unique_ptr<juce::FileLogger> fileLogger;

    /** The JSON state text last restored, saved or left by an engine; seeds every new engine. */
    std::string keptJsonStateText;

    // Message thread: channel initialisation and the engine services for widgets.
    bool firstChannelInitialisation = true;
    int preCycles = 0;
    juce::String consoleText;
    juce::ValueTree breakPointData{ "BreakPointData" };
    juce::AudioPlayHead::CurrentPositionInfo hostInfo;
    int sequencerMatrixCount = 0;
    juce::OwnedArray<SequencerMatrix> sequencerMatrices;

    /** Set once the console has suspended processing after the end of this engine's performance. */
    bool suspendedAfterPerformance = false;

    // Audio thread: the position inside the current control period.
    int sampleIndex = 0;
    int kCycleCounter = 0;

    // Shared between the threads: atomics, or guarded by the signal store's own lock.
    std::atomic<int> guiMode{ 1 };             // read by the audio thread and the host parameters
    std::atomic<int> guiRefreshRate{ 128 };    // set on the message thread, read per control period
    std::atomic<bool> engineFinished{ false }; // set by the audio thread, read by the editor and the timer
    SignalDisplayStore signalDisplays;

    // Declared last, so that the engine goes before everything its callbacks may touch.
    std::unique_ptr<Csound> csound;

private:
    template <typename SampleType>
    void processSamples (juce::AudioBuffer<SampleType>& buffer, juce::MidiBuffer& midiMessages);

    /** Copies length frames of the engine's output into the block's first channels from start on. */
    template <typename SampleType, typename Scale>
    void copyEngineFrames (SampleType* const* outputs, int channels, int start, int length, const MYFLT* frames, Scale scale) const noexcept;

    /** Sets outputScale from zeroDbFs. */
    void setOutputScale() noexcept;

    void pollAudioThreadRequests();

    /** Gives the current engine a score line without waiting for the audio thread: it goes in at
        the next block, replacing a line of the same key that is still waiting.
    */
    void sendScoreLine (int key, const juce::String& line);

    /** Leaves the callback lock free for a moment, for an audio thread that waits for it. */
    static void letAudioThreadIn();

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;

    /** Runs the message-thread side of the audio thread's requests. */
    struct MessageThreadPoller : public juce::Timer
    {
        explicit MessageThreadPoller (CsoundPluginProcessor& p)
            : owner (p)
        {
        }
        void timerCallback() override { owner.pollAudioThreadRequests(); }
        CsoundPluginProcessor& owner;
    };

    // Message thread.
    juce::MidiKeyboardState keyboardState;
    bool reflectingIncomingNotes = false;
    std::unique_ptr<MessageThreadPoller> poller;

    // Message thread: the engine that makes the values of edited tables, and the engine whose
    // score-line buffer was made.
    std::unique_ptr<TableGenerator> tableGenerator;
    int scoreLineEngine = 0;

    // Between the threads: lock-free.
    EngineMidi engineMidi;
    ScoreLineMailbox scoreLines;
    std::atomic<bool> asyncUpdateRequested{ false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CsoundPluginProcessor)
};
