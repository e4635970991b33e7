#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The MIDI that passes between the host, the on-screen keyboards and the engine, without locks and
    without allocation once made.

    Three roads: the host's MIDI and the on-screen keyboards' notes wait as running bytes until the
    engine's next read (audio thread); the notes of incoming MIDI go to the message thread, which
    shows them on the keyboards; and what the engine writes is kept for the end of the block.
*/
class EngineMidi
{
public:
    /** The most raw bytes of MIDI kept waiting for the engine, or written by it, between reads. */
    static constexpr int bufferCapacity = 16384;

    EngineMidi();

    /** Forgets everything waiting and the engine's input; for a new engine (message thread, with
        the audio callback held off).
    */
    void resetForNewEngine();

    //==============================================================================
    // Audio thread.

    /** A host MIDI message for the engine; its note-ons and note-offs also go to the keyboards.
        System messages are dropped.
    */
    void queueFromHost (const juce::uint8* data, int numBytes) noexcept;

    /** Moves the notes the on-screen keyboards played to the engine's waiting bytes. */
    void mergeOnScreenKeyboard() noexcept;

    /** The engine opened its MIDI input: from now on MIDI waits for it. */
    void setEngineInputOpen() noexcept { engineInputOpen = true; }

    /** Copies whole waiting messages into the engine's buffer; the bytes written. Messages that do
        not fit wait for the next read.
    */
    int readForEngine (unsigned char* buffer, int size) noexcept;

    /** Keeps a message the engine wrote, while the reserved output has room. */
    void writeFromEngine (const unsigned char* bytes, int count) noexcept;

    /** Replaces the block's MIDI with what the engine wrote during it. */
    void replaceWithEngineOutput (juce::MidiBuffer& midiMessages) noexcept;

    //==============================================================================
    // Message thread.

    /** A note played on an on-screen keyboard, for the engine. */
    void pushOnScreenNote (const juce::MidiMessage& message) noexcept;

    /** The next note of incoming MIDI for the keyboards to show; false when there is none. */
    bool popIncomingNote (juce::MidiMessage& message);

private:
    /** A short MIDI message handed between threads without locking. */
    struct ShortMessage
    {
        juce::uint8 bytes[3]{};
        int size = 0;
    };

    /** A single-producer, single-consumer queue of short MIDI messages. */
    struct ShortMessageFifo
    {
        static constexpr int capacity = 512;

        bool push (const juce::uint8* data, int size) noexcept;
        bool pop (ShortMessage& message) noexcept;

        juce::AbstractFifo fifo{ capacity };
        ShortMessage messages[capacity];
    };

    void appendPending (const juce::uint8* data, int numBytes) noexcept;

    ShortMessageFifo onScreenKeyboardNotes; // message thread -> audio thread
    ShortMessageFifo incomingNotes;         // audio thread -> message thread

    // Audio thread (and the engine's callbacks on it).
    juce::HeapBlock<juce::uint8> pendingBytes; // MIDI waiting for the engine's next read, as the bytes it reads
    int pendingByteCount = 0;
    bool engineInputOpen = false;
    juce::MidiBuffer engineOutput;

    JUCE_DECLARE_NON_COPYABLE (EngineMidi)
};
