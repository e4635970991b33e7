#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "processor/CsoundPluginProcessor.h"

// processBlock against the bare engine running the same orchestra: the processor's own cost per
// block is the difference.
namespace
{
constexpr int blockSize = 256;

const char* const orchestraDocument = R"(<CsoundSynthesizer>
<CsOptions>
-n -d -m0
</CsOptions>
<CsInstruments>
sr = 48000
ksmps = 32
nchnls = 2
0dbfs = 1

instr 1
    kcutoff = 900 + 700 * (1 + oscili:k (1, 0.3 + p5 * 0.05))
    asaw vco2 0.08, p4
    apulse vco2 0.06, p4 * 1.007, 2, 0.35
    asine poscil 0.05, p4 * 0.5
    afiltered moogladder asaw + apulse + asine, kcutoff, 0.35
    abright butterlp asaw, 3000
    outs afiltered + abright * 0.2, afiltered * 0.9 + abright * 0.25
endin
</CsInstruments>
<CsScore>
i 1 0 36000 110.0 1
i 1 0 36000 164.8 2
i 1 0 36000 220.0 3
i 1 0 36000 277.2 4
i 1 0 36000 329.6 5
i 1 0 36000 415.3 6
i 1 0 36000 440.0 7
i 1 0 36000 554.4 8
</CsScore>
</CsoundSynthesizer>
)";

juce::File writeOrchestra()
{
    static const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    static const auto file = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-processor-bench.csd");
        f.replaceWithText (orchestraDocument);
        return f;
    }();
    return file;
}

class BenchProcessor : public CsoundPluginProcessor
{
public:
    explicit BenchProcessor (const juce::File& file)
        : CsoundPluginProcessor (file, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }
};
} // namespace

static void BM_ProcessBlock (benchmark::State& state)
{
    const auto file = writeOrchestra();
    BenchProcessor processor (file);

    if (! processor.SetupAndCompile (file, file.getParentDirectory(), 48000))
    {
        state.SkipWithError ("the orchestra did not compile");
        return;
    }

    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

static void BM_BarePerformKsmps (benchmark::State& state)
{
    const auto file = writeOrchestra();
    Csound engine;
    engine.SetHostImplementedAudioIO (1, 0);
    engine.CreateMessageBuffer (0);
    engine.SetOption ("-n");
    engine.SetOption ("-d");

    if (engine.Compile (file.getFullPathName().toRawUTF8()) != 0)
    {
        state.SkipWithError ("the orchestra did not compile");
        return;
    }

    const int periodsPerBlock = blockSize / engine.GetKsmps();

    for (auto _ : state)
    {
        for (int period = 0; period < periodsPerBlock; ++period)
            engine.PerformKsmps();

        benchmark::DoNotOptimize (engine.GetSpout());
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}

BENCHMARK (BM_ProcessBlock);
BENCHMARK (BM_BarePerformKsmps);
