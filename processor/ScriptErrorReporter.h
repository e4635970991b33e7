#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Shows the errors of a load's plant scripts once the load has finished.

    A modal window opened inside the load would let timers and asynchronous updates run against a
    half-built widget tree, so errors are queued and shown from the message loop afterwards. Pending
    errors are dropped when the owner (the processor) goes.
*/
class ScriptErrorReporter : private juce::AsyncUpdater
{
public:
    /** Shows one message; by default the program's message window. */
    using Display = std::function<void (const juce::String& message)>;

    ScriptErrorReporter() = default;
    ~ScriptErrorReporter() override { cancelPendingUpdate(); }

    /** Queues one message "javaScript Error:" + error per error, shown with display later on. */
    void report (const juce::StringArray& errors, Display displayToUse);

    /** The messages that are waiting to be shown. */
    juce::StringArray getPendingMessages() const { return pending; }

private:
    void handleAsyncUpdate() override;

    juce::StringArray pending;
    Display display;

    JUCE_DECLARE_NON_COPYABLE (ScriptErrorReporter)
};
