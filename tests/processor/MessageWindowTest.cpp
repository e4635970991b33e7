/*
 * Exercises both outcomes of showMessageWindow: a modal alert on the screen, or a line in the
 * current logger when there is no display or the caller is not on the message thread. The alert
 * holds up its caller until it is dismissed, so a timer that fires during the modal loop has to
 * read and close it. The display decides which of the first two tests runs and which is skipped.
 */
#include "processor/MessageWindow.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

/** Inspects the first modal window once it is up, then closes it as a user would. */
struct ModalWindowCloser : juce::Timer
{
    // Other modal components do not match the cast; after more than 250 ticks, about five seconds
    // at 20 ms, whatever is modal is dismissed so that the test cannot hang on it.
    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);

        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal))
        {
            title = alert->getName();
            buttons = alert->getNumButtons();
            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    buttonText = button->getButtonText();

            description = alert->getDescription();
            lookAndFeel = &alert->getLookAndFeel();
            // Everything the test compares has to be copied before this call, because the alert is
            // dismissed here.
            alert->exitModalState (1);
            stopTimer();
        }
        else if (++ticks > 250 && modal != nullptr)
        {
            modal->exitModalState (0);
            stopTimer();
        }
    }

    juce::String title, buttonText, description;
    int buttons = 0, ticks = 0;
    juce::LookAndFeel* lookAndFeel = nullptr;
};
} // namespace

TEST (ShowMessageWindow, ModalAlertTitledVelmoraMessageWithOneOkButton)
{
    if (! prepareTestDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    juce::LookAndFeel_V3 lookAndFeel;
    ModalWindowCloser closer;
    // The timer must be running before showMessageWindow is called, as nothing after that call
    // executes until the alert is closed.
    closer.startTimer (20);

    showMessageWindow ("Script error on line 3", &lookAndFeel);

    EXPECT_EQ (closer.title, "Velmora Message");
    EXPECT_EQ (closer.description, "Velmora Message. Script error on line 3");
    EXPECT_EQ (closer.buttons, 1);
    EXPECT_EQ (closer.buttonText, "Ok");
    EXPECT_EQ (closer.lookAndFeel, &lookAndFeel);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (ShowMessageWindow, WithoutAScreenTheMessageGoesToTheLog)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is present";

    CapturingLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    showMessageWindow ("no screen here", nullptr);
    // juce::Logger keeps a plain pointer without owning it, so it must be cleared before the local
    // logger goes out of scope.
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_TRUE (logger.messages.contains ("Velmora Message: no screen here"));
}

TEST (ShowMessageWindow, OffTheMessageThreadTheMessageGoesToTheLog)
{
    CapturingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    std::atomic<bool> returned{ false };
    std::thread caller ([&returned]
                        {
        showMessageWindow ("engine failed", nullptr);
        returned = true; });
    // Joining blocks this thread, so a call that waited for it would never return. It also makes
    // reading the logger's unsynchronised messages below free of races.
    caller.join();

    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_TRUE (returned);
    EXPECT_TRUE (logger.messages.contains ("Velmora Message: engine failed"));
}
