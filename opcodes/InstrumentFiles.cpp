#include "InstrumentFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

namespace InstrumentFiles
{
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

    if (! S_ISREG (info.st_mode))
    {
        reason = S_ISDIR (info.st_mode) ? "it is a folder" : "it is not a regular file";
        return ReadResult::refused;
    }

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

static juce::File temporarySibling (const juce::File& file)
{
    return file.getSiblingFile ("." + file.getFileName() + ".tmp-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
}

bool replaceFile (const juce::File& file, const std::string& bytes)
{
    if (file.getFileName().isEmpty() || file.isDirectory() || ! file.getParentDirectory().isDirectory())
        return false;

    const auto temporary = temporarySibling (file);
    bool written = false;

    {
        std::ofstream stream (temporary.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);

        if (stream)
        {
            stream.write (bytes.data(), (std::streamsize) bytes.size());
            stream.flush();
            written = stream.good();
        }
    }

    if (written && std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0)
        return true;

    temporary.deleteFile();
    return false;
}

bool copyFile (const juce::File& source, const juce::File& target, juce::String& reason)
{
    const auto temporary = temporarySibling (target);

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
