/*
 * Lets instruments read, replace, append to and copy files while keeping the engine away from
 * anything that could block or never end. The functions share one test, refusalOf, which turns a
 * stat result into words for a message and is run before a file's contents are touched. Replacing
 * and copying both fill a temporary file beside the target and then rename it over the target, so
 * a failure on the way leaves the old file as it was. Appending writes to the file itself and
 * tests it a second time once it is open.
 */
#include "InstrumentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

namespace InstrumentFiles
{
namespace
{
    /** Why what is at the path may not be read or written: empty for a regular file or nothing. */
    juce::String refusalOf (const struct stat& info)
    {
        if (S_ISREG (info.st_mode))
            return {};

        return S_ISDIR (info.st_mode) ? "it is a folder" : "it is not a regular file";
    }

    /** The refusal for what the name points at now (following links); empty when nothing is there. */
    juce::String refusalOf (const juce::File& file)
    {
        struct stat info
        {
        };

        // Any stat failure counts as nothing there, a denied folder included; the open or rename
        // that follows then fails by itself.
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? refusalOf (info) : juce::String();
    }

    // The temporary file must sit in the target's own folder, because a rename cannot cross file
    // systems. The random suffix keeps two writers of one file from sharing a temporary.
    juce::File temporarySibling (const juce::File& file)
    {
        return file.getSiblingFile ("." + file.getFileName() + ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    }
} // namespace

juce::File resolve (const juce::String& name)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (name);
}

ReadResult readFile (const juce::File& file, std::string& bytes, juce::String& reason)
{
    const auto path = file.getFullPathName().toStdString();
    struct stat info
    {
    };

    if (path.empty() || ::stat (path.c_str(), &info) != 0)
        return ReadResult::cannotOpen;

    // Tested before the stream is opened, since opening a FIFO for reading waits until something
    // writes to it.
    if (auto refusal = refusalOf (info); refusal.isNotEmpty())
    {
        reason = refusal;
        return ReadResult::refused;
    }

    // A file of exactly 67,108,864 bytes is still accepted.
    if (info.st_size > maxReadBytes)
    {
        reason = "it is larger than 64 MB";
        return ReadResult::refused;
    }

    std::ifstream stream (path, std::ios::binary);

    if (! stream)
        return ReadResult::cannotOpen;

    // Read in pieces, so a file that grows while it is read still stops at the bound.
    bytes.clear();
    char buffer[65536];

    // The last, short piece makes read fail although it delivered bytes, so gcount keeps the loop
    // going for it: 70,000 bytes arrive as 65,536 and then 4,464, and the next read gives 0 and
    // ends the loop.
    while (stream.read (buffer, sizeof (buffer)) || stream.gcount() > 0)
    {
        bytes.append (buffer, (size_t) stream.gcount());

        if ((juce::int64) bytes.size() > maxReadBytes)
        {
            bytes.clear();
            reason = "it is larger than 64 MB";
            return ReadResult::refused;
        }
    }

    return ReadResult::ok;
}

bool replaceFile (const juce::File& file, const std::string& bytes, juce::String* reason)
{
    if (file.getFileName().isEmpty() || ! file.getParentDirectory().isDirectory())
        return false;

    // The rename would put a file where a FIFO or device was.
    if (auto refusal = refusalOf (file); refusal.isNotEmpty())
    {
        if (reason != nullptr)
            *reason = refusal;

        return false;
    }

    const auto temporary = temporarySibling (file);
    bool written = false;

    {
        std::ofstream stream (temporary.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);

        if (stream)
        {
            stream.write (bytes.data(), (std::streamsize) bytes.size());
            stream.flush();
            // The flush comes first, so an error such as a full disk shows here and prevents the
            // rename.
            written = stream.good();
        }
    }

    // The inner block has closed the stream by now. If the name is a symbolic link, the rename
    // replaces the link and not the file it points to.
    if (written && std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;

    temporary.deleteFile();
    return false;
}

bool appendFile (const juce::File& file, const std::string& bytes, juce::String& reason)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return false;

    if (reason = refusalOf (file); reason.isNotEmpty())
        return false;

    // Opened without blocking and checked again on the descriptor: a FIFO put there since the
    // check above must not hold up the engine's thread.
    const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);

    if (fd < 0)
        return false;

    struct stat info
    {
    };

    bool written = ::fstat (fd, &info) == 0;

    // This tests what was really opened, which may differ from what the path named a moment ago.
    if (written && (reason = refusalOf (info)).isNotEmpty())
        written = false;

    // A write may take only part of the bytes: if 60 of 100 go out, the next round sends 40 from
    // offset 60. An interrupted call is repeated, while a result of 0 ends the loop as a failure.
    for (std::size_t done = 0; written && done < bytes.size();)
    {
        const auto count = ::write (fd, bytes.data() + done, bytes.size() - done);

        if (count < 0 && errno == EINTR)
            continue;

        if (count <= 0)
            written = false;
        else
            done += (std::size_t) count;
    }

    // The close stands first so that the descriptor is released even when writing failed.
    return ::close (fd) == 0 && written;
}

bool isSameFile (const juce::File& source, const juce::File& target)
{
    if (source == target)
        return true;

    struct stat sourceInfo
    {
    }, targetInfo{};

    // The target is looked at with lstat because a rename over a link leaves the linked file
    // alone. Device and inode together identify a file, so a hard link to the source is
    // recognised.
    return ::stat (source.getFullPathName().toRawUTF8(), &sourceInfo) == 0 && ::lstat (target.getFullPathName().toRawUTF8(), &targetInfo) == 0 && ! S_ISLNK (targetInfo.st_mode) && sourceInfo.st_dev == targetInfo.st_dev && sourceInfo.st_ino == targetInfo.st_ino;
}

bool copyFile (const juce::File& source, const juce::File& target, juce::String& reason)
{
    if (reason = refusalOf (source); reason.isNotEmpty())
        return false;

    if (refusalOf (target).isNotEmpty())
    {
        reason = "its place in the destination, " + target.getFullPathName() + ", holds something that is no regular file";
        return false;
    }

    const auto temporary = temporarySibling (target);

    // A failed copy may leave a partial temporary, which is removed before returning.
    if (! source.copyFileTo (temporary))
    {
        temporary.deleteFile();
        reason = "it could not be copied to " + target.getParentDirectory().getFullPathName();
        return false;
    }

    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        reason = "it could not replace " + target.getFullPathName();
        return false;
    }

    return true;
}
} // namespace InstrumentFiles
