/*
 * Checks a store that keeps the engine's signal windows by caption and hands copies of them to
 * readers. Windows enter through addWindow or at their first storePoints call, which also replaces
 * the samples and raises an update flag under the variable name found in the caption. Readers look
 * windows up by name and display type with find, and learn of new draws through consumeUpdateFlag.
 * One test draws and reads on two threads at once.
 */
#include "processor/SignalDisplayStore.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// The id 7 differs from the -1 of a failed lookup, so the two cannot be confused.
SignalDisplayData window (const juce::String& caption, int points = 4)
{
    SignalDisplayData data;
    data.caption = caption;
    data.numberOfPoints = points;
    data.windowId = 7;
    return data;
}
} // namespace

TEST (SignalDisplayStore, VariableNamesComeFromTheCaption)
{
    struct Case
    {
        const char* caption;
        const char* name;
    };

    // The name may end at a comma as well as a colon, as with a1 before "fft", and "tail: only"
    // shows that the word "signal" is not required. Text after the colon is not taken for a name.
    for (const auto& c : { Case{ "instr 1, signal asig:", "asig" }, Case{ "instr 1, signal a1, fft (1024):", "a1" },
                           Case{ "no marks at all", "" }, Case{ "signal :x", "" }, Case{ ",signal", "" },
                           Case{ "tail: only", "tail" } })
        EXPECT_EQ (SignalDisplayStore::variableNameOfCaption (c.caption), juce::String (c.name)) << c.caption;
}

TEST (SignalDisplayStore, KeepsOneWindowPerCaptionAndNoTables)
{
    SignalDisplayStore store;
    EXPECT_TRUE (store.addWindow (window ("instr 1, signal a1:")));
    EXPECT_FALSE (store.addWindow (window ("instr 1, signal a1:")));
    EXPECT_FALSE (store.addWindow (window ("ftable 1:")));
    EXPECT_EQ (store.size(), 1);
}

TEST (SignalDisplayStore, LookupTakesTheFirstMatchingWindowByType)
{
    // The order of adding matters: a10 goes in first, so a search for "a1" meets it before the
    // exact name. Only the spectroscope type skips ahead to the fft window; an empty name and type
    // match the first window.
    SignalDisplayStore store;
    store.addWindow (window ("instr 1, signal a10:"));
    store.addWindow (window ("instr 1, signal a1:"));
    store.addWindow (window ("instr 1, signal a1, fft (512):"));

    EXPECT_EQ (store.find ("a1", "waveform").caption, "instr 1, signal a10:") << "a name matches longer names holding it";
    EXPECT_EQ (store.find ("a1", "spectroscope").caption, "instr 1, signal a1, fft (512):");
    EXPECT_EQ (store.find ("a1", "lissajous").caption, "instr 1, signal a10:");
    EXPECT_EQ (store.find ("", "").caption, "instr 1, signal a10:");

    const auto none = store.find ("b2", "waveform");
    EXPECT_TRUE (none.caption.isEmpty());
    EXPECT_EQ (none.windowId, -1);
    EXPECT_TRUE (none.samples.isEmpty());
}

TEST (SignalDisplayStore, EachDrawIsSeenOnce)
{
    SignalDisplayStore store;
    store.addWindow (window ("instr 1, signal asig:", 3));
    store.addWindow (window ("nameless", 2));

    EXPECT_FALSE (store.consumeUpdateFlag ("asig"));

    // These values are exact in both double and float, so the stored sample can be compared
    // without a tolerance.
    const double points[] = { 0.25, -0.5, 1.0 };
    store.storePoints ("instr 1, signal asig:", points, 3);

    EXPECT_TRUE (store.consumeUpdateFlag ("asig"));
    EXPECT_FALSE (store.consumeUpdateFlag ("asig"));
    EXPECT_FALSE (store.consumeUpdateFlag ("never seen"));

    const auto found = store.find ("asig", "waveform");
    ASSERT_EQ (found.samples.size(), 3);
    EXPECT_EQ (found.samples[1], -0.5f);

    // A window without a variable name takes points but raises no flag.
    store.storePoints ("nameless", points, 2);
    EXPECT_FALSE (store.consumeUpdateFlag (""));
    EXPECT_EQ (store.find ("nameless", "").samples.size(), 2);
}

TEST (SignalDisplayStore, ReadersAlwaysSeeOneWholeDraw)
{
    SignalDisplayStore store;
    constexpr int size = 256;
    store.addWindow (window ("instr 1, signal asig:", size));

    std::atomic<bool> stop{ false };
    std::thread engine ([&]
                        {
        std::vector<double> points (size);

        for (int frame = 0; ! stop; ++frame)
        {
            // All 256 points of a frame hold one number, so two different values in a copy mean
            // that it mixes two draws.
            std::fill (points.begin(), points.end(), (double) (frame % 1000));
            store.storePoints ("instr 1, signal asig:", points.data(), size);
        } });

    bool torn = false;

    for (int i = 0; i < 2000 && ! torn; ++i)
    {
        const auto copy = store.find ("asig", "waveform");

        for (const auto value : copy.samples)
            torn = torn || value != copy.samples.getFirst();
    }

    // The drawing loop ends only on this flag, so it must be set before the join or the join would
    // wait forever.
    stop = true;
    engine.join();
    EXPECT_FALSE (torn);
}

TEST (SignalDisplayStore, AWindowNamedOnlyAtItsFirstDrawIsKeptThen)
{
    SignalDisplayStore store;
    EXPECT_FALSE (store.addWindow (window (""))) << "the engine makes windows before naming them";

    const double points[] = { 0.5, 0.25 };
    // No window was kept under this caption, so this draw creates it, with the 3 read back below
    // as its windowId. The table's caption is still refused, and the last draw cuts the samples
    // from two to one while the id stays 3.
    store.storePoints ("instr 2, signal aout:", points, 2, 1.0f, 3, -1, 1);
    store.storePoints ("ftable 5:", points, 2);
    store.storePoints ("instr 2, signal aout:", points, 1);

    EXPECT_EQ (store.size(), 1);
    const auto kept = store.find ("aout", "waveform");
    EXPECT_EQ (kept.windowId, 3);
    EXPECT_EQ (kept.samples.size(), 1);
    EXPECT_TRUE (store.consumeUpdateFlag ("aout"));
}
