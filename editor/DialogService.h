#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** The modal dialogs widgets open: file choosers, the name prompt, alerts and yes/no questions.
    Widgets reach it through their host, so tests can answer the dialogs without a person.

    Every call runs a modal loop and returns once the dialog is closed; other message-thread work
    (timers, asynchronous updates, even a reload that rebuilds the editor) goes on meanwhile, so a
    caller checks that it still exists before it uses its own members again.
*/
class DialogService
{
public:
    virtual ~DialogService() = default;

    /** Asks for files or a folder; flags are juce::FileBrowserComponent's. The patterns are
        ";"-separated wildcards. An empty array when the user cancelled.
    */
    virtual juce::Array<juce::File> chooseFiles (const juce::String& title, const juce::File& startFolder,
                                                 const juce::String& patterns, int flags) = 0;

    /** Asks for a line of text; nothing when the user cancelled. */
    virtual std::optional<juce::String> askForText (const juce::String& title, const juce::String& message,
                                                    const juce::String& initialText) = 0;

    /** Shows a message with one button and returns once it is closed. */
    virtual void showMessage (const juce::String& title, const juce::String& message) = 0;

    /** Asks a question; true for "Yes". */
    virtual bool askYesNo (const juce::String& title, const juce::String& message) = 0;
};

//==============================================================================
/** The dialogs a person sees: the platform's file chooser (JUCE's own where none is installed)
    and JUCE's plain V4 alert windows.
*/
class JuceDialogService : public DialogService
{
public:
    JuceDialogService() = default;

    juce::Array<juce::File> chooseFiles (const juce::String& title, const juce::File& startFolder,
                                         const juce::String& patterns, int flags) override;
    std::optional<juce::String> askForText (const juce::String& title, const juce::String& message,
                                            const juce::String& initialText) override;
    void showMessage (const juce::String& title, const juce::String& message) override;
    bool askYesNo (const juce::String& title, const juce::String& message) override;

    /** The name of the prompt's text field. */
    static constexpr const char* textFieldName = "text";

private:
    /** Runs the alert modally with this service's look-and-feel and returns the pressed button's result. */
    int runAlert (juce::AlertWindow& window, const juce::String& title, const juce::String& message);

    juce::LookAndFeel_V4 alertLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JuceDialogService)
};
