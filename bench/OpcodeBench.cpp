/*
 * Times single control periods of a generated orchestra, once for each family of channel opcodes.
 * Both benchmarks hand their opcode names to performPairs, which writes the orchestra, compiles
 * it, starts one long note and then performs a period per iteration. The program's opcodes must be
 * registered before the orchestra that names them is compiled.
 */
#include <benchmark/benchmark.h>

#include "opcodes/FrameworkOpcodes.h"
#include "opcodes/WidgetUpdateQueue.h"

#include <juce_core/juce_core.h>

#include <csound.hpp>

// One control period of an instrument that reads 100 channels and writes 100 others, with the
// program's widget-value opcodes against the engine's own chnget/chnset.
namespace
{
constexpr int pairs = 100;

juce::String orchestra (const char* read, const char* write)
{
    juce::String code ("sr = 48000\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n");

    // The channel name comes first in the write, as in velmoraSetValue "out0", k0 + 1;
    // performPairs reorders this for chnset.
    for (int i = 0; i < pairs; ++i)
        code << "k" << i << " " << read << " \"in" << i << "\"\n"
             << write << " \"out" << i << "\", k" << i << " + 1\n";

    return code + "endin\n";
}

void performPairs (benchmark::State& state, const char* read, const char* write, bool swapped)
{
    Csound engine;
    registerFrameworkOpcodes (engine.GetCsound());
    engine.SetOption ("-n");
    engine.SetOption ("-d");
    engine.SetOption ("-m0");

    auto code = orchestra (read, write);

    // chnset takes the value first.
    if (swapped)
        for (int i = 0; i < pairs; ++i)
            code = code.replace ("chnset \"out" + juce::String (i) + "\", k" + juce::String (i) + " + 1", "chnset k" + juce::String (i) + " + 1, \"out" + juce::String (i) + "\"");

    if (engine.CompileOrc (code.toRawUTF8()) != 0 || engine.Start() != 0 || engine.ReadScore ("i 1 0 36000") != 0)
    {
        state.SkipWithError ("the orchestra did not compile");
        return;
    }

    // The first period also runs the note's initialisation, so it is performed before the timing
    // starts.
    engine.PerformKsmps();

    for (auto _ : state)
        engine.PerformKsmps();

    state.SetItemsProcessed (state.iterations() * pairs);
    // Needs the engine's handle, so it comes before the engine goes out of scope.
    destroyWidgetUpdateQueue (engine.GetCsound());
}
} // namespace

static void BM_ControlPeriodWithVelmoraGetAndSetValue (benchmark::State& state)
{
    performPairs (state, "velmoraGetValue", "velmoraSetValue", false);
}
BENCHMARK (BM_ControlPeriodWithVelmoraGetAndSetValue);

static void BM_ControlPeriodWithChngetAndChnset (benchmark::State& state)
{
    performPairs (state, "chnget", "chnset", true);
}
BENCHMARK (BM_ControlPeriodWithChngetAndChnset);
