#include "ScoreLineMailbox.h"

#include <cstring>

void ScoreLineMailbox::fill (Slot& slot, int key, int generation, const juce::String& line)
{
    const auto* bytes = line.toRawUTF8();
    const auto length = std::strlen (bytes);

    slot.key = key;
    slot.generation = generation;
    slot.text.assign (bytes, bytes + length);
    slot.text.push_back (0);
}

bool ScoreLineMailbox::post (int key, int generation, const juce::String& line)
{
    // A waiting line of the key gives way to the newer one, unless the audio thread takes it first.
    for (auto& slot : slots)
    {
        int expected = ready;

        if (slot.key == key && slot.state.load (std::memory_order_acquire) == ready && slot.state.compare_exchange_strong (expected, filling, std::memory_order_acq_rel))
        {
            fill (slot, key, generation, line);
            slot.state.store (ready, std::memory_order_release);
            return true;
        }
    }

    // Only this thread moves a slot out of empty, so an empty slot stays its own to fill.
    for (auto& slot : slots)
    {
        if (slot.state.load (std::memory_order_acquire) != empty)
            continue;

        slot.state.store (filling, std::memory_order_relaxed);
        fill (slot, key, generation, line);
        slot.state.store (ready, std::memory_order_release);
        return true;
    }

    return false;
}

bool ScoreLineMailbox::hasWaitingLines() const noexcept
{
    for (const auto& slot : slots)
        if (slot.state.load (std::memory_order_acquire) != empty)
            return true;

    return false;
}
