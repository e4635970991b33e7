#include <benchmark/benchmark.h>

#include "widgets/displays/GenTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

// What a function table of 1,048,576 points costs the message thread: taking its values into the
// view (the reduced copy is made once), and each repaint after that, at the whole table and zoomed.
namespace
{
constexpr int tablePoints = 1 << 20;

void initialiseJuceForTableBench()
{
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

juce::AudioBuffer<float> makeLongTable()
{
    juce::AudioBuffer<float> buffer (1, tablePoints);

    for (int i = 0; i < tablePoints; ++i)
        buffer.setSample (0, i, (float) std::sin (i * 0.001) * (float) (i % 7) / 7.0f);

    return buffer;
}

std::unique_ptr<GenTable> makeView()
{
    auto table = std::make_unique<GenTable>();
    table->tableNumber = 1;
    table->initialise (juce::Colours::green, 1, juce::Array<juce::var>{ -1.0, 1.0, -1, 0.01 });
    table->setBounds (0, 0, 800, 300);
    return table;
}

void longTableIsTakenIntoTheView (benchmark::State& state)
{
    initialiseJuceForTableBench();
    const auto buffer = makeLongTable();
    auto table = makeView();

    for (auto _ : state)
        table->setWaveform (buffer);
}

void longTableIsRepainted (benchmark::State& state)
{
    initialiseJuceForTableBench();
    const auto buffer = makeLongTable();
    auto table = makeView();
    table->setWaveform (buffer);
    table->setZoomFactor (state.range (0) / 100.0);
    juce::Image image (juce::Image::ARGB, 800, 300, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        table->paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (400, 150));
    }
}

void longTableIsScrolledAndRepainted (benchmark::State& state)
{
    initialiseJuceForTableBench();
    const auto buffer = makeLongTable();
    auto table = makeView();
    table->setWaveform (buffer);
    table->setZoomFactor (0.5);
    juce::Image image (juce::Image::ARGB, 800, 300, true);
    const auto total = tablePoints / 44100.0;
    double start = 0.0;

    // Each frame shows a new part of the table, so nothing drawn before can be reused.
    for (auto _ : state)
    {
        start = start + 0.01 > total / 2 ? 0.0 : start + 0.01;
        table->setRange ({ start, start + total / 2 }, true);
        juce::Graphics g (image);
        table->paint (g);
        benchmark::DoNotOptimize (image.getPixelAt (400, 150));
    }
}
} // namespace

BENCHMARK (longTableIsTakenIntoTheView)->Unit (benchmark::kMillisecond);
BENCHMARK (longTableIsRepainted)->Arg (0)->Arg (90)->Unit (benchmark::kMillisecond);
BENCHMARK (longTableIsScrolledAndRepainted)->Unit (benchmark::kMillisecond);
