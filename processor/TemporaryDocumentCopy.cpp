/*
 * Writes each copy completely under a fresh name and only then deletes the one before it, so a
 * failed write leaves the former copy in place and current. The folder is made on the first write
 * and reused by later ones.
 */
#include "TemporaryDocumentCopy.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        // write may take fewer bytes than asked, so the loop carries on from where it stopped.
        const auto written = ::write (fd, data, size);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return false;
        }

        data += written;
        size -= (size_t) written;
    }

    return true;
}
} // namespace

TemporaryDocumentCopy::~TemporaryDocumentCopy()
{
    removeCurrentCopy();

    // A default File means no folder was ever made, so there is nothing to delete.
    if (folder != juce::File())
        folder.deleteRecursively();
}

bool TemporaryDocumentCopy::createFolder()
{
    // A folder that has disappeared since the last write is replaced by a new one.
    if (folder != juce::File() && folder.isDirectory())
        return true;

    auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-XXXXXX").getFullPathName().toStdString();

    // mkdtemp replaces the X characters in place, so pattern holds the real path only after this
    // call.
    if (::mkdtemp (pattern.data()) == nullptr)
        return false;

    folder = juce::File (juce::String (pattern));
    return true;
}

void TemporaryDocumentCopy::removeCurrentCopy()
{
    if (currentCopy != juce::File())
        currentCopy.deleteFile();

    currentCopy = juce::File();
}

juce::File TemporaryDocumentCopy::write (const juce::String& text, const juce::String& suffix)
{
    if (! createFolder())
        return {};

    // The byte count leaves out the terminating null, so none ends up in the file.
    const juce::MemoryBlock utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());
    auto& random = juce::Random::getSystemRandom();

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = folder.getChildFile ("temp_" + juce::String::toHexString ((juce::uint32) random.nextInt()) + "." + suffix);
        const auto fd = ::open (candidate.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

        if (fd < 0)
        {
            // O_EXCL refuses a name already taken; another random name is tried, up to 100 in all.
            // Other errors end the attempt at once.
            if (errno == EEXIST)
                continue;

            return {};
        }

        const auto ok = writeAll (fd, static_cast<const char*> (utf8.getData()), utf8.getSize());

        // close comes first in the test so that the descriptor is released even after a failed
        // write; close can itself report a write error.
        if (::close (fd) != 0 || ! ok)
        {
            candidate.deleteFile();
            return {};
        }

        removeCurrentCopy();
        currentCopy = candidate;
        return currentCopy;
    }

    return {};
}
