#include "ProcessorTestHelpers.h"
#include "WidgetSyncFixtures.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
const juce::String quietOptions = "-n -+rtmidi=NULL -M0 -Q0";

/** Runs the processor until the condition holds (asked once per block), for at most the number of blocks. */
bool renderUntil (juce::AudioProcessor& processor, const std::function<bool()>& condition, int blocks = 2000)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int i = 0; i < blocks; ++i)
    {
        if (condition())
            return true;

        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    return false;
}

/** A framework processor on a document written with options of the test's choice. */
struct DocumentProcessor
{
    DocumentProcessor (const juce::String& widgets, const juce::String& orchestra, const juce::String& score)
        : document (folder.write ("Services.csd", makeCsd (orchestra, score, widgets, quietOptions)))
    {
        const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
        processor = std::make_unique<SyncTestProcessor> (document);
        previousDirectory.setAsCurrentWorkingDirectory();
    }

    TestFolder folder;
    juce::File document;
    std::unique_ptr<SyncTestProcessor> processor;
};

const juce::String orchestraHeader = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n";

/** A document of the header and the instruments, with options that keep displays on. */
juce::File writeDocument (const TestFolder& folder, const juce::String& name, const juce::String& instruments, const juce::String& score)
{
    return folder.write (name, makeCsd (orchestraHeader + instruments, score, {}, quietOptions));
}

const juce::String displayingOrchestra = orchestraHeader + "instr 1\nasig oscili 0.5, 441\ndisplay asig, 0.05\nouts asig, asig\nendin\n";
} // namespace

TEST (EngineServices, GraphWindowsOfARealOrchestraReachTheSignalStore)
{
    DocumentProcessor loaded ("form size(200, 200)\nsignaldisplay bounds(0, 0, 200, 100) signalVariable(\"asig\")",
                              displayingOrchestra, "i1 0 60");
    ASSERT_TRUE (loaded.processor->csdCompiledWithoutError());

    auto& processor = *loaded.processor;
    ASSERT_TRUE (renderUntil (processor, [&]
                              { return processor.consumeSignalUpdateFlag ("asig"); }));

    const auto window = processor.findSignalDisplay ("asig", "waveform");
    EXPECT_TRUE (window.caption.contains ("asig")) << window.caption;
    EXPECT_EQ (window.variableName, "asig");
    ASSERT_GT (window.samples.size(), 100);

    float peak = 0.0f;
    for (const auto value : window.samples)
        peak = juce::jmax (peak, std::abs (value));
    EXPECT_NEAR (peak, 0.5f, 0.05f) << "the drawn points are the signal's";

    EXPECT_FALSE (processor.consumeSignalUpdateFlag ("asig"));
    EXPECT_TRUE (processor.findSignalDisplay ("asig", "spectroscope").caption.isEmpty());
}

TEST (EngineServices, DocumentsWithoutASignalDisplayKeepDisplaysOff)
{
    DocumentProcessor loaded ("form size(200, 200)", displayingOrchestra, "i1 0 60");
    ASSERT_TRUE (loaded.processor->csdCompiledWithoutError());

    renderUntil (
        *loaded.processor, []
        { return false; },
        200);
    EXPECT_TRUE (loaded.processor->findSignalDisplay ("asig", "").caption.isEmpty());
}

TEST (EngineServices, ConsoleDropsNoticesAndKeepsTheEnginesOrder)
{
    TestFolder folder;
    TestCsoundProcessor processor (writeDocument (folder, "Console.csd",
                                                  "instr 1\nprints \"first line\\n\"\nprints \"instr 2 is muted\\n\"\n"
                                                  "prints \"midi channel 1 now\\n\"\nprints \"last line\\n\"\nendin\n",
                                                  "i1 0 0.01\nf 0 60"));
    ASSERT_TRUE (processor.compile());

    EXPECT_TRUE (processor.collectConsoleMessages().contains (CsoundPluginProcessor::getVersionMessage().trim()));
    EXPECT_EQ (processor.collectConsoleMessages(), "") << "each collection holds only new messages";

    juce::String text;
    ASSERT_TRUE (renderUntil (
        processor, [&]
        { return (text += processor.collectConsoleMessages()).contains ("last line"); },
        100));

    EXPECT_TRUE (text.contains ("first line"));
    EXPECT_LT (text.indexOf ("first line"), text.indexOf ("last line"));
    EXPECT_FALSE (text.contains ("is muted"));
    EXPECT_FALSE (text.contains ("midi channel"));
}

TEST (EngineServices, EndOfPerformanceSuspendsProcessingOnce)
{
    TestFolder folder;
    TestCsoundProcessor processor (writeDocument (folder, "End.csd", "instr 1\nendin\n", "i1 0 0.01\ne"));
    ASSERT_TRUE (processor.compile());
    ASSERT_TRUE (renderUntil (processor, [&]
                              { return processor.hasEngineFinished(); }));

    processor.collectConsoleMessages();
    EXPECT_TRUE (processor.isSuspended());

    // The user (or a reload) resumed it: the next collections leave it running.
    processor.suspendProcessing (false);
    processor.collectConsoleMessages();
    processor.collectConsoleMessages();
    EXPECT_FALSE (processor.isSuspended());
}

TEST (EngineServices, TablesAreReadStatedAndRegenerated)
{
    TestFolder folder;
    TestCsoundProcessor processor (writeDocument (folder, "Tables.csd",
                                                  "gi1 ftgen 1, 0, 1024, 10, 1\ngi3 ftgen 3, 0, 16, 10, 1\ninstr 1\nendin\n", "f 0 60"));
    EXPECT_TRUE (processor.readTableValues (1).isEmpty()) << "nothing is compiled yet";
    EXPECT_EQ (processor.getTableStatement (1), juce::StringArray (juce::String()));

    ASSERT_TRUE (processor.compile());

    const auto sine = processor.readTableValues (1);
    ASSERT_EQ (sine.size(), 1024);
    EXPECT_NEAR (sine[256], 1.0f, 1.0e-6f);
    EXPECT_TRUE (processor.readTableValues (99).isEmpty());

    EXPECT_EQ (processor.getTableStatement (3), juce::StringArray ({ "", "3", "0", "16", "10", "1" }));
    EXPECT_EQ (processor.getTableStatement (99), juce::StringArray (juce::String()));

    // A GEN 7 view with handles at the start, middle and end: a triangle.
    juce::Array<float, juce::CriticalSection> shown;
    EXPECT_EQ (processor.updateFunctionTable (1, 1024, 7, { 0, 0, 512, 1, 512, 0 }, shown), "f 1 0 1024 7 0 512 1 512 0 1 0");
    ASSERT_EQ (shown.size(), 1024);
    EXPECT_NEAR (shown[512], 1.0f, 1.0e-6f);
    EXPECT_NEAR (shown[256], 0.5f, 1.0e-3f);

    EXPECT_EQ (processor.updateFunctionTable (1, 1024, 5, { 0, 0, 512, 1, 512, 0 }, shown), "f 1 0 1024 5 1e-05 512 1 512 1e-05 1 1e-05");
    EXPECT_EQ (processor.updateFunctionTable (1, 1024, 2, { 0.5, 0.25 }, shown), "f 1 0 1024 2 0.5 0.25");
    EXPECT_EQ (processor.updateFunctionTable (1, 1024, 10, { 1 }, shown), "") << "only GEN 2, 5 and 7 are edited";

    EXPECT_EQ (processor.updateFunctionTable (1, 1024, 7, { 0, 0, 512, 1, 512, 0 }, shown), "f 1 0 1024 7 0 512 1 512 0 1 0");
    ASSERT_TRUE (renderUntil (
        processor, [&]
        { return std::abs (processor.readTableValues (1)[512] - 1.0f) < 1.0e-6f; },
        10))
        << "the score line rebuilt the real table";
}

namespace
{
/** An engine-hosting processor, compiled, on a document of the header, the instruments and the score. */
struct CompiledDocument
{
    CompiledDocument (const juce::String& name, const juce::String& instruments, const juce::String& score,
                      const juce::String& options = quietOptions)
        : processor (folder.write (name, makeCsd (orchestraHeader + instruments, score, {}, options)))
        , compiled (processor.compile())
    {
    }

    TestFolder folder;
    TestCsoundProcessor processor;
    const bool compiled;
};

/** An audio thread as a device drives one: blocks of 256 frames, each under the processor's
    callback lock, with a pause between them; it keeps the longest wait for the lock.
*/
class AudioThread
{
public:
    AudioThread (juce::AudioProcessor& p, std::chrono::microseconds pauseBetweenBlocks)
        : processor (p)
        , pause (pauseBetweenBlocks)
        , thread ([this]
                  { run(); })
    {
        while (blocks.load() < 2)
            std::this_thread::yield();
    }

    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;

        if (thread.joinable())
            thread.join();
    }

    /** The longest wait for the lock since the last call, in milliseconds. */
    double takeLongestWait() { return longestWait.exchange (0.0) * 1000.0; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (running)
        {
            const auto start = std::chrono::steady_clock::now();

            {
                const juce::ScopedLock sl (processor.getCallbackLock());
                const auto waited = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
                longestWait = juce::jmax (longestWait.load(), waited);
                processor.processBlock (buffer, midi);
            }

            ++blocks;
            std::this_thread::sleep_for (pause);
        }
    }

    juce::AudioProcessor& processor;
    const std::chrono::microseconds pause;
    std::atomic<bool> running{ true };
    std::atomic<double> longestWait{ 0.0 };
    std::atomic<int> blocks{ 0 };
    std::thread thread;
};
} // namespace

// Two million points take tens of milliseconds to copy: in one piece under the callback lock that
// is a dropout of several blocks. In steps, the audio thread waits for one step at most.
TEST (EngineServices, ALongTableIsReadWithoutKeepingTheAudioThreadWaiting)
{
    CompiledDocument loaded ("Long.csd", "gilong ftgen 1, 0, 2097152, -7, 0, 2097152, 1\ninstr 1\nasig poscil 0.1, 220\nouts asig, asig\nendin\n",
                             "i 1 0 3600");
    ASSERT_TRUE (loaded.compiled);
    auto& processor = loaded.processor;

    AudioThread audio (processor, std::chrono::microseconds (200));
    audio.takeLongestWait();
    const auto values = processor.readTableValues (1);
    audio.stop(); // a wait is counted once the lock is taken
    const auto longestWait = audio.takeLongestWait();

    ASSERT_EQ (values.size(), 2097152);
    EXPECT_FLOAT_EQ (values[0], 0.0f);
    EXPECT_NEAR (values[1048576], 0.5f, 1.0e-6f);
    EXPECT_NEAR (values[2097151], 1.0f, 1.0e-5f);

    // A block at 256 frames and 44.1 kHz lasts 5.8 ms; the bound leaves room for a loaded machine.
    EXPECT_LT (longestWait, 20.0) << "the audio thread waited " << longestWait << " ms for the lock";
}

// The instrument keeps replacing table 1, by one of two sizes and contents (all 0s or all 1s), while
// the message thread reads it: every read gives one whole table or, after repeated replacements,
// nothing; never a mixture and never memory the engine has freed.
TEST (EngineServices, ATableReplacedDuringAReadIsReadAgainWhole)
{
    const juce::String instruments = "gitab ftgen 1, 0, 98304, -7, 0, 98304, 0\n"
                                     "instr 1\n"
                                     "  kcount init 0\n"
                                     "  if metro:k (60) == 1 then\n"
                                     "    kcount += 1\n"
                                     "    event \"i\", 2, 0, 0.01, kcount % 2\n"
                                     "  endif\n"
                                     "endin\n"
                                     "instr 2\n"
                                     "  if p4 == 0 then\n"
                                     "    itab ftgen 1, 0, 98304, -7, 0, 98304, 0\n"
                                     "  else\n"
                                     "    itab ftgen 1, 0, 131072, -7, 1, 131072, 1\n"
                                     "  endif\n"
                                     "  turnoff\n"
                                     "endin\n";
    CompiledDocument loaded ("Replaced.csd", instruments, "i 1 0 3600", quietOptions + " -m0");
    ASSERT_TRUE (loaded.compiled);
    auto& processor = loaded.processor;

    // About six times faster than real time: the table changes every few milliseconds.
    AudioThread audio (processor, std::chrono::microseconds (1000));
    int whole[2] = { 0, 0 }, empty = 0, broken = 0;
    const auto end = juce::Time::getMillisecondCounter() + 3000;

    while (juce::Time::getMillisecondCounter() < end)
    {
        const auto values = processor.readTableValues (1);

        if (values.isEmpty())
        {
            ++empty;
            continue;
        }

        const auto expected = values.size() == 98304 ? 0.0f : 1.0f;
        bool uniform = values.size() == 98304 || values.size() == 131072;

        for (const auto v : values)
            uniform = uniform && v == expected;

        ++(uniform ? whole[(int) expected] : broken);
    }

    audio.stop();
    EXPECT_EQ (broken, 0) << "mixed or misread tables";
    EXPECT_GT (whole[0] + whole[1], 10) << "whole tables read; " << empty << " reads gave up";
}

// An edit never waits for the audio thread: here a block that takes a second holds the callback
// lock, and the edits go on while it does. The engine takes them between its control periods.
TEST (EngineServices, EditsGoInWhileTheAudioThreadHoldsTheLock)
{
    CompiledDocument loaded ("Edits.csd", "gitri ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0\ninstr 1\nendin\n", "f 0 60");
    ASSERT_TRUE (loaded.compiled);
    auto& processor = loaded.processor;

    juce::Array<float, juce::CriticalSection> shown;
    ASSERT_TRUE (processor.updateFunctionTable (1, 1024, -7, { 0, 0, 512, 0.5, 512, 0 }, shown).isNotEmpty());

    std::atomic<bool> locked{ false }, released{ false };
    std::thread longBlock ([&]
                           {
                               const juce::ScopedLock sl (processor.getCallbackLock());
                               locked = true;
                               std::this_thread::sleep_for (std::chrono::seconds (1));
                               released = true; });

    while (! locked)
        std::this_thread::yield();

    for (int step = 1; step <= 10; ++step)
        processor.updateFunctionTable (1, 1024, -7, { 0, 0, 512, step / 10.0, 512, 0 }, shown);

    EXPECT_FALSE (released.load()) << "an edit waited for the callback lock";
    longBlock.join();

    ASSERT_EQ (shown.size(), 1024);
    EXPECT_NEAR (shown[512], 1.0f, 1.0e-6f);
    ASSERT_TRUE (renderUntil (
        processor, [&]
        { return processor.readTableValues (1)[512] == shown[512]; },
        10))
        << "the engine follows the last edit";
}

// The view shows the values the engine builds from the very statement it is sent, digit for digit,
// and a table of more points than six digits can write keeps its size.
TEST (EngineServices, AnEditedTableIsWhatTheViewShowsAndKeepsItsSize)
{
    CompiledDocument loaded ("Exact.csd",
                             "gitri ftgen 1, 0, 1000, -7, 0, 500, 1, 500, 0\n"
                             "gilong ftgen 2, 0, 1048576, -7, 0, 524288, 1, 524288, 0\n"
                             "instr 1\nendin\n",
                             "f 0 60");
    ASSERT_TRUE (loaded.compiled);
    auto& processor = loaded.processor;

    struct Case
    {
        int table, size;
        std::vector<double> handles;
    };

    for (const auto& c : { Case{ 1, 1000, { 0, 0.123456789, 333, 0.987654321, 667, 0.25 } },
                           Case{ 2, 1048576, { 0, 0, 1000001, 0.7654321, 48575, 0.1 } } })
    {
        juce::Array<float, juce::CriticalSection> shown;
        juce::Array<double> handles;

        for (const auto h : c.handles)
            handles.add (h);

        const auto statement = processor.updateFunctionTable (c.table, c.size, -7, handles, shown);
        ASSERT_EQ (shown.size(), c.size) << statement;

        // The engine takes the statement at its next block.
        renderUntil (
            processor, []
            { return false; },
            4);

        const auto played = processor.readTableValues (c.table);
        ASSERT_EQ (played.size(), c.size) << statement;
        int differing = 0;

        for (int i = 0; i < c.size; ++i)
            differing += played[i] != shown[i] ? 1 : 0;

        EXPECT_EQ (differing, 0) << statement;
    }
}

TEST (EngineServices, SequencerMatricesKeepTheirCells)
{
    TestFolder folder;
    TestCsoundProcessor processor (folder.write ("Seq.csd", makeCsd ("instr 1\nendin\n")));

    processor.createSequencerMatrix (4, 2, "grid");
    processor.createSequencerMatrix (4, 2, "grid");
    processor.createSequencerMatrix (1, 1, "other");

    processor.setSequencerMatrixCell (0, 1, "grid", "C4");
    processor.setSequencerMatrixCell (1, 10, "grid", "late");
    processor.setSequencerMatrixCell (5, 0, "grid", "nowhere");
    processor.setSequencerMatrixCell (0, -1, "grid", "nowhere");

    const auto grid = processor.getSequencerMatrix ("grid");
    ASSERT_EQ (grid.size(), 2);
    EXPECT_EQ (grid[0], juce::StringArray ({ " ", "C4", " ", " " }));
    EXPECT_EQ (grid[1], juce::StringArray ({ " ", " ", " ", " ", "late" })) << "a row past the end is appended";
    EXPECT_EQ (processor.getSequencerMatrix ("other")[0], juce::StringArray (" "));

    processor.createSequencerMatrix (1 << 16, 1 << 16, "absurd");
    EXPECT_TRUE (processor.getSequencerMatrix ("absurd").isEmpty());
}
