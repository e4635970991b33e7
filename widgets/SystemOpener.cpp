#include "SystemOpener.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace SystemOpener
{
namespace
{
    Launch& currentLaunch()
    {
        static Launch launch = startDetached;
        return launch;
    }

    /** Reads until the count is read, the other end closes or an error other than an interruption. */
    ssize_t readFully (int fd, void* data, size_t count)
    {
        size_t done = 0;

        while (done < count)
        {
            const auto n = read (fd, static_cast<char*> (data) + done, count - done);

            if (n < 0 && errno == EINTR)
                continue;

            if (n <= 0)
                break;

            done += (size_t) n;
        }

        return (ssize_t) done;
    }
} // namespace

bool startDetached (const juce::StringArray& arguments)
{
    if (arguments.isEmpty() || arguments[0].isEmpty())
        return false;

    // Everything the children use is made before forking: after fork only async-signal-safe calls.
    std::vector<std::string> texts;
    texts.reserve ((size_t) arguments.size());

    for (const auto& argument : arguments)
        texts.emplace_back (argument.toStdString());

    std::vector<char*> argv;

    for (auto& text : texts)
        argv.push_back (text.data());

    argv.push_back (nullptr);

    // The grandchild reports a failed exec through this pipe; a successful exec closes it.
    int report[2];

    if (pipe2 (report, O_CLOEXEC) != 0)
        return false;

    const auto nullDevice = open ("/dev/null", O_RDWR | O_CLOEXEC);
    const auto middle = fork();

    if (middle < 0)
    {
        close (report[0]);
        close (report[1]);

        if (nullDevice >= 0)
            close (nullDevice);

        return false;
    }

    if (middle == 0)
    {
        // The middle child ends at once, so the program started is nobody's child here and the
        // system reaps it when it ends.
        const auto grandchild = fork();

        if (grandchild == 0)
        {
            setsid();

            if (nullDevice >= 0)
            {
                dup2 (nullDevice, STDIN_FILENO);
                dup2 (nullDevice, STDOUT_FILENO);
                dup2 (nullDevice, STDERR_FILENO);
            }

            execvp (argv[0], argv.data());
            const int error = errno;
            [[maybe_unused]] const auto written = write (report[1], &error, sizeof (error));
            _exit (127);
        }

        _exit (grandchild > 0 ? 0 : 1);
    }

    close (report[1]);

    if (nullDevice >= 0)
        close (nullDevice);

    int status = 0;

    while (waitpid (middle, &status, 0) < 0 && errno == EINTR)
    {
    }

    int error = 0;
    const auto reported = readFully (report[0], &error, sizeof (error));
    close (report[0]);

    const auto middleForked = WIFEXITED (status) && WEXITSTATUS (status) == 0;
    return middleForked && reported == 0;
}

bool openTarget (const juce::String& target)
{
    return currentLaunch() (juce::StringArray{ "xdg-open", target });
}

ScopedLaunchOverride::ScopedLaunchOverride (Launch replacement)
    : previous (std::move (currentLaunch()))
{
    currentLaunch() = std::move (replacement);
}

ScopedLaunchOverride::~ScopedLaunchOverride()
{
    currentLaunch() = std::move (previous);
}
} // namespace SystemOpener
