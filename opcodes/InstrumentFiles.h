#pragma once

#include <juce_core/juce_core.h>

#include <string>

/*  Files that instruments read and write through the opcodes: reads are bounded and refuse what is
    no regular file; writes go to a temporary sibling that is renamed into place, so a crash or a
    full disk never leaves a half-written file over the good one.
*/
namespace InstrumentFiles
{
/** The largest file an opcode reads. */
constexpr juce::int64 maxReadBytes = 64 * 1024 * 1024;

/** The file a name from an instrument stands for: relative names are taken from the working folder. */
juce::File resolve (const juce::String& name);

enum class ReadResult
{
    ok,
    cannotOpen, ///< missing or unreadable
    refused     ///< a folder, FIFO, device or a file over maxReadBytes
};

/** Reads the whole file; on refusal, reason says why in words for a message. */
ReadResult readFile (const juce::File& file, std::string& bytes, juce::String& reason);

/** Replaces the file's contents with the bytes (temporary sibling, then rename); false on failure.
    Something there that is no regular file (a folder, FIFO or device) is never replaced; reason,
    when given, then says why.
*/
bool replaceFile (const juce::File& file, const std::string& bytes, juce::String* reason = nullptr);

/** Appends the bytes at the end of the file, which is created when missing; false when it does not
    open or is no regular file (reason filled for the latter).
*/
bool appendFile (const juce::File& file, const std::string& bytes, juce::String& reason);

/** True when writing to target would replace source itself: the same name, or the same file
    reached by another name (target itself no symbolic link).
*/
bool isSameFile (const juce::File& source, const juce::File& target);

/** Copies source over target the same way; false on failure (reason filled). A source that is no
    regular file (a FIFO or device, which could block or never end) is refused.
*/
bool copyFile (const juce::File& source, const juce::File& target, juce::String& reason);
} // namespace InstrumentFiles
