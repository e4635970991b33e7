#include <benchmark/benchmark.h>

#include "widgets/displays/WaveformPeaks.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// What a sound's waveform costs: building the reduced copy of an hour of stereo at 48 kHz, and
// drawing it whole and zoomed into a view of 800 pixels.
namespace
{
WaveformPeaks makeHourOfStereo()
{
    constexpr juce::int64 frames = (juce::int64) 3600 * 48000;
    WaveformPeaks peaks (2, frames, 48000.0);
    std::vector<float> left (65536), right (65536);

    for (juce::int64 position = 0; position < frames; position += 65536)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = (float) (((position + (juce::int64) i) % 200) - 100) / 100.0f;
            right[i] = -left[i] * 0.5f;
        }

        const float* data[] = { left.data(), right.data() };
        peaks.addFrames (data, (int) juce::jmin ((juce::int64) 65536, frames - position));
    }

    peaks.finish();
    return peaks;
}

void buildPeaksOfAnHourOfStereo (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (makeHourOfStereo().getNumBaseBlocks());
}

void drawAnHourOfStereo (benchmark::State& state)
{
    static const auto peaks = makeHourOfStereo();
    juce::Image image (juce::Image::RGB, 800, 200, true);
    const auto span = 3600.0 / (double) state.range (0); // the whole hour, or a part of it

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        peaks.drawChannels (g, { 0.0f, 0.0f, 800.0f, 200.0f }, 1000.0, 1000.0 + span);
    }
}
} // namespace

BENCHMARK (buildPeaksOfAnHourOfStereo)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (drawAnHourOfStereo)->Arg (1)->Arg (100)->Arg (100000)->Unit (benchmark::kMicrosecond);
