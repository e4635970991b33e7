/*
 * Turns preset files into JSON objects and back. Reading fetches the bytes under a size limit and
 * hands them to the parser step, which gives null for no content, an object for good content and a
 * failure for the rest. Writing lays the object out as text and swaps it in through a temporary
 * file. Callers must therefore tell a successful null apart from an object before looking anything
 * up.
 */
#include "PresetFile.h"

#include "model/JsonNesting.h"

namespace PresetFile
{
juce::Result read (const juce::File& file, nlohmann::ordered_json& presets)
{
    presets = nullptr;

    if (! file.existsAsFile())
        return juce::Result::ok();

    if (file.getSize() > maxFileSize)
        return juce::Result::fail ("The preset file " + file.getFullPathName() + " is too large to be a preset file");

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return juce::Result::fail ("Could not read the preset file " + file.getFullPathName());

    return parse (static_cast<const char*> (bytes.getData()), bytes.getSize(), presets, file.getFullPathName());
}

juce::Result parse (const char* text, size_t size, nlohmann::ordered_json& presets, const juce::String& name)
{
    // Cleared first, so an early return leaves null here and not what the caller held before.
    presets = nullptr;

    if (size == 0)
        return juce::Result::ok();

    if (size > (size_t) maxFileSize)
        return juce::Result::fail ("The preset file " + name + " is too large to be a preset file");

    // Measured on the raw text, so a file nested too deeply is refused before a JSON value is
    // built from it.
    if (JsonNesting::isDeeperThan ({ text, size }, maxNestingDepth))
        return juce::Result::fail ("The preset file " + name + " is nested too deeply");

    // The parser checks the UTF-8 of every string itself.
    auto parsed = nlohmann::ordered_json::parse (text, text + size, nullptr, false);

    if (parsed.is_discarded())
        return juce::Result::fail ("The preset file " + name + " is not valid JSON");

    if (! parsed.is_object())
        return juce::Result::fail ("The preset file " + name + " holds no object of presets");

    presets = std::move (parsed);
    return juce::Result::ok();
}

std::string toText (const nlohmann::ordered_json& presets)
{
    const auto text = presets.dump (4);
    std::string result;
    // An eighth more leaves room for the added carriage returns: 800 bytes reserve 900, enough for
    // 100 line ends. With more of them the string simply grows.
    result.reserve (text.size() + text.size() / 8);

    // Strings carry their line ends escaped, so every raw line feed is a line end of the layout.
    for (const auto c : text)
    {
        if (c == '\n')
            result += '\r';

        result += c;
    }

    return result;
}

juce::Result write (const juce::File& file, const nlohmann::ordered_json& presets)
{
    const auto text = toText (presets);

    if (! file.getParentDirectory().createDirectory())
        return juce::Result::fail ("Could not create the folder of " + file.getFullPathName());

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);

    {
        // The inner scope closes the stream before the rename below; Windows does not replace a
        // file from one that is still open.
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (text.data(), text.size()))
            return juce::Result::fail ("Could not write the preset file " + file.getFullPathName());

        // Writes may still sit in the stream's buffer, so the status tells of a full disk only
        // after the flush.
        out.flush();

        if (out.getStatus().failed())
            return juce::Result::fail ("Could not write the preset file " + file.getFullPathName() + ": " + out.getStatus().getErrorMessage());
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Could not replace the preset file " + file.getFullPathName());

    return juce::Result::ok();
}
} // namespace PresetFile
