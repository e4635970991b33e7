#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace ProgramProcess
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

            // A child of a test that is killed (a ctest timeout) goes with it, and keeps none of the
            // test's descriptors open: a lock the test run holds must not outlive the run.
            prctl (PR_SET_PDEATHSIG, SIGKILL);
            const int log = open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0)
            {
                dup2 (log, STDOUT_FILENO);
                dup2 (log, STDERR_FILENO);
            }
            closefrom (3);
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

    /** Sends a signal to the child itself (not to its group); false when it has ended. */
    bool sendSignal (int signalNumber) const { return pid > 0 && kill (pid, signalNumber) == 0; }

    pid_t getPid() const noexcept { return pid; }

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

inline juce::File findProgram()
{
    const juce::File buildFolder (VELMORA_TEST_BINARY_DIR);

    for (const auto& entry : juce::RangedDirectoryIterator (buildFolder.getChildFile ("Velmora_artefacts"), true, "Velmora", juce::File::findFiles))
        if (entry.getFile().getParentDirectory().getFileName() == "Standalone")
            return entry.getFile();

    return {};
}

/** Runs a short command to its end and returns what it printed; empty when it failed or hung. */
inline juce::String runToEnd (const juce::StringArray& arguments, const juce::StringPairArray& environment, const juce::File& log, int timeoutMs)
{
    ProcessGroup process;
    int exitCode = -1;

    if (! process.start (arguments, environment, log) || ! process.waitForExit (timeoutMs, exitCode) || exitCode != 0)
        return {};

    return log.loadFileAsString();
}

/** How many times longer the program takes in an instrumented (AddressSanitizer) build. */
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int sanitizerSlowdown = 6;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int sanitizerSlowdown = 6;
#else
inline constexpr int sanitizerSlowdown = 1;
#endif
#else
inline constexpr int sanitizerSlowdown = 1;
#endif

inline bool waitUntil (std::function<bool()> condition, int timeoutMs)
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

/** Starts a display server of our own (Xvfb picks a free number and writes it to its log) and
    gives its name, such as ":3"; false when it did not start.
*/
inline bool startDisplayServer (ProcessGroup& server, const juce::File& serverLog, juce::String& displayName)
{
    if (! server.start ({ "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24" }, {}, serverLog))
        return false;

    juce::String number;
    const bool started = waitUntil ([&]
                                    {
                                        // The number is a line of its own among the server's warnings.
                                        for (const auto& line : juce::StringArray::fromLines (serverLog.loadFileAsString()))
                                            if (line.isNotEmpty() && line.containsOnly ("0123456789"))
                                                number = line;
                                        return number.isNotEmpty(); },
                                    20000);
    displayName = ":" + number;
    return started;
}
} // namespace ProgramProcess
