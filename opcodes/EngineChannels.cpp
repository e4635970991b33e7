/*
 * Reads, compares, lists and sets the engine's channels through the Csound API. The two readers
 * first look the channel up, then hold its lock while they touch the text, because a writer may
 * change or move the text meanwhile. Listing works on a copy from the engine and takes no channel
 * lock.
 */
#include "EngineChannels.h"

#include <csound.h>

#include <cstring>

namespace EngineChannels
{
namespace
{
    /** The engine's record of a string channel's text (its STRINGDAT). */
    struct EngineText
    {
        char* data;
        int size;
    };

    EngineText* findStringChannel (CSOUND* csound, const char* name)
    {
        MYFLT* storage = nullptr;

        // The lookup fails when the name already belongs to a channel of another type, which
        // callers report as -1.
        if (csoundGetChannelPtr (csound, &storage, name, CSOUND_STRING_CHANNEL | CSOUND_OUTPUT_CHANNEL) != CSOUND_SUCCESS)
            return nullptr;

        return reinterpret_cast<EngineText*> (storage);
    }

    // Holds the channel's lock for the scope it lives in. Take it after the lookup, which may be
    // what creates the channel; a null lock is passed over.
    struct ChannelLock
    {
        ChannelLock (CSOUND* csound, const char* name)
            : lock (reinterpret_cast<spin_lock_t*> (csoundGetChannelLock (csound, name)))
        {
            if (lock != nullptr)
                csoundSpinLock (lock);
        }

        ~ChannelLock()
        {
            if (lock != nullptr)
                csoundSpinUnLock (lock);
        }

        spin_lock_t* lock;
    };

    std::size_t lengthOf (const EngineText& text) noexcept
    {
        // The size bounds the scan, so a text without a terminator is not read past its storage.
        return (text.data == nullptr || text.size <= 0) ? 0 : strnlen (text.data, (std::size_t) text.size);
    }
} // namespace

long copyStringChannel (CSOUND* csound, const char* name, char* buffer, std::size_t capacity)
{
    auto* channel = findStringChannel (csound, name);

    if (channel == nullptr)
        return -1;

    const ChannelLock lock (csound, name);
    const auto length = lengthOf (*channel);

    if (buffer != nullptr && capacity > 0)
    {
        // One byte is kept for the terminator: a text of 5 in a capacity of 4 copies 3 bytes and
        // still returns 5, so a result of at least capacity means it was cut.
        const auto copied = length < capacity ? length : capacity - 1;

        if (copied > 0)
            std::memcpy (buffer, channel->data, copied);

        buffer[copied] = 0;
    }

    return (long) length;
}

int compareStringChannel (CSOUND* csound, const char* name, const char* text, std::size_t length)
{
    auto* channel = findStringChannel (csound, name);

    if (channel == nullptr)
        return -1;

    const ChannelLock lock (csound, name);
    const auto channelLength = lengthOf (*channel);
    return (channelLength == length && (length == 0 || std::memcmp (channel->data, text, length) == 0)) ? 1 : 0;
}

std::vector<ChannelEntry> listChannels (CSOUND* csound)
{
    std::vector<ChannelEntry> channels;
    controlChannelInfo_t* list = nullptr;
    const int count = csoundListChannels (csound, &list);

    // A negative count, the engine's error result, skips the loop. Names are copied before the
    // list is deleted, and the mask drops the direction bits from the type.
    for (int i = 0; i < count && list != nullptr; ++i)
        if (list[i].name != nullptr)
            channels.push_back ({ list[i].name, (list[i].type & CSOUND_CHANNEL_TYPE_MASK) == CSOUND_STRING_CHANNEL });

    if (list != nullptr)
        csoundDeleteChannelList (csound, list);

    return channels;
}

void setStringChannel (CSOUND* csound, const char* name, const char* text)
{
    // Do not call this while holding a ChannelLock on the same name: the lock is not recursive.
    csoundSetStringChannel (csound, name, const_cast<char*> (text));
}
} // namespace EngineChannels
