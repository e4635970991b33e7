/*
 * Runs JUCE's modal dialogs and turns their results into plain return values. Each request first
 * checks for a screen, and without one it is logged and answered as if cancelled. The alerts are
 * built on the caller's stack and share runAlert, where 1 stands for the confirming button and 0
 * for the other.
 */
#include "DialogService.h"

namespace
{
/** Without a screen no dialog can open; the request is logged and counts as cancelled. */
bool canShowDialogs (const juce::String& title, const juce::String& message)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        return true;

    juce::Logger::writeToLog (title + ": " + message);
    return false;
}
} // namespace

juce::Array<juce::File> JuceDialogService::chooseFiles (const juce::String& title, const juce::File& startFolder,
                                                        const juce::String& patterns, int flags)
{
    if (! canShowDialogs (title, startFolder.getFullPathName()))
        return {};

    // The last argument asks for the platform's own chooser.
    juce::FileChooser chooser (title, startFolder, patterns, true);

    if (! chooser.showDialog (flags, nullptr))
        return {};

    return chooser.getResults();
}

int JuceDialogService::runAlert (juce::AlertWindow& window, const juce::String& title, const juce::String& message)
{
    // The 0 equals the result of the Cancel and No buttons, so callers need no separate case for a
    // missing screen.
    if (! canShowDialogs (title, message))
        return 0;

    window.setLookAndFeel (&alertLookAndFeel);
    const auto result = window.runModalLoop();
    // The window is detached again because a look-and-feel must not be destroyed while a component
    // still uses it.
    window.setLookAndFeel (nullptr);
    return result;
}

std::optional<juce::String> JuceDialogService::askForText (const juce::String& title, const juce::String& message,
                                                           const juce::String& initialText)
{
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::NoIcon);
    window.addTextEditor (textFieldName, initialText);
    window.addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // Only OK gives a text. An empty field confirmed with OK returns an empty string, which
    // differs from nullopt.
    if (runAlert (window, title, message) != 1)
        return std::nullopt;

    return window.getTextEditorContents (textFieldName);
}

void JuceDialogService::showMessage (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::NoIcon);
    window.addButton ("Ok", 1, juce::KeyPress (juce::KeyPress::returnKey));
    // The result is ignored, as closing the message is the only outcome.
    runAlert (window, title, message);
}

bool JuceDialogService::askYesNo (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow window (title, message, juce::MessageBoxIconType::NoIcon);
    window.addButton ("Yes", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window.addButton ("No", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // Any result other than 1 counts as No.
    return runAlert (window, title, message) == 1;
}
