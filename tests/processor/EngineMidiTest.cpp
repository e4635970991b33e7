/*
 * Exercises the MIDI paths between the host, the engine and the on-screen keyboards. Messages are
 * pushed in at one end and read back as the raw bytes the engine gets, as notes for the keyboards,
 * or as the events of a block. Bytes for the engine wait only once setEngineInputOpen has been
 * called, so tests that expect some call it first.
 */
#include "processor/EngineMidi.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<unsigned char> readAll (EngineMidi& midi, int size)
{
    std::vector<unsigned char> buffer ((size_t) size);
    // Shrinks the buffer to the count actually read, so comparisons see no leftover zeros. Reading
    // also removes the bytes from the queue.
    buffer.resize ((size_t) midi.readForEngine (buffer.data(), size));
    return buffer;
}

void queue (EngineMidi& midi, std::initializer_list<juce::uint8> bytes)
{
    const std::vector<juce::uint8> message (bytes);
    midi.queueFromHost (message.data(), (int) message.size());
}
} // namespace

TEST (EngineMidi, NothingWaitsUntilTheEngineOpensItsInput)
{
    EngineMidi midi;
    queue (midi, { 0x90, 60, 100 });
    EXPECT_TRUE (readAll (midi, 64).empty());

    midi.setEngineInputOpen();
    queue (midi, { 0x90, 61, 100 });
    // Note 60, sent while the input was closed, does not turn up later: it was dropped, not held
    // back.
    EXPECT_EQ (readAll (midi, 64), (std::vector<unsigned char>{ 0x90, 61, 100 }));

    // A new engine starts with nothing waiting and its input closed.
    queue (midi, { 0x80, 61, 0 });
    midi.resetForNewEngine();
    queue (midi, { 0x80, 62, 0 });
    EXPECT_TRUE (readAll (midi, 64).empty());
}

TEST (EngineMidi, ReadsWholeMessagesInTheEnginesLengthsAndKeepsTheRestForTheNextRead)
{
    EngineMidi midi;
    midi.setEngineInputOpen();

    queue (midi, { 0xf8 });          // clock: dropped
    queue (midi, { 0xc0, 5 });       // program change: two bytes
    queue (midi, { 0x90, 60, 100 }); // note-on: three
    queue (midi, { 0xd0, 40 });      // channel pressure: two
    queue (midi, { 0x80, 60, 0 });

    // After five bytes one is left of the six, too little for the two-byte channel pressure, so
    // that message waits whole.
    EXPECT_EQ (readAll (midi, 6), (std::vector<unsigned char>{ 0xc0, 5, 0x90, 60, 100 }));
    EXPECT_EQ (readAll (midi, 2), std::vector<unsigned char>{}); // smaller than any message
    EXPECT_EQ (readAll (midi, 64), (std::vector<unsigned char>{ 0xd0, 40, 0x80, 60, 0 }));
    EXPECT_TRUE (readAll (midi, 64).empty());
}

TEST (EngineMidi, WaitingBytesStopAtTheCapacityWithoutLosingWhatFits)
{
    EngineMidi midi;
    midi.setEngineInputOpen();

    for (int i = 0; i < EngineMidi::bufferCapacity; ++i)
        queue (midi, { 0x90, 60, 100 });

    const auto first = readAll (midi, EngineMidi::bufferCapacity);
    // The integer division rounds down to whole three-byte notes: a capacity of 1000 would give
    // 999.
    EXPECT_EQ ((int) first.size(), EngineMidi::bufferCapacity / 3 * 3);
    EXPECT_TRUE (readAll (midi, 64).empty());
}

TEST (EngineMidi, HostNotesReachTheKeyboardsAndKeyboardNotesReachTheEngine)
{
    EngineMidi midi;
    midi.setEngineInputOpen();

    queue (midi, { 0x91, 64, 90 });
    queue (midi, { 0xb0, 7, 100 }); // a controller is no note for the keyboards
    juce::MidiMessage note;
    ASSERT_TRUE (midi.popIncomingNote (note));
    EXPECT_TRUE (note.isNoteOn());
    EXPECT_EQ (note.getNoteNumber(), 64);
    // The status byte counts channels from 0 and JUCE from 1, so 0x91 is channel 2.
    EXPECT_EQ (note.getChannel(), 2);
    EXPECT_FALSE (midi.popIncomingNote (note));
    // Popping a note for the keyboards leaves the engine's copy waiting; it is emptied here so
    // that the next reads show only the keyboard note.
    readAll (midi, 64);

    // A keyboard note waits until the audio thread merges it, and is not shown back.
    midi.pushOnScreenNote (juce::MidiMessage::noteOn (3, 50, (juce::uint8) 80));
    EXPECT_TRUE (readAll (midi, 64).empty());
    midi.mergeOnScreenKeyboard();
    EXPECT_EQ (readAll (midi, 64), (std::vector<unsigned char>{ 0x92, 50, 80 }));
    EXPECT_FALSE (midi.popIncomingNote (note));
}

TEST (EngineMidi, TheEnginesOutputReplacesTheBlocksMidiOnce)
{
    EngineMidi midi;
    const unsigned char noteOn[]{ 0x90, 70, 64 };
    midi.writeFromEngine (noteOn, 3);

    juce::MidiBuffer block;
    block.addEvent (juce::MidiMessage::controllerEvent (1, 1, 1), 5);
    midi.replaceWithEngineOutput (block);
    ASSERT_EQ (block.getNumEvents(), 1);
    EXPECT_TRUE ((*block.cbegin()).getMessage().isNoteOn());

    // The engine has written nothing since, so the second call also clears the note placed by the
    // first.
    midi.replaceWithEngineOutput (block);
    EXPECT_TRUE (block.isEmpty());

    // Beyond the reserved room the engine's output is dropped rather than grown.
    for (int i = 0; i < EngineMidi::bufferCapacity; ++i)
        midi.writeFromEngine (noteOn, 3);

    midi.replaceWithEngineOutput (block);
    EXPECT_GT (block.getNumEvents(), 0);
    // The buffer's size includes JUCE's six bytes of time and length for each event, so a
    // three-byte note takes nine.
    EXPECT_LE ((int) block.data.size(), EngineMidi::bufferCapacity);
}
