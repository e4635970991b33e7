/*
 * Checks the ways a compile can fail: an engine error, too many channels, and an include of
 * something other than a regular file. Each test writes a document into a temporary folder, builds
 * a processor on it, creates a capturing logger and then calls compile(), so what the constructor
 * logs stays out of the captured lines. The logger is detached again before those lines are read.
 * The first test also points file descriptor 2 at a file, which catches what C and C++ code alike
 * write there.
 */
#include "ProcessorTestHelpers.h"

#include "processor/CompileChecks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** What the process writes to standard error while it lives. */
class CapturedStandardError
{
public:
    CapturedStandardError()
    {
        // Text still in the buffer belongs to the old target; without this flush it would turn up
        // in the file.
        std::fflush (stderr);
        saved = dup (STDERR_FILENO);
        const int file = open (path.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2 (file, STDERR_FILENO);
        // After dup2 descriptor 2 holds the file open by itself, so this one is no longer needed.
        close (file);
    }

    ~CapturedStandardError()
    {
        restore();
        path.deleteFile();
    }

    juce::String finish()
    {
        restore();
        return path.loadFileAsString();
    }

private:
    void restore()
    {
        // Makes a second call harmless: the destructor runs restore() again after finish() has
        // already done so.
        if (saved < 0)
            return;

        // Both flushes must come before dup2, or buffered text would go to the restored target and
        // be lost from the file.
        std::cerr.flush();
        std::fflush (stderr);
        dup2 (saved, STDERR_FILENO);
        close (saved);
        saved = -1;
    }

    const juce::File path = createUniqueTestFile ("velmora-stderr", ".txt");
    int saved = -1;
};

const juce::String silentInstrument = "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n  outs a(0.5), a(0.5)\nendin\n";
} // namespace

// A failed compile shows the engine's own messages in the order it wrote them, on standard error and
// in the log, and then one line naming the document.
TEST (CompileFailure, EngineMessagesThenTheDocumentGoToStandardErrorAndTheLog)
{
    TemporaryFolder folder;
    const auto document = folder.write ("Broken.csd", makeCsd ("ksmps = 32\ninstr 1\n  a1 nosuchopcode 3\n  outs a1, a1\nendin\n"));
    TestCsoundProcessor processor (document);

    CapturingLogger logger;
    CapturedStandardError standardError;
    EXPECT_FALSE (processor.compile());
    const auto errorText = standardError.finish();
    juce::Logger::setCurrentLogger (nullptr);

    const auto& log = logger.lines;
    const auto documentLine = "The document " + document.getFullPathName() + " did not compile; the instrument stays silent";
    ASSERT_FALSE (log.isEmpty());
    EXPECT_EQ (log[log.size() - 1], documentLine);

    // -1 stands for "not seen"; the tests for a negative value below keep the first match of each
    // text.
    int errorLine = -1, versionLine = -1;

    for (int i = 0; i < log.size(); ++i)
    {
        if (errorLine < 0 && log[i].contains ("nosuchopcode"))
            errorLine = i;
        if (versionLine < 0 && log[i].contains ("Csound version"))
            versionLine = i;
    }

    EXPECT_GE (errorLine, 0) << "the engine's error is not in the log:\n"
                             << log.joinIntoString ("\n");
    EXPECT_LT (errorLine, log.size() - 1);

    // The engine writes its banner before it parses the orchestra.
    if (versionLine >= 0)
        EXPECT_LT (versionLine, errorLine);

    EXPECT_TRUE (errorText.contains ("nosuchopcode")) << errorText;
    // trimEnd() drops the line end after the last message, so endsWith() compares the text alone.
    EXPECT_TRUE (errorText.trimEnd().endsWith (documentLine)) << errorText;
    EXPECT_LT (errorText.indexOf ("nosuchopcode"), errorText.indexOf (documentLine));
    EXPECT_TRUE (processesToSilence (processor));
}

// Channel counts beyond what any device offers are refused before the engine sees them.
TEST (CompileRefusal, ChannelCountsAboveTheCapFailTheCompile)
{
    struct Case
    {
        const char* header;
        bool compiles;
    };

    // The cap is inclusive: 256 compiles and 257 does not. Inputs are checked apart from outputs,
    // so 2 outputs with 300 inputs fail although 2 is fine.
    const Case cases[]{
        { "nchnls = 100000\n", false },
        { "nchnls = 2\nnchnls_i = 300\n", false },
        { "nchnls = 257\n", false },
        { "nchnls = 256\n", true },
        { "nchnls = 4\nnchnls_i = 256\n", true },
    };

    for (const auto& c : cases)
    {
        TemporaryFolder folder;
        TestCsoundProcessor processor (folder.write ("Channels.csd", makeCsd (juce::String (c.header) + "ksmps = 32\n0dbfs = 1\ninstr 1\nendin\n")));
        CapturingLogger logger;
        EXPECT_EQ (processor.compile(), c.compiles) << c.header;
        // JUCE keeps a plain pointer to the current logger, and this one dies at the end of the
        // pass.
        juce::Logger::setCurrentLogger (nullptr);

        if (! c.compiles)
        {
            EXPECT_TRUE (logger.lines.joinIntoString ("\n").contains ("more than the 256 channels")) << c.header;
            EXPECT_TRUE (processesToSilence (processor)) << c.header;
        }
    }
}

// An include of a device or a pipe would block the engine or fill the memory: it is refused first.
TEST (CompileRefusal, IncludesOfAnythingButARegularFileAreRefused)
{
    TemporaryFolder folder;
    const auto fifo = folder.folder.getChildFile ("pipe.orc");
    // Opening a pipe for reading blocks until a writer appears, and none does here.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    folder.write ("voice.orc", "instr 1\n  outs a(0.5), a(0.5)\nendin\n");
    folder.write ("nested.orc", "#include \"/dev/zero\"\n");

    struct Case
    {
        const char* include;
        const char* refusedName;
    };

    // Covers both delimiters, leading blanks and nesting: nested.orc is a regular file, yet the
    // compile is refused with the name found inside it. A null refusedName marks the include that
    // must compile.
    const Case cases[]{
        { "#include \"/dev/zero\"", "/dev/zero" },
        { "#include \"pipe.orc\"", "pipe.orc" },
        { "   #include |pipe.orc|", "pipe.orc" },
        { "#include \"nested.orc\"", "/dev/zero" },
        { "#include \"voice.orc\"", nullptr },
    };

    for (const auto& c : cases)
    {
        const auto document = folder.write ("Include.csd", makeCsd ("ksmps = 32\nnchnls = 2\n0dbfs = 1\n" + juce::String (c.include) + "\n", "i 1 0 1"));
        TestCsoundProcessor processor (document);
        CapturingLogger logger;
        // The counter is unsigned, so the difference taken below stays right even if it wraps in
        // between.
        const auto started = juce::Time::getMillisecondCounter();
        const bool compiled = processor.compile();
        juce::Logger::setCurrentLogger (nullptr);

        EXPECT_LT (juce::Time::getMillisecondCounter() - started, 5000u) << c.include;
        EXPECT_EQ (compiled, c.refusedName == nullptr) << c.include;

        if (c.refusedName != nullptr)
            EXPECT_TRUE (logger.lines.joinIntoString ("\n").contains (c.refusedName)) << c.include;
    }

    // Blanks inside the quotes belong to the name. A longer word that starts with #include, or a
    // directive behind a semicolon, gives an empty name.
    EXPECT_EQ (getIncludedName ("#include \"a b.orc\""), "a b.orc");
    EXPECT_EQ (getIncludedName ("#includestr \"x\""), "");
    EXPECT_EQ (getIncludedName ("; #include \"x\""), "");
}
