/*
 * Reads files into memory or text under a byte limit. The check by path comes first and tells a
 * missing file from a refused one; readData then repeats the bound test on the open descriptor and
 * applies the limit again while the bytes arrive. readText hands the result to textFromBytes,
 * which settles the encoding. Log messages come from readData alone, so checkFile and isReadable
 * stay quiet.
 */
#include "BoundedFile.h"

#include <cerrno>
#include <limits>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoundedFile
{
namespace
{
    // Expects a file that has already failed isWithinBound, so a regular file is reported as too
    // large: with a limit of 1000, a 1500-byte file "holds 1500 bytes, more than the 1000 bytes
    // allowed".
    juce::String describeRefusal (const juce::File& file, const struct stat& info, juce::int64 limit)
    {
        if (! S_ISREG (info.st_mode))
            return "Refused to read " + file.getFullPathName() + ": it is not a regular file";

        return "Refused to read " + file.getFullPathName() + ": it holds " + juce::String ((juce::int64) info.st_size) + " bytes, more than the " + juce::String (limit) + " bytes allowed";
    }

    bool isWithinBound (const struct stat& info, juce::int64 limit)
    {
        return S_ISREG (info.st_mode) && (juce::int64) info.st_size <= limit;
    }

    /** Closes the descriptor when it goes. */
    struct Descriptor
    {
        explicit Descriptor (int fd)
            : value (fd)
        {
        }
        ~Descriptor()
        {
            if (value >= 0)
                ::close (value);
        }
        const int value;
    };
} // namespace

Check checkFile (const juce::File& file, juce::String* refusal, juce::int64 limit)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return Check::missing;

    struct stat info
    {
    };

    // stat follows symlinks, so a link is judged by its target and a dangling one is missing.
    // Other failures, such as a folder that may not be searched, count as missing too.
    if (::stat (path.toRawUTF8(), &info) != 0)
        return Check::missing;

    if (S_ISDIR (info.st_mode))
        return Check::missing; // a folder counts as no file, as everywhere in the program

    if (isWithinBound (info, limit))
        return Check::readable;

    if (refusal != nullptr)
        *refusal = describeRefusal (file, info, limit);

    return Check::refused;
}

bool isReadable (const juce::File& file, juce::int64 limit)
{
    return checkFile (file, nullptr, limit) == Check::readable;
}

bool readData (const juce::File& file, juce::MemoryBlock& data, juce::int64 limit)
{
    data.reset();
    juce::String refusal;

    if (checkFile (file, &refusal, limit) != Check::readable)
    {
        // checkFile fills the message for a refused file only, so an empty one means missing and
        // nothing is logged.
        if (refusal.isNotEmpty())
            juce::Logger::writeToLog (refusal);

        return false;
    }

    // Opened without blocking and checked again on the open descriptor: what the name points at may
    // have changed since the check above.
    const Descriptor fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));

    if (fd.value < 0)
        return false;

    struct stat info
    {
    };

    if (::fstat (fd.value, &info) != 0 || ! isWithinBound (info, limit))
    {
        juce::Logger::writeToLog (describeRefusal (file, info, limit));
        return false;
    }

    data.setSize ((size_t) info.st_size);
    size_t total = 0;

    for (;;)
    {
        // The block is full once total reaches its size. A file of 0 bytes gets here at once, is
        // given room, and ends at the next read.
        if (total == data.getSize())
        {
            // The file grew since fstat: read on, but never past the bound.
            if ((juce::int64) total >= limit)
            {
                // One spare byte is tried at the limit: a file of exactly that size ends here and
                // is accepted, one byte more refuses it.
                char probe = 0;

                if (::read (fd.value, &probe, 1) > 0)
                {
                    juce::Logger::writeToLog ("Refused to read " + file.getFullPathName() + ": it grew past the " + juce::String (limit) + " bytes allowed");
                    data.reset();
                    return false;
                }

                break;
            }

            // total is below limit here, so the block grows by at least one byte; a read into no
            // room would return 0 and pass for the end of the file.
            data.setSize ((size_t) juce::jmin (limit, (juce::int64) total + 65536));
        }

        const auto got = ::read (fd.value, static_cast<char*> (data.getData()) + total, data.getSize() - total);

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
            break;

        total += (size_t) got;
    }

    // Drops the unused room, so the block's size is the number of bytes read.
    data.setSize (total);
    return true;
}

juce::String textFromBytes (const void* bytes, size_t size)
{
    const auto* text = static_cast<const char*> (bytes);

    if (size == 0)
        return {};

    const auto* utf8 = reinterpret_cast<const juce::uint8*> (text);

    // UTF-16 with its mark, and UTF-8 with its mark, as JUCE's own text reading takes them.
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (text) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (text)))
        return juce::String::createStringFromData (text, (int) juce::jmin (size, (size_t) std::numeric_limits<int>::max()));

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text))
    {
        // The mark is skipped so that it does not become the first character.
        text += 3;
        size -= 3;
        utf8 += 3;
    }

    if (size > (size_t) std::numeric_limits<int>::max())
        return {};

    if (juce::CharPointer_UTF8::isValidString (text, (int) size))
        return juce::String::fromUTF8 (text, (int) size);

    // Not UTF-8: each byte is taken as the Latin-1 character of that code.
    std::string converted;
    converted.reserve (size * 2);

    for (size_t i = 0; i < size; ++i)
    {
        const auto byte = utf8[i];

        if (byte < 0x80)
        {
            converted.push_back ((char) byte);
        }
        else
        {
            // Two bytes of UTF-8 carry the eight bits: 0xe9 gives 0xc3 (0xc0 | 3) and 0xa9 (0x80 |
            // 0x29).
            converted.push_back ((char) (0xc0 | (byte >> 6)));
            converted.push_back ((char) (0x80 | (byte & 0x3f)));
        }
    }

    return juce::String::fromUTF8 (converted.data(), (int) juce::jmin (converted.size(), (size_t) std::numeric_limits<int>::max()));
}

juce::String readText (const juce::File& file, juce::int64 limit)
{
    juce::MemoryBlock data;

    if (! readData (file, data, limit))
        return {};

    return textFromBytes (data.getData(), data.getSize());
}
} // namespace BoundedFile
