#include "MessageWindow.h"

void showMessageWindow (const juce::String& message, juce::LookAndFeel* lookAndFeel)
{
    const auto title = juce::String ("Velmora Message");

    // A modal window needs the message thread and a screen; without them the message still
    // reaches the log rather than being lost or crashing a headless run.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        juce::Logger::writeToLog (title + ": " + message);
        return;
    }

    juce::AlertWindow window (title, message, juce::MessageBoxIconType::WarningIcon, nullptr);
    window.setLookAndFeel (lookAndFeel);
    window.addButton ("Ok", 1, juce::KeyPress(), juce::KeyPress());
    window.runModalLoop();
    window.setLookAndFeel (nullptr);
}
