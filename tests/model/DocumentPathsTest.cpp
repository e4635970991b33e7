/*
 * Checks how folder and file names written in a document become real paths: listing a folder by
 * wildcard, resolving a path against a base folder, and replacing tokens for the user's folders.
 * The listing tests share a fixture that fills a temporary folder before each test and removes it
 * afterwards. They compare full paths, names without extension and a count, all returned through
 * output arguments. The working directory belongs to the whole process, so the fixture also
 * restores it.
 */
#include "model/DocumentPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

class FindFilesInDirectoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only chose an unused path; the folder does not exist until this call.
        ASSERT_TRUE (folder.createDirectory().wasOk());

        // The names cover extensions in mixed case, a second dot, a leading dot and no extension
        // at all. The content is irrelevant.
        for (auto* name : { "b.wav", "A.WAV", "c.Wav", "voice.1.wav", ".hidden", "noext", "notes.txt" })
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));

        // A folder whose name matches "*.wav" must not be listed as a file, and the file inside it
        // would show up if the search went into subfolders.
        ASSERT_TRUE (folder.getChildFile ("sub.wav").createDirectory().wasOk());
        ASSERT_TRUE (folder.getChildFile ("sub.wav").getChildFile ("deep.wav").replaceWithText ("x"));
    }

    void TearDown() override
    {
        // Comes before the deletion, because a test may have made the temporary folder the current
        // one and the process must not be left in a deleted directory.
        previousDirectory.setAsCurrentWorkingDirectory();
        folder.deleteRecursively();
    }

    struct Listing
    {
        juce::StringArray paths, names;
        // Starts at -1, so a call that never sets the count cannot pass for one that found
        // nothing.
        int count = -1;
    };

    static Listing find (const juce::String& folderName, const juce::String& pattern)
    {
        Listing listing;
        findFilesInDirectory (folderName, pattern, listing.paths, listing.names, listing.count);
        return listing;
    }

    // Keeps the order of its arguments, so each caller spells out the sorting it expects.
    juce::StringArray pathsOf (std::initializer_list<const char*> names) const
    {
        juce::StringArray paths;

        for (auto* name : names)
            paths.add (folder.getChildFile (name).getFullPathName());

        return paths;
    }

    juce::File previousDirectory = juce::File::getCurrentWorkingDirectory();
    juce::File folder = juce::File::createTempFile ("velmora_files");
};

TEST_F (FindFilesInDirectoryTest, WildcardMatchesWhateverTheCaseAndSortsWithoutCase)
{
    const auto listing = find (folder.getFullPathName(), "*.wav");

    EXPECT_EQ (listing.paths, pathsOf ({ "A.WAV", "b.wav", "c.Wav", "voice.1.wav" }));
    // Only the last extension is removed: "voice.1.wav" becomes "voice.1". Names and paths run in
    // parallel, with the same index for the same file.
    EXPECT_EQ (listing.names, juce::StringArray ({ "A", "b", "c", "voice.1" }));
    EXPECT_EQ (listing.count, 4);
}

TEST_F (FindFilesInDirectoryTest, AllFilesIncludingHiddenButNoFolders)
{
    const auto listing = find (folder.getFullPathName(), "*");

    EXPECT_EQ (listing.paths, pathsOf ({ ".hidden", "A.WAV", "b.wav", "c.Wav", "noext", "notes.txt", "voice.1.wav" }));
    // The leading dot of ".hidden" does not start an extension, so that name stays whole.
    EXPECT_EQ (listing.names, juce::StringArray ({ ".hidden", "A", "b", "c", "noext", "notes", "voice.1" }));
    EXPECT_EQ (listing.count, 7);
}

TEST_F (FindFilesInDirectoryTest, SeveralPatternsAndSingleCharacterWildcards)
{
    // Semicolons and commas both separate patterns, and a blank after the separator is ignored. A
    // question mark stands for exactly one character, which leaves out "voice.1.wav". The result
    // is one sorted list, not one group per pattern: "notes" comes last although its pattern is
    // first.
    EXPECT_EQ (find (folder.getFullPathName(), "*.TXT;?.wav").names, juce::StringArray ({ "A", "b", "c", "notes" }));
    EXPECT_EQ (find (folder.getFullPathName(), "*.txt, noext").names, juce::StringArray ({ "noext", "notes" }));
}

TEST_F (FindFilesInDirectoryTest, RelativeAndEmptyFolderNamesResolveAgainstTheWorkingDirectory)
{
    ASSERT_TRUE (folder.getParentDirectory().setAsCurrentWorkingDirectory());
    EXPECT_EQ (find (folder.getFileName(), "*.txt").paths, pathsOf ({ "notes.txt" }));

    // An empty folder name means the working directory itself, so the folder has to be current for
    // the next lookup.
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    EXPECT_EQ (find ({}, "*.txt").paths, pathsOf ({ "notes.txt" }));

    // A folder written with Windows separators in a document.
    ASSERT_TRUE (folder.getParentDirectory().setAsCurrentWorkingDirectory());
    EXPECT_EQ (find (folder.getFileName() + "\\sub.wav", "*.wav").names, juce::StringArray ({ "deep" }));
}

TEST_F (FindFilesInDirectoryTest, MissingFolderOrNoMatchLeavesTheListsEmpty)
{
    // An empty pattern matches nothing, unlike "*". All three cases must set the count to 0
    // instead of leaving it at -1.
    for (const auto& listing : { find (folder.getChildFile ("missing").getFullPathName(), "*"),
                                 find (folder.getFullPathName(), "*.flac"),
                                 find (folder.getFullPathName(), {}) })
    {
        EXPECT_TRUE (listing.paths.isEmpty());
        EXPECT_TRUE (listing.names.isEmpty());
        EXPECT_EQ (listing.count, 0);
    }
}

//==============================================================================
TEST (ResolveDocumentPath, WindowsSeparatorsRelativeAndAbsolutePaths)
{
    // This folder is never created: only paths are compared, so nothing needs to exist on disk.
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora_doc");

    EXPECT_EQ (resolveDocumentPath ("sounds\\kick.wav", base), base.getChildFile ("sounds").getChildFile ("kick.wav"));
    EXPECT_EQ (resolveDocumentPath ("sounds/kick.wav", base), base.getChildFile ("sounds").getChildFile ("kick.wav"));
    EXPECT_EQ (resolveDocumentPath ("..\\other\\a.png", base), base.getSiblingFile ("other").getChildFile ("a.png"));
    EXPECT_EQ (resolveDocumentPath ("/usr/share", base), juce::File ("/usr/share"));
    EXPECT_EQ (resolveDocumentPath ({}, base), base);
    // An empty base falls back to the working directory, and the backslash is still converted.
    EXPECT_EQ (resolveDocumentPath ("a\\b.txt", juce::File()), juce::File::getCurrentWorkingDirectory().getChildFile ("a/b.txt"));
}

//==============================================================================
TEST (ExpandUserDirectoryTokens, EachTokenBecomesItsFolder)
{
    struct Case
    {
        const char* token;
        juce::File::SpecialLocationType location;
    };

    const Case cases[] = {
        { "#USER_HOME_DIRECTORY", juce::File::userHomeDirectory },
        { "#USER_DESKTOP_DIRECTORY", juce::File::userDesktopDirectory },
        { "#USER_MUSIC_DIRECTORY", juce::File::userMusicDirectory },
        { "#USER_APPLICATION_DATA_DIRECTORY", juce::File::userApplicationDataDirectory },
        { "#USER_DOCUMENTS_DIRECTORY", juce::File::userDocumentsDirectory },
    };

    for (const auto& c : cases)
    {
        const auto folder = juce::File::getSpecialLocation (c.location).getFullPathName();
        ASSERT_TRUE (folder.isNotEmpty());
        // Without a trailing slash on the folder, the one after the token is the only separator in
        // the result.
        EXPECT_FALSE (folder.endsWith ("/")) << c.token;
        EXPECT_EQ (expandUserDirectoryTokens (juce::String (c.token) + "/presets"), folder + "/presets") << c.token;
    }
}

// One kind of token is expanded per call, chosen by a fixed order and not by its position in the
// text: home wins over desktop although desktop is written first. Every occurrence of the chosen
// token is replaced, as the second check shows. Matching is case-sensitive, and text without a
// token comes back unchanged.
TEST (ExpandUserDirectoryTokens, OnlyTheFirstTokenInOrderIsExpanded)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();

    EXPECT_EQ (expandUserDirectoryTokens ("#USER_DESKTOP_DIRECTORY/a;#USER_HOME_DIRECTORY/b"), "#USER_DESKTOP_DIRECTORY/a;" + home + "/b");
    EXPECT_EQ (expandUserDirectoryTokens ("#USER_HOME_DIRECTORY/a:#USER_HOME_DIRECTORY/b"), home + "/a:" + home + "/b");
    EXPECT_EQ (expandUserDirectoryTokens ("#user_home_directory/a"), "#user_home_directory/a");
    EXPECT_EQ (expandUserDirectoryTokens ("presets/factory"), "presets/factory");
    EXPECT_EQ (expandUserDirectoryTokens ({}), juce::String());
}
