#include "CsoundPluginProcessor.h"

#include "ChannelInitialisation.h"
#include "EncipheredBlockCompiler.h"

#include "CompileChecks.h"
#include "EngineControlPeriod.h"
#include "LinuxPlatform.h"
#include "TableGenerator.h"
#include "model/BoundedFile.h"
#include "model/VelmoraIdentifiers.h"
#include "model/OrchestraHeader.h"
#include "model/TextFormatting.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "opcodes/FrameworkOpcodes.h"
#include "opcodes/PublishedWidgetTree.h"
#include "opcodes/WidgetUpdateQueue.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

namespace
{
const juce::String velmoraVersion{ VELMORA_VERSION_STRING };

constexpr const char* jsonStateGlobalName = "velmoraData";

/** True when a widget of the tree is a signal display, which needs the engine's graph windows. */
bool declaresSignalDisplay (const juce::ValueTree& widgetTree)
{
    for (const auto& child : widgetTree)
        if (getWidgetStringProperty (child, VelmoraIds::type) == VelmoraTypes::signaldisplay)
            return true;

    return false;
}

template <typename Type>
void destroyPointerGlobal (Csound& engine, const char* name)
{
    if (auto* slot = static_cast<Type**> (engine.QueryGlobalVariable (name)))
    {
        delete *slot;
        *slot = nullptr;
        engine.DestroyGlobalVariable (name);
    }
}

template <typename Type>
void createPointerGlobal (Csound& engine, const char* name, Type* object)
{
    if (engine.QueryGlobalVariable (name) == nullptr)
        engine.CreateGlobalVariable (name, sizeof (Type*));

    if (auto* slot = static_cast<Type**> (engine.QueryGlobalVariable (name)))
        *slot = object;
    else
        delete object;
}
} // namespace

//==============================================================================
CsoundPluginProcessor::CsoundPluginProcessor (const juce::File& csdFileToUse, const BusesProperties& buses)
    : juce::AudioProcessor (buses)
    , csdFile (csdFileToUse)
{
    initialiseEngineLibrary();

    engineOutputChannels = getTotalNumOutputChannels();
    compiledOutputChannelCount = engineOutputChannels;

    keyboardState.addListener (this);

    poller = std::make_unique<MessageThreadPoller> (*this);
    poller->startTimer (10);
}

CsoundPluginProcessor::~CsoundPluginProcessor()
{
    poller = nullptr;
    cancelPendingUpdate();
    keyboardState.removeListener (this);

    {
        const juce::ScopedLock sl (getCallbackLock());
        resetCsound();
    }

    if (fileLogger != nullptr && juce::Logger::getCurrentLogger() == fileLogger.get())
        juce::Logger::setCurrentLogger (nullptr);
}

//==============================================================================
juce::StringArray CsoundPluginProcessor::getMacroOptions (const juce::String& documentText)
{
    juce::StringArray options;
    bool inWidgetSection = false;

    for (const auto& line : juce::StringArray::fromLines (documentText))
    {
        if (! inWidgetSection && line.contains ("<Velmora"))
            inWidgetSection = true;

        if (! inWidgetSection)
            continue;

        if (line.trim().startsWith ("#define"))
        {
            juce::StringArray tokens;
            tokens.addTokens (line.removeCharacters ("#").trim(), " \t\r\n", "\"");
            tokens.removeEmptyStrings();

            const auto name = tokens.size() > 1 ? tokens[1].trim() : juce::String();
            juce::StringArray valueTokens;

            for (int i = 2; i < tokens.size(); ++i)
                valueTokens.add (tokens[i]);

            const auto value = valueTokens.joinIntoString (" ").replace ("\"", "\\\"");
            options.add ("--omacro:" + name + "=\"" + value + "\"");
        }

        if (line.contains ("</Velmora>"))
            break;
    }

    return options;
}

void CsoundPluginProcessor::setMacroOptions (const juce::String& documentText)
{
    if (csound == nullptr)
        return;

    for (const auto& option : getMacroOptions (documentText))
        csound->SetOption (option.toRawUTF8());
}

juce::String CsoundPluginProcessor::getVersionMessage()
{
    return "Velmora version:" + velmoraVersion + "\n";
}

//==============================================================================
bool CsoundPluginProcessor::SetupAndCompile (const juce::File& fileToCompile, const juce::File& workingFolder, int rate)
{
    JUCE_ASSERT_MESSAGE_THREAD

    csdFile = fileToCompile;
    const auto documentText = BoundedFile::readText (fileToCompile);
    const auto lines = juce::StringArray::fromLines (documentText);

    // Form scan: only the form's opcode folder and a latency of -1 matter before the engine exists.
    for (auto line : lines)
    {
        if (line.contains ("populate") && line.contains ("snaps") && line.contains ("combobox"))
            line = line.replace ("combobox", "combobox channelType(\"string\")");

        const auto scratch = parseFormDeclaration (line);

        if (! scratch.isValid())
            continue;

        const auto opcodeDir = getWidgetStringProperty (scratch, VelmoraIds::opcodeDir);

        // Resolved against the document's folder, also when a temporary copy elsewhere is compiled.
        if (opcodeDir.isNotEmpty())
            csoundSetOpcodedir (workingFolder.getChildFile (opcodeDir).getFullPathName().toRawUTF8());

        if (std::equal_to<float>() (getWidgetNumberProperty (scratch, VelmoraIds::latency), -1.0f))
            latencySetting = -1;
    }

    const int documentChannels = getOrchestraHeaderValue (documentText, "nchnls");

    juce::Logger::writeToLog ("Resetting csound ...\ncsound = " + formatAddressText (csound.get()));

    // The audio thread must never see a half-built or deleted engine.
    const juce::ScopedLock sl (getCallbackLock());

    resetCsound();

    ++engineGeneration;
    auto freshEngine = std::make_unique<Csound>();
    csound = std::move (freshEngine);
    compileResult = -1;
    spin = spout = nullptr;
    transportChannels.detach();
    engineOutputChannels = documentChannels;

    workingDirectory = workingFolder;
    setWorkingDirectory (workingDirectory);

    csound->SetHostImplementedMIDIIO (true);
    csound->SetHostImplementedAudioIO (1, 0);
    csound->SetHostData (this);

    registerFrameworkOpcodes();

    csound->CreateMessageBuffer (0);

    csound->SetExternalMidiInOpenCallback (midiInOpenCallback);
    csound->SetExternalMidiReadCallback (midiReadCallback);
    csound->SetExternalMidiOutOpenCallback (midiOutOpenCallback);
    csound->SetExternalMidiWriteCallback (midiWriteCallback);

    csoundParams = std::make_unique<CSOUND_PARAMS>();
    std::memset (csoundParams.get(), 0, sizeof (CSOUND_PARAMS));
    // The engine calls the graph callbacks only with displays on, which a signal display needs.
    const auto wantsDisplays = declaresSignalDisplay (getWidgetTreeForEngine());
    csoundParams->displays = wantsDisplays ? 1 : 0;

    csound->SetIsGraphable (true);
    csound->SetMakeGraphCallback (makeGraphCallback);
    csound->SetDrawGraphCallback (drawGraphCallback);
    csound->SetKillGraphCallback (killGraphCallback);
    csound->SetExitGraphCallback (exitGraphCallback);

    // Made before compiling, so that opcodes in the orchestra's global code find them. The widget
    // copy waits for the channel initialisation, which changes the tree again and copies it once
    // (opcodes reading it during the compile make it at once).
    createCsoundGlobals (getWidgetTreeForEngine(), false);

    csound->SetOption ("-n");
    csound->SetOption (wantsDisplays ? "--displays" : "-d");
    csound->SetOption ("-b0");
    setMacroOptions (documentText);

    csoundParams->nchnls_override = engineOutputChannels;
    csoundParams->nchnls_i_override = engineInputChannels;

    if (getOrchestraHeaderValue (documentText, "ksmps") == -1)
        csoundParams->ksmps_override = 32;

    // Until a device reports its rate the document's own sr holds; from then on the device's rate
    // wins, so pitch and tempo stay right on a device that cannot run at the document's rate.
    const int headerRate = getOrchestraHeaderValue (documentText, "sr");
    const int engineRate = (headerRate > 0 && ! deviceRateKnown) ? headerRate : rate;
    csoundParams->sample_rate_override = engineRate;

    if (latencySetting == -1)
        csoundParams->ksmps_override = 1;

    csound->SetParams (csoundParams.get());

    hostSampleRate = engineRate;
    compiledOutputChannelCount = getTotalNumOutputChannels();
    engineMidi.resetForNewEngine();

    // Refused documents never reach the engine: it would allocate for every channel asked for, or
    // block on a device or a pipe that an include names.
    const auto refusals = findCompileRefusals (documentText, { fileToCompile.getParentDirectory(), workingFolder });

    if (refusals.isEmpty() && (documentText.contains ("<Csound") || documentText.contains ("</Csound")))
        compileResult = csound->Compile (fileToCompile.getFullPathName().toRawUTF8());

    if (compileResult != 0)
        reportCompileFailure (refusals, fileToCompile);

    if (compileResult == 0)
    {
        ksmps = csound->GetKsmps();
        spout = csound->GetSpout();
        spin = csound->GetSpin();
        zeroDbFs = csound->Get0dBFS();
        setOutputScale();
        // The frame stride of the output buffer is the engine's own channel count.
        engineOutputChannels = (int) csound->GetNchnls();
        sampleIndex = ksmps;
        engineFinished = false;
        transportChannels.attach (csound->GetCsound());
        suspendedAfterPerformance = false;

        csound->Message ("%s", getVersionMessage().toRawUTF8());
        compileEncipheredBlocks (fileToCompile);

        // A document that compiles again plays again, also after a failed compile had suspended it.
        suspendProcessing (false);
    }

    return compileResult == 0;
}

void CsoundPluginProcessor::reportCompileFailure (const juce::StringArray& refusals, const juce::File& document)
{
    // The engine's own account of the failure, in the order it wrote it; kept for the console too.
    juce::String engineText;

    while (csound->GetMessageCnt() > 0)
    {
        if (const auto* message = csound->GetFirstMessage())
            engineText += BoundedFile::textFromBytes (message, std::strlen (message));

        csound->PopFirstMessage();
    }

    consoleText += engineText;

    auto lines = juce::StringArray::fromLines (engineText);
    lines.removeEmptyStrings (false);
    lines.addArray (refusals);
    lines.add ("The document " + document.getFullPathName() + " did not compile; the instrument stays silent");

    // Without a logger of its own the log already goes to standard error.
    const bool logGoesElsewhere = juce::Logger::getCurrentLogger() != nullptr;

    for (const auto& line : lines)
    {
        if (logGoesElsewhere)
            std::cerr << line << std::endl;

        juce::Logger::writeToLog (line);
    }
}

void CsoundPluginProcessor::resetCsound()
{
    const juce::ScopedLock sl (getCallbackLock());

    if (csound != nullptr)
    {
        // What the instrument kept lives on in the next engine.
        if (auto* slot = static_cast<std::string**> (csound->QueryGlobalVariable (jsonStateGlobalName)); slot != nullptr && *slot != nullptr)
            keptJsonStateText = **slot;

        destroyPointerGlobal<std::string> (*csound, jsonStateGlobalName);
        // The published tree belongs to the processor; only the engine's pointer to it goes.
        if (csound->QueryGlobalVariable (widgetTreeGlobalName) != nullptr)
            csound->DestroyGlobalVariable (widgetTreeGlobalName);
        destroyWidgetUpdateQueue (csound->GetCsound());
    }

    csoundParams = nullptr;
    editorBeingDeleted (getActiveEditor());
}

void CsoundPluginProcessor::createCsoundGlobals (juce::ValueTree widgetTree, bool copyWidgetsNow)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (csound == nullptr)
        return;

    if (csound->QueryGlobalVariable (jsonStateGlobalName) == nullptr)
        createPointerGlobal (*csound, jsonStateGlobalName, new std::string (keptJsonStateText));

    // Opcodes read the copy of the widget tree that the message thread publishes, never the tree itself.
    if (copyWidgetsNow)
        publishedWidgetTree.attach (widgetTree);
    else
        publishedWidgetTree.follow (widgetTree);

    if (csound->QueryGlobalVariable (widgetTreeGlobalName) == nullptr)
    {
        csound->CreateGlobalVariable (widgetTreeGlobalName, sizeof (PublishedWidgetTree*));

        if (auto* slot = static_cast<PublishedWidgetTree**> (csound->QueryGlobalVariable (widgetTreeGlobalName)))
            *slot = &publishedWidgetTree;
    }

    getWidgetUpdateQueue (csound->GetCsound());
}

std::optional<juce::String> CsoundPluginProcessor::getJsonStateText()
{
    // Opcodes change the text inside processBlock, which runs under this lock.
    const juce::ScopedLock sl (getCallbackLock());

    if (csound != nullptr)
        if (auto* slot = static_cast<std::string**> (csound->QueryGlobalVariable (jsonStateGlobalName)); slot != nullptr && *slot != nullptr)
            return textFromUncheckedBytes ((*slot)->data(), (*slot)->size());

    // Without an engine the text of the last one is still the instrument's state.
    if (keptJsonStateText.empty())
        return std::nullopt;

    return textFromUncheckedBytes (keptJsonStateText.data(), keptJsonStateText.size());
}

void CsoundPluginProcessor::setJsonStateText (const juce::String& text)
{
    const juce::ScopedLock sl (getCallbackLock());
    keptJsonStateText = text.toStdString();

    if (csound != nullptr)
        if (auto* slot = static_cast<std::string**> (csound->QueryGlobalVariable (jsonStateGlobalName)); slot != nullptr && *slot != nullptr)
            **slot = keptJsonStateText;
}

void CsoundPluginProcessor::registerFrameworkOpcodes()
{
    ::registerFrameworkOpcodes (csound->GetCsound());
}

void CsoundPluginProcessor::compileEncipheredBlocks (const juce::File& compiledFile)
{
    compileEncipheredBlocksOf (*csound, compiledFile);
}

//==============================================================================
const juce::String CsoundPluginProcessor::getName() const
{
    return getApplicationName();
}

void CsoundPluginProcessor::prepareToPlay (double sampleRateToUse, int samplesPerBlock)
{
    if (csound != nullptr)
        csound->SetControlChannel ("HOST_BUFFER_SIZE", (MYFLT) samplesPerBlock);

    // Recompiling costs the instrument's state, so only a new rate does it: the engine's channel
    // count is the document's whatever the device offers, so a new layout needs no new engine.
    const int rate = (int) sampleRateToUse;
    deviceRateKnown = true;

    if (csound != nullptr && rate != hostSampleRate)
        SetupAndCompile (csdFile, workingDirectory, rate);

    const int deviceChannels = getTotalNumOutputChannels();

    if (deviceChannels != compiledOutputChannelCount)
    {
        compiledOutputChannelCount = deviceChannels;

        if (compileResult == 0 && deviceChannels < engineOutputChannels)
            juce::Logger::writeToLog ("The device takes " + juce::String (deviceChannels) + " of the document's " + juce::String (engineOutputChannels) + " output channels; the others are not heard");
    }

    int latency = latencySetting;

    if (latencySetting == -1)
        latency = 0;
    else if (latencySetting == 0)
        latency = csound != nullptr ? csound->GetKsmps() : 0;

    if (latency != getLatencySamples())
        setLatencySamples (latency);
}

void CsoundPluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    processSamples (buffer, midiMessages);
}

void CsoundPluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages)
{
    processSamples (buffer, midiMessages);
}

template <typename SampleType>
void CsoundPluginProcessor::processSamples (juce::AudioBuffer<SampleType>& buffer, juce::MidiBuffer& midiMessages)
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    const int n = juce::jmax (0, juce::jmin (engineOutputChannels, getTotalNumOutputChannels(), numChannels));

    if (compileResult != 0 || csound == nullptr || spout == nullptr || ksmps <= 0)
    {
        buffer.clear();
        engineMidi.mergeOnScreenKeyboard(); // nobody reads them, but the keyboard's queue must not fill up
        engineMidi.replaceWithEngineOutput (midiMessages);
        scoreLines.discard();
        return;
    }

    // Score lines from the message thread go in between control periods; the engine acts on them
    // at its next one.
    scoreLines.deliver (engineGeneration, [engine = csound->GetCsound()] (const char* line)
                        { csoundInputMessage (engine, line); });

    // The engine feeds the first n channels, every sample of them; the others are silent.
    for (int c = n; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);

    auto event = midiMessages.cbegin();
    const auto lastEvent = midiMessages.cend();
    auto* const* outputs = buffer.getArrayOfWritePointers();

    // A play head describes the block's start, so one reading serves every period of the block.
    juce::Optional<juce::AudioPlayHead::PositionInfo> blockPosition;

    if (auto* hostPlayHead = getPlayHead())
        blockPosition = hostPlayHead->getPosition();

    // The block goes in runs, each ending at a control-period boundary or at the block's end.
    for (int start = 0; start < numSamples;)
    {
        if (sampleIndex >= ksmps)
        {
            // An ended performance is never run again: the engine would repeat its last
            // period's output and report the end, with a message, at every period.
            if (! engineFinished.load (std::memory_order_relaxed))
                performKsmpsCycle (blockPosition);

            sampleIndex = 0;
        }

        // The on-screen keyboard's notes count as events at the block's first sample.
        if (start == 0)
            engineMidi.mergeOnScreenKeyboard();

        if (engineFinished.load (std::memory_order_relaxed))
        {
            for (int c = 0; c < n; ++c)
                buffer.clear (c, start, numSamples - start);

            break;
        }

        const int end = start + juce::jmin (ksmps - sampleIndex, numSamples - start);

        // Events before the block (negative positions) are never taken.
        for (; event != lastEvent && (*event).samplePosition < end; ++event)
            if ((*event).samplePosition >= start)
                engineMidi.queueFromHost ((*event).data, (*event).numBytes);

        const MYFLT* frames = spout + sampleIndex * engineOutputChannels;

        if (outputScaleIsExact)
            copyEngineFrames (outputs, n, start, end - start, frames, [scale = outputScale] (MYFLT x)
                              { return x * scale; });
        else
            copyEngineFrames (outputs, n, start, end - start, frames, [divisor = zeroDbFs] (MYFLT x)
                              { return x / divisor; });

        sampleIndex += end - start;
        start = end;
    }

    engineMidi.replaceWithEngineOutput (midiMessages);
}

template void CsoundPluginProcessor::processSamples<float> (juce::AudioBuffer<float>&, juce::MidiBuffer&);
template void CsoundPluginProcessor::processSamples<double> (juce::AudioBuffer<double>&, juce::MidiBuffer&);

template <typename SampleType, typename Scale>
void CsoundPluginProcessor::copyEngineFrames (SampleType* const* outputs, int channels, int start, int length,
                                              const MYFLT* frames, Scale scale) const noexcept
{
    const int stride = engineOutputChannels;

    for (int c = 0; c < channels; ++c)
    {
        auto* output = outputs[c] + start;
        const MYFLT* input = frames + c;

        for (int i = 0; i < length; ++i)
            output[i] = static_cast<SampleType> (scale (input[i * stride]));
    }
}

void CsoundPluginProcessor::setOutputScale() noexcept
{
    // For a power of two the product and the quotient are the same rounding of the same number.
    int exponent = 0;
    outputScale = zeroDbFs != 0.0 ? 1.0 / zeroDbFs : 0.0;
    outputScaleIsExact = std::isnormal (zeroDbFs) && std::isnormal (outputScale) && std::abs (std::frexp (zeroDbFs, &exponent)) == 0.5;
}

void CsoundPluginProcessor::performKsmpsCycle (const juce::Optional<juce::AudioPlayHead::PositionInfo>& blockPosition)
{
    if (performEngineControlPeriod (csound->GetCsound()) != 0)
    {
        engineFinished = true;
        return;
    }

    if (guiMode != 0)
    {
        if (kCycleCounter > guiRefreshRate)
        {
            kCycleCounter = 0;
            asyncUpdateRequested.store (true);
        }
        else
        {
            ++kCycleCounter;
        }
    }

    if (blockPosition.hasValue())
        transportChannels.write (*blockPosition);

    engineFinished = false;
}

//==============================================================================
void CsoundPluginProcessor::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (reflectingIncomingNotes)
        return;

    engineMidi.pushOnScreenNote (juce::MidiMessage::noteOn (midiChannel, midiNoteNumber, velocity));
}

void CsoundPluginProcessor::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (reflectingIncomingNotes)
        return;

    engineMidi.pushOnScreenNote (juce::MidiMessage::noteOff (midiChannel, midiNoteNumber, velocity));
}

void CsoundPluginProcessor::pollAudioThreadRequests()
{
    juce::MidiMessage note;
    const juce::ScopedValueSetter<bool> reflecting (reflectingIncomingNotes, true);

    while (engineMidi.popIncomingNote (note))
        keyboardState.processNextMidiEvent (note);

    if (asyncUpdateRequested.exchange (false))
        handleAsyncUpdate();

    // Without a console collecting them, engine messages would pile up for ever.
    if (csound != nullptr)
        while (csound->GetMessageCnt() > maxUncollectedMessages)
            csound->PopFirstMessage();
}

//==============================================================================
int CsoundPluginProcessor::midiInOpenCallback (CSOUND* engine, void** userData, const char*)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (csoundGetHostData (engine));
    *userData = processor;

    if (processor != nullptr)
        processor->engineMidi.setEngineInputOpen();

    return 0;
}

int CsoundPluginProcessor::midiReadCallback (CSOUND*, void* userData, unsigned char* buffer, int size)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (userData);

    return processor != nullptr ? processor->engineMidi.readForEngine (buffer, size) : 0;
}

int CsoundPluginProcessor::midiOutOpenCallback (CSOUND* engine, void** userData, const char*)
{
    *userData = csoundGetHostData (engine);
    return 0;
}

int CsoundPluginProcessor::midiWriteCallback (CSOUND*, void* userData, const unsigned char* bytes, int count)
{
    auto* processor = static_cast<CsoundPluginProcessor*> (userData);

    if (processor == nullptr)
        return 0;

    processor->engineMidi.writeFromEngine (bytes, count);

    return count;
}

//==============================================================================
bool CsoundPluginProcessor::isBusesLayoutSupported (const BusesLayout&) const
{
    if (wrapperType == wrapperType_VST)
    {
        const juce::PluginHostType host;

        if (host.isReaper() || host.isAbletonLive())
            return false;
    }

    return true;
}
