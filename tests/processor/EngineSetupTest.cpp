/*
 * Writes small documents to a test folder, compiles them through a processor and inspects the
 * engine that results: its rate and control period, macros, globals, messages and latency, and
 * whether it was replaced. Most tests get their processor from the fixture's compiled helper,
 * while tests that start from a failing document or need another processor class or bus layout
 * build their own. A later compile reads the document file anew, so a test changes the document by
 * writing the same file name again. Engine pointers taken before and after a call tell whether
 * prepareToPlay kept the engine or made a new one.
 */
#include "ProcessorTestHelpers.h"

#include <string>

#include <csdl.h>

namespace
{
// Sets neither sr nor ksmps, so a test can put those lines in front of it and see the defaults
// when it does not.
const juce::String silentOrchestra = "nchnls = 2\n0dbfs = 1\ninstr 1\nendin\n";

// Asks the engine and not the processor, so the result is the rate Csound settled on. The
// processor must already have an engine.
double engineRate (const CsoundPluginProcessor& processor)
{
    return processor.getCsound()->GetSr();
}

/** An init-time opcode that gives 1 when the engine holds all three of the program's globals. */
struct GlobalsProbe
{
    // Csound treats the start of an opcode's data block as its OPDS header, so this has to stay
    // the first member.
    OPDS h;
    // Csound fills the argument pointers that follow the header, outputs before inputs. This one
    // is the opcode's single "i" result.
    MYFLT* seen;
};

// One missing name is enough to turn the result to 0. The return value is separate from that
// result: 0 tells Csound that the opcode itself ran without error.
int probeGlobals (CSOUND* engine, void* data)
{
    bool all = true;

    for (const auto* name : { "velmoraData", "velmoraWidgetsValueTree", "velmoraWidgetData" })
        all = all && csoundQueryGlobalVariable (engine, name) != nullptr;

    *static_cast<GlobalsProbe*> (data)->seen = all ? 1.0 : 0.0;
    return 0;
}

/** Gives each new engine the probe opcode at the point where the processor makes the globals, so
    an orchestra that uses it compiles only when the globals are made before the compile.
*/
class ProbingProcessor : public TestCsoundProcessor
{
public:
    using TestCsoundProcessor::TestCsoundProcessor;

protected:
    juce::ValueTree getWidgetTreeForEngine() override
    {
        // A compileResult of 0 marks an engine that has compiled, and a call at that stage adds
        // nothing. Otherwise the opcode is registered with no inputs, one init-time output and
        // only an init function.
        if (compileResult != 0)
            csoundAppendOpcode (getCsound()->GetCsound(), "probeGlobals", sizeof (GlobalsProbe), 0, 1, "i", "", probeGlobals, nullptr, nullptr);

        return {};
    }
};
} // namespace

class EngineSetup : public ::testing::Test
{
protected:
    // A failed compile is recorded with EXPECT_TRUE because the ASSERT macros cannot be used in a
    // function that returns a value. The processor is therefore handed back even then.
    std::unique_ptr<TestCsoundProcessor> compiled (const juce::String& csdText, int rate = 44100)
    {
        auto processor = std::make_unique<TestCsoundProcessor> (folder.write ("Setup.csd", csdText));
        EXPECT_TRUE (processor->compile (rate)) << csdText;
        return processor;
    }

    // Outlives the processors, which are locals of the test bodies, so the document can be
    // rewritten and compiled again at any point in a test.
    TestFolder folder;
};

TEST_F (EngineSetup, ControlPeriodAndRateFollowTheHeaderOverTheDefaults)
{
    struct Case
    {
        juce::String header;
        juce::String widgets;
        int passedRate;
        int expectedKsmps;
        double expectedRate;
    };

    const Case cases[] = {
        { "", "", 44100, 32, 44100.0 },                                            // no ksmps: 32
        { "ksmps = 64\n", "", 44100, 64, 44100.0 },                                // the header's own ksmps
        { "sr = 48000\n", "", 44100, 32, 48000.0 },                                // header sr over the device's
        { "", "", 96000, 32, 96000.0 },                                            // no sr: the rate passed in
        { "ksmps = 64\n", "form size(100, 100), latency(-1)", 44100, 1, 44100.0 }, // latency(-1) forces ksmps 1
    };

    for (const auto& c : cases)
    {
        auto processor = compiled (makeCsd (c.header + silentOrchestra, "f 0 10", c.widgets), c.passedRate);
        EXPECT_EQ (processor->getEngineKsmps(), c.expectedKsmps) << c.header << c.widgets;
        EXPECT_DOUBLE_EQ (engineRate (*processor), c.expectedRate) << c.header << c.widgets;
    }
}

TEST_F (EngineSetup, LatencyMinusOneReportsNoLatencyAndStillRunsTheEngine)
{
    auto processor = compiled (makeCsd ("nchnls = 2\n0dbfs = 1\ninstr 1\nouts a(0.5), a(0.5)\nendin\n",
                                        "i 1 0 10", "form size(100, 100), latency(-1)"));
    EXPECT_EQ (processor->latencySetting, -1);
    processor->prepareToPlay (44100.0, 256);
    EXPECT_EQ (processor->getLatencySamples(), 0);

    // Sample 500 lies in the second block of 256, so the engine has to keep running past the
    // first. With 0dbfs at 1 the constant 0.5 comes out unscaled.
    const auto output = renderInBlocks (*processor, 512, 256);
    EXPECT_NEAR (output.getSample (0, 500), 0.5f, 1.0e-6f);
}

// Leading spaces before a definition are ignored, and a bare #define is not skipped but gives an
// option with an empty name and value.
TEST (MacroOptions, OnlyDefinitionsInsideTheWidgetSectionBecomeOptions)
{
    const juce::String text = "#define BEFORE 1\n"
                              "<Velmora>\n"
                              "#define LEVEL 0.25\n"
                              "form size(10, 10)\n"
                              "  #define TITLE \"a \"quoted\" phrase\"\n"
                              "#define\n"
                              "</Velmora>\n"
                              "#define AFTER 2\n";

    const auto options = CsoundPluginProcessor::getMacroOptions (text);
    ASSERT_EQ (options.size(), 3) << options.joinIntoString ("|");
    EXPECT_EQ (options[0], "--omacro:LEVEL=\"0.25\"");
    // The quotes around the phrase are part of the value: all four are escaped with a backslash,
    // and the option adds its own unescaped pair outside them.
    EXPECT_EQ (options[1], "--omacro:TITLE=\"\\\"a \\\"quoted\\\" phrase\\\"\"");
    EXPECT_EQ (options[2], "--omacro:=\"\"");
}

// The macro expands to a string literal, so 0.25 arrives as text and not as a number. The global
// code fills both channels, so they can be read as soon as the compile returns.
TEST_F (EngineSetup, MacroOptionsReachTheOrchestraAsQuotedText)
{
    auto processor = compiled (makeCsd ("nchnls = 2\n0dbfs = 1\nSlevel = $LEVEL\nchnset Slevel, \"level\"\n"
                                        "Stitle = $TITLE\nchnset Stitle, \"title\"\ninstr 1\nendin\n",
                                        "f 0 10", "#define LEVEL 0.25\n#define TITLE \"Grand Organ\""));
    // GetStringChannel is given no length, so the buffer must have room for the longest text the
    // orchestra puts in a channel.
    char text[256]{};
    processor->getCsound()->GetStringChannel ("level", text);
    EXPECT_STREQ (text, "0.25");
    processor->getCsound()->GetStringChannel ("title", text);
    EXPECT_STREQ (text, "\"Grand Organ\"");
}

// The first compile succeeds, so the rewrite takes the same processor from a working document to a
// refused one, and it must fall silent.
TEST_F (EngineSetup, DocumentWithoutCsoundMarkersIsNotCompiled)
{
    auto processor = compiled (makeCsd (silentOrchestra));
    ASSERT_TRUE (processor->csdCompiledWithoutError());

    folder.write ("Setup.csd", "instr 1\nendin\n");
    EXPECT_FALSE (processor->compile());
    EXPECT_NE (processor->getCompileResult(), 0);
    EXPECT_TRUE (processesToSilence (*processor));
}

TEST_F (EngineSetup, CompileErrorLeavesTheProcessorSilent)
{
    auto processor = std::make_unique<TestCsoundProcessor> (folder.write ("Broken.csd", makeCsd ("instr 1\n nonsense_opcode a1\nendin\n")));
    EXPECT_FALSE (processor->compile());
    EXPECT_NE (processor->getCompileResult(), 0);
    // An engine object exists even after a failed compile. A non-null pointer is thus no sign of
    // success; the compile result is.
    ASSERT_NE (processor->getCsound(), nullptr);
    EXPECT_TRUE (processesToSilence (*processor));
}

TEST_F (EngineSetup, VersionMessageFollowsASuccessfulCompile)
{
    auto processor = compiled (makeCsd (silentOrchestra));
    auto* engine = processor->getCsound();
    juce::String messages;

    // GetFirstMessage only looks at the head of the queue, so without the pop the loop would never
    // end. Joining the pieces lets the search match a line that arrived in several parts.
    while (engine->GetMessageCnt() > 0)
    {
        messages << engine->GetFirstMessage();
        engine->PopFirstMessage();
    }

    EXPECT_TRUE (messages.contains ("Velmora version:2.8.100\n")) << messages;
}

TEST_F (EngineSetup, GlobalsExistWhenTheOrchestrasGlobalCodeRunsAndOncePerEngine)
{
    // The global code runs during the compile: what it sees there, opcodes see at their first use.
    const auto orchestra = silentOrchestra + "giseen probeGlobals\nchnset giseen, \"globalsSeen\"\n";
    auto processor = std::make_unique<ProbingProcessor> (folder.write ("Setup.csd", makeCsd (orchestra)));
    ASSERT_TRUE (processor->compile()) << "the probe opcode was not there for the compile";

    // The compile that ends pass 0 makes the engine examined in pass 1, which is how the text
    // assigned in one engine is looked for in the next.
    for (int pass = 0; pass < 2; ++pass)
    {
        auto* engine = processor->getCsound();
        EXPECT_EQ (engine->GetControlChannel ("globalsSeen"), 1.0) << "pass " << pass;
        // Each global holds a pointer to its object, so the query gives a pointer to a pointer,
        // and both levels are checked before the text is read.
        auto* text = static_cast<std::string**> (engine->QueryGlobalVariable ("velmoraData"));
        auto* tree = static_cast<juce::ValueTree**> (engine->QueryGlobalVariable ("velmoraWidgetsValueTree"));
        auto* queue = static_cast<void**> (engine->QueryGlobalVariable ("velmoraWidgetData"));

        ASSERT_NE (text, nullptr);
        ASSERT_NE (*text, nullptr);
        // The first engine starts empty; the instrument's text then lives on in the next one.
        EXPECT_EQ (**text, pass == 0 ? "" : "{\"kept\": 1}");
        ASSERT_NE (tree, nullptr);
        EXPECT_NE (*tree, nullptr);
        ASSERT_NE (queue, nullptr);
        EXPECT_NE (*queue, nullptr);

        (*text)->assign ("{\"kept\": 1}");
        // A second call on the same engine must keep the existing object; a fresh one would show
        // empty text here.
        processor->createCsoundGlobals ({});
        EXPECT_EQ (**static_cast<std::string**> (engine->QueryGlobalVariable ("velmoraData")), "{\"kept\": 1}");

        ASSERT_TRUE (processor->compile());
        EXPECT_NE (processor->getCsound(), engine);
    }
}

TEST_F (EngineSetup, SuccessfulCompileResumesSuspendedProcessing)
{
    auto processor = compiled (makeCsd (silentOrchestra));
    processor->suspendProcessing (true);

    folder.write ("Setup.csd", "no markers");
    EXPECT_FALSE (processor->compile());
    // A failed compile leaves the suspension in place; the successful one below lifts it.
    EXPECT_TRUE (processor->isSuspended());

    folder.write ("Setup.csd", makeCsd (silentOrchestra));
    EXPECT_TRUE (processor->compile());
    EXPECT_FALSE (processor->isSuspended());
}

TEST_F (EngineSetup, SetupForgetsTheActiveEditor)
{
    auto processor = compiled (makeCsd (silentOrchestra));
    // Declared after the processor so that it is destroyed first, as a JUCE editor still refers to
    // its processor in its destructor. It is alive throughout the compile, so the null pointer
    // below comes from the compile itself.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_EQ (processor->getActiveEditor(), editor.get());

    processor->compile();
    EXPECT_EQ (processor->getActiveEditor(), nullptr);
}

TEST_F (EngineSetup, PrepareToPlayRecompilesOnlyForANewRateOrLayout)
{
    auto processor = compiled (makeCsd ("nchnls = 1\n0dbfs = 1\ninstr 1\nendin\n"), 44100);
    auto* engine = processor->getCsound();

    processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor->getCsound(), engine) << "same rate and layout: no recompile, also with nchnls 1 on a stereo bus";
    // The new block size reaches the running engine through a channel, without a recompile.
    EXPECT_DOUBLE_EQ (engine->GetControlChannel ("HOST_BUFFER_SIZE"), 512.0);

    processor->prepareToPlay (48000.0, 512);
    EXPECT_NE (processor->getCsound(), engine);
    EXPECT_DOUBLE_EQ (engineRate (*processor), 48000.0);
    // The header sets no ksmps, so the period is 32 samples, and that is the latency reported.
    EXPECT_EQ (processor->getLatencySamples(), 32);
}

// Before a device is known the header's sr holds; once the device reports a rate it wins, so a
// device that cannot run at the document's rate still plays it at the right pitch and tempo.
TEST_F (EngineSetup, TheDeviceRateWinsOverTheHeaderOnceKnown)
{
    auto processor = compiled (makeCsd ("sr = 48000\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin\n"), 44100);
    EXPECT_DOUBLE_EQ (engineRate (*processor), 48000.0);
    auto* engine = processor->getCsound();

    processor->prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor->getCsound(), engine) << "the device runs at the rate the engine already has";

    processor->prepareToPlay (44100.0, 256);
    EXPECT_NE (processor->getCsound(), engine);
    EXPECT_DOUBLE_EQ (engineRate (*processor), 44100.0);

    engine = processor->getCsound();
    processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (processor->getCsound(), engine);

    // The same call gave 48000 at the top of the test, when no device rate was known. Now the
    // header's sr no longer counts.
    ASSERT_TRUE (processor->compile (44100));
    EXPECT_DOUBLE_EQ (engineRate (*processor), 44100.0) << "a reload keeps the device's rate";
}

// The engine's channel count is the document's whatever the device offers: a device with another
// channel count is no reason for a new engine.
TEST_F (EngineSetup, ANewChannelLayoutNeedsNoNewEngine)
{
    // Two stereo buses make up the document's 4 channels. Disabling the second leaves 2, which
    // gives the numbers in the logged line.
    const auto buses = TestCsoundProcessor::stereoOutput().withOutput ("Output #2", juce::AudioChannelSet::stereo(), true);
    auto processor = std::make_unique<TestCsoundProcessor> (folder.write ("Four.csd", makeCsd ("nchnls = 4\n0dbfs = 1\ninstr 1\nendin\n")), buses);
    ASSERT_TRUE (processor->compile());
    processor->prepareToPlay (44100.0, 256);
    auto* engine = processor->getCsound();

    // As JUCE's standalone holder does before it opens a device with fewer channels.
    CapturingLogger logger;
    processor->disableNonMainBuses();
    processor->prepareToPlay (44100.0, 256);
    // JUCE keeps a plain pointer to the current logger, so it is cleared before the local logger
    // goes out of scope.
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_EQ (processor->getCsound(), engine);
    EXPECT_EQ (logger.lines, juce::StringArray ("The device takes 2 of the document's 4 output channels; the others are not heard"));
}

TEST_F (EngineSetup, PrepareToPlayReportsTheFormLatency)
{
    auto processor = compiled (makeCsd ("ksmps = 16\n" + silentOrchestra));
    struct Case
    {
        int setting;
        int expected;
    };

    // prepareToPlay has to read the setting anew on each call: 0 falls back to the engine's ksmps
    // of 16, a positive value is reported as it is, and -1 reports none.
    for (const auto c : { Case{ 0, 16 }, Case{ 100, 100 }, Case{ -1, 0 } })
    {
        processor->latencySetting = c.setting;
        processor->prepareToPlay (44100.0, 256);
        EXPECT_EQ (processor->getLatencySamples(), c.expected) << c.setting;
    }
}
