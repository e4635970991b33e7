#include <benchmark/benchmark.h>

#include "opcodes/FrameworkOpcodes.h"
#include "opcodes/WidgetUpdateQueue.h"
#include "processor/VelmoraPluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csound.hpp>

#include <malloc.h>

#include <memory>

// What widget changes posted by an instrument cost: the memory of a long run of a polling-mode form
// whose instrument moves widgets with velmoraSet at every control period, the time of one such
// period, and the load of a document whose instrument makes many widgets with velmoraCreate at init.
namespace
{
void initialiseJuceForQueueBench()
{
    // Kept to the end: shutting JUCE down among the static destructors would race the engine's own.
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

struct QueueBenchProcessor : public VelmoraPluginProcessor
{
    explicit QueueBenchProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }
};

juce::File writeBenchDocument (const juce::String& name, const juce::String& widgets, const juce::String& instrument)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-queue-bench");
    folder.createDirectory();
    const auto document = folder.getChildFile (name);
    document.replaceWithText ("<Velmora>\n" + widgets + "\n</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0 -+rtmidi=NULL -M0 -Q0\n</CsOptions>\n"
                                                        "<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n" +
                              instrument + "\n</CsInstruments>\n<CsScore>\ni 1 0 36000\n</CsScore>\n</CsoundSynthesizer>\n");
    return document;
}

std::unique_ptr<QueueBenchProcessor> loadBenchDocument (const juce::File& document)
{
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    auto processor = std::make_unique<QueueBenchProcessor> (document);
    previousDirectory.setAsCurrentWorkingDirectory();
    return processor;
}

double heapInUseMiB()
{
    const auto info = mallinfo2();
    return (double) (info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double residentMiB()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto pages = juce::StringArray::fromTokens (statm, " ", "");
    return pages.size() > 1 ? pages[1].getDoubleValue() * 4096.0 / (1024.0 * 1024.0) : 0.0;
}
} // namespace

/** Minutes of audio (the argument) of a polling-mode form whose instrument moves its widgets at
    every control period: by bounds numbers and a bounds array, by an identifier text whose numbers
    change, by a table number and by a value. The message thread's asynchronous update runs when the audio thread asks for it,
    as in the program. Reports the heap and resident memory the run added.
*/
static void BM_PollingFormMovedAtEveryControlPeriod (benchmark::State& state)
{
    initialiseJuceForQueueBench();
    const auto document = writeBenchDocument ("Moving.csd",
                                              "form size(400, 300)\n"
                                              "rslider bounds(10, 10, 60, 60) channel(\"gain\") range(0, 1, 0.5)\n"
                                              "rslider bounds(10, 80, 60, 60) channel(\"cut\") range(0, 1, 0.5)\n"
                                              "rslider bounds(10, 150, 60, 60) channel(\"level\") range(0, 1, 0.5)\n"
                                              "gentable bounds(100, 10, 200, 100) channel(\"table1\") tableNumber(1)",
                                              "giShape ftgen 1, 0, 64, 10, 1\n"
                                              "giOther ftgen 2, 0, 64, 10, 1, 0.5\n"
                                              "instr 1\n"
                                              "  kx init 0\n"
                                              "  kx = (kx + 1) % 300\n"
                                              "  velmoraSet 1, \"gain\", \"bounds\", kx, 10, 60, 60\n"
                                              "  kPosition[] fillarray kx, 80, 60, 60\n"
                                              "  velmoraSet 1, \"cut\", \"bounds\", kPosition\n"
                                              "  velmoraSet 1, \"table1\", \"tableNumber\", 1 + kx % 2\n"
                                              "  Sbounds sprintfk \"bounds(%d, 150, 60, 60)\", kx\n"
                                              "  velmoraSet 1, \"level\", Sbounds\n"
                                              "  velmoraSetValue \"gain\", kx / 300\n"
                                              "endin\n");
    auto processor = loadBenchDocument (document);

    if (! processor->csdCompiledWithoutError())
    {
        state.SkipWithError ("the document did not compile");
        return;
    }

    processor->prepareToPlay (44100.0, 256);
    const auto minutes = (double) state.range (0);
    const auto blocks = (int) (minutes * 60.0 * 44100.0 / 256.0);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    double heapAdded = 0.0, residentAdded = 0.0;

    for (auto _ : state)
    {
        // The first minutes warm the engine and the queue up; the growth after them is what counts.
        const auto heapBefore = heapInUseMiB();
        const auto residentBefore = residentMiB();

        for (int block = 0; block < blocks; ++block)
        {
            processor->processBlock (buffer, midi);

            // The default guiRefresh asks for an update every 130 control periods of 32 samples.
            if (block % 16 == 15)
                processor->handleAsyncUpdate();
        }

        heapAdded = heapInUseMiB() - heapBefore;
        residentAdded = residentMiB() - residentBefore;
    }

    state.counters["heapAddedMiB"] = heapAdded;
    state.counters["residentAddedMiB"] = residentAdded;
    state.counters["controlPeriods"] = (double) blocks * 256.0 / 32.0;

    if (auto* queue = findWidgetUpdateQueue (processor->getCsound()->GetCsound()))
        state.counters["entriesLeftQueued"] = (double) queue->size();
}
BENCHMARK (BM_PollingFormMovedAtEveryControlPeriod)->Arg (2)->Arg (20)->Iterations (1)->Unit (benchmark::kMillisecond);

/** The load of a document whose instrument makes the argument's number of widgets with
    velmoraCreate in its first init pass, which the load runs on the message thread.
*/
static void BM_LoadDocumentCreatingWidgetsAtInit (benchmark::State& state)
{
    initialiseJuceForQueueBench();
    const auto count = (int) state.range (0);
    const auto document = writeBenchDocument ("Creating" + juce::String (count) + ".csd", "form size(1200, 900)",
                                              "instr 1\n"
                                              "  icount = 0\n"
                                              "  while icount < " +
                                                  juce::String (count) + " do\n"
                                                                         "    Sline sprintf \"bounds(%d, %d, 28, 28) channel(\\\"made%d\\\") range(0, 1, 0.5)\", (icount % 40) * 30, int(icount / 40) * 30, icount\n"
                                                                         "    velmoraCreate \"rslider\", Sline\n"
                                                                         "    icount += 1\n"
                                                                         "  od\n"
                                                                         "endin\n");

    for (auto _ : state)
    {
        auto processor = loadBenchDocument (document);

        if (processor->getWidgetTree().getNumChildren() < count)
            state.SkipWithError ("the widgets were not made");

        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (BM_LoadDocumentCreatingWidgetsAtInit)->Arg (250)->Arg (1000)->Arg (2000)->Unit (benchmark::kMillisecond);

/** One control period of an instrument that moves 100 widgets with velmoraSet, as bounds numbers,
    with the queue taken every 130 periods as the default guiRefresh does: the cost of a post.
*/
static void BM_ControlPeriodMovingHundredWidgets (benchmark::State& state)
{
    Csound engine;
    registerFrameworkOpcodes (engine.GetCsound());
    engine.SetOption ("-n");
    engine.SetOption ("-d");
    engine.SetOption ("-m0");
    juce::String code ("sr = 48000\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nkx init 0\nkx = (kx + 1) % 300\n");

    for (int i = 0; i < 100; ++i)
        code << "velmoraSet 1, \"w" << i << "\", \"bounds\", kx, " << i * 10 << ", 60, 60\n";

    if (engine.CompileOrc ((code + "endin\n").toRawUTF8()) != 0 || engine.Start() != 0 || engine.ReadScore ("i 1 0 36000") != 0)
    {
        state.SkipWithError ("the orchestra did not compile");
        return;
    }

    auto& queue = getWidgetUpdateQueue (engine.GetCsound());
    int period = 0;

    for (auto _ : state)
    {
        engine.PerformKsmps();

        if (++period % 130 == 0)
        {
            state.PauseTiming();
            benchmark::DoNotOptimize (queue.takeAll());
            state.ResumeTiming();
        }
    }

    state.SetItemsProcessed (state.iterations() * 100);
    destroyWidgetUpdateQueue (engine.GetCsound());
}
BENCHMARK (BM_ControlPeriodMovingHundredWidgets);
