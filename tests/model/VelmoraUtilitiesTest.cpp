/*
 * Exercises free helper functions that read values from an orchestra header, find and resolve
 * files, expand folder tokens, format numbers, look up justifications, load typefaces and show
 * messages. Most tests are tables of inputs and expected results, including malformed ones. The
 * file and font tests work in a temporary folder that their fixture deletes afterwards. Some tests
 * change state shared by the whole process, namely the working directory, the global locale and
 * the current logger, and must reset it before the next test runs.
 */
#include "model/VelmoraUtilities.h"
#include "TestDisplay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <locale>
#include <thread>

namespace
{
// Wraps the section in a complete document, with the marker alone on its line directly above it.
// The newline before instr 1 ends the section's last line, so callers may leave theirs open. None
// of the added text sets a header value.
juce::String orchestra (const juce::String& instrumentsSection)
{
    return "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n" + instrumentsSection + "\ninstr 1\nasig oscili 0.2, 440\nouts asig, asig\nendin\n</CsInstruments>\n"
                                                                                                             "<CsScore>\ni1 0 1\n</CsScore>\n</CsoundSynthesizer>\n";
}

const juce::String typicalHeader = orchestra ("; header of the instrument\n"
                                              "sr = 48000 ; sample rate\n"
                                              "ksmps = 32 ; control period\n"
                                              "nchnls_i = 4\n"
                                              "nchnls = 2\n"
                                              "0dbfs = 1\n");
} // namespace

TEST (OrchestraHeaderValue, ReadsEveryValueOfARealHeader)
{
    // The number ends before the trailing comment, so "48000 ; sample rate" reads as 48000.
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "sr"), 48000);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "ksmps"), 32);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "nchnls_i"), 4);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "nchnls"), 2);
}

TEST (OrchestraHeaderValue, NameMustBeTheWholeTextBeforeTheEquals)
{
    // nchnls_i comes first; its "=" must not be read as the output channel count.
    const auto header = orchestra ("nchnls_i = 4\nnchnls = 2\n");
    // A plain search for the letters nchnls would stop at the first line and give 4.
    EXPECT_EQ (getOrchestraHeaderValue (header, "nchnls"), 2);
    EXPECT_EQ (getOrchestraHeaderValue (header, "nchnls_i"), 4);

    // Without an nchnls line of its own the default holds, whatever nchnls_i says.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("nchnls_i = 4\n"), "nchnls"), 2);

    // The name standing after the "=" (in an assignment) is no header line either.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("giRate = sr\n"), "sr"), -1);
}

TEST (OrchestraHeaderValue, ValueForms)
{
    struct Case
    {
        const char* section;
        const char* name;
        int expected;
    };

    // A fraction is cut off, so 44100.5 gives 44100, and a number too large for int is held at
    // INT_MAX. A line that is found but has no digits, such as $RATE, gives 0 rather than the
    // default -1. The name is case-sensitive, and of two sr lines the first counts. In the rows
    // with "; nchnls" and "Nchnls" no line matches, so the result is the default 2.
    const Case cases[] = {
        { "ksmps = 32 ; comment", "ksmps", 32 },
        { "sr=48000", "sr", 48000 },
        { "sr = 44100.5", "sr", 44100 },
        { "sr = $RATE", "sr", 0 },
        { "\tksmps\t=\t16", "ksmps", 16 },
        { "   nchnls   =   6   ", "nchnls", 6 },
        { "nchnls = -1", "nchnls", -1 },
        { "sr = 99999999999999", "sr", INT_MAX },
        { "; nchnls = 8", "nchnls", 2 },
        { "Nchnls = 8", "nchnls", 2 },
        { "sr = 44100\nsr = 96000", "sr", 44100 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getOrchestraHeaderValue (orchestra (c.section), c.name), c.expected) << c.section;
}

TEST (OrchestraHeaderValue, DefaultsWithoutTheMarkerLine)
{
    // The defaults depend on the name asked for: 2 for nchnls, and -1 for sr, ksmps and the empty
    // name.
    const juce::String noMarker = "sr = 48000\nnchnls = 4\n";
    EXPECT_EQ (getOrchestraHeaderValue (noMarker, "nchnls"), 2);
    EXPECT_EQ (getOrchestraHeaderValue (noMarker, "sr"), -1);

    // Text other than whitespace beside the marker hides it.
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments> ; orchestra\nnchnls = 4\n", "nchnls"), 2);
    // The same text without the trailing comment gives 4, which shows that the comment was what
    // hid the marker above.
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\nnchnls = 4\n", "nchnls"), 4);

    EXPECT_EQ (getOrchestraHeaderValue ({}, "ksmps"), -1);
    // An empty name matches no line, even in a complete header.
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, {}), -1);
}

// The engine reads the orchestra from a tag line with whitespace around the tag, so the header is read there too.
TEST (OrchestraHeaderValue, MarkerLineMayBeSurroundedByWhitespace)
{
    for (const auto* tagLine : { "  <CsInstruments>", "\t<CsInstruments>", "<CsInstruments>  ", " \t <CsInstruments>\t " })
    {
        // The document is built by hand here because orchestra() writes the tag without
        // surrounding whitespace.
        const auto text = "<CsoundSynthesizer>\n" + juce::String (tagLine) + "\nsr = 48000\nksmps = 16\nnchnls = 4\n</CsInstruments>\n";
        EXPECT_EQ (getOrchestraHeaderValue (text, "nchnls"), 4) << tagLine;
        EXPECT_EQ (getOrchestraHeaderValue (text, "sr"), 48000) << tagLine;
        EXPECT_EQ (getOrchestraHeaderValue (text, "ksmps"), 16) << tagLine;
    }
}

TEST (OrchestraHeaderValue, LineEndings)
{
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\r\nsr = 48000\r\nksmps = 16\r\n", "ksmps"), 16);
    // A lone carriage return has to end a line too. Otherwise the whole text would be one line,
    // the marker would not stand alone on it, and ksmps would give -1.
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\rsr = 48000\rksmps = 16\r", "ksmps"), 16);
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\rsr = 48000\rksmps = 16\r", "sr"), 48000);
}

TEST (OrchestraHeaderValue, BlockComments)
{
    // A commented-out header line is not read.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("/*\nksmps = 16\n*/\nksmps = 64"), "ksmps"), 64);

    // A comment spanning the line break joins the lines: ksmps now stands after sr's "=".
    const auto joined = orchestra ("sr = 44100 /* old rate\n*/ ksmps = 64");
    // With the comment gone, the line reads "sr = 44100  ksmps = 64". The text before its first
    // "=" is sr, so ksmps has no line of its own and gives -1.
    EXPECT_EQ (getOrchestraHeaderValue (joined, "ksmps"), -1);
    EXPECT_EQ (getOrchestraHeaderValue (joined, "sr"), 44100);

    // A stray closer in a line comment is dropped and the later comment is still stripped.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("; stray */ here\n/*\nksmps = 16\n*/\nksmps = 64"), "ksmps"), 64);

    // An opener that is never closed stays in the text and hides nothing.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("ksmps = 10\n/* never closed"), "ksmps"), 10);

    // Comments before the marker go as well, even when they hold the marker itself.
    EXPECT_EQ (getOrchestraHeaderValue ("/*\n<CsInstruments>\nnchnls = 8\n*/\n<CsInstruments>\nnchnls = 3\n", "nchnls"), 3);
}

TEST (OrchestraHeaderValue, DocumentWithThousandsOfCommentsStaysFastAndCorrect)
{
    juce::String section;

    // Puts one comment at the start of each of 5000 lines, all of which must be removed before the
    // real nchnls line is reached.
    for (int i = 0; i < 5000; ++i)
        section << "/* voice " << i << " */ giVoice" << i << " init " << i << "\n";

    // The commented 8 stands before the real 6, so a reader that gave up on stripping after many
    // comments would return 8.
    section << "/*\nnchnls = 8\n*/\nnchnls = 6\n";

    // Stray closers by the hundred thousand, and an opener that is never closed at the end.
    const auto strays = "<CsInstruments>\n" + juce::String::repeatedString ("*/", 100000) + "\nnchnls = 5\n/* open";

    // Both calls share one limit of 5000 milliseconds. The strays alone are 200000 characters, so
    // a reader that searched or copied the whole text again for each closer would do work growing
    // with the square of the length.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (getOrchestraHeaderValue (orchestra (section), "nchnls"), 6);
    EXPECT_EQ (getOrchestraHeaderValue (strays, "nchnls"), 5);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
}

//==============================================================================
class FindFilesInDirectoryTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body but still run TearDown, so a
    // half-built folder is deleted as well.
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory().wasOk());

        for (auto* name : { "b.wav", "A.WAV", "c.Wav", "voice.1.wav", ".hidden", "noext", "notes.txt" })
            ASSERT_TRUE (folder.getChildFile (name).replaceWithText ("x"));

        // A folder whose name matches *.wav, with a matching file inside: the first shows up if
        // folders are listed, the second if the search goes into subfolders.
        ASSERT_TRUE (folder.getChildFile ("sub.wav").createDirectory().wasOk());
        ASSERT_TRUE (folder.getChildFile ("sub.wav").getChildFile ("deep.wav").replaceWithText ("x"));
    }

    void TearDown() override
    {
        // This comes before the deletion because a test may have made the folder itself the
        // working directory, and the process would then be left in a directory that no longer
        // exists.
        previousDirectory.setAsCurrentWorkingDirectory();
        folder.deleteRecursively();
    }

    struct Listing
    {
        juce::StringArray paths, names;
        // Starts at -1 so that an expected 0 proves the function wrote the count.
        int count = -1;
    };

    static Listing find (const juce::String& folderName, const juce::String& pattern)
    {
        Listing listing;
        findFilesInDirectory (folderName, pattern, listing.paths, listing.names, listing.count);
        return listing;
    }

    // Builds full paths in the order given, so comparing with the result checks the sorting as
    // well as the contents.
    juce::StringArray pathsOf (std::initializer_list<const char*> names) const
    {
        juce::StringArray paths;

        for (auto* name : names)
            paths.add (folder.getChildFile (name).getFullPathName());

        return paths;
    }

    // Read when the fixture is constructed, before the test body can change the working directory.
    // GoogleTest constructs a new fixture for each test.
    juce::File previousDirectory = juce::File::getCurrentWorkingDirectory();
    // This just picks an unused name in the temp directory; SetUp creates the folder.
    juce::File folder = juce::File::createTempFile ("velmora_files");
};

TEST_F (FindFilesInDirectoryTest, WildcardMatchesWhateverTheCaseAndSortsWithoutCase)
{
    const auto listing = find (folder.getFullPathName(), "*.wav");

    EXPECT_EQ (listing.paths, pathsOf ({ "A.WAV", "b.wav", "c.Wav", "voice.1.wav" }));
    // Just the last extension is dropped, so voice.1.wav becomes voice.1.
    EXPECT_EQ (listing.names, juce::StringArray ({ "A", "b", "c", "voice.1" }));
    EXPECT_EQ (listing.count, 4);
}

TEST_F (FindFilesInDirectoryTest, AllFilesIncludingHiddenButNoFolders)
{
    const auto listing = find (folder.getFullPathName(), "*");

    EXPECT_EQ (listing.paths, pathsOf ({ ".hidden", "A.WAV", "b.wav", "c.Wav", "noext", "notes.txt", "voice.1.wav" }));
    // The dot that begins .hidden does not start an extension, so the name stays whole.
    EXPECT_EQ (listing.names, juce::StringArray ({ ".hidden", "A", "b", "c", "noext", "notes", "voice.1" }));
    EXPECT_EQ (listing.count, 7);
}

TEST_F (FindFilesInDirectoryTest, SeveralPatternsAndSingleCharacterWildcards)
{
    // The question mark stands for exactly one character, so voice.1.wav is left out. Patterns may
    // be separated by semicolons or commas, with a space after the comma. Matches are sorted
    // together rather than pattern by pattern: notes comes last although its pattern is first.
    EXPECT_EQ (find (folder.getFullPathName(), "*.TXT;?.wav").names, juce::StringArray ({ "A", "b", "c", "notes" }));
    EXPECT_EQ (find (folder.getFullPathName(), "*.txt, noext").names, juce::StringArray ({ "noext", "notes" }));
}

TEST_F (FindFilesInDirectoryTest, RelativeAndEmptyFolderNamesResolveAgainstTheWorkingDirectory)
{
    // From the parent directory, the folder's bare name is a valid relative path.
    ASSERT_TRUE (folder.getParentDirectory().setAsCurrentWorkingDirectory());
    EXPECT_EQ (find (folder.getFileName(), "*.txt").paths, pathsOf ({ "notes.txt" }));

    // An empty folder name means the working directory itself, so this has to be the folder with
    // the files.
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    EXPECT_EQ (find ({}, "*.txt").paths, pathsOf ({ "notes.txt" }));

    // A folder written with Windows separators in a document.
    ASSERT_TRUE (folder.getParentDirectory().setAsCurrentWorkingDirectory());
    EXPECT_EQ (find (folder.getFileName() + "\\sub.wav", "*.wav").names, juce::StringArray ({ "deep" }));
}

TEST_F (FindFilesInDirectoryTest, MissingFolderOrNoMatchLeavesTheListsEmpty)
{
    // Three different causes with the same outcome: the folder does not exist, nothing has that
    // extension, or the pattern is empty.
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
    // The folder is not created here; the checks compare paths and need nothing on disk.
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora_doc");

    EXPECT_EQ (resolveDocumentPath ("sounds\\kick.wav", base), base.getChildFile ("sounds").getChildFile ("kick.wav"));
    EXPECT_EQ (resolveDocumentPath ("sounds/kick.wav", base), base.getChildFile ("sounds").getChildFile ("kick.wav"));
    // The two dots climb out of the base, so the result lies beside velmora_doc and not in it.
    EXPECT_EQ (resolveDocumentPath ("..\\other\\a.png", base), base.getSiblingFile ("other").getChildFile ("a.png"));
    EXPECT_EQ (resolveDocumentPath ("/usr/share", base), juce::File ("/usr/share"));
    EXPECT_EQ (resolveDocumentPath ({}, base), base);
    // An empty base File falls back to the working directory.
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
        // An empty folder would reduce the expected text to "/presets", and the comparison would
        // say little about the token.
        ASSERT_TRUE (folder.isNotEmpty());
        // Without a trailing slash here, the folder and "/presets" join with a single one.
        EXPECT_FALSE (folder.endsWith ("/")) << c.token;
        EXPECT_EQ (expandUserDirectoryTokens (juce::String (c.token) + "/presets"), folder + "/presets") << c.token;
    }
}

TEST (ExpandUserDirectoryTokens, OnlyTheFirstTokenInOrderIsExpanded)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();

    // The order is that of the function, not of the text: the home token is expanded although the
    // desktop token stands before it, and the desktop token then stays as written.
    EXPECT_EQ (expandUserDirectoryTokens ("#USER_DESKTOP_DIRECTORY/a;#USER_HOME_DIRECTORY/b"), "#USER_DESKTOP_DIRECTORY/a;" + home + "/b");
    // Every occurrence of the chosen token is replaced, not just the first.
    EXPECT_EQ (expandUserDirectoryTokens ("#USER_HOME_DIRECTORY/a:#USER_HOME_DIRECTORY/b"), home + "/a:" + home + "/b");
    EXPECT_EQ (expandUserDirectoryTokens ("#user_home_directory/a"), "#user_home_directory/a");
    EXPECT_EQ (expandUserDirectoryTokens ("presets/factory"), "presets/factory");
    EXPECT_EQ (expandUserDirectoryTokens ({}), juce::String());
}

//==============================================================================
TEST (FormatValueText, FixedAndGeneralForms)
{
    struct Case
    {
        double value;
        int decimals;
        const char* prefix;
        const char* postfix;
        const char* expected;
    };

    // A positive count gives that many fixed decimals. Zero or a negative count gives the general
    // form with up to six significant digits, so 2/3 becomes 0.666667 and 1234567 becomes
    // 1.23457e+06. -1.25 is exact in binary and lies halfway between two results; it goes to the
    // even digit, -1.2. Prefix and postfix are added as they are, so any space must be part of
    // them.
    const Case cases[] = {
        { 0.5, 2, "", " Hz", "0.50 Hz" },
        { 3.0, 0, "x", "", "x3" },
        { 0.5, 0, "", "", "0.5" },
        { 1234567.0, 0, "", "", "1.23457e+06" },
        { 0.0000123, 0, "", "", "1.23e-05" },
        { 2.0 / 3.0, -3, "", "", "0.666667" },
        { -1.25, 1, "gain ", " dB", "gain -1.2 dB" },
        { 1.005, 3, "", "", "1.005" },
        { 440.0, 1, "", "Hz", "440.0Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatValueText (c.value, c.decimals, c.prefix, c.postfix), juce::String (c.expected)) << c.expected;
}

TEST (FormatValueText, HugeDecimalCountIsBounded)
{
    const auto text = formatValueText (0.25, 1000000000, {}, {});
    // The 2 counts the characters of "0."; the decimals that follow stop at the limit, not at the
    // billion asked for.
    EXPECT_EQ (text.length(), 2 + maxFormattedDecimalPlaces);
    EXPECT_TRUE (text.startsWith ("0.25000"));
}

namespace
{
// Number punctuation that would turn 1234.5 with two decimals into 1.234,50, so both the decimal
// point and the grouping reveal a formatter that follows the global locale.
struct CommaDecimalPoint : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};
} // namespace

TEST (FormatValueText, IgnoresTheProcessLocale)
{
    // The locale object takes ownership of the facet, so nothing here deletes it.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimalPoint));
    const auto fixed = formatValueText (1234.5, 2, {}, {});
    const auto general = formatValueText (1234.5, 0, {}, {});
    // Put back before the checks, so that failure messages and later tests do not use the comma
    // locale.
    std::locale::global (previous);

    EXPECT_EQ (fixed, "1234.50");
    EXPECT_EQ (general, "1234.5");
}

//==============================================================================
TEST (JustificationFromName, NamesCompareExactly)
{
    struct Case
    {
        const char* name;
        int flags;
    };

    // The numbers are JUCE justification flags. 36 is 4 + 32, centred both ways, and 12 is 4 + 8,
    // centred at the top. Any name without an exact match gives 2, right; this includes "bottom",
    // the spelling "center", other capitals and the empty name.
    const Case cases[] = {
        { "centre", 36 },
        { "left", 1 },
        { "top", 12 },
        { "right", 2 },
        { "Centre", 2 },
        { "center", 2 },
        { "LEFT", 2 },
        { " left", 2 },
        { "", 2 },
        { "bottom", 2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getJustificationFromName (c.name).getFlags(), c.flags) << c.name;
}

//==============================================================================
class LoadTypefaceTest : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    // Not every machine has this font, so code that needs it first checks that the file exists.
    juce::File fontFile{ "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" };
    juce::File folder = juce::File::createTempFile ("velmora_fonts");
};

TEST_F (LoadTypefaceTest, RealFontGivesAUsableTypeface)
{
    if (! fontFile.existsAsFile())
        GTEST_SKIP() << "no DejaVu font installed";

    const auto typeface = loadTypefaceFromFile (fontFile);
    ASSERT_NE (typeface, nullptr);
    // The name comes from the font's own data; the file is called DejaVuSans, without a space.
    EXPECT_EQ (typeface->getName(), "DejaVu Sans");

    const juce::Font font (typeface);
    EXPECT_GT (font.getStringWidthFloat ("Velmora"), 0.0f);
}

TEST_F (LoadTypefaceTest, NoTypefaceFromWhatIsNotAFont)
{
    ASSERT_TRUE (folder.createDirectory().wasOk());

    // The extension is that of a font, so the contents must decide.
    const auto textFile = folder.getChildFile ("readme.ttf");
    ASSERT_TRUE (textFile.replaceWithText ("not a font at all"));

    EXPECT_EQ (loadTypefaceFromFile (juce::File()), nullptr);
    EXPECT_EQ (loadTypefaceFromFile (folder), nullptr);
    EXPECT_EQ (loadTypefaceFromFile (folder.getChildFile ("missing.ttf")), nullptr);
    EXPECT_EQ (loadTypefaceFromFile (textFile), nullptr);

    const auto emptyFile = folder.getChildFile ("empty.ttf");
    ASSERT_TRUE (emptyFile.create().wasOk());
    EXPECT_EQ (loadTypefaceFromFile (emptyFile), nullptr);

    // The other cases need no installed font, so a missing one leaves out just this part instead
    // of skipping the test.
    if (fontFile.existsAsFile())
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (fontFile.loadFileAsData (data));
        const auto truncated = folder.getChildFile ("truncated.ttf");
        // The first 64 bytes are those of a real font, so looking at the start of the file alone
        // is not enough to reject it.
        ASSERT_TRUE (truncated.replaceWithData (data.getData(), 64));
        EXPECT_EQ (loadTypefaceFromFile (truncated), nullptr);
    }
}

//==============================================================================
namespace
{
// Keeps messages in memory for the checks. JUCE does not own the current logger, so a test must
// unset it before this object goes out of scope.
struct CapturingLogger : juce::Logger
{
    void logMessage (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

/** Inspects the first modal window once it is up, then closes it as a user would. */
struct ModalWindowCloser : juce::Timer
{
    // Runs from the modal loop inside showMessageWindow, the one place where the test can act
    // while that call is blocking. Until a window is up, modal is null, the cast gives null too,
    // and just the tick count rises.
    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);

        if (auto* alert = dynamic_cast<juce::AlertWindow*> (modal))
        {
            // Everything is copied before exitModalState, because the window may be gone once the
            // modal loop ends.
            title = alert->getName();
            buttons = alert->getNumButtons();
            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child))
                    buttonText = button->getButtonText();

            description = alert->getDescription();
            lookAndFeel = &alert->getLookAndFeel();
            alert->exitModalState (1);
            stopTimer();
        }
        else if (++ticks > 250 && modal != nullptr)
        {
            // Closes a modal component that is not an AlertWindow after more than 250 ticks, about
            // five seconds at 20 ms, so the test fails on its checks instead of hanging.
            modal->exitModalState (0);
            stopTimer();
        }
    }

    juce::String title, buttonText, description;
    int buttons = 0, ticks = 0;
    // Kept for comparing addresses only.
    juce::LookAndFeel* lookAndFeel = nullptr;
};
} // namespace

TEST (ShowMessageWindow, ModalAlertTitledVelmoraMessageWithOneOkButton)
{
    // prepareTestDisplay runs first, and the display is queried only if it succeeds.
    if (! prepareTestDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    juce::LookAndFeel_V3 lookAndFeel;
    ModalWindowCloser closer;
    // The timer must be running before the call below, which does not return until the window has
    // been closed.
    closer.startTimer (20);

    showMessageWindow ("Script error on line 3", &lookAndFeel);

    EXPECT_EQ (closer.title, "Velmora Message");
    EXPECT_EQ (closer.description, "Velmora Message. Script error on line 3");
    EXPECT_EQ (closer.buttons, 1);
    EXPECT_EQ (closer.buttonText, "Ok");
    EXPECT_EQ (closer.lookAndFeel, &lookAndFeel);
    // The window must be gone from the modal stack as well as answered.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST (ShowMessageWindow, WithoutAScreenTheMessageGoesToTheLog)
{
    // The opposite condition to the window test: with a display present, the call would open a
    // window that nothing here closes.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        GTEST_SKIP() << "a display is present";

    CapturingLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    showMessageWindow ("no screen here", nullptr);
    // Must happen before logger is destroyed, or JUCE would keep a pointer to a dead object.
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_TRUE (logger.messages.contains ("Velmora Message: no screen here"));
}

TEST (ShowMessageWindow, OffTheMessageThreadTheMessageGoesToTheLog)
{
    CapturingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    // Set after the call, so it shows that showMessageWindow came back on the other thread instead
    // of waiting for an answer.
    std::atomic<bool> returned{ false };
    std::thread caller ([&returned]
                        {
        showMessageWindow ("engine failed", nullptr);
        returned = true; });
    // Joining before the logger is unset and read means the thread can no longer be adding
    // messages.
    caller.join();

    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_TRUE (returned);
    EXPECT_TRUE (logger.messages.contains ("Velmora Message: engine failed"));
}

//==============================================================================
TEST (OrchestraHeaderValue, ScrambledDocumentsGiveAValueOrTheDefault)
{
    // Fragments that the reader treats specially, shuffled into many malformed documents.
    const juce::StringArray fragments{ "/*", "*/", "/", "*", ";", "=", "\n", "\r", "\r\n", "\t", " ", "nchnls", "nchnls_i",
                                       "<CsInstruments>", "4", "-7", "99999999999", ".5", "x", "$M" };
    // The fixed seed gives the same documents on every run, so a failure can be repeated.
    juce::Random random (20261221);

    for (int document = 0; document < 3000; ++document)
    {
        juce::String text;

        // The random count is drawn once, in the initialiser, and gives 0 to 59 fragments; an
        // empty document is among the possible inputs.
        for (int i = random.nextInt (60); --i >= 0;)
            text << fragments[random.nextInt (fragments.size())];

        const auto value = getOrchestraHeaderValue (text, "nchnls");

        // The result is certain only when the marker is absent: then it must be the default 2.
        // With a marker, any number may be read, and the test just requires the call to return.
        if (! text.contains ("<CsInstruments>"))
            EXPECT_EQ (value, 2) << text;
    }
}
