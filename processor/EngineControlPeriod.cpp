#include "EngineControlPeriod.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <malloc.h>
#include <mutex>

namespace
{
/*  Two private fields of the 6.18 engine object, as the library's own csoundPerformKsmps reaches
    them: the flag that says the exit jump point is set, and the API lock the performance takes.
    They are used only when the library is that version and the fields behave as expected: the flag
    must be 0 before an engine's first period and 1 after it.
*/
constexpr int knownLibraryRelease = 618; // 6.18.x, as csoundGetVersion () / 10
constexpr std::size_t jumpSetOffset = 0x13e68;
constexpr std::size_t apiLockOffset = 0x96c8;

enum class Layout
{
    unchecked,
    plausible,
    confirmed,
    unknown
};

std::atomic<Layout> layout{ Layout::unchecked };

int readJumpSet (CSOUND* engine) noexcept
{
    int value = 0;
    std::memcpy (&value, reinterpret_cast<const char*> (engine) + jumpSetOffset, sizeof (value));
    return value;
}

void clearJumpSet (CSOUND* engine) noexcept
{
    const int zero = 0;
    std::memcpy (reinterpret_cast<char*> (engine) + jumpSetOffset, &zero, sizeof (zero));
}

void* readApiLock (CSOUND* engine) noexcept
{
    void* lock = nullptr;
    std::memcpy (&lock, reinterpret_cast<const char*> (engine) + apiLockOffset, sizeof (lock));
    return lock;
}

/** Checked on an engine's first period: the library and the object must be what the offsets fit. */
Layout checkLayout (CSOUND* engine)
{
    if (csoundGetVersion() / 10 != knownLibraryRelease)
        return Layout::unknown;

    // The engine object is one heap block; the fields must lie inside it.
    if (malloc_usable_size (engine) < jumpSetOffset + sizeof (int))
        return Layout::unknown;

    if (readJumpSet (engine) != 0 || readApiLock (engine) == nullptr)
        return Layout::unknown;

    return Layout::plausible;
}
} // namespace

void initialiseEngineLibrary()
{
    static std::once_flag once;
    std::call_once (once, []
                    { csoundInitialize (CSOUNDINIT_NO_SIGNAL_HANDLER | CSOUNDINIT_NO_ATEXIT); });
}

bool isEngineExit (int performResult) noexcept
{
    return performResult > 0 && (performResult & CSOUND_EXITJMP_SUCCESS) != 0;
}

bool canGuardEngineExits()
{
    return layout.load() == Layout::confirmed;
}

int performEngineControlPeriod (CSOUND* engine)
{
    auto state = layout.load();

    if (state == Layout::unchecked)
    {
        state = checkLayout (engine);
        layout.store (state);
    }

    if (state == Layout::confirmed)
        clearJumpSet (engine); // this call's own frame becomes the exit jump point

    const int result = csoundPerformKsmps (engine);

    if (state == Layout::plausible)
    {
        state = readJumpSet (engine) == 1 ? Layout::confirmed : Layout::unknown;
        layout.store (state);
    }

    if (state == Layout::confirmed && isEngineExit (result))
    {
        CSOUND_PARAMS params{};
        csoundGetParams (engine, &params);

        // The jump skipped the unlock of a non-real-time performance; this thread holds the lock.
        if (params.realtime_mode == 0)
            csoundUnlockMutex (readApiLock (engine));
    }

    return result;
}
