#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "TestDisplay.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    prepareTestDisplay();

    // The test thread is the message thread: components, timers and value trees behave as in the program.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
