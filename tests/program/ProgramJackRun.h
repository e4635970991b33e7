#pragma once

#include "ProgramAudio.h"
#include "ProgramRun.h"
#include "ProgramScreen.h"

#include <gtest/gtest.h>

namespace ProgramProcess
{
/** Writes the document and JACK settings for the run, starts the JACK server and the program, and
    succeeds once the program shows its window and its output ports exist.
*/
inline ::testing::AssertionResult startPlayingThroughJack (ProgramRun& run, JackServer& jack, const juce::String& document)
{
    if (! run.getDocument().replaceWithText (document) || ! run.getSettingsFile().replaceWithText (JackServer::getProgramSettings()))
        return ::testing::AssertionFailure() << "the run's files could not be written";

    if (! jack.waitUntilRunning())
        return ::testing::AssertionFailure() << "jackd did not start: " << run.folder.getChildFile ("jackd.log").loadFileAsString();

    if (! run.start (jack.environment) || ! run.waitForWindow (60000))
        return ::testing::AssertionFailure() << "the program showed no window: " << run.getLog();

    if (! waitUntil ([&]
                     { return ! run.program.isRunning() || jack.listPorts().contains ("Velmora:out_2"); },
                     60000) ||
        ! run.program.isRunning())
        return ::testing::AssertionFailure() << "the program did not open JACK: " << run.getLog();

    return ::testing::AssertionSuccess();
}

/** Where the form of that colour and width is on the screen; empty when it did not appear in time. */
inline juce::Rectangle<int> findForm (const ScreenReader& screen, juce::Colour formColour, int formWidth)
{
    juce::Rectangle<int> form;
    waitUntil ([&]
               { form = boundsOfColour (screen.capture(), formColour);
                 return form.getWidth() == formWidth; },
               20000);
    return form.getWidth() == formWidth ? form : juce::Rectangle<int>();
}
} // namespace ProgramProcess
