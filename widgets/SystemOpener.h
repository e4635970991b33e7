#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/*  How widgets hand a web address or a file to the desktop: "xdg-open" started with an argument
    list, never through a shell, so the target can neither run a command nor be run itself. Tests
    put a recorder in place of the launch.

    The program started is detached (started by a child that ends at once), so no ended program
    stays behind as a zombie of ours.
*/
namespace SystemOpener
{
/** Starts a program from its arguments (element 0 is the program); true when it started. */
using Launch = std::function<bool (const juce::StringArray& arguments)>;

/** The real launch: starts the program detached, its output silenced; true when it started, false
    when it could not be run.
*/
bool startDetached (const juce::StringArray& arguments);

/** Starts "xdg-open" with the target as its one argument, through the launch in use. */
bool openTarget (const juce::String& target);

/** Puts a launch in place of the real one while it lives (tests). */
class ScopedLaunchOverride
{
public:
    explicit ScopedLaunchOverride (Launch replacement);
    ~ScopedLaunchOverride();

private:
    Launch previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedLaunchOverride)
};
} // namespace SystemOpener
