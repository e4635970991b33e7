#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

/** The process ids of this process's children that have ended and not been waited for: programs
    that widgets started and left behind as zombies.
*/
inline juce::StringArray zombieChildren()
{
    juce::StringArray zombies;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // /proc/<pid>/stat: "pid (name) state ppid ...", the name may hold spaces and brackets.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false).trim(), " ", "");

        if (fields.size() > 1 && fields[0] == "Z" && fields[1].getIntValue() == (int) getpid())
            zombies.add (entry.getFile().getFileName());
    }

    return zombies;
}
