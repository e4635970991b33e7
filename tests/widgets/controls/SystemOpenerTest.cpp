#include "TestFolders.h"
#include "tests/widgets/ChildProcesses.h"
#include "widgets/SystemOpener.h"

#include <gtest/gtest.h>

namespace
{
bool waitForFile (const juce::File& file)
{
    for (int waited = 0; waited < 10000 && ! file.exists(); waited += 10)
        juce::Thread::sleep (10);

    return file.exists();
}
} // namespace

// A started program runs with its argument as one word, untouched by any shell, and once it has
// ended nothing of it stays behind as our child.
TEST (SystemOpener, StartedProgramsGetTheirArgumentWholeAndLeaveNoZombie)
{
    TestFolder scratch;
    const auto before = zombieChildren();
    const auto target = scratch.folder.getChildFile ("a b; 'q' $(x) *");

    ASSERT_TRUE (SystemOpener::startDetached ({ "touch", target.getFullPathName() }));
    ASSERT_TRUE (waitForFile (target)) << "the program did not run";

    // touch ends right after making the file; an unreaped child would show as a zombie by now.
    juce::Thread::sleep (300);
    EXPECT_EQ (zombieChildren(), before);
    EXPECT_EQ (scratch.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "a shell read the argument";
}

TEST (SystemOpener, AProgramThatCannotRunIsReportedAndLeavesNoZombie)
{
    const auto before = zombieChildren();

    EXPECT_FALSE (SystemOpener::startDetached ({ "/nonexistent/velmora-no-such-program", "x" }));
    EXPECT_FALSE (SystemOpener::startDetached ({}));
    EXPECT_FALSE (SystemOpener::startDetached ({ "" }));

    juce::Thread::sleep (100);
    EXPECT_EQ (zombieChildren(), before);
}
