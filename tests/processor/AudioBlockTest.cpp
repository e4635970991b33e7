/*
 * Exercises a processor that runs Csound inside a host's audio callback, where the host's block
 * length and the engine's control period need not line up. The tests compile a small inline
 * orchestra through the fixture, push buffers through processBlock, directly or by renderInBlocks,
 * and then look at such results as samples, outgoing MIDI, control channels or the count of
 * asynchronous updates. The orchestras all use ksmps = 32, so periods begin at multiples of 32
 * samples. The order of blocks matters, because sampleIndex, the engine's state and the last
 * channel values carry over from one block to the next.
 */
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
    // Writes the orchestra and score as a document, builds a processor on it with the given buses
    // and compiles it. The default score starts no note but keeps the performance going for 3600
    // seconds, so an orchestra played by MIDI does not end before its notes arrive.
    std::unique_ptr<TestCsoundProcessor> compiled (const juce::String& orchestra, const juce::String& score = "f 0 3600",
                                                   const CsoundPluginProcessor::BusesProperties& buses = TestCsoundProcessor::stereoOutput())
    {
        auto processor = std::make_unique<TestCsoundProcessor> (folder.write ("Blocks.csd", makeCsd (orchestra, score)), buses);
        // An ASSERT macro needs a function that returns void, so a failed compile is recorded here
        // and the test goes on with the returned processor.
        EXPECT_TRUE (processor->compile());
        return processor;
    }

    // Lives in the fixture, so it outlasts the processors, which the tests hold as locals.
    TestFolder folder;
};

// Renders the score once as a single block of 4096 samples and then in smaller pieces, and asks
// for exact equality, not closeness. Size 1 spreads a control period over 32 blocks, 100 and 333
// are no multiples of 32, and 1024 holds 32 whole periods.
TEST_F (AudioBlocks, AnyBlockSizeGivesTheSameSamples)
{
    constexpr int length = 4096;
    auto reference = compiled (toneOrchestra, "i 1 0 10");
    const auto expected = renderInBlocks (*reference, length, length);
    // Two silent renders would be equal as well, so the reference must carry a signal first.
    ASSERT_GT (expected.getMagnitude (0, 0, length), 0.05f);

    for (const int blockSize : { 1, 100, 1024, 333 })
    {
        // A fresh processor for each size starts the oscillators and the filter from the same
        // state as the reference.
        auto processor = compiled (toneOrchestra, "i 1 0 10");
        const auto output = renderInBlocks (*processor, length, blockSize);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (output.getSample (c, i), expected.getSample (c, i)) << "block " << blockSize << " channel " << c << " sample " << i;
    }
}

// sampleIndex tells how many samples of the current control period are used up. A finished period
// leaves it at 32 and not at 0, since the next period runs only when another sample is wanted.
TEST_F (AudioBlocks, ControlPeriodsSpanBlocks)
{
    auto processor = compiled (midiGateOrchestra);
    juce::AudioBuffer<float> buffer (2, 100);
    juce::MidiBuffer midi;

    processor->processBlock (buffer, midi); // control periods at 0, 32, 64 and 96
    // The fourth period starts at sample 96, so this block takes 100 - 96 = 4 of its samples.
    EXPECT_EQ (processor->sampleIndex, 4);

    // Exactly the 28 samples still left in the period that began at 96.
    buffer.setSize (2, 28);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->sampleIndex, 32) << "the next control period falls on the second block's sample 28";
}

// The expected start is the same for each block size: with blocks of one sample the note has to be
// carried forward to a period that begins in a later block.
TEST_F (AudioBlocks, MidiReachesTheEngineAtItsSamplePosition)
{
    // A note at sample s is read at the first control period that starts after s.
    struct Case
    {
        int notePosition;
        int expectedStart;
    };
    // A note on a period's first sample misses that period, so 0 is heard at 32 and 32 at 64,
    // while 31 still makes 32. 1000 lies between the periods at 992 and 1024.
    const Case cases[] = { { 10, 32 }, { 32, 64 }, { 0, 32 }, { 31, 32 }, { 250, 256 }, { 1000, 1024 } };

    for (const int blockSize : { 1, 100, 1024 })
    {
        for (const auto c : cases)
        {
            // One processor per case, since the voice gets no note-off and would still sound in
            // the next case.
            auto processor = compiled (midiGateOrchestra);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), c.notePosition);

            const auto output = renderInBlocks (*processor, 2048, blockSize, midi);
            EXPECT_EQ (firstSampleAbove (output, 0), c.expectedStart) << "block " << blockSize << " note at " << c.notePosition;
        }
    }
}

// The block of 64 samples owns positions 0 to 63, so 64 is the first one past its end.
TEST_F (AudioBlocks, MidiStampedOutsideTheBlockNeverReachesTheEngine)
{
    // A host may hand a block events stamped before it or past its end; they belong to no sample of it.
    for (const int position : { -1, -40, 64, 65, 200 })
    {
        auto processor = compiled (midiGateOrchestra);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), position);
        processor->processBlock (buffer, midi);

        // The extra 1024 samples would reveal an event that was held back instead of dropped, such
        // as position 200 coming due in a later block.
        const auto output = renderInBlocks (*processor, 1024, 64);
        EXPECT_EQ (buffer.getMagnitude (0, 0, 64), 0.0f) << "note at " << position;
        EXPECT_EQ (output.getMagnitude (0, 0, 1024), 0.0f) << "note at " << position;
    }
}

// Packs more MIDI into one control period than the engine takes in one read and counts inside the
// engine that nothing is lost. Each message has 3 bytes, so 1200 note-ons and 1200 note-offs make
// 2400 * 3 = 7200.
TEST_F (AudioBlocks, PendingMidiBeyondTheEngineReadBufferIsKeptForTheNextRead)
{
    // Instrument 2 is started by the score and keeps running, as it must still report the count
    // after the last note has ended.
    auto processor = compiled (noteCountingOrchestra, "i 2 0 3600");
    juce::MidiBuffer midi;
    constexpr int notes = 1200; // 7200 bytes in one control period: more than the engine reads at once (4096)

    // i % 128 also fixes i % 16, so there are 128 different keys. 1200 = 9 * 128 + 48, so each key
    // is struck nine or ten times before it is released, and each of those instances needs its own
    // note-off.
    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1 + i % 16, i % 128, (juce::uint8) 100), 5);

    // One sample after the note-ons, yet inside the same control period, so all 2400 messages are
    // waiting when the next period begins.
    for (int i = 0; i < notes; ++i)
        midi.addEvent (juce::MidiMessage::noteOff (1 + i % 16, i % 128), 6);

    // 48000 samples are 1500 control periods, which leaves room to read the remainder in later
    // periods and to end the released notes.
    renderInBlocks (*processor, 48000, 256, midi);

    auto* engine = processor->getCsound();
    EXPECT_DOUBLE_EQ (engine->GetControlChannel ("started"), (double) notes) << "every note-on reached the engine";
    EXPECT_DOUBLE_EQ (engine->GetControlChannel ("sounding"), 0.0) << "every note-off reached it too: no stuck notes";
}

// The host's MIDI buffer stays empty here; the note comes from the keyboard state alone. A key
// that is down before the first block behaves like a note at sample 0 and sounds from 32.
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
    // A leftover value on the right shows whether that channel gets cleared. JUCE uses one buffer
    // for input and output, so what the processor does not overwrite would go out as sound.
    buffer.setSample (1, 100, 1.0f);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    EXPECT_NEAR (buffer.getSample (0, 200), 0.5f, 1.0e-6f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
}

// Two stereo inputs and a stereo output make the host's buffer four channels wide, while an engine
// output frame holds only nchnls = 2 samples. Sample 100 is frame 4 of the period at 96, so its
// pair sits at 4 * 2 = 8 and 9 in the engine's output.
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

// The engine's full scale is its 0dbfs and the host's is 1.0: 16384 / 32768 = 0.5 and -8192 /
// 32768 = -0.25.
TEST_F (AudioBlocks, OutputIsScaledByZeroDbFs)
{
    auto processor = compiled ("ksmps = 32\nnchnls = 2\n0dbfs = 32768\ninstr 1\nouts a(16384), a(-8192)\nendin\n", "i 1 0 10");
    const auto output = renderInBlocks (*processor, 128, 128);
    EXPECT_NEAR (output.getSample (0, 64), 0.5f, 1.0e-6f);
    EXPECT_NEAR (output.getSample (1, 64), -0.25f, 1.0e-6f);
}

// The MIDI buffer is input and output at once: processBlock takes the host's events from it and
// leaves in it only what the engine sent.
TEST_F (AudioBlocks, EngineMidiOutputLeavesWithTheBlock)
{
    // midiout_i sends once, when the instrument starts: status 144 is a note-on, here for channel
    // 1, note 61, velocity 90. The instrument lasts a second, so it is still running in the second
    // block, where a repeated message would show.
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

// The count of control periods runs on across blocks, and an update is due at each multiple of
// guiRefreshRate + 2. With 3 that is 5: four periods bring none, the fifth brings the first, the
// ninth changes nothing and the tenth brings the second.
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

        // For the default of 128 the running totals are 129, 130, 258, 259, 260 and 389. Only 130
        // and 260 are due; the next would be 390.
        for (const auto& step : c.steps)
        {
            // The length decides how many periods run, so 129 periods come from one block of 4128
            // samples.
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

// Ten periods at an interval of two would bring five requests in the default mode, so a count of 0
// comes from the mode and not from too short a run.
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
        // Asynchronous updates are delivered only while the message loop runs; without this the
        // count would stay 0 in either mode.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    }

    EXPECT_EQ (processor->asyncUpdates, 0);
}

// The e statement ends the score at 0.01 seconds. Even at 192 kHz that is sample 1920, well inside
// the 4096 rendered.
TEST_F (AudioBlocks, FinishedPerformanceIsReported)
{
    auto processor = compiled (midiGateOrchestra, "e 0.01");
    renderInBlocks (*processor, 4096, 256);
    EXPECT_TRUE (processor->hasEngineFinished());
}

namespace
{
/** A host transport whose position the test sets; nothing while it holds none. */
struct SetPositionHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override { return position; }
    juce::Optional<PositionInfo> position;
};

struct TransportValue
{
    const char* channel;
    double value;
};

juce::AudioPlayHead::PositionInfo transportAt (juce::int64 samplePosition, bool recording)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (96.0);
    info.setTimeInSeconds ((double) samplePosition / 44100.0);
    info.setIsPlaying (true);
    info.setIsRecording (recording);
    // 96 beats a minute are 96 / 60 = 1.6 a second, so position 44100 stands for 1 second and 1.6
    // quarter notes.
    info.setPpqPosition ((double) samplePosition / 44100.0 * 1.6);
    info.setTimeInSamples (samplePosition);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 7, 8 });
    return info;
}

// Repeats the arithmetic of transportAt term for term, so that the doubles agree exactly and
// EXPECT_EQ can be used; a change to one belongs in the other too. Where the channels should hold
// -1, only the names are taken from this list.
std::vector<TransportValue> expectedTransport (juce::int64 samplePosition, bool recording)
{
    return { { "HOST_BPM", 96.0 },
             { "TIME_IN_SECONDS", (double) samplePosition / 44100.0 },
             { "IS_PLAYING", 1.0 },
             { "IS_RECORDING", recording ? 1.0 : 0.0 },
             { "HOST_PPQ_POS", (double) samplePosition / 44100.0 * 1.6 },
             { "TIME_IN_SAMPLES", (double) samplePosition },
             { "TIME_SIG_DENOM", 8.0 },
             { "TIME_SIG_NUM", 7.0 } };
}

// Every period the instrument notes the sample position it was given, then spoils all eight
// transport channels, so only a write after every period leaves the host's values in them.
const juce::String transportSpoilingOrchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                                "instr 1\n"
                                                "  ksamples chnget \"TIME_IN_SAMPLES\"\n"
                                                "  chnset ksamples, \"seenSamples\"\n"
                                                "  kspoil = -1\n"
                                                "  chnset kspoil, \"HOST_BPM\"\n  chnset kspoil, \"TIME_IN_SECONDS\"\n"
                                                "  chnset kspoil, \"IS_PLAYING\"\n  chnset kspoil, \"IS_RECORDING\"\n"
                                                "  chnset kspoil, \"HOST_PPQ_POS\"\n  chnset kspoil, \"TIME_IN_SAMPLES\"\n"
                                                "  chnset kspoil, \"TIME_SIG_DENOM\"\n  chnset kspoil, \"TIME_SIG_NUM\"\n"
                                                "endin\n";
} // namespace

TEST_F (AudioBlocks, EveryControlPeriodLeavesThePlayHeadPositionOfItsBlockInTheTransportChannels)
{
    auto processor = compiled (transportSpoilingOrchestra, "i 1 0 3600");
    SetPositionHead head;
    processor->setPlayHead (&head);
    auto* engine = processor->getCsound();

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // Each block moves the host on; a block that runs no period (16 samples inside one) writes nothing.
    struct Block
    {
        int length;
        juce::int64 position;
        bool recording;
    };
    const Block blocks[] = { { 256, 44100, false }, { 256, 44356, true }, { 100, 50000, false }, { 16, 60000, true }, { 100, 70000, true } };

    for (const auto& block : blocks)
    {
        // The contents are not kept, but the last argument keeps the allocated memory while the
        // length changes between 16 and 256.
        buffer.setSize (2, block.length, false, false, true);
        head.position = transportAt (block.position, block.recording);
        // A new period begins only if the block reaches past the 32nd sample of the current one.
        // The third block ends 4 samples into a period; 4 + 16 = 20 stays inside it, while 20 +
        // 100 = 120 uses up the rest and begins three more.
        const bool runsAPeriod = processor->sampleIndex + block.length > 32;
        processor->processBlock (buffer, midi);

        if (! runsAPeriod)
        {
            EXPECT_EQ (engine->GetControlChannel ("HOST_BPM"), 96.0) << "block at " << block.position << " keeps the last period's values";
            EXPECT_NE (engine->GetControlChannel ("TIME_IN_SAMPLES"), (double) block.position);
            continue;
        }

        for (const auto& expected : expectedTransport (block.position, block.recording))
            EXPECT_EQ (engine->GetControlChannel (expected.channel), expected.value) << expected.channel << " after the block at " << block.position;

        // The block's last period read this before it spoiled the channel with -1.
        EXPECT_EQ (engine->GetControlChannel ("seenSamples"), (double) block.position) << "the instrument reads the host's position of its block";
    }

    // A host that knows nothing this block writes nothing; the instrument's own values stay.
    head.position = {};
    buffer.setSize (2, 256, false, false, true);
    processor->processBlock (buffer, midi);

    for (const auto& expected : expectedTransport (0, false))
        EXPECT_EQ (engine->GetControlChannel (expected.channel), -1.0) << expected.channel;

    // Whatever the host leaves out is written as JUCE's defaults: 120 beats per minute, 4/4, at 0.
    juce::AudioPlayHead::PositionInfo tempoOnly;
    // Only the tempo is set, so the other channels must get the defaults and not values remembered
    // from an earlier block.
    tempoOnly.setBpm (140.0);
    head.position = tempoOnly;
    processor->processBlock (buffer, midi);

    const TransportValue defaults[] = { { "HOST_BPM", 140.0 }, { "TIME_IN_SECONDS", 0.0 }, { "IS_PLAYING", 0.0 }, { "IS_RECORDING", 0.0 }, { "HOST_PPQ_POS", 0.0 }, { "TIME_IN_SAMPLES", 0.0 }, { "TIME_SIG_DENOM", 4.0 }, { "TIME_SIG_NUM", 4.0 } };

    for (const auto& expected : defaults)
        EXPECT_EQ (engine->GetControlChannel (expected.channel), expected.value) << expected.channel;

    // head is declared after processor and is destroyed first, so the processor must not be left
    // holding its address.
    processor->setPlayHead (nullptr);
}

// The -1 written by the last period survives only if the processor writes nothing at all, not even
// defaults.
TEST_F (AudioBlocks, WithoutAPlayHeadTheTransportChannelsAreLeftToTheInstrument)
{
    auto processor = compiled (transportSpoilingOrchestra, "i 1 0 3600");
    renderInBlocks (*processor, 1024, 256);

    for (const auto& expected : expectedTransport (0, false))
        EXPECT_EQ (processor->getCsound()->GetControlChannel (expected.channel), -1.0) << expected.channel;
}

TEST_F (AudioBlocks, DoublePrecisionOutputIsTheEngineSampleDividedByZeroDbFsExactly)
{
    // Scales that are not powers of two give other samples when multiplied by their reciprocal.
    bool productWouldDiffer = false;

    for (const double zeroDbFs : { 1.0, 32768.0, 0.5, 7.0, 1000.0, 3.0 })
    {
        auto processor = compiled ("ksmps = 32\nnchnls = 2\n0dbfs = " + juce::String (zeroDbFs) + "\ninstr 1\nouts a(0.9), a(-2.3)\nendin\n", "i 1 0 10");
        juce::AudioBuffer<double> buffer (2, 128);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);

        // The signal is constant, so the engine's last frame holds every frame's samples.
        const MYFLT* frame = processor->getCsound()->GetSpout();
        // The comparison below divides by the test's own number, so the engine must have read the
        // same one from the orchestra text.
        ASSERT_EQ (processor->getCsound()->Get0dBFS(), zeroDbFs);

        for (int c = 0; c < 2; ++c)
        {
            // The engine's output is interleaved, so frame[c] is channel c of its first frame.
            // That frame belongs to the period at 96, but in a constant signal sample 64 has the
            // same value.
            EXPECT_EQ (buffer.getSample (c, 64), frame[c] / zeroDbFs) << "0dbfs " << zeroDbFs << " channel " << c;
            productWouldDiffer = productWouldDiffer || frame[c] * (1.0 / zeroDbFs) != frame[c] / zeroDbFs;
        }
    }

    EXPECT_TRUE (productWouldDiffer) << "the samples must tell a product by the reciprocal from the quotient";
}
