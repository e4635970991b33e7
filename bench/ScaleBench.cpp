#include <benchmark/benchmark.h>

#include "processor/CsoundPluginProcessor.h"
#include "processor/VelmoraPluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Where the time goes as a form grows: each benchmark runs its subject and its reference one after
// the other in every iteration of the same process and reports subject / reference as "ratio", at
// 100, 1,000 and 10,000 widgets. Run under a display (xvfb-run) for the editor build.
namespace
{
void initialiseJuceForScaleBench()
{
    // Kept to the end: shutting JUCE down among the static destructors would race the engine's own.
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

const char* const scaleOrchestra = "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n"
                                   "sr = 48000\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n  kgain chnget \"w0\"\n  a1 poscil 0.1 * kgain, 220\n  a2 vco2 0.05, 110\n"
                                   "  af moogladder a1 + a2, 1200, 0.3\n  outs af, af\nendin\n"
                                   "</CsInstruments>\n<CsScore>\ni 1 0 36000\n</CsScore>\n</CsoundSynthesizer>\n";

/** A document of that many sliders, each with a channel of its own. */
juce::File writeScaleDocument (int widgetCount)
{
    initialiseJuceForScaleBench();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-scale-bench");
    folder.createDirectory();
    const auto document = folder.getChildFile ("Scale" + juce::String (widgetCount) + ".csd");

    if (! document.existsAsFile())
    {
        juce::String text ("<Velmora>\nform caption(\"Scale\") size(1200, 900)\n");

        for (int i = 0; i < widgetCount; ++i)
            text << (i % 2 == 0 ? "rslider" : "hslider") << " bounds(" << (i % 40) * 30 << ", " << (i / 40) % 30 * 30
                 << ", 28, 28) channel(\"w" << i << "\") range(0, 1, 0.5)\n";

        document.replaceWithText (text + scaleOrchestra);
    }

    return document;
}

template <typename Work>
double secondsOf (Work&& work)
{
    const auto start = juce::Time::getHighResolutionTicks();
    work();
    return juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start);
}

/** Reports the subject's time per iteration and the ratio of the two sums. */
void reportRatio (benchmark::State& state, double subjectSeconds, double referenceSeconds)
{
    state.counters["ratio"] = referenceSeconds > 0.0 ? subjectSeconds / referenceSeconds : 0.0;
    state.counters["widgets"] = (double) state.range (0);
}

struct ScaleProcessor : public VelmoraPluginProcessor
{
    explicit ScaleProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }
};

std::unique_ptr<ScaleProcessor> loadScaleDocument (const juce::File& document)
{
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    auto processor = std::make_unique<ScaleProcessor> (document);
    previousDirectory.setAsCurrentWorkingDirectory();
    return processor;
}

/** The bare engine compiling the same file, as the program's engine set-up does it. */
std::unique_ptr<Csound> compileBare (const juce::File& document)
{
    auto engine = std::make_unique<Csound>();
    engine->SetHostImplementedAudioIO (1, 0);
    engine->CreateMessageBuffer (0);
    engine->SetOption ("-n");
    engine->SetOption ("-d");
    engine->Compile (document.getFullPathName().toRawUTF8());
    return engine;
}
} // namespace

/** Document load (read, parse, compile, channels, parameters) against the bare engine compile.
    Only the construction of each is timed, not the teardown of the processor or the engine.
*/
static void BM_ScaleDocumentLoadAgainstBareCompile (benchmark::State& state)
{
    const auto document = writeScaleDocument ((int) state.range (0));
    double subject = 0.0, reference = 0.0;

    for (auto _ : state)
    {
        std::unique_ptr<ScaleProcessor> processor;
        const auto load = secondsOf ([&]
                                     { processor = loadScaleDocument (document); });
        benchmark::DoNotOptimize (processor.get());
        processor = nullptr;

        std::unique_ptr<Csound> engine;
        reference += secondsOf ([&]
                                { engine = compileBare (document); });
        engine = nullptr;

        subject += load;
        state.SetIterationTime (load);
    }

    reportRatio (state, subject, reference);
}

/** The editor build for the loaded document, against the load itself. */
static void BM_ScaleEditorBuildAgainstLoad (benchmark::State& state)
{
    const auto document = writeScaleDocument ((int) state.range (0));
    double subject = 0.0, reference = 0.0;

    for (auto _ : state)
    {
        std::unique_ptr<ScaleProcessor> processor;
        reference += secondsOf ([&]
                                { processor = loadScaleDocument (document); });
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        const auto build = secondsOf ([&]
                                      { editor.reset (processor->createEditor()); });
        subject += build;
        state.SetIterationTime (build);
        editor = nullptr;
    }

    reportRatio (state, subject, reference);
}

/** One polling tick in which every widget's channel changed, with host gestures (CSOUND_GESTURES 1)
    against without them.
*/
static void BM_ScalePollingTickWithGesturesAgainstWithout (benchmark::State& state)
{
    const int widgets = (int) state.range (0);
    auto processor = loadScaleDocument (writeScaleDocument (widgets));
    auto* csound = processor->getCsound();

    if (csound == nullptr)
    {
        state.SkipWithError ("the document did not load");
        return;
    }

    juce::StringArray channels;

    for (int i = 0; i < widgets; ++i)
        channels.add ("w" + juce::String (i));

    // The index is built once per load, by the first tick: the ticks measured are the later ones.
    processor->updateWidgetsFromChannels();
    double value = 0.25, subject = 0.0, reference = 0.0;

    auto changeEveryChannel = [&]
    {
        value = value == 0.25 ? 0.75 : 0.25;

        for (const auto& channel : channels)
            csound->SetControlChannel (channel.toRawUTF8(), value);
    };

    for (auto _ : state)
    {
        csound->SetControlChannel ("CSOUND_GESTURES", 1.0);
        changeEveryChannel();
        const auto withGestures = secondsOf ([&]
                                             { processor->updateWidgetsFromChannels(); });

        csound->SetControlChannel ("CSOUND_GESTURES", 0.0);
        changeEveryChannel();
        reference += secondsOf ([&]
                                { processor->updateWidgetsFromChannels(); });

        subject += withGestures;
        state.SetIterationTime (withGestures);
    }

    reportRatio (state, subject, reference);
    state.counters["without_ms"] = reference * 1000.0 / (double) state.iterations();
}

namespace
{
/** A playing host transport, so that every control period writes the transport channels. */
struct PlayingHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (samplePosition);
        return info;
    }

    juce::int64 samplePosition = 0;
};
} // namespace

/** processBlock of the loaded document with a play head, against the bare control-period loop
    (control periods plus the copy of their output) on the same engine, 256-sample blocks. Both
    run the one engine, so its options, message settings and memory are the same for both; which
    of the two runs first alternates, so neither always finds the caches warmed by the other.
*/
static void BM_ScaleProcessBlockAgainstBareLoop (benchmark::State& state)
{
    constexpr int blockSize = 256;
    auto processor = loadScaleDocument (writeScaleDocument ((int) state.range (0)));

    if (! processor->csdCompiledWithoutError())
    {
        state.SkipWithError ("the document did not compile");
        return;
    }

    processor->prepareToPlay (48000.0, blockSize);
    PlayingHead head;
    processor->setPlayHead (&head);

    auto* engine = processor->getCsound()->GetCsound();
    const int ksmps = (int) csoundGetKsmps (engine);
    const int channels = (int) csoundGetNchnls (engine);
    const MYFLT* const spout = csoundGetSpout (engine);
    const MYFLT scale = 1.0 / csoundGet0dBFS (engine);

    juce::AudioBuffer<float> buffer (2, blockSize), bareBuffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    auto processBlock = [&]
    {
        processor->processBlock (buffer, midi);
        head.samplePosition += blockSize;
    };

    auto bareBlock = [&]
    {
        auto* const* outputs = bareBuffer.getArrayOfWritePointers();

        for (int start = 0; start < blockSize; start += ksmps)
        {
            csoundPerformKsmps (engine);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < ksmps; ++i)
                    outputs[c][start + i] = (float) (spout[i * channels + c] * scale);
        }
    };

    // The instrument's first periods make its voices; neither side pays for them.
    for (int block = 0; block < 200; ++block)
    {
        processBlock();
        bareBlock();
    }

    double subject = 0.0, reference = 0.0;
    bool subjectFirst = true;

    for (auto _ : state)
    {
        double processed = 0.0;

        if (subjectFirst)
        {
            processed = secondsOf (processBlock);
            reference += secondsOf (bareBlock);
        }
        else
        {
            reference += secondsOf (bareBlock);
            processed = secondsOf (processBlock);
        }

        subjectFirst = ! subjectFirst;
        subject += processed;
        state.SetIterationTime (processed);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::DoNotOptimize (bareBuffer.getReadPointer (0));
    }

    processor->setPlayHead (nullptr);
    reportRatio (state, subject, reference);
}

BENCHMARK (BM_ScaleDocumentLoadAgainstBareCompile)->Arg (100)->Arg (1000)->Arg (10000)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (BM_ScaleEditorBuildAgainstLoad)->Arg (100)->Arg (1000)->Arg (10000)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_ScalePollingTickWithGesturesAgainstWithout)->Arg (100)->Arg (1000)->Arg (10000)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (20);
BENCHMARK (BM_ScaleProcessBlockAgainstBareLoop)->Arg (100)->Arg (1000)->Arg (10000)->UseManualTime()->Unit (benchmark::kMicrosecond)->Iterations (20000);
