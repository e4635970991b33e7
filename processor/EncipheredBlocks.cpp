/*
 * Finds the user's Blowfish key and turns the enciphered blocks embedded in a document's comments
 * back into bytes. A caller gets the key from findKey, cuts a payload out of the text with
 * getPayload and passes both to decipherPayload; getDecryptedBlock does the last two steps for a
 * file, with a key its caller supplies. The functions share no state, and a failure comes back as
 * an empty string or false, with findKey also giving a reason.
 */
#include "EncipheredBlocks.h"

#include "opcodes/InstrumentFiles.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sys/stat.h>

#include <cstdlib>

namespace EncipheredBlocks
{
namespace
{
    constexpr const char* orchestraOpening = "/* Encrypted orc";
    constexpr const char* orchestraClosing = "End of encrypted orc */";
    constexpr const char* scoreOpening = "/* Encrypted sco";
    constexpr const char* scoreClosing = "End of encrypted sco */";

    /** Blowfish takes keys of 1 to 56 bytes. */
    constexpr std::size_t longestKey = 56;

    // Takes the first opening marker and the first closing marker after it, so a closing marker
    // earlier in the text is not matched. Without either marker the result is empty.
    std::string between (const std::string& text, const char* opening, const char* closing)
    {
        const auto start = text.find (opening);

        if (start == std::string::npos)
            return {};

        const auto from = start + std::strlen (opening);
        const auto end = text.find (closing, from);
        return end == std::string::npos ? std::string() : text.substr (from, end - from);
    }

    juce::uint32 readWord (const unsigned char* bytes) noexcept
    {
        // Low byte first: 78 56 34 12 (hex) gives 0x12345678. The casts come before the shifts so
        // that a byte of 0x80 or more is not shifted into the sign bit of an int.
        return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
    }

    void writeWord (unsigned char* bytes, juce::uint32 word) noexcept
    {
        for (int i = 0; i < 4; ++i)
            bytes[i] = (unsigned char) (word >> (8 * i));
    }
} // namespace

juce::File getKeyFile()
{
    const auto* configHome = std::getenv ("XDG_CONFIG_HOME");
    const auto configFolder = (configHome != nullptr && juce::File::isAbsolutePath (configHome))
                                  ? juce::File (configHome)
                                  : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
    return configFolder.getChildFile ("Velmora/block.key");
}

std::string findKey (juce::String& problem)
{
    // A variable that is set but empty counts as unset and leads to the key file; one that is too
    // long ends the search without trying the file.
    if (const auto* fromEnvironment = std::getenv (keyVariableName); fromEnvironment != nullptr && *fromEnvironment != 0)
    {
        const std::string key (fromEnvironment);

        if (key.size() <= longestKey)
            return key;

        problem = juce::String ("Enciphered blocks skipped: the key in ") + keyVariableName + " is longer than 56 bytes";
        return {};
    }

    const auto file = getKeyFile();
    struct stat info
    {
    };

    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
    {
        problem = "Enciphered blocks skipped: no key is set (" + juce::String (keyVariableName) + " or " + file.getFullPathName() + ")";
        return {};
    }

    // A key others can read is no secret; it is refused rather than used.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 || ! S_ISREG (info.st_mode))
    {
        problem = "Enciphered blocks skipped: the key file " + file.getFullPathName() + " must be a file only its owner can read (chmod 600)";
        return {};
    }

    std::string bytes;
    juce::String reason;

    if (InstrumentFiles::readFile (file, bytes, reason) != InstrumentFiles::ReadResult::ok)
    {
        problem = "Enciphered blocks skipped: the key file " + file.getFullPathName() + " cannot be read";
        return {};
    }

    // Stopping at either character keeps a carriage return out of the key when lines end in CR LF.
    // Without a line break the whole file is the key, and spaces stay part of it.
    auto key = bytes.substr (0, bytes.find_first_of ("\r\n"));

    if (key.empty() || key.size() > longestKey)
    {
        problem = "Enciphered blocks skipped: the key file " + file.getFullPathName() + " holds no key of 1 to 56 bytes on its first line";
        return {};
    }

    return key;
}

bool hasEncipheredBlocks (const std::string& documentText)
{
    return documentText.find (orchestraOpening) != std::string::npos;
}

std::string getPayload (const std::string& documentText, const juce::String& kind)
{
    if (! hasEncipheredBlocks (documentText))
        return {};

    return kind == "orc" ? between (documentText, orchestraOpening, orchestraClosing)
                         : between (documentText, scoreOpening, scoreClosing);
}

bool decipherPayload (const std::string& payload, const std::string& key, std::string& bytes)
{
    // Cleared first, so every false return leaves it empty; getDecryptedBlock relies on this when
    // it ignores the result.
    bytes.clear();
    const auto dot = payload.find ('.');

    if (dot == std::string::npos)
        return false;

    // The count is checked before anything is allocated: it may not ask for more than the
    // characters after it can fill.
    const auto countText = juce::String (payload.substr (0, dot)).trim();

    // Nine digits at most, so the count also fits a 32-bit int.
    if (countText.isEmpty() || ! countText.containsOnly ("0123456789") || countText.length() > 9)
        return false;

    const auto count = (std::size_t) countText.getLargeIntValue();
    const auto characters = payload.size() - dot - 1;

    // Each character carries 6 bits, with 8 bytes of slack: 11 characters allow a count up to 66 /
    // 8 + 8 = 16.
    if (count > characters * 6 / 8 + 8)
        return false;

    juce::MemoryBlock block;

    if (! block.fromBase64Encoding (juce::String (countText) + "." + juce::String (payload.substr (dot + 1))))
        return false;

    auto* data = static_cast<unsigned char*> (block.getData());
    auto size = block.getSize();

    // An empty key, or a size that is no multiple of 8, leaves the decoded bytes as they are, and
    // the result is still true.
    if (size > 0 && size % 8 == 0 && ! key.empty())
    {
        const juce::BlowFish cipher (key.data(), (int) juce::jmin (key.size(), longestKey));

        // Each 8-byte block is deciphered in place, independently of the others; the size check
        // above keeps the second word inside the data.
        for (std::size_t i = 0; i < size; i += 8)
        {
            auto left = readWord (data + i), right = readWord (data + i + 4);
            cipher.decrypt (left, right);
            writeWord (data + i, left);
            writeWord (data + i + 4, right);
        }

        // 16 bytes ending in 3 become 13; a last byte outside 1 to 8 removes nothing.
        const auto padding = (std::size_t) data[size - 1];

        if (padding >= 1 && padding <= 8 && padding <= size)
            size -= padding;
    }

    bytes.assign (reinterpret_cast<const char*> (data), size);
    return true;
}

std::string getDecryptedBlock (const juce::File& document, const juce::String& kind, const std::string& key)
{
    std::string text, bytes;
    juce::String reason;

    if (InstrumentFiles::readFile (document, text, reason) != InstrumentFiles::ReadResult::ok)
        return {};

    decipherPayload (getPayload (text, kind), key, bytes);
    return bytes;
}
} // namespace EncipheredBlocks
