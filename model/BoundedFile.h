#pragma once

#include <juce_core/juce_core.h>

/*  Files the program reads itself (documents, imports, includes, presets, state, widget files):
    only regular files (after symlinks) of a bounded size are opened, and they are read with that
    bound, so a device, a pipe or a huge file can neither hang the program nor exhaust its memory.
*/
namespace BoundedFile
{
/** The most bytes a file that the program reads may hold. */
inline constexpr juce::int64 maximumBytes = 64 * 1024 * 1024;

enum class Check
{
    readable, // a regular file within the bound
    missing,  // nothing there: callers go on as they do for a missing file
    refused   // something is there, but not a regular file within the bound
};

/** What is at the path, following symlinks; refused gives a message naming the file. */
Check checkFile (const juce::File& file, juce::String* refusal = nullptr, juce::int64 limit = maximumBytes);

/** True for a regular file within the bound (no message). */
bool isReadable (const juce::File& file, juce::int64 limit = maximumBytes);

/** Reads the whole file with the bound. A refused file (or one that grows past the bound while it
    is read) logs its message and gives false, as a missing file does (without a message).
*/
bool readData (const juce::File& file, juce::MemoryBlock& data, juce::int64 limit = maximumBytes);

/** The file's text: UTF-8 (with or without a byte-order mark) or UTF-16 with its mark; other bytes
    are taken as Latin-1, so no invalid UTF-8 becomes a string. Empty when the file is refused or missing.
*/
juce::String readText (const juce::File& file, juce::int64 limit = maximumBytes);

/** Bytes as text by the rules of readText. */
juce::String textFromBytes (const void* data, size_t size);
} // namespace BoundedFile
