#include "ProcessorTestHelpers.h"
#include "WidgetSyncFixtures.h"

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
