/*
 * Counts arriving quit signals in one lock-free atomic that the handler raises and the application
 * polls, so the handler never calls into the application.
 */
#include "QuitSignals.h"

#include <atomic>
#include <csignal>
#include <initializer_list>
#include <unistd.h>

namespace
{
std::atomic<int> signalsReceived{ 0 };

static_assert (std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free counter");

// fetch_add returns the count before this signal: the first gets 0 and returns, a second SIGINT
// (2) exits with 130.
extern "C" void handleQuitSignal (int signalNumber)
{
    // Only async-signal-safe work here: the message thread polls the counter.
    if (signalsReceived.fetch_add (1) > 0)
        _exit (128 + signalNumber);
}
} // namespace

void installQuitSignalHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = handleQuitSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
        sigaction (signalNumber, &action, nullptr);
}

bool quitSignalReceived() noexcept
{
    return signalsReceived.load() > 0;
}
