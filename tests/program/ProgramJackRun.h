#pragma once

#include "ProgramAudio.h"
#include "ProgramRun.h"
#include "ProgramScreen.h"

#include <gtest/gtest.h>

#include <memory>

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

/** The RMS level of one channel of a recording; 0 for an empty one or a missing channel. */
inline float rms (const juce::AudioBuffer<float>& samples, int channel = 0)
{
    return samples.getNumSamples() == 0 || channel >= samples.getNumChannels() ? 0.0f : samples.getRMSLevel (channel, 0, samples.getNumSamples());
}

/** The last line of a file the instrument writes; empty while it has written nothing. */
inline juce::String lastLine (const juce::File& file)
{
    const auto lines = juce::StringArray::fromLines (file.loadFileAsString().trim());
    return lines[lines.size() - 1];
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
/** The real program playing a document through JACK on a display of its own, its form found on the
    screen. The screen connection closes first, then the program ends before its JACK server.
*/
struct PlayingForm
{
    explicit PlayingForm (const juce::String& runName)
        : run (runName)
        , jack (run.folder)
    {
    }

    ~PlayingForm()
    {
        screen.reset();
        run.program.stop();
        jack.stop();
    }

    ::testing::AssertionResult open (const juce::String& document, juce::Colour formColour, int formWidth)
    {
        if (auto started = startPlayingThroughJack (run, jack, document); ! started)
            return started;

        screen = std::make_unique<ScreenReader> (run.getDisplayName());

        if (! screen->isOpen())
            return ::testing::AssertionFailure() << "the test could not open the program's display";

        form = findForm (*screen, formColour, formWidth);

        if (form.isEmpty())
            return ::testing::AssertionFailure() << "the form is not on the screen";

        return ::testing::AssertionSuccess();
    }

    /** Records the program's two outputs for the seconds; an empty buffer when that failed. */
    juce::AudioBuffer<float> recordOutputs (int seconds, const juce::String& name)
    {
        return jack.record ({ "Velmora:out_1", "Velmora:out_2" }, seconds, name);
    }

    /** A point given in form coordinates, on the screen. */
    juce::Point<int> at (int x, int y) const { return form.getPosition() + juce::Point<int> (x, y); }

    ProgramRun run;
    JackServer jack;
    std::unique_ptr<ScreenReader> screen;
    juce::Rectangle<int> form;
};
} // namespace ProgramProcess
