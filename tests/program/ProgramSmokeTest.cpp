#include "ProgramProcess.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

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

    if (link (program.getFullPathName().toRawUTF8(), executable.getFullPathName().toRawUTF8()) != 0)
        ASSERT_TRUE (program.copyFileTo (executable));

    ASSERT_TRUE (juce::File (VELMORA_TEST_SOURCE_DIR).getChildFile ("examples/Velmora.csd").copyFileTo (folder.getChildFile ("VelmoraSmoke.csd")));
    folder.getChildFile ("home/.config/VelmoraSmoke.settings")
        .replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"audioSetup\">\n"
                          "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\""
                          " audioDeviceRate=\"48000\" audioDeviceBufferSize=\"256\"/>\n  </VALUE>\n</PROPERTIES>\n");

    juce::StringPairArray environment;
    const auto serverName = "velmora-smoke-" + juce::String (getpid()) + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
    environment.set ("JACK_DEFAULT_SERVER", serverName);
    environment.set ("JACK_NO_AUDIO_RESERVATION", "1");
    environment.set ("JACK_NO_START_SERVER", "1");
    environment.set ("HOME", folder.getChildFile ("home").getFullPathName());

    ProcessGroup jackServer;
    ASSERT_TRUE (jackServer.start ({ "jackd", "--no-realtime", "-n", serverName, "-d", "dummy", "-r", "48000", "-p", "256" },
                                   environment, folder.getChildFile ("jackd.log")));

    auto listPorts = [&]
    { return runToEnd ({ "jack_lsp" }, environment, folder.getChildFile ("jack_lsp.log"), 10000); };
    ASSERT_TRUE (waitUntil ([&]
                            { return listPorts().contains ("system:playback_1"); },
                            20000))
        << "jackd did not start: " << folder.getChildFile ("jackd.log").loadFileAsString();

    ProcessGroup velmora;
    ASSERT_TRUE (velmora.start ({ "xvfb-run", "-a", "-s", "-screen 0 1024x768x24", executable.getFullPathName() },
                                environment, folder.getChildFile ("program.log")));

    const bool portsAppeared = waitUntil ([&]
                                          { return ! velmora.isRunning() || listPorts().contains ("Velmora:out_2"); },
                                          60000);
    ASSERT_TRUE (portsAppeared && velmora.isRunning()) << "the program did not open JACK: " << folder.getChildFile ("program.log").loadFileAsString();

    const auto recording = folder.getChildFile ("recording.wav");
    ProcessGroup recorder;
    ASSERT_TRUE (recorder.start ({ "jack_rec", "-f", recording.getFullPathName(), "-d", "3", "Velmora:out_1", "Velmora:out_2" },
                                 environment, folder.getChildFile ("jack_rec.log")));
    int recorderExit = -1;
    ASSERT_TRUE (recorder.waitForExit (30000, recorderExit)) << "jack_rec did not finish";
    EXPECT_TRUE (velmora.isRunning()) << folder.getChildFile ("program.log").loadFileAsString();

    velmora.stop();
    jackServer.stop();

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (recording.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr) << folder.getChildFile ("jack_rec.log").loadFileAsString();
    ASSERT_EQ (reader->numChannels, 2u);
    ASSERT_GT (reader->lengthInSamples, 48000);

    juce::AudioBuffer<float> samples (2, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&samples, 0, samples.getNumSamples(), 0, true, true));

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto rms = samples.getRMSLevel (channel, 0, samples.getNumSamples());
        EXPECT_GT (rms, 0.005f) << "channel " << channel << " is silent";
        EXPECT_LT (samples.getMagnitude (channel, 0, samples.getNumSamples()), 0.99f) << "channel " << channel << " clips";
    }

    folder.deleteRecursively();
}
