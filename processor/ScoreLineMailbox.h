#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <vector>

/** Score lines that the message thread hands to the engine without waiting for the audio thread:
    the audio thread gives them to the engine between control periods, at the start of a block.

    Lines are kept per key (a table number): a line that the audio thread has not taken yet is
    replaced by a newer one of the same key, so an engine that falls behind gets only the newest
    line of each key and the work per block stays bounded. Lines of one key reach the engine in
    the order they were posted. Each line belongs to one engine (its generation); the audio thread
    drops lines of any other.

    One message thread posts, one audio thread delivers; neither takes a lock, and delivering
    never allocates.
*/
class ScoreLineMailbox
{
public:
    /** The most keys that can wait at once. */
    static constexpr int numSlots = 16;

    ScoreLineMailbox() = default;

    /** Message thread. Keeps the line for the engine of that generation; false when every slot is
        busy, in which case nothing was kept.
    */
    bool post (int key, int generation, const juce::String& line);

    /** Audio thread. Hands each waiting line of the generation to deliver, as a null-terminated
        text, and drops the lines of other generations.
    */
    template <typename Deliver>
    void deliver (int generation, Deliver&& deliverLine) noexcept
    {
        takeEach ([&] (const Slot& slot)
                  {
                      if (slot.generation == generation)
                          deliverLine (slot.text.data()); });
    }

    /** Audio thread. Drops every waiting line. */
    void discard() noexcept
    {
        takeEach ([] (const Slot&) {});
    }

    /** True while a line waits for the audio thread. */
    bool hasWaitingLines() const noexcept;

private:
    enum : int
    {
        empty,
        filling, // the message thread writes the slot
        ready,   // a line waits
        taken    // the audio thread reads the slot
    };

    struct Slot
    {
        std::atomic<int> state{ empty };
        int key = 0;
        int generation = 0;
        std::vector<char> text;
    };

    static void fill (Slot& slot, int key, int generation, const juce::String& line);

    /** Takes each waiting line from its slot, hands the slot to use, and frees it. */
    template <typename Use>
    void takeEach (Use&& use) noexcept
    {
        for (auto& slot : slots)
        {
            int expected = ready;

            if (! slot.state.compare_exchange_strong (expected, taken, std::memory_order_acquire))
                continue;

            use (slot);
            slot.state.store (empty, std::memory_order_release);
        }
    }

    std::array<Slot, numSlots> slots;

    JUCE_DECLARE_NON_COPYABLE (ScoreLineMailbox)
};
