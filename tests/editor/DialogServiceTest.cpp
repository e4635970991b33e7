/*
 * Runs the real JUCE dialogs and answers them from inside. Each dialog call blocks until its
 * window closes, so a test first creates a ModalAnswerer, whose timer fires while the dialog
 * waits, inspects the window and presses a button or ends the modal state. What the answerer saw
 * is kept in locals of the test and checked once the call has returned. Tests are skipped where no
 * window can be created.
 */
#include <gtest/gtest.h>

#include "TestDisplay.h"
#include "TestFolders.h"
#include "editor/DialogService.h"

#include <functional>

namespace
{
/** Plays the person at the screen: once a modal window is up, it looks at it and answers. */
struct ModalAnswerer : public juce::Timer
{
    explicit ModalAnswerer (std::function<void (juce::Component&)> answerToGive)
        : answer (std::move (answerToGive))
    {
        // Polling starts on construction, so the answerer has to exist before the blocking dialog
        // call; made afterwards, it would never get its turn.
        startTimer (20);
    }

    // Ticks that come before the window is up do nothing and the timer goes on, so the time a
    // dialog takes to appear does not matter.
    void timerCallback() override
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            // Stopped before answering, so one answerer serves one window and a later dialog in
            // the same test is left to its own.
            stopTimer();
            answered = true;
            answer (*modal);
        }
    }

    std::function<void (juce::Component&)> answer;
    bool answered = false;
};

// Looks at direct children only and compares the text exactly, so "OK" and "Ok" are different
// buttons.
juce::TextButton* findButton (juce::Component& window, const juce::String& text)
{
    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}

juce::StringArray buttonTexts (juce::Component& window)
{
    juce::StringArray texts;

    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());

    return texts;
}

/** Presses the button of that text, or closes the window with 99 when it has none. */
std::function<void (juce::Component&)> press (const juce::String& text)
{
    // The text is captured by value because the returned function runs later, when the argument
    // may be gone. triggerClick only posts the click, so the window closes after the callback has
    // returned; the fallback value ends the wait when the button is missing.
    return [text] (juce::Component& window)
    {
        if (auto* button = findButton (window, text))
            button->triggerClick();
        else
            window.exitModalState (99);
    };
}

/** The first descendant of the component that is of the class, or null. */
template <typename ComponentClass>
ComponentClass* findDescendant (juce::Component& parent)
{
    // Depth first: a child is tested before its own children, and its whole subtree before the
    // next sibling.
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<ComponentClass*> (child))
            return found;

        if (auto* found = findDescendant<ComponentClass> (*child))
            return found;
    }

    return nullptr;
}

bool haveScreen()
{
    // The display is prepared first, and JUCE's desktop is not asked at all when that fails.
    return prepareTestDisplay() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

TEST (JuceDialogService, PromptReturnsTheTypedTextOrNothingWhenCancelled)
{
    if (! haveScreen())
        GTEST_SKIP() << "no display";

    JuceDialogService dialogs;
    juce::StringArray buttons;
    juce::String shownText, shownTitle;

    ModalAnswerer typist ([&] (juce::Component& window)
                          {
        auto* alert = dynamic_cast<juce::AlertWindow*> (&window);
        ASSERT_NE (alert, nullptr);
        buttons = buttonTexts (window);
        shownTitle = alert->getName();
        auto* field = alert->getTextEditor (JuceDialogService::textFieldName);
        ASSERT_NE (field, nullptr);
        shownText = field->getText();
        field->setText ("Warm pad");
        // Pressed last, since the text has to be in the field when the dialog reads it.
        press ("OK") (window); });

    const auto typed = dialogs.askForText ("Preset", "(will overwrite previous preset of same name)", "enter preset name");
    ASSERT_TRUE (typed.has_value());
    EXPECT_EQ (*typed, "Warm pad");
    EXPECT_EQ (shownText, "enter preset name");
    EXPECT_EQ (shownTitle, "Preset");
    EXPECT_EQ (buttons, (juce::StringArray{ "OK", "Cancel" }));

    // The typist's timer has already stopped, so only this answerer reacts to the second prompt.
    ModalAnswerer canceller (press ("Cancel"));
    // Cancelling gives no value at all, even though the field held a text; an empty string would
    // be a different answer.
    EXPECT_FALSE (dialogs.askForText ("Preset", "name?", "typed but cancelled").has_value());
    EXPECT_TRUE (canceller.answered);
}

TEST (JuceDialogService, QuestionsAndMessagesWaitForTheirButtons)
{
    if (! haveScreen())
        GTEST_SKIP() << "no display";

    JuceDialogService dialogs;

    struct Case
    {
        const char* pressed;
        bool expected;
    };

    for (const auto& c : { Case{ "Yes", true }, Case{ "No", false } })
    {
        // A new answerer for each question, as each one answers a single window.
        ModalAnswerer answerer (press (c.pressed));
        EXPECT_EQ (dialogs.askYesNo ("Preset", "Are you sure you wish to remove this preset?"), c.expected) << c.pressed;
    }

    juce::StringArray buttons;
    ModalAnswerer reader ([&] (juce::Component& window)
                          {
        buttons = buttonTexts (window);
        // The message box spells its button "Ok", unlike the "OK" of the text prompt.
        press ("Ok") (window); });
    dialogs.showMessage ("Preset", "This preset cannot be removed");
    EXPECT_EQ (buttons, (juce::StringArray{ "Ok" }));
    // A window left modal here would be picked up by the next answerer in place of its own dialog.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (JuceDialogService, FileChooserGivesNothingWhenClosedWithoutChoice)
{
    if (! haveScreen())
        GTEST_SKIP() << "no display";

    const auto folder = createUniqueTestFolder ("velmora-dialogs");
    JuceDialogService dialogs;
    // Zero is the modal result of a dismissed window; the next test ends with 1, which counts as
    // confirmed.
    ModalAnswerer closer ([] (juce::Component& window)
                          { window.exitModalState (0); });

    const auto chosen = dialogs.chooseFiles ("Choose File", folder, "*.wav;*.aif",
                                             juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_TRUE (chosen.isEmpty());
    EXPECT_TRUE (closer.answered);
    folder.deleteRecursively();
}

TEST (JuceDialogService, FileChooserGivesTheChosenFile)
{
    if (! haveScreen())
        GTEST_SKIP() << "no display";

    const auto folder = createUniqueTestFolder ("velmora-dialogs");
    const auto wanted = folder.getChildFile ("kick.wav");
    ASSERT_TRUE (wanted.replaceWithText ("x"));
    JuceDialogService dialogs;
    juce::String shownFolder;

    // The person types the file's name into the chooser and confirms.
    ModalAnswerer chooser ([&] (juce::Component& window)
                           {
        auto* browser = findDescendant<juce::FileBrowserComponent> (window);
        ASSERT_NE (browser, nullptr);
        // Read while the chooser is open, to show that it started in the folder it was given.
        shownFolder = browser->getRoot().getFullPathName();
        browser->setFileName (wanted.getFileName());
        window.exitModalState (1); });

    const auto chosen = dialogs.chooseFiles ("Choose File", folder, "*.wav",
                                             juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles);
    EXPECT_TRUE (chooser.answered);
    EXPECT_EQ (shownFolder, folder.getFullPathName());
    ASSERT_EQ (chosen.size(), 1);
    // The typed name is joined to the folder on show, so "kick.wav" comes back as a full path.
    EXPECT_EQ (chosen[0], wanted);
    folder.deleteRecursively();
}
