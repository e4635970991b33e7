/*
 * Runs BoundedFile against files, links, a pipe and a device made or named for the test, and
 * against raw bytes in memory. For the file kinds, checkFile classifies the path and hands back a
 * refusal text, then readText must agree with that verdict and return empty text for whatever is
 * not readable. The size test lets readData do both steps with a bound of its own. A
 * CapturingLogger must be alive before these calls, since the tests also count the messages they
 * leave.
 */
#include "TestFolders.h"
#include "TestLogger.h"
#include "model/BoundedFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Ties a folder on disk to one test's scope: its links, pipes and files go when the object does,
// also after a failed ASSERT returns early.
struct Folder
{
    Folder() { folder.createDirectory(); }
    ~Folder() { folder.deleteRecursively(); }
    juce::File symlinkTo (const juce::String& name, const juce::String& target) const
    {
        const auto link = folder.getChildFile (name);
        // symlink() does not look at its target, so this helper can also make dangling links.
        EXPECT_EQ (symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
        return link;
    }
    const juce::File folder = createUniqueTestFolder ("velmora-bounded-file");
};
} // namespace

// Devices, pipes and oversized files are refused at once, with a message naming them; a missing
// file or a folder is missing, without a message; regular files are read, also through symlinks.
TEST (BoundedFile, OnlyRegularFilesWithinTheBoundAreRead)
{
    const Folder f;
    const auto regular = f.folder.getChildFile ("Doc.csd");
    ASSERT_TRUE (regular.replaceWithText ("<CsoundSynthesizer>"));
    const auto fifo = f.folder.getChildFile ("pipe.csd");
    // Opening a pipe for reading normally blocks until a writer appears, so it has to be refused
    // by its type.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        juce::File file;
        BoundedFile::Check expected;
        const char* text;
    };

    const Case cases[]{
        { regular, BoundedFile::Check::readable, "<CsoundSynthesizer>" },
        { f.symlinkTo ("link.csd", regular.getFullPathName()), BoundedFile::Check::readable, "<CsoundSynthesizer>" },
        { fifo, BoundedFile::Check::refused, "" },
        { juce::File ("/dev/zero"), BoundedFile::Check::refused, "" },
        { f.symlinkTo ("zero.csd", "/dev/zero"), BoundedFile::Check::refused, "" },
        { f.folder.getChildFile ("missing.csd"), BoundedFile::Check::missing, "" },
        { f.symlinkTo ("dangling.csd", "/nonexistent/x"), BoundedFile::Check::missing, "" },
        { f.folder, BoundedFile::Check::missing, "" },
    };

    for (const auto& c : cases)
    {
        // A new logger for each case keeps earlier messages out of the comparison below.
        const CapturingLogger logger;
        juce::String refusal;
        EXPECT_EQ (BoundedFile::checkFile (c.file, &refusal), c.expected) << c.file.getFullPathName();
        EXPECT_EQ (BoundedFile::readText (c.file), juce::String (c.text)) << c.file.getFullPathName();

        if (c.expected == BoundedFile::Check::refused)
        {
            EXPECT_TRUE (refusal.contains (c.file.getFullPathName())) << refusal;
            EXPECT_EQ (logger.lines, juce::StringArray (refusal)) << "one message naming the file";
        }
        else
        {
            EXPECT_TRUE (logger.lines.isEmpty()) << logger.lines.joinIntoString ("\n");
        }
    }
}

TEST (BoundedFile, FilesBeyondTheBoundAreRefused)
{
    const Folder f;
    const auto file = f.folder.getChildFile ("big.txt");
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("x", 1001)));

    juce::MemoryBlock data;
    const CapturingLogger logger;
    // The bound is inclusive: 1001 bytes fail against 1000 and leave the block empty, but pass
    // against 1001.
    EXPECT_FALSE (BoundedFile::readData (file, data, 1000));
    EXPECT_EQ (data.getSize(), 0u);
    EXPECT_TRUE (BoundedFile::readData (file, data, 1001));
    EXPECT_EQ (data.getSize(), 1001u);
    ASSERT_EQ (logger.lines.size(), 1);
    EXPECT_TRUE (logger.lines[0].contains (file.getFullPathName()));
    EXPECT_EQ (BoundedFile::maximumBytes, 64 * 1024 * 1024);
}

// Text reaches a juce::String only as valid UTF-8: other bytes are taken as Latin-1.
TEST (BoundedFile, TextIsCheckedBeforeItBecomesAString)
{
    // A hex escape swallows every hex digit after it, so the character following one must not be
    // 0-9 or a-f.
    const char utf8[] = "caf\xc3\xa9";
    const char latin1[] = "caf\xe9 \xff\xfe!";
    const char withMark[] = "\xef\xbb\xbfsr = 48000";

    EXPECT_EQ (BoundedFile::textFromBytes (utf8, sizeof (utf8) - 1), juce::String::fromUTF8 ("caf\xc3\xa9"));
    // Each stray byte becomes the code point of the same number: 0xe9 is U+00E9, or c3 a9 in
    // UTF-8.
    EXPECT_EQ (BoundedFile::textFromBytes (latin1, sizeof (latin1) - 1), juce::String::fromUTF8 ("caf\xc3\xa9 \xc3\xbf\xc3\xbe!"));
    EXPECT_EQ (BoundedFile::textFromBytes (withMark, sizeof (withMark) - 1), "sr = 48000");
    EXPECT_EQ (BoundedFile::textFromBytes ("", 0), juce::String());
}
