#include "ScriptErrorReporter.h"

void ScriptErrorReporter::report (const juce::StringArray& errors, Display displayToUse)
{
    if (errors.isEmpty())
        return;

    for (const auto& error : errors)
        pending.add ("javaScript Error:" + error);

    display = std::move (displayToUse);
    triggerAsyncUpdate();
}

void ScriptErrorReporter::handleAsyncUpdate()
{
    // Taken out first: a window's modal loop may deliver a later load's report meanwhile.
    const auto messages = std::exchange (pending, {});
    const auto show = display;

    for (const auto& message : messages)
        if (show)
            show (message);
}
