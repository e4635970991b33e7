#include "EngineMidi.h"

#include <cstring>

namespace
{
bool isChannelStatus (juce::uint8 status) noexcept
{
    return status >= 0x80 && status < 0xf0;
}

/** Bytes the engine reads for a message with this status: one data byte for program change and
    channel pressure, two for the other channel messages.
*/
int engineMessageLength (juce::uint8 status) noexcept
{
    return (status >= 0xc0 && status <= 0xdf) ? 2 : 3;
}
} // namespace

//==============================================================================
bool EngineMidi::ShortMessageFifo::push (const juce::uint8* data, int size) noexcept
{
    if (size <= 0 || size > 3)
        return false;

    const auto scope = fifo.write (1);

    if (scope.blockSize1 + scope.blockSize2 != 1)
        return false;

    auto& message = messages[scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2];
    std::memcpy (message.bytes, data, (size_t) size);
    message.size = size;
    return true;
}

bool EngineMidi::ShortMessageFifo::pop (ShortMessage& message) noexcept
{
    const auto scope = fifo.read (1);

    if (scope.blockSize1 + scope.blockSize2 != 1)
        return false;

    message = messages[scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2];
    return true;
}

//==============================================================================
EngineMidi::EngineMidi()
{
    // Reserved here so that neither the engine's MIDI output nor the pending input grows on the audio thread.
    engineOutput.ensureSize (bufferCapacity);
    pendingBytes.calloc (bufferCapacity);
}

void EngineMidi::resetForNewEngine()
{
    pendingByteCount = 0;
    engineInputOpen = false;
    engineOutput.clear();
}

void EngineMidi::queueFromHost (const juce::uint8* data, int numBytes) noexcept
{
    if (numBytes < 1 || ! isChannelStatus (data[0]))
        return; // system messages mean nothing to the instrument

    const auto type = data[0] & 0xf0;

    if ((type == 0x80 || type == 0x90) && numBytes >= 3)
        incomingNotes.push (data, 3);

    appendPending (data, numBytes);
}

void EngineMidi::appendPending (const juce::uint8* data, int numBytes) noexcept
{
    // An engine that opened no MIDI input never reads, so nothing is kept for it.
    if (! engineInputOpen)
        return;

    const int length = engineMessageLength (data[0]);

    if (pendingByteCount + length > bufferCapacity)
        return;

    for (int k = 0; k < length; ++k)
        pendingBytes[pendingByteCount + k] = k < numBytes ? data[k] : 0;

    pendingByteCount += length;
}

void EngineMidi::mergeOnScreenKeyboard() noexcept
{
    ShortMessage message;

    // Already shown by the keyboard, so not reflected back to it.
    while (onScreenKeyboardNotes.pop (message))
        if (message.size > 0 && isChannelStatus (message.bytes[0]))
            appendPending (message.bytes, message.size);
}

int EngineMidi::readForEngine (unsigned char* buffer, int size) noexcept
{
    if (pendingByteCount == 0 || size < 3)
        return 0;

    auto* pending = pendingBytes.get();
    const int available = pendingByteCount;
    int written = 0;

    while (written < available)
    {
        const int length = engineMessageLength (pending[written]);

        if (written + length > size || written + length > available)
            break;

        written += length;
    }

    std::memcpy (buffer, pending, (size_t) written);

    // Messages that did not fit wait for the next read, so no note-off is ever lost.
    std::memmove (pending, pending + written, (size_t) (available - written));
    pendingByteCount = available - written;
    return written;
}

void EngineMidi::writeFromEngine (const unsigned char* bytes, int count) noexcept
{
    // The output buffer was reserved up front; beyond that the engine's output is dropped, not grown.
    if (count > 0 && engineOutput.data.size() + count + 8 <= bufferCapacity)
        engineOutput.addEvent (bytes, count, 0);
}

void EngineMidi::replaceWithEngineOutput (juce::MidiBuffer& midiMessages) noexcept
{
    midiMessages.clear();

    if (! engineOutput.isEmpty())
    {
        midiMessages.addEvents (engineOutput, 0, -1, 0);
        engineOutput.clear();
    }
}

void EngineMidi::pushOnScreenNote (const juce::MidiMessage& message) noexcept
{
    onScreenKeyboardNotes.push (message.getRawData(), message.getRawDataSize());
}

bool EngineMidi::popIncomingNote (juce::MidiMessage& message)
{
    ShortMessage next;

    if (! incomingNotes.pop (next))
        return false;

    message = juce::MidiMessage (next.bytes, next.size);
    return true;
}
