#include "ProcessorTestHelpers.h"

#include <vector>

namespace
{
// A MIDI voice that outputs a constant 0.5 from the control period in which its note arrives.
const juce::String midiGateOrchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\nmassign 0, 1\n"
                                       "instr 1\nouts a(0.5), a(0.5)\nendin\n";

// Counts the notes that start and reports how many instances are sounding.
const juce::String noteCountingOrchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\nmassign 0, 1\n"
                                           "ginotes init 0\n"
                                           "instr 1\nginotes = ginotes + 1\nchnset ginotes, \"started\"\nendin\n"
                                           "instr 2\nkactive active 1\nchnset kactive, \"sounding\"\nendin\n";

// Deterministic oscillators and a filter on both channels.
const juce::String toneOrchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\na1 poscil 0.3, 220\na2 vco2 0.2, 331\naf moogladder a1 + a2, 1800, 0.4\n"
                                   "outs af, a1 * 0.5\nendin\n";
} // namespace

class AudioBlocks : public ::testing::Test
{
protected:
    std::unique_ptr<TestCsoundProcessor> compiled (const juce::String& orchestra, const juce::String& score = "f 0 3600",
                                                   const CsoundPluginProcessor::BusesProperties& buses = TestCsoundProcessor::stereoOutput())
    {
        auto processor = std::make_unique<TestCsoundProcessor> (folder.write ("Blocks.csd", makeCsd (orchestra, score)), buses);
        EXPECT_TRUE (processor->compile());
        return processor;
    }

    TestFolder folder;
};

TEST_F (AudioBlocks, AnyBlockSizeGivesTheSameSamples)
{
    constexpr int length = 4096;
    auto reference = compiled (toneOrchestra, "i 1 0 10");
    const auto expected = renderInBlocks (*reference, length, length);
    ASSERT_GT (expected.getMagnitude (0, 0, length), 0.05f);

    for (const int blockSize : { 1, 100, 1024, 333 })
    {
        auto processor = compiled (toneOrchestra, "i 1 0 10");
        const auto output = renderInBlocks (*processor, length, blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (output.getSample (c, i), expected.getSample (c, i)) << "block " << blockSize << " channel " << c << " sample " << i;
    }
}

TEST_F (AudioBlocks, ControlPeriodsSpanBlocks)
{
    auto processor = compiled (midiGateOrchestra);
    juce::AudioBuffer<float> buffer (2, 100);
    juce::MidiBuffer midi;

    processor->processBlock (buffer, midi); // control periods at 0, 32, 64 and 96
    EXPECT_EQ (processor->sampleIndex, 4);

    buffer.setSize (2, 28);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->sampleIndex, 32) << "the next control period falls on the second block's sample 28";
}

TEST_F (AudioBlocks, MidiReachesTheEngineAtItsSamplePosition)
{
    // A note at sample s is read at the first control period that starts after s.
    struct Case
    {
        int notePosition;
        int expectedStart;
    };
    const Case cases[] = { { 10, 32 }, { 32, 64 }, { 0, 32 }, { 31, 32 }, { 250, 256 }, { 1000, 1024 } };

    for (const int blockSize : { 1, 100, 1024 })
    {
        for (const auto c : cases)
        {
            auto processor = compiled (midiGateOrchestra);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), c.notePosition);

            const auto output = renderInBlocks (*processor, 2048, blockSize, midi);
            EXPECT_EQ (firstSampleAbove (output, 0), c.expectedStart) << "block " << blockSize << " note at " << c.notePosition;
        }
    }
}

TEST_F (AudioBlocks, PendingMidiBeyondTheEngineReadBufferIsKeptForTheNextRead)
{
    auto processor = compiled (noteCountingOrchestra, "i 2 0 3600");
    juce::MidiBuffer midi;
    constexpr int notes = 1200; // 7200 bytes in one control period: more than the engine reads at once (4096)

    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100), 5);

    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOff (1 + i % 16, i % 128), 6);

    renderInBlocks (*processor, 48000, 256, midi);

    auto* engine = processor->getCsound();
    EXPECT_DOUBLE_EQ (engine->GetControlChannel ("started"), (double) notes) << "every note-on reached the engine";
    EXPECT_DOUBLE_EQ (engine->GetControlChannel ("sounding"), 0.0) << "every note-off reached it too: no stuck notes";
}

TEST_F (AudioBlocks, OnScreenKeyboardNotesReachTheEngine)
{
    auto processor = compiled (midiGateOrchestra);
    processor->getKeyboardState().noteOn (1, 64, 0.8f);

    const auto output = renderInBlocks (*processor, 256, 64);
    EXPECT_EQ (firstSampleAbove (output, 0), 32);
}

TEST_F (AudioBlocks, MonoEngineFeedsOnlyTheLeftOfAStereoBus)
{
    auto processor = compiled ("ksmps = 32\nnchnls = 1\n0dbfs = 1\ninstr 1\nout a(0.5)\nendin\n", "i 1 0 10");
    EXPECT_EQ (processor->getTotalNumOutputChannels(), 2);

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (1, 100, 1.0f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    EXPECT_NEAR (buffer.getSample (0, 200), 0.5f, 1.0e-6f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
}

TEST_F (AudioBlocks, EngineFramesUseTheEngineChannelCountAsStride)
{
    const auto buses = CsoundPluginProcessor::BusesProperties()
                           .withOutput ("Output #1", juce::AudioChannelSet::stereo(), true)
                           .withInput ("n'Input #1", juce::AudioChannelSet::stereo(), true)
                           .withInput ("n'Input #2", juce::AudioChannelSet::stereo(), true);
    auto processor = compiled ("ksmps = 32\nnchnls = 2\nnchnls_i = 4\n0dbfs = 1\ninstr 1\nouts a(0.25), a(0.75)\nendin\n",
                               "i 1 0 10", buses);

    const auto output = renderInBlocks (*processor, 256, 64);
    ASSERT_EQ (output.getNumChannels(), 4);
    EXPECT_NEAR (output.getSample (0, 100), 0.25f, 1.0e-6f);
    EXPECT_NEAR (output.getSample (1, 100), 0.75f, 1.0e-6f);
}

TEST_F (AudioBlocks, OutputIsScaledByZeroDbFs)
{
    auto processor = compiled ("ksmps = 32\nnchnls = 2\n0dbfs = 32768\ninstr 1\nouts a(16384), a(-8192)\nendin\n", "i 1 0 10");
    const auto output = renderInBlocks (*processor, 128, 128);
    EXPECT_NEAR (output.getSample (0, 64), 0.5f, 1.0e-6f);
    EXPECT_NEAR (output.getSample (1, 64), -0.25f, 1.0e-6f);
}

TEST_F (AudioBlocks, EngineMidiOutputLeavesWithTheBlock)
{
    auto processor = compiled ("ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nmidiout_i 144, 1, 61, 90\nendin\n", "i 1 0 1");
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3); // incoming MIDI does not pass through

    processor->processBlock (buffer, midi);

    std::vector<juce::MidiMessage> messages;
    for (const auto event : midi)
        messages.push_back (event.getMessage());

    ASSERT_EQ (messages.size(), 1u);
    EXPECT_TRUE (messages[0].isNoteOn());
    EXPECT_EQ (messages[0].getNoteNumber(), 61);

    midi.clear(); // else the note would come back in and start instrument 1 again
    processor->processBlock (buffer, midi);
    for (const auto event : midi)
        ADD_FAILURE() << event.getMessage().getDescription();
}

TEST_F (AudioBlocks, WidgetUpdateIsRequestedEveryGuiRefreshPlusTwoControlPeriods)
{
    struct Step
    {
        int controlPeriods;
        int updatesAfterThem;
    };

    struct Case
    {
        int guiRefresh; // -1: the processor's own default
        std::vector<Step> steps;
    };

    // Each step runs its control periods in one block, then lets the message thread take the
    // request; requests within one step would merge, so every step holds at most one.
    const Case cases[] = {
        { 0, { { 1, 0 }, { 1, 1 }, { 1, 1 }, { 1, 2 }, { 1, 2 }, { 1, 3 } } },        // every 2nd
        { 3, { { 4, 0 }, { 1, 1 }, { 4, 1 }, { 1, 2 } } },                            // every 5th
        { -1, { { 129, 0 }, { 1, 1 }, { 128, 1 }, { 1, 1 }, { 1, 2 }, { 129, 2 } } }, // 128: every 130th
    };

    for (const auto& c : cases)
    {
        auto processor = compiled (midiGateOrchestra);

        if (c.guiRefresh >= 0)
            processor->guiRefreshRate = c.guiRefresh;

        int periodsRun = 0;

        for (const auto& step : c.steps)
        {
            juce::AudioBuffer<float> buffer (2, 32 * step.controlPeriods); // ksmps 32
            juce::MidiBuffer midi;
            processor->processBlock (buffer, midi);

            // At least 50 ms for a request to show, up to a second for one that is due.
            for (int waited = 0; waited < 50 || (processor->asyncUpdates < step.updatesAfterThem && waited < 1000); waited += 10)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

            periodsRun += step.controlPeriods;
            EXPECT_EQ (processor->asyncUpdates, step.updatesAfterThem) << "guiRefresh " << c.guiRefresh << " after " << periodsRun << " control periods";
        }
    }
}

TEST_F (AudioBlocks, QueueModeNeverRequestsTheWidgetUpdate)
{
    auto processor = compiled (midiGateOrchestra);
    processor->guiRefreshRate = 0;
    processor->guiMode = 0; // "queue": the queue timer applies the changes instead

    juce::AudioBuffer<float> buffer (2, 64); // two control periods per block
    juce::MidiBuffer midi;

    for (int block = 0; block < 5; ++block)
    {
        processor->processBlock (buffer, midi);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    EXPECT_EQ (processor->asyncUpdates, 0);
}

TEST_F (AudioBlocks, FinishedPerformanceIsReported)
{
    auto processor = compiled (midiGateOrchestra, "e 0.01");
    renderInBlocks (*processor, 4096, 256);
    EXPECT_TRUE (processor->hasEngineFinished());
}
