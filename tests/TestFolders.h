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

/** A fresh folder of real files for one test, removed with everything in it when the object goes. */
class TestFolder
{
public:
    explicit TestFolder (const juce::String& prefix = "velmora-test")
        : folder (createUniqueTestFolder (prefix))
    {
    }

    ~TestFolder() { folder.deleteRecursively(); }

    /** Writes the text exactly as given (line ends included) to the named file, making its folders. */
    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto file = getFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

    juce::File getFile (const juce::String& name) const { return folder.getChildFile (name); }

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TestFolder)
};

// The name the processor suites used before they shared TestFolder, for tests written meanwhile on
// other branches. New tests use TestFolder.
using TemporaryFolder = TestFolder;
