#pragma once

#include <juce_core/juce_core.h>

#include <nlohmann/json.hpp>

/** Reading and writing ".snaps" preset files: one JSON object of presets, each an object from
    channel name to value, in stored order, written with an indent of 4 and CR LF line ends.
*/
namespace PresetFile
{
/** The largest preset file read, in bytes; anything larger is refused. */
inline constexpr juce::int64 maxFileSize = 32 * 1024 * 1024;

/** The deepest nesting of arrays and objects read. */
inline constexpr int maxNestingDepth = 64;

/** Reads the file into presets. A missing or empty file gives a null value and succeeds; a file
    that is too large, too deeply nested, not JSON or not a JSON object fails with the reason.
*/
juce::Result read (const juce::File& file, nlohmann::ordered_json& presets);

/** Reads presets from the bytes of a preset file, as read does; name says where they came from. */
juce::Result parse (const char* bytes, size_t size, nlohmann::ordered_json& presets, const juce::String& name);

/** The file's text for the presets: indent 4, CR LF line ends, no final line end. */
std::string toText (const nlohmann::ordered_json& presets);

/** Writes the presets to a temporary sibling of the file and renames it into place, so a failed
    write leaves the old file as it was.
*/
juce::Result write (const juce::File& file, const nlohmann::ordered_json& presets);
} // namespace PresetFile
