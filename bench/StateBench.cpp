#include <benchmark/benchmark.h>

#include "processor/SignalDisplayStore.h"
#include "state/PresetFile.h"

// The audio-thread cost of one graph draw, and the message-thread cost of writing and reading a
// preset file of many presets.

/** One draw of a 1024-point window among 16 kept windows (the last one is drawn). */
static void BM_SignalDrawOf1024Points (benchmark::State& state)
{
    SignalDisplayStore store;

    for (int i = 0; i < 16; ++i)
    {
        SignalDisplayData window;
        window.caption = "instr 1, signal a" + juce::String (i) + ":";
        window.numberOfPoints = 1024;
        store.addWindow (window);
    }

    std::vector<double> points (1024, 0.5);

    for (auto _ : state)
        store.storePoints ("instr 1, signal a15:", points.data(), (int) points.size());
}

BENCHMARK (BM_SignalDrawOf1024Points)->Unit (benchmark::kMicrosecond);

/** A file of 64 presets of 200 channels each, written as text and read back. */
static void BM_PresetFileOf64Presets (benchmark::State& state)
{
    nlohmann::ordered_json presets = nlohmann::ordered_json::object();

    for (int p = 0; p < 64; ++p)
        for (int c = 0; c < 200; ++c)
            presets["Preset " + std::to_string (p)]["channel" + std::to_string (c)] = c * 0.001;

    std::size_t bytes = 0;

    for (auto _ : state)
    {
        const auto text = PresetFile::toText (presets);
        nlohmann::ordered_json again;
        PresetFile::parse (text.data(), text.size(), again, "bench");
        bytes = text.size();
        benchmark::DoNotOptimize (again);
    }

    state.counters["bytes"] = (double) bytes;
}

BENCHMARK (BM_PresetFileOf64Presets)->Unit (benchmark::kMillisecond);
