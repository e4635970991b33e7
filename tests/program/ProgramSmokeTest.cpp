#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace
{
/** A child process in a process group of its own, so that it and everything it starts
    (xvfb-run starts Xvfb and the program) can be stopped together. Stopped when destroyed.
*/
class ProcessGroup
{
public:
    ~ProcessGroup() { stop(); }

    bool start (const juce::StringArray& arguments, const juce::StringPairArray& environmentChanges, const juce::File& logFile)
    {
        std::vector<std::string> argumentTexts, environmentTexts;

        for (const auto& argument : arguments)
            argumentTexts.push_back (argument.toStdString());

        for (char** variable = environ; *variable != nullptr; ++variable)
        {
            const juce::String text (*variable);
            if (! environmentChanges.containsKey (text.upToFirstOccurrenceOf ("=", false, false)))
                environmentTexts.push_back (text.toStdString());
        }

        for (const auto& key : environmentChanges.getAllKeys())
            environmentTexts.push_back ((key + "=" + environmentChanges[key]).toStdString());

        std::vector<char*> argv, envp;
        for (auto& text : argumentTexts)
            argv.push_back (text.data());
        for (auto& text : environmentTexts)
            envp.push_back (text.data());
        argv.push_back (nullptr);
        envp.push_back (nullptr);

        const auto logPath = logFile.getFullPathName().toStdString();
        pid = fork();

        if (pid == 0)
        {
            setpgid (0, 0);
            const int log = open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0)
            {
                dup2 (log, STDOUT_FILENO);
                dup2 (log, STDERR_FILENO);
            }
            execvpe (argv[0], argv.data(), envp.data());
            _exit (127);
        }

        if (pid > 0)
            setpgid (pid, pid);

        return pid > 0;
    }

    /** Waits for the child to end; false when it is still running after the timeout. */
    bool waitForExit (int timeoutMs, int& exitCode)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (pid > 0)
        {
            int status = 0;
            const auto result = waitpid (pid, &status, WNOHANG);

            if (result == pid)
            {
                pid = -1;
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                return true;
            }

            if (juce::Time::getMillisecondCounter() > deadline)
                return false;

            juce::Thread::sleep (20);
        }

        return true;
    }

    bool isRunning()
    {
        int status = 0;
        return pid > 0 && waitpid (pid, &status, WNOHANG) == 0;
    }

    void stop()
    {
        if (pid <= 0)
            return;

        kill (-pid, SIGTERM);
        int exitCode = 0;

        if (! waitForExit (5000, exitCode))
        {
            kill (-pid, SIGKILL);
            waitForExit (5000, exitCode);
        }

        // Whatever else the group started (Xvfb) goes with it.
        kill (-pid, SIGKILL);
        pid = -1;
    }

private:
    pid_t pid = -1;
};

juce::File findProgram()
{
    const juce::File buildFolder (VELMORA_TEST_BINARY_DIR);

    for (const auto& entry : juce::RangedDirectoryIterator (buildFolder.getChildFile ("Velmora_artefacts"), true, "Velmora", juce::File::findFiles))
        if (entry.getFile().getParentDirectory().getFileName() == "Standalone")
            return entry.getFile();

    return {};
}

/** Runs a short command to its end and returns what it printed; empty when it failed or hung. */
juce::String runToEnd (const juce::StringArray& arguments, const juce::StringPairArray& environment, const juce::File& log, int timeoutMs)
{
    ProcessGroup process;
    int exitCode = -1;

    if (! process.start (arguments, environment, log) || ! process.waitForExit (timeoutMs, exitCode) || exitCode != 0)
        return {};

    return log.loadFileAsString();
}

bool waitUntil (std::function<bool()> condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (juce::Time::getMillisecondCounter() < deadline)
    {
        if (condition())
            return true;

        juce::Thread::sleep (250);
    }

    return condition();
}
} // namespace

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
