#include "ProcessorTestHelpers.h"

#include "processor/EngineControlPeriod.h"

#include <thread>

namespace
{
/** A constant level on both outputs, so a repeated last control period would show as DC. */
const juce::String constantLevel = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n  outs a(0.5), a(-0.25)\nendin\n"
                                   "instr 2\n  exitnow\nendin\n";

juce::AudioBuffer<float> renderOnOtherThread (CsoundPluginProcessor& processor, int numSamples, int blockSize)
{
    juce::AudioBuffer<float> result;
    std::thread audio ([&]
                       { result = renderInBlocks (processor, numSamples, blockSize); });
    audio.join();
    return result;
}

/** The first sample from which every later sample of every channel is exactly 0. */
int silentFrom (const juce::AudioBuffer<float>& buffer)
{
    int from = 0;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (c, i) != 0.0f)
                from = juce::jmax (from, i + 1);

    return from;
}

struct EndCase
{
    const char* name;
    const char* score;
};
} // namespace

class PerformanceEnd : public ::testing::TestWithParam<EndCase>
{
protected:
    TestFolder folder;
};

// Whether the score runs out or the instrument takes the engine's exit, and whichever thread ran the
// engine's first control period, every channel is silent from the end on and nothing crashes.
TEST_P (PerformanceEnd, OutputsAreSilentFromTheEndWhicheverThreadRanTheFirstPeriod)
{
    const auto& endCase = GetParam();
    TestCsoundProcessor processor (folder.write ("End.csd", makeCsd (constantLevel, endCase.score)));
    ASSERT_TRUE (processor.compile());

    // The loader's channel initialisation runs the first period here, on the test's own thread.
    processor.initAllCsoundChannels (juce::ValueTree ("VelmoraWidgetData"));

    const auto output = renderOnOtherThread (processor, 44100, 100);
    EXPECT_TRUE (processor.hasEngineFinished()) << endCase.name;
    EXPECT_NEAR (output.getSample (0, 100), 0.5f, 1.0e-6f) << "the instrument must play before the end";
    // The end falls on the control period at 0.1 s (4410 samples); nothing is heard after it.
    EXPECT_NEAR (silentFrom (output), 4410, 64) << endCase.name;

    // The ended engine is replaced and destroyed from this thread, and the new one plays again.
    ASSERT_TRUE (processor.compile());
    const auto again = renderOnOtherThread (processor, 4410, 100);
    EXPECT_FALSE (processor.hasEngineFinished());
    EXPECT_NEAR (again.getSample (1, 1000), -0.25f, 1.0e-6f) << endCase.name;
}

INSTANTIATE_TEST_SUITE_P (Ends, PerformanceEnd,
                          ::testing::Values (EndCase{ "score end", "i 1 0 0.1" },
                                             EndCase{ "exitnow", "i 1 0 10\ni 2 0.1 0.1" }),
                          [] (const auto& info)
                          { return std::string (info.param.name) == "exitnow" ? "Exitnow" : "ScoreEnd"; });

TEST (PerformanceEndGuard, TheEngineLibraryLayoutIsKnown)
{
    // Without it an exit on a later thread would jump into a dead frame: the guard must be active here.
    TestFolder folder;
    TestCsoundProcessor processor (folder.write ("Guard.csd", makeCsd (constantLevel, "i 1 0 1")));
    ASSERT_TRUE (processor.compile());
    processor.initAllCsoundChannels (juce::ValueTree ("VelmoraWidgetData"));
    EXPECT_TRUE (canGuardEngineExits());
}
