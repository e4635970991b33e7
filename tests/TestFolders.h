#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>

/** A new, empty folder in the temporary folder, unique across processes.

    ctest runs test cases as parallel processes, so a name chosen before it is created
    (getNonexistentChildFile) can be taken by two of them; mkdtemp creates and names it at once.
*/
inline juce::File createUniqueTestFolder (const juce::String& prefix)
{
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    base.createDirectory();
    auto pattern = base.getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();

    if (mkdtemp (pattern.data()) == nullptr)
        return {};

    return juce::File (pattern);
}

/** A unique file name inside a fresh unique folder (the folder is left for the caller to remove). */
inline juce::File createUniqueTestFile (const juce::String& prefix, const juce::String& suffix)
{
    return createUniqueTestFolder (prefix).getChildFile (prefix + suffix);
}
