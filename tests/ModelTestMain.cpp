#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "TestDisplay.h"

// The model's tests run with the model and the JUCE modules it links, nothing more.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    prepareTestDisplay();

    // The test thread is the message thread: value trees and their listeners behave as in the program.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
