#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "processor/CsoundPluginProcessor.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

// processBlock against the bare engine running the same orchestra: the processor's own cost per
// block is the difference.
namespace
{
constexpr int blockSize = 256;

const char* const orchestra = R"(sr = 48000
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
)";

const char* const score = R"(i 1 0 36000 110.0 1
i 1 0 36000 164.8 2
i 1 0 36000 220.0 3
i 1 0 36000 277.2 4
i 1 0 36000 329.6 5
i 1 0 36000 415.3 6
i 1 0 36000 440.0 7
i 1 0 36000 554.4 8
)";

/** A document of the orchestra and the score, with options that keep the engine quiet, written
    under the name in the temporary folder.
*/
juce::File writeBenchDocument (const char* fileName, const char* orchestraText, const char* scoreText)
{
    static const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (fileName);
    file.replaceWithText (juce::String ("<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n</CsOptions>\n<CsInstruments>\n") + orchestraText + "</CsInstruments>\n<CsScore>\n" + scoreText + "</CsScore>\n</CsoundSynthesizer>\n");
    return file;
}

juce::File writeOrchestra()
{
    return writeBenchDocument ("velmora-processor-bench.csd", orchestra, score);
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

//==============================================================================
// How long the audio thread waits while the message thread works on a table of 1,048,576 points:
// an audio thread takes the callback lock for each block of 256 frames at 44.1 kHz, paced as a
// device would (about 5.8 ms apart), and reports the longest wait for the lock and the longest
// block (wait included), while the benchmark's own thread reads the table or drags its breakpoints.
namespace
{
constexpr double sampleRate = 44100.0;
constexpr int tablePoints = 1 << 20;

const char* const tableOrchestra = R"(sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

gilong ftgen 1, 0, 1048576, -7, 0, 524288, 1, 524288, 0
giedit ftgen 2, 0, 44100, -7, 0, 22050, 1, 22050, 0

instr 1
    aphase phasor 2
    asig tablei aphase, 1, 1
    asine poscil 0.1, 220
    outs asine * asig, asine * asig
endin
)";

juce::File writeTableDocument()
{
    return writeBenchDocument ("velmora-table-services-bench.csd", tableOrchestra, "i 1 0 36000\n");
}

/** Plays blocks as an audio device would, taking the processor's callback lock for each. */
class PacedAudioThread
{
public:
    explicit PacedAudioThread (juce::AudioProcessor& p)
        : processor (p)
        , thread ([this]
                  { run(); })
    {
    }

    ~PacedAudioThread()
    {
        running = false;
        thread.join();
    }

    double getLongestWaitMicroseconds() const { return longestWait.load() * 1.0e6; }
    double getLongestBlockMicroseconds() const { return longestBlock.load() * 1.0e6; }
    double getMeanBlockMicroseconds() const { return blocks > 0 ? totalBlock.load() / blocks.load() * 1.0e6 : 0.0; }
    int getNumBlocks() const { return blocks.load(); }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / sampleRate));
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        auto deadline = Clock::now();

        while (running)
        {
            const auto start = Clock::now();
            double waited = 0.0;

            {
                const juce::ScopedLock sl (processor.getCallbackLock());
                waited = std::chrono::duration<double> (Clock::now() - start).count();
                processor.processBlock (buffer, midi);
            }

            const auto took = std::chrono::duration<double> (Clock::now() - start).count();
            longestWait = std::max (longestWait.load(), waited);
            longestBlock = std::max (longestBlock.load(), took);
            totalBlock = totalBlock.load() + took;
            ++blocks;

            deadline += period;

            if (deadline < Clock::now())
                deadline = Clock::now(); // a late block is not made up for by a burst
            else
                std::this_thread::sleep_until (deadline);
        }
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> running{ true };
    std::atomic<double> longestWait{ 0.0 }, longestBlock{ 0.0 }, totalBlock{ 0.0 };
    std::atomic<int> blocks{ 0 };
    std::thread thread;
};

/** A compiled processor playing the table's instrument, or null when it did not compile. */
std::unique_ptr<BenchProcessor> makePlayingProcessor (benchmark::State& state)
{
    const auto file = writeTableDocument();
    auto processor = std::make_unique<BenchProcessor> (file);

    if (! processor->SetupAndCompile (file, file.getParentDirectory(), (int) sampleRate))
    {
        state.SkipWithError ("the document did not compile");
        return nullptr;
    }

    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void reportAudioThread (benchmark::State& state, const PacedAudioThread& audio)
{
    state.counters["longestWaitUs"] = audio.getLongestWaitMicroseconds();
    state.counters["longestBlockUs"] = audio.getLongestBlockMicroseconds();
    state.counters["meanBlockUs"] = audio.getMeanBlockMicroseconds();
    state.counters["blocks"] = audio.getNumBlocks();
    state.counters["blockDurationUs"] = blockSize / sampleRate * 1.0e6;
}

void longTableIsReadWhileAudioPlays (benchmark::State& state)
{
    auto processor = makePlayingProcessor (state);

    if (processor == nullptr)
        return;

    PacedAudioThread audio (*processor);

    for (auto _ : state)
    {
        const auto values = processor->readTableValues (1);

        if (values.size() != tablePoints)
            state.SkipWithError ("the table was not read whole");

        benchmark::DoNotOptimize (values.getRawDataPointer());
    }

    reportAudioThread (state, audio);
}

// The table of state.range (0) points: the long one, or the longest a table widget gives breakpoints.
void tableBreakpointsAreDraggedWhileAudioPlays (benchmark::State& state)
{
    auto processor = makePlayingProcessor (state);

    if (processor == nullptr)
        return;

    const auto points = (int) state.range (0);
    const auto table = points == tablePoints ? 1 : 2;
    PacedAudioThread audio (*processor);
    juce::Array<float, juce::CriticalSection> shown;
    int step = 0;

    for (auto _ : state)
    {
        // The middle breakpoint goes down and up again, one drag step per iteration.
        const auto height = 0.5 + 0.5 * std::sin (step++ * 0.1);
        const auto statement = processor->updateFunctionTable (table, points, -7, { 0, 0, points / 2, height, points / 2, 0 }, shown);

        if (statement.isEmpty() || shown.size() != points)
            state.SkipWithError ("the table was not regenerated");

        benchmark::DoNotOptimize (shown.getRawDataPointer());
    }

    // Let the last edits reach the engine while the audio thread still counts.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    reportAudioThread (state, audio);
}
} // namespace

BENCHMARK (longTableIsReadWhileAudioPlays)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
BENCHMARK (tableBreakpointsAreDraggedWhileAudioPlays)->Arg (tablePoints)->Arg (44100)->Unit (benchmark::kMillisecond)->MinTime (2.0)->UseRealTime();
