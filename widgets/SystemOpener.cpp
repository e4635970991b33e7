#include "SystemOpener.h"

namespace SystemOpener
{
namespace
{
    bool startProcess (const juce::StringArray& arguments)
    {
        juce::ChildProcess process;
        return process.start (arguments, 0);
    }

    Launch& currentLaunch()
    {
        static Launch launch = startProcess;
        return launch;
    }
} // namespace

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
