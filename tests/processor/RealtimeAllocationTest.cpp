#include "ProcessorTestHelpers.h"
#include "WidgetSyncFixtures.h"
#include "opcodes/WidgetUpdateQueue.h"
#include "processor/VelmoraPluginProcessor.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation of the program, C and C++, is counted while the test thread arms the counter.
// Sanitizer builds replace the allocator themselves, so there the test is skipped.
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORA_COUNT_ALLOCATIONS 0
#endif
#endif

#ifndef VELMORA_COUNT_ALLOCATIONS
#define VELMORA_COUNT_ALLOCATIONS 1
#endif

namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocationCount{ 0 };

// Kept out of line, so a debugger can stop on every counted allocation.
__attribute__ ((noinline)) void countAllocation() noexcept
{
    allocationCount.fetch_add (1, std::memory_order_relaxed);
}

void noteAllocation() noexcept
{
    if (countingAllocations)
        countAllocation();
}

struct ScopedAllocationCounter
{
    explicit ScopedAllocationCounter (bool armed = true) { countingAllocations = armed; }
    ~ScopedAllocationCounter() { countingAllocations = false; }
};

/** Runs one block, counting its allocations (and nothing else's) when counted is set. */
[[maybe_unused]] void processBlockCounting (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool counted = true)
{
    const ScopedAllocationCounter counter (counted);
    processor.processBlock (buffer, midi);
}

/** Runs warmUpBlocks uncounted (the engine makes its voices and the opcodes their texts once),
    then countedBlocks, and returns the allocations of those. runBlock (block, counted) prepares
    and runs one block, numbered from 0 in each of the two runs, through processBlockCounting.
*/
template <typename RunBlock>
[[maybe_unused]] int allocationsAfterWarmUp (int warmUpBlocks, int countedBlocks, RunBlock&& runBlock)
{
    for (int block = 0; block < warmUpBlocks; ++block)
        runBlock (block, false);

    allocationCount = 0;

    for (int block = 0; block < countedBlocks; ++block)
        runBlock (block, true);

    return allocationCount.load();
}
} // namespace

#if VELMORA_COUNT_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void free (void* pointer)
    {
        __libc_free (pointer);
    }
}

void* operator new (std::size_t size)
{
    if (auto* pointer = malloc (size == 0 ? 1 : size))
        return pointer;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}

void operator delete (void* pointer) noexcept
{
    free (pointer);
}
void operator delete[] (void* pointer) noexcept
{
    free (pointer);
}
void operator delete (void* pointer, std::size_t) noexcept
{
    free (pointer);
}
void operator delete[] (void* pointer, std::size_t) noexcept
{
    free (pointer);
}
#endif

namespace
{
/** A host transport that is playing, so every control period writes the transport channels. */
class PlayingHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (96.0);
        info.setIsPlaying (true);
        info.setTimeInSamples (samplePosition);
        info.setTimeInSeconds ((double) samplePosition / 44100.0);
        info.setPpqPosition ((double) samplePosition / 44100.0 * 1.6);
        info.setTimeSignature (TimeSignature{ 3, 4 });
        return info;
    }

    juce::int64 samplePosition = 0;
};
} // namespace

TEST (RealtimeAudio, PlayingInstrumentAllocatesNothingPerBlock)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    TestFolder folder;
    const juce::String orchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\nmassign 0, 1\n"
                                   "instr 1\n"
                                   "  inote notnum\n"
                                   "  icps = cpsmidinn(inote)\n"
                                   "  kcut chnget \"cutoff\"\n"
                                   "  kenv madsr 0.01, 0.1, 0.7, 0.2\n"
                                   "  a1 vco2 0.2, icps\n"
                                   "  a2 vco2 0.2, icps * 1.01, 2, 0.3\n"
                                   "  af moogladder a1 + a2, 500 + kcut, 0.4\n"
                                   "  outs af * kenv, af * kenv\n"
                                   "endin\n"
                                   "instr 2\n"
                                   "  a1 poscil 0.1, 110\n"
                                   "  af butterlp a1, 800\n"
                                   "  outs af, af\n"
                                   "endin\n";
    TestCsoundProcessor processor (folder.write ("Realtime.csd", makeCsd (orchestra, "i 2 0 3600", {}, "-n -d -m0 -+rtmidi=NULL -M0 -Q0")));
    ASSERT_TRUE (processor.compile());
    processor.prepareToPlay (44100.0, 256);
    processor.getCsound()->SetControlChannel ("cutoff", 1200.0);

    PlayingHead head;
    processor.setPlayHead (&head);

    constexpr int blockSize = 256;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer notesOn, notesOff, none;
    notesOn.ensureSize (1024);
    notesOff.ensureSize (1024);
    none.ensureSize (1024);

    for (int note = 0; note < 4; ++note)
    {
        notesOn.addEvent (juce::MidiMessage::noteOn (1, 48 + note * 4, (juce::uint8) 100), 17 + note * 40);
        notesOff.addEvent (juce::MidiMessage::noteOff (1, 48 + note * 4), 90 + note * 30);
    }

    // Csound reports every note through its message buffer, which allocates inside the engine;
    // "-m0", as instruments usually set, keeps those reports out of the measurement.

    // Each block gets its own copy of the pattern, since the processor replaces the block's MIDI.
    auto runBlock = [&] (int block, bool counted)
    {
        juce::MidiBuffer& pattern = (block % 40 == 0) ? notesOn : (block % 40 == 20 ? notesOff : none);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        midi.addEvents (pattern, 0, -1, 0);
        processor.getKeyboardState().noteOn (2, 70, 0.5f);
        processor.getKeyboardState().noteOff (2, 70, 0.0f);
        processBlockCounting (processor, buffer, midi, counted);
        head.samplePosition += blockSize;
    };

    const int allocations = allocationsAfterWarmUp (200, 1000, runBlock);

    processor.setPlayHead (nullptr);
    EXPECT_EQ (allocations, 0);
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f) << "the instrument must be playing";
#endif
}

// The first block after the load writes the transport channels for the first time, and the blocks
// after the end of the performance keep running: neither may allocate.
TEST (RealtimeAudio, FirstBlockAndBlocksAfterTheEndAllocateNothing)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    TestFolder folder;
    const juce::String orchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n  kbpm chnget \"HOST_BPM\"\n  a1 poscil 0.1, 110 + kbpm\n  outs a1, a1\nendin\n";
    TestCsoundProcessor processor (folder.write ("Ending.csd", makeCsd (orchestra, "i 1 0 0.5", {}, "-n -d -m0 -+rtmidi=NULL -M0 -Q0")));
    ASSERT_TRUE (processor.compile());
    processor.initAllCsoundChannels (juce::ValueTree ("VelmoraWidgetData"));
    processor.prepareToPlay (44100.0, 256);

    PlayingHead head;
    processor.setPlayHead (&head);

    constexpr int blockSize = 256;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    auto countedBlock = [&]
    {
        allocationCount = 0;
        processBlockCounting (processor, buffer, midi);
        head.samplePosition += blockSize;
        return allocationCount.load();
    };

    EXPECT_EQ (countedBlock(), 0) << "the first block";
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f) << "the instrument must be playing";

    int blocks = 1;

    // The block in which the engine reports the end writes its one "Score finished" message.
    while (! processor.hasEngineFinished() && blocks++ < 1000)
        processor.processBlock (buffer, midi);

    ASSERT_TRUE (processor.hasEngineFinished());

    int afterTheEnd = 0;

    for (int block = 0; block < 200; ++block)
        afterTheEnd += countedBlock();

    processor.setPlayHead (nullptr);
    EXPECT_EQ (afterTheEnd, 0) << "the blocks after the end of the performance";
    EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
#endif
}

TEST (RealtimeAudio, DrawingSignalGraphsAllocatesNothingPerBlock)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    TestFolder folder;
    const juce::String orchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n"
                                   "  asig poscil 0.2, 220\n"
                                   "  display asig, 0.01\n"
                                   "  aspectrum = asig\n"
                                   "  dispfft aspectrum, 0.01, 1024\n"
                                   "  outs asig, asig\n"
                                   "endin\n";
    const auto document = folder.write ("Graphs.csd", makeCsd (orchestra, "i 1 0 3600", "signaldisplay bounds(0, 0, 100, 100)",
                                                               "-n -m0 -+rtmidi=NULL -M0 -Q0"));
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    VelmoraPluginProcessor processor (document, TestCsoundProcessor::stereoOutput());
    previousDirectory.setAsCurrentWorkingDirectory();
    ASSERT_TRUE (processor.csdCompiledWithoutError());

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    for (int block = 0; block < 200; ++block)
        processor.processBlock (buffer, midi); // the window is kept at its first draw

    ASSERT_TRUE (processor.consumeSignalUpdateFlag ("asig"));
    ASSERT_TRUE (processor.consumeSignalUpdateFlag ("aspectrum"));
    allocationCount = 0;

    for (int block = 0; block < 1000; ++block)
        processBlockCounting (processor, buffer, midi);

    EXPECT_EQ (allocationCount.load(), 0);
    EXPECT_TRUE (processor.consumeSignalUpdateFlag ("asig")) << "the graph kept being drawn";
    EXPECT_TRUE (processor.consumeSignalUpdateFlag ("aspectrum")) << "the spectrum kept being drawn";
#endif
}

// The engine's own MIDI output reaches the host's buffer of each block from room reserved up front.
TEST (RealtimeAudio, EngineMidiOutputAllocatesNothingPerBlock)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    TestFolder folder;
    const juce::String orchestra = "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "instr 1\n"
                                   "  ktick metro 40\n"
                                   "  knote = 60 + (ktick * 3)\n"
                                   "  if ktick == 1 then\n"
                                   "    midiout 144, 1, knote, 100\n"
                                   "    midiout 128, 1, knote, 0\n"
                                   "  endif\n"
                                   "  a1 poscil 0.1, 220\n"
                                   "  outs a1, a1\n"
                                   "endin\n";
    TestCsoundProcessor processor (folder.write ("MidiOut.csd", makeCsd (orchestra, "i 1 0 3600", {}, "-n -d -m0 -+rtmidi=NULL -M0 -Q0")));
    ASSERT_TRUE (processor.compile());
    processor.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    int blocksWithOutput = 0;

    auto runBlock = [&] (int, bool counted)
    {
        processBlockCounting (processor, buffer, midi, counted);

        if (counted && ! midi.isEmpty())
            ++blocksWithOutput;
    };

    const int allocations = allocationsAfterWarmUp (50, 1000, runBlock);

    EXPECT_EQ (allocations, 0);
    EXPECT_GT (blocksWithOutput, 100) << "the engine must be sending notes";
#endif
}

namespace
{
/** A loaded document whose instrument 1 runs the code and plays a tone, prepared for playback. */
struct PlayingWidgets : public LoadedWidgets
{
    PlayingWidgets (const juce::String& widgets, const juce::String& code)
        : LoadedWidgets (widgets, "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n" + code + "  a1 poscil 0.1, 220\n  outs a1, a1\nendin\n", "i 1 0 3600")
    {
        if (processor->csdCompiledWithoutError())
            processor->prepareToPlay (44100.0, 256);
    }
};
} // namespace

// A dragged breakpoint sends its table's statement with every step; the audio thread hands each to
// the engine between control periods, and the engine rebuilds the table in place, all without
// allocating once the first edit has been taken.
TEST (RealtimeAudio, EditedTablesReachTheEngineWithoutAllocating)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    // An instrument that plays the middle of the table it reads.
    TestFolder folder;
    const auto document = makeCsd ("ksmps = 32\nnchnls = 2\n0dbfs = 1\ngitri ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0\n"
                                   "instr 1\n  kv table 512, 1\n  a1 poscil 0.2 * kv, 220\n  outs a1, a1\nendin\n",
                                   "i 1 0 3600", {}, "-n -d -m0 -+rtmidi=NULL -M0 -Q0");
    TestCsoundProcessor processor (folder.write ("Edited.csd", document));
    ASSERT_TRUE (processor.compile());
    processor.prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    juce::Array<float, juce::CriticalSection> shown;

    // The edit itself runs on this thread, outside the count; only the blocks are counted.
    auto runBlock = [&] (int block, bool counted)
    {
        processor.updateFunctionTable (1, 1024, -7, { 0, 0, 512, 0.1 + (block % 9) / 10.0, 512, 0 }, shown);
        processBlockCounting (processor, buffer, midi, counted);
    };

    const int allocations = allocationsAfterWarmUp (50, 1000, runBlock);
    processBlockCounting (processor, buffer, midi, false);

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (processor.readTableValues (1)[512], shown[512]) << "the engine took every edit";
    EXPECT_GT (buffer.getMagnitude (0, 0, 256), 0.0f) << "the instrument must be playing";
#endif
}

// The program's own control-rate opcodes read and write widgets every control period without
// allocating: channel reads and writes, change triggers, the coalescing value post and reads of
// the published widget tree.
TEST (RealtimeAudio, ControlRateWidgetOpcodesAllocateNothing)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    PlayingWidgets loaded ("rslider bounds(10, 20, 100, 30), channel(\"gain\"), range(0, 1, 0.25)\n"
                           "rslider bounds(120, 20, 100, 30), channel(\"cutoff\"), range(0, 2, 0.5)",
                           "  Snames[] fillarray \"gain\", \"cutoff\"\n"
                           "  kgain velmoraGetValue \"gain\"\n"
                           "  kv, kt velmoraGetValue \"gain\"\n"
                           "  kvalues[] velmoraGetValue Snames\n"
                           "  kall[], ktrigs[] velmoraGetValue Snames\n"
                           "  kindex, kchanged velmoraChanged Snames\n"
                           "  kcross, kcrossed velmoraChanged Snames, 0.5, 2\n"
                           "  velmoraSetValue \"cutoff\", kgain * 2\n"
                           "  kleft velmoraGet \"gain\", \"left\"\n"
                           "  kplain velmoraGet \"gain\"\n"
                           "  kc, kct velmoraGet \"gain\"\n"
                           "  velmoraSet 0, \"gain\", \"alpha\", 0.5\n"
                           "  chnset kleft + kplain + kc + kv + kvalues[1] + kall[0] + kindex + kcross, \"sum\"\n");
    auto& processor = *loaded.processor;
    ASSERT_TRUE (processor.csdCompiledWithoutError());

    constexpr int blockSize = 256;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);

    auto runBlock = [&] (int block, bool counted)
    {
        // The widget side moves the watched channel now and then.
        processor.getCsound()->SetControlChannel ("gain", (block / 10) % 2 == 0 ? 0.2 : 0.8);
        processBlockCounting (processor, buffer, midi, counted);
    };

    const int allocations = allocationsAfterWarmUp (50, 1000, runBlock);

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (processor.getCsound()->GetControlChannel ("cutoff"), 1.6) << "the opcodes must be running";
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f);
#endif
}

// A polling-mode form whose instrument posts widget changes at every control period: the queue
// keeps one entry per change in storage it reuses, the opcodes keep their texts, and the
// asynchronous update between blocks takes the queue as in the program. No post allocates.
TEST (RealtimeAudio, VelmoraSetAtEveryControlPeriodInPollingModeAllocatesNothing)
{
#if ! VELMORA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the sanitizer owns the allocator in this build";
#else
    PlayingWidgets loaded ("form size(400, 400)\n"
                           "rslider bounds(10, 20, 100, 30), channel(\"gain\"), range(0, 1, 0.25)\n"
                           "rslider bounds(120, 20, 100, 30), channel(\"cutoff\"), range(0, 2, 0.5)\n"
                           "combobox bounds(0, 60, 100, 20), channel(\"choice\"), text(\"one\", \"two\")\n"
                           "texteditor bounds(0, 90, 100, 20), channel(\"words\"), channelType(\"string\")\n"
                           "gentable bounds(0, 120, 100, 50), channel(\"table1\"), tableNumber(1)",
                           "  kx init 0\n"
                           "  kx = (kx + 1) % 100\n"
                           "  velmoraSet 1, \"gain\", \"bounds\", kx, 20, 100, 30\n"
                           "  kPlace[] init 4\n"
                           "  kPlace[0] = 120 + kx\n  kPlace[1] = 20\n  kPlace[2] = 100\n  kPlace[3] = 30\n"
                           "  velmoraSet 1, \"cutoff\", \"bounds\", kPlace\n"
                           "  velmoraSet 1, \"table1\", \"tableNumber\", 1 + kx % 2\n"
                           "  velmoraSet 1, \"gain\", \"alpha(0.5) visible(1)\"\n"
                           "  velmoraSet 1, \"choice\", \"text\", \"one\", \"two\"\n"
                           "  velmoraSet 1, \"gain\", \"value\", kx / 100\n"
                           "  velmoraSetValue \"cutoff\", kx / 50\n"
                           "  velmoraSetValue \"words\", \"steady\", 1\n");
    auto& processor = *loaded.processor;
    ASSERT_TRUE (processor.csdCompiledWithoutError());
    ASSERT_EQ (processor.getGuiMode(), 1);

    constexpr int blockSize = 256;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    int mostQueued = 0;

    auto runBlock = [&] (int block, bool counted)
    {
        processBlockCounting (processor, buffer, midi, counted);

        // The message thread's update, about as often as the default guiRefresh asks for it.
        if (block % 16 == 15)
        {
            mostQueued = juce::jmax (mostQueued, getWidgetUpdateQueue (processor.getCsound()->GetCsound()).size());
            processor.handleAsyncUpdate();
        }
    };

    const int allocations = allocationsAfterWarmUp (200, 1000, runBlock);

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (mostQueued, 10) << "one entry per change";
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::alpha), 0.5f) << "the updates must be applied";
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.0f);
#endif
}
