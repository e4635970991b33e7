#pragma once

#include "ProgramProcess.h"

#include <X11/Xlib.h>

namespace ProgramProcess
{
/** One run of the real program under a name of its own, with its document beside it, a home of
    its own and a display of its own (Xvfb), so that its pid is the program's and signals reach it.
*/
class ProgramRun
{
public:
    explicit ProgramRun (const juce::String& runName)
        : name (runName)
        , folder (juce::File (VELMORA_TEST_BINARY_DIR).getChildFile ("program-runs").getNonexistentChildFile (runName, "", false))
        , executable (folder.getChildFile (runName))
    {
        folder.getChildFile ("home/.config").createDirectory();
        const auto program = findProgram();

        if (link (program.getFullPathName().toRawUTF8(), executable.getFullPathName().toRawUTF8()) != 0)
            program.copyFileTo (executable);
    }

    ~ProgramRun()
    {
        closeDisplay();
        program.stop();
        server.stop();
        folder.deleteRecursively();
    }

    juce::File getDocument() const { return folder.getChildFile (name + ".csd"); }
    juce::File getSettingsFile() const { return folder.getChildFile ("home/.config/" + name + ".settings"); }
    juce::String getLog() const { return folder.getChildFile ("program.log").loadFileAsString(); }

    /** The display the program runs on, once started. */
    const juce::String& getDisplayName() const noexcept { return displayName; }

    /** Starts a display and the program on it. */
    bool start (const juce::StringPairArray& extraEnvironment = {})
    {
        if (! executable.existsAsFile() || ! startDisplay())
            return false;

        auto environment = extraEnvironment;
        environment.set ("DISPLAY", displayName);
        environment.set ("HOME", folder.getChildFile ("home").getFullPathName());

        if (! environment.containsKey ("JACK_NO_START_SERVER"))
            environment.set ("JACK_NO_START_SERVER", "1");

        return program.start ({ executable.getFullPathName() }, environment, folder.getChildFile ("program.log"));
    }

    /** True once the program shows a window; false when it ended or the time ran out. */
    bool waitForWindow (int timeoutMs)
    {
        return waitUntil ([this]
                          { return ! program.isRunning() || countMappedWindows() > 0; },
                          timeoutMs) &&
               program.isRunning();
    }

    /** The program's resident memory in bytes (0 when it cannot be read). */
    juce::int64 getResidentBytes() const
    {
        const auto status = juce::File ("/proc/" + juce::String (program.getPid()) + "/status").loadFileAsString();
        const auto line = status.fromFirstOccurrenceOf ("VmRSS:", false, false).upToFirstOccurrenceOf ("\n", false, false);
        return line.trim().getLargeIntValue() * 1024;
    }

    int countMappedWindows()
    {
        if (display == nullptr)
            display = XOpenDisplay (displayName.toRawUTF8());

        if (display == nullptr)
            return 0;

        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        int mapped = 0;

        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
        {
            for (unsigned int i = 0; i < count; ++i)
            {
                XWindowAttributes attributes{};

                if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                    ++mapped;
            }

            XFree (children);
        }

        return mapped;
    }

    const juce::String name;
    const juce::File folder, executable;
    ProcessGroup program;

private:
    bool startDisplay() { return startDisplayServer (server, folder.getChildFile ("xvfb.log"), displayName); }

    void closeDisplay()
    {
        if (display != nullptr)
            XCloseDisplay (display);

        display = nullptr;
    }

    ProcessGroup server;
    juce::String displayName;
    Display* display = nullptr;
};
} // namespace ProgramProcess
