/*
 * Moves text and channel values between the engine and the opcodes. Incoming bytes are checked as
 * UTF-8 and repaired where needed, and outgoing text goes into engine strings whose storage is
 * allocated by the engine and replaced only when too small. String channels are read and compared
 * through EngineChannels, whose results are turned into yes or no here.
 */
#include "OpcodeSupport.h"

#include "EngineChannels.h"

namespace OpcodeSupport
{
namespace
{
    /** The length of the well-formed UTF-8 sequence at the start of the bytes, or 0 when it is not one
        (stray continuation bytes, overlong forms, surrogates, values past U+10FFFF, cut sequences).
    */
    std::size_t sequenceLength (const unsigned char* bytes, std::size_t available) noexcept
    {
        const unsigned char lead = bytes[0];

        if (lead < 0x80)
            return 1;

        std::size_t length = 0;
        // The second byte's range depends on the lead and shuts out what the length alone would
        // let through: E0 80 80 is overlong and fails the 0xa0 minimum, ED A0 80 is a surrogate
        // and exceeds 0x9f, and F4 90 80 80 lies past U+10FFFF.
        unsigned char low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return 0;

        // The length is compared first, so a sequence cut off at the end is never read beyond its
        // last byte.
        if (length > available || bytes[1] < low || bytes[1] > high)
            return 0;

        for (std::size_t i = 2; i < length; ++i)
            if ((bytes[i] & 0xc0) != 0x80)
                return 0;

        return length;
    }
} // namespace

juce::String textFromBytes (const char* data, std::size_t length)
{
    if (data == nullptr || length == 0)
        return {};

    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    bool valid = true;

    for (std::size_t i = 0; i < length && valid;)
    {
        const auto n = sequenceLength (bytes + i, length - i);
        // A NUL is well-formed UTF-8 but counts as invalid here, which sends the text to the
        // slower loop that stops at it.
        valid = n > 0 && bytes[i] != 0;
        i += juce::jmax<std::size_t> (1, n);
    }

    if (valid)
        return juce::String::fromUTF8 (data, (int) juce::jmin<std::size_t> (length, (std::size_t) std::numeric_limits<int>::max()));

    // Each byte that starts no well-formed character becomes U+FFFD; a NUL ends the text.
    juce::MemoryOutputStream cleaned;

    for (std::size_t i = 0; i < length;)
    {
        if (bytes[i] == 0)
            break;

        const auto n = sequenceLength (bytes + i, length - i);

        if (n == 0)
        {
            cleaned.write ("\xef\xbf\xbd", 3);
            ++i;
        }
        else
        {
            cleaned.write (bytes + i, n);
            i += n;
        }
    }

    return juce::String::fromUTF8 (static_cast<const char*> (cleaned.getData()), (int) cleaned.getDataSize());
}

bool reserveText (csnd::Csound* csound, STRINGDAT& out, std::size_t needed)
{
    if (out.data != nullptr && out.size > 0 && (std::size_t) out.size >= needed)
        return true;

    // The engine string keeps its size as an int, so larger requests fail before the old storage
    // is given up.
    if (needed > (std::size_t) std::numeric_limits<int>::max())
        return false;

    auto* engine = engineOf (csound);

    if (out.data != nullptr)
        engine->Free (engine, out.data);

    // Fresh storage is zero-filled and the old text is not carried over, so callers must write
    // theirs afterwards.
    out.data = static_cast<char*> (engine->Calloc (engine, needed));
    out.size = (int) needed;
    return true;
}

std::string quotedForMessage (const std::string& text)
{
    constexpr std::size_t longest = 1000;

    if (text.size() <= longest)
        return text;

    auto end = longest;
    // Steps back while the first byte to be cut is a continuation byte. With a two-byte character
    // at 999 and 1000, end moves to 999 and the whole character is dropped.
    while (end > 0 && (((unsigned char) text[end]) & 0xc0) == 0x80)
        --end;

    return text.substr (0, end) + "...";
}

void assignText (csnd::Csound* csound, STRINGDAT& out, const char* text, std::size_t length)
{
    // One byte more than the text, for the closing NUL. Growing frees the old storage, so the text
    // may lie inside out only when out is already large enough.
    if (! reserveText (csound, out, length + 1))
        return;

    if (length > 0)
        std::memmove (out.data, text, length);

    out.data[length] = 0;
}

MYFLT* controlChannel (csnd::Csound* csound, const char* name, int direction) noexcept
{
    MYFLT* storage = nullptr;
    auto* engine = engineOf (csound);

    if (engine->GetChannelPtr (engine, &storage, name, CSOUND_CONTROL_CHANNEL | direction) != CSOUND_SUCCESS)
        return nullptr;

    return storage;
}

bool isStringChannel (csnd::Csound* csound, const char* name) noexcept
{
    // With no buffer and a capacity of 0 nothing is copied; only the sign of the result matters.
    return EngineChannels::copyStringChannel (engineOf (csound), name, nullptr, 0) >= 0;
}

bool readStringChannel (csnd::Csound* csound, const char* name, STRINGDAT& out)
{
    auto* engine = engineOf (csound);

    // The text may grow between two looks; storage is grown outside the lock until it fits.
    for (int attempt = 0; attempt < 8; ++attempt)
    {
        const std::size_t capacity = (out.data != nullptr && out.size > 0) ? (std::size_t) out.size : 0;
        const long length = EngineChannels::copyStringChannel (engine, name, capacity > 0 ? out.data : nullptr, capacity);

        if (length < 0)
            return false;

        // The length excludes the NUL, so it must be strictly smaller than the capacity. A 4-byte
        // text with 4 bytes of storage makes the storage grow to 5 and is copied on the next
        // round.
        if ((std::size_t) length < capacity)
            return true;

        if (! reserveText (csound, out, (std::size_t) length + 1))
            return false;
    }

    return true;
}

bool stringChannelEquals (csnd::Csound* csound, const char* name, const STRINGDAT& text, bool& isString)
{
    const char* other = textOf (text);
    const int result = EngineChannels::compareStringChannel (engineOf (csound), name, other, std::strlen (other));
    // A negative result means no string channel, 1 means equal text, and other results mean the
    // texts differ.
    isString = result >= 0;
    return result == 1;
}
} // namespace OpcodeSupport
