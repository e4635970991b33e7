#pragma once

#include <juce_core/juce_core.h>

#include <csound.h>

#include <cstring>

/** A control channel's value as the engine's own reader takes it (atomically), from any thread;
    0 for a channel the engine does not have (null storage).
*/
inline double readControlChannelValue (const MYFLT* value) noexcept
{
    static_assert (sizeof (MYFLT) == sizeof (juce::int64), "control channels hold doubles");

    if (value == nullptr)
        return 0.0;

    const auto bits = __atomic_load_n (reinterpret_cast<const juce::int64*> (value), __ATOMIC_SEQ_CST);
    double result = 0.0;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

/** Stores a control channel's value as the engine's own setter does (atomically): readers on other
    threads never see half a value.
*/
inline void writeControlChannelValue (MYFLT* value, double newValue) noexcept
{
    juce::int64 bits = 0;
    std::memcpy (&bits, &newValue, sizeof (bits));
    __atomic_store_n (reinterpret_cast<juce::int64*> (value), bits, __ATOMIC_SEQ_CST);
}
