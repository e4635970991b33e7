/*
 * Turns a node's text property, a text file, a folder or a preset file into lists of item texts.
 * Both file readers share one bounded, UTF-8-checked read that tells failure apart from an empty
 * file. Node text first becomes a list of entries, which can then be numbered flat or grouped
 * under submenu markers; the two ways number items differently. Preset names take two calls in
 * turn, one to locate the file and one to read its keys. No state is kept between calls.
 */
#include "ItemLists.h"

#include "ListingBound.h"

#include "model/BoundedFile.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"

#include <nlohmann/json.hpp>

#include <set>

namespace ItemLists
{
namespace
{
    const juce::String submenuMarker{ "subM:" };

    /** The whole file as checked UTF-8 text; nothing for a missing, oversized or non-UTF-8 file. */
    std::optional<juce::String> readCheckedText (const juce::File& file)
    {
        juce::MemoryBlock bytes;

        if (! BoundedFile::readData (file, bytes, maxSourceFileBytes))
            return std::nullopt;

        const auto* data = static_cast<const char*> (bytes.getData());
        // The cast cannot overflow: the read bound of 33,554,432 bytes is far below the largest
        // int.
        const auto size = (int) bytes.getSize();

        // An empty file is a successful read, so it gives an empty string and not the "nothing"
        // that marks a failure.
        if (size == 0)
            return juce::String();

        if (! juce::CharPointer_UTF8::isValidString (data, size))
            return std::nullopt;

        return juce::String::fromUTF8 (data, size);
    }

    /** Collects the keys of the top-level object without building the document, so any nesting
        depth costs no stack and no memory beyond the keys.
    */
    struct TopLevelKeys : public nlohmann::json::json_sax_t
    {
        // Returning true tells the parser to carry on; plain values are checked as JSON but leave
        // no trace here.
        bool null() override { return true; }
        bool boolean (bool) override { return true; }
        bool number_integer (number_integer_t) override { return true; }
        bool number_unsigned (number_unsigned_t) override { return true; }
        bool number_float (number_float_t, const string_t&) override { return true; }
        bool string (string_t&) override { return true; }
        bool binary (binary_t&) override { return true; }

        bool start_object (std::size_t) override
        {
            // The depth is compared before it is raised, so only the outermost object sets the
            // flag. In "[{}]" the array has already raised it to 1, and the flag stays false.
            if (depth++ == 0)
                topLevelIsObject = true;
            return true;
        }

        bool end_object() override
        {
            --depth;
            return true;
        }

        bool start_array (std::size_t) override
        {
            ++depth;
            return true;
        }

        bool end_array() override
        {
            --depth;
            return true;
        }

        bool key (string_t& name) override
        {
            // Depth 1 means directly inside the top-level object. For {"a":{"b":1},"a":2} the key
            // "b" arrives at depth 2 and is skipped, and the second "a" is already in the set,
            // leaving just "a". The set finds duplicates while the array keeps file order.
            if (depth == 1 && seen.insert (name).second)
                keys.add (juce::String::fromUTF8 (name.data(), (int) name.size()));
            return true;
        }

        bool parse_error (std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

        int depth = 0;
        bool topLevelIsObject = false;
        std::set<std::string> seen;
        juce::StringArray keys;
    };
} // namespace

juce::StringArray getTextEntries (juce::ValueTree widgetTree)
{
    const auto text = getWidgetProperty (widgetTree, VelmoraIds::text);
    juce::StringArray entries;

    // A missing property is void and gives no entries, whereas a property holding an empty string
    // gives one empty entry.
    if (const auto* elements = text.getArray())
    {
        for (const auto& element : *elements)
            entries.add (element.toString());
    }
    else if (! text.isVoid())
    {
        entries.add (text.toString());
    }

    return entries;
}

std::vector<Item> numberEntries (const juce::StringArray& entries)
{
    std::vector<Item> items;

    // Ids follow the position in the source, so "A", "", "C" gives A id 1 and C id 3.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].isNotEmpty())
            items.push_back ({ entries[i], i + 1 });

    return items;
}

bool holdsSubmenus (const juce::StringArray& entries)
{
    for (const auto& entry : entries)
        if (entry.contains (submenuMarker))
            return true;

    return false;
}

// Ids count items only, not markers or dropped entries. The entries "x", "subM:Keys", "Piano",
// "subM:Empty", "subM:Bass", "Sub" give Keys with Piano as 1 and Bass with Sub as 2.
std::vector<Submenu> groupIntoSubmenus (const juce::StringArray& entries)
{
    std::vector<Submenu> groups;
    int nextId = 1;
    bool inGroup = false;

    for (const auto& entry : entries)
    {
        if (entry.contains (submenuMarker))
        {
            groups.push_back ({ entry.fromFirstOccurrenceOf (submenuMarker, false, false).trim(), {} });
            inGroup = true;
        }
        else if (inGroup)
        {
            groups.back().items.push_back ({ entry, nextId++ });
        }
    }

    // Whether a group stays empty is known only after the loop. Removing it shifts no ids, since
    // it used none.
    groups.erase (std::remove_if (groups.begin(), groups.end(), [] (const Submenu& group)
                                  { return group.items.empty(); }),
                  groups.end());
    return groups;
}

juce::StringArray readTextLines (const juce::File& file)
{
    const auto text = readCheckedText (file);

    if (! text.has_value() || text->isEmpty())
        return {};

    auto lines = juce::StringArray::fromLines (*text);

    // The line break that ends a file's last line opens no line of its own.
    if (text->endsWithChar ('\n') && lines.size() > 0 && lines[lines.size() - 1].isEmpty())
        lines.remove (lines.size() - 1);

    return lines;
}

FolderEntries listFolderEntries (const juce::File& folder, const juce::String& wildcards)
{
    // One entry past the bound tells that the folder holds more.
    FolderEntries entries{ listMatchingEntries (folder, wildcards, juce::File::findFilesAndDirectories, ListingBound::maxEntries + 1) };
    // The flag must be set before the list is trimmed. With 2001 paths it becomes true and one
    // path is removed; with 150 the range lies past the end and nothing is removed.
    entries.wasCut = entries.paths.size() > ListingBound::maxEntries;
    entries.paths.removeRange (ListingBound::maxEntries, entries.paths.size());
    return entries;
}

juce::File locatePresetFile (const juce::String& fileType, const juce::File& csdFile, bool treatStarAsSnaps)
{
    const bool documentOwnFile = fileType == "*.snaps" || fileType == ".snaps" || (treatStarAsSnaps && fileType == "*");
    // For "/songs/pad.csd", "*.snaps" gives "/songs/pad.snaps" and "bank.snaps" gives
    // "/songs/bank.snaps".
    const auto candidate = documentOwnFile ? csdFile.withFileExtension (".snaps")
                                           : csdFile.getParentDirectory().getChildFile (fileType);

    if (candidate != juce::File() && candidate.existsAsFile())
        return candidate;

    const auto fallback = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Trenmar")
                              .getChildFile (csdFile.getFileNameWithoutExtension())
                              .getChildFile (candidate.getFileName());

    // The result may name a file that does not exist, so callers cannot take a returned path as
    // proof of one.
    return fallback.existsAsFile() ? fallback : candidate;
}

std::optional<juce::StringArray> readPresetNames (const juce::File& presetFile)
{
    const auto text = readCheckedText (presetFile);

    if (! text.has_value() || text->isEmpty())
        return std::nullopt;

    TopLevelKeys collector;
    const auto utf8 = text->toStdString();

    // Parsing can succeed on a top level that is no object, such as "[1]", so the flag is tested
    // as well.
    if (! nlohmann::json::sax_parse (utf8, &collector) || ! collector.topLevelIsObject)
        return std::nullopt;

    return collector.keys;
}

bool isPresetProtected (juce::ValueTree widgetTree, const juce::String& name)
{
    namespace Ids = VelmoraIds;

    // Only direct children are visited, so the node passed in has to be the parent of the boxes.
    for (const auto& child : widgetTree)
    {
        const auto type = getWidgetStringProperty (child, Ids::type);

        if ((type != VelmoraTypes::combobox && type != VelmoraTypes::listbox) || ! getWidgetStringProperty (child, Ids::fileType).contains ("snaps"))
            continue;

        const auto protectedCount = IdentifierArguments::truncateToInt (getWidgetNumberProperty (child, Ids::protectedItems));
        const auto text = getWidgetProperty (child, Ids::text);
        const auto* items = text.getArray();
        const int itemCount = items != nullptr ? items->size() : 0;

        // This test also guards the loop below: past it, every index lies within the array, and a
        // "text" that is no array leaves the loop with nothing to run. With three entries, a count
        // of 2 protects the first two, 5 protects every name, and zero or less protects none.
        if (protectedCount > itemCount)
            return true;

        for (int i = 0; i < protectedCount; ++i)
            if ((*items)[i].toString() == name)
                return true;
    }

    return false;
}
} // namespace ItemLists
