#pragma once

#include "OpcodeTestEngine.h"
#include "TestFolders.h"

/** A folder of its own that is the working folder while the test runs, as the document's is. */
struct WorkingFolder
{
    WorkingFolder()
        : previous (juce::File::getCurrentWorkingDirectory())
        , folder (createUniqueTestFolder ("velmora-opcode-files"))
    {
        folder.setAsCurrentWorkingDirectory();
    }

    ~WorkingFolder()
    {
        previous.setAsCurrentWorkingDirectory();
        folder.deleteRecursively();
    }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        auto file = folder.getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text, false, false, nullptr);
        return file;
    }

    const juce::File previous, folder;
};

/** Runs the code in an instrument for a note of one millisecond and returns the engine's messages. */
inline juce::String runOnce (OpcodeTestEngine& engine, const juce::String& code)
{
    EXPECT_TRUE (engine.compile ("instr 1\n" + code + "\nendin\n", "i 1 0 0.001")) << engine.messages();
    engine.perform (2);
    return engine.messages();
}
