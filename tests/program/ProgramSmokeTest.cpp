/*
 * Records the real program's two outputs from a JACK server and checks that they are neither
 * silent nor clipping. The server must run before the program starts, and the program's ports must
 * exist before the recording. Both are stopped before the samples are judged.
 */
#include "ProgramAudio.h"

using namespace ProgramProcess;

// The real program, started the way a user starts it, plays its instrument through JACK.
TEST (Program, PlaysTheBundledInstrumentThroughJack)
{
    const auto program = findProgram();
    ASSERT_TRUE (program.existsAsFile()) << "the standalone program is not built";

    // A folder of its own in the build tree: the program under another name, its document beside it,
    // and a home whose settings file selects JACK.
    const auto folder = juce::File (VELMORA_TEST_BINARY_DIR).getChildFile ("program-smoke").getNonexistentChildFile ("run", "", false);
    ASSERT_TRUE (folder.getChildFile ("home/.config").createDirectory());
    const auto executable = folder.getChildFile ("VelmoraSmoke");

    // A hard link avoids copying the binary but cannot cross file systems, hence the copy when it
    // fails.
    if (link (program.getFullPathName().toRawUTF8(), executable.getFullPathName().toRawUTF8()) != 0)
        ASSERT_TRUE (program.copyFileTo (executable));

    ASSERT_TRUE (juce::File (VELMORA_TEST_SOURCE_DIR).getChildFile ("examples/Velmora.csd").copyFileTo (folder.getChildFile ("VelmoraSmoke.csd")));
    ASSERT_TRUE (folder.getChildFile ("home/.config/VelmoraSmoke.settings").replaceWithText (JackServer::getProgramSettings()));

    JackServer jack (folder);
    ASSERT_TRUE (jack.waitUntilRunning()) << "jackd did not start: " << folder.getChildFile ("jackd.log").loadFileAsString();

    // Starts from the server's environment and points HOME at the folder holding the settings
    // written above.
    auto environment = jack.environment;
    environment.set ("HOME", folder.getChildFile ("home").getFullPathName());

    ProcessGroup velmora;
    // The process started here is xvfb-run, which picks a free display number (-a) and runs the
    // program as its child.
    ASSERT_TRUE (velmora.start ({ "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", executable.getFullPathName() },
                                environment, folder.getChildFile ("program.log")));

    // An early exit also ends the wait, so a crash does not cost the full 60 s; the assertion then
    // checks isRunning() again to tell the two outcomes apart.
    const bool portsAppeared = waitUntil ([&]
                                          { return ! velmora.isRunning() || jack.listPorts().contains ("Velmora:out_2"); },
                                          60000);
    ASSERT_TRUE (portsAppeared && velmora.isRunning()) << "the program did not open JACK: " << folder.getChildFile ("program.log").loadFileAsString();

    const auto samples = jack.record ({ "Velmora:out_1", "Velmora:out_2" }, 3);
    EXPECT_TRUE (velmora.isRunning()) << folder.getChildFile ("program.log").loadFileAsString();

    velmora.stop();
    jack.stop();

    ASSERT_EQ (samples.getNumChannels(), 2) << folder.getChildFile ("recording.log").loadFileAsString();
    ASSERT_GT (samples.getNumSamples(), 48000);

    for (int channel = 0; channel < 2; ++channel)
    {
        // The RMS covers the whole recording, so a lone click barely raises it, while the
        // magnitude check catches even one sample at 0.99 or above.
        const auto rms = samples.getRMSLevel (channel, 0, samples.getNumSamples());
        EXPECT_GT (rms, 0.005f) << "channel " << channel << " is silent";
        EXPECT_LT (samples.getMagnitude (channel, 0, samples.getNumSamples()), 0.99f) << "channel " << channel << " clips";
    }

    // A failed ASSERT returns before this, which leaves the logs in the build tree.
    folder.deleteRecursively();
}
