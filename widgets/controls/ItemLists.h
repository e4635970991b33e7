#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

/*  Where combo boxes, list boxes and the preset-saving buttons take their items from: the node's
    "text" entries (optionally grouped into submenus), the lines of a text file, the entries of a
    folder, or the preset names of a ".snaps" file. Item ids count the entries of the source from 1,
    also past entries that made no item, so ids can have gaps. Message thread only.
*/
namespace ItemLists
{
/** One item: its text and its id. */
struct Item
{
    juce::String text;
    int id = 0;

    bool operator== (const Item& other) const { return text == other.text && id == other.id; }
};

/** A submenu: its name and its items. */
struct Submenu
{
    juce::String name;
    std::vector<Item> items;
};

/** The most bytes read from a text file of items or a preset file; a larger file reads as empty. */
inline constexpr juce::int64 maxSourceFileBytes = 32 * 1024 * 1024;

/** The node's "text" as a list of entries: each element of an array, or the single text. */
juce::StringArray getTextEntries (juce::ValueTree widgetTree);

/** The entries that are not empty, each with the id of its place in the list. */
std::vector<Item> numberEntries (const juce::StringArray& entries);

/** True when an entry contains "subM:", which makes the list a list of submenus. */
bool holdsSubmenus (const juce::StringArray& entries);

/** Groups the entries into submenus: an entry containing "subM:" opens a group named by the text
    after it (trimmed); entries before the first group belong nowhere and are dropped; groups
    without items are left out. Ids count on across the groups.
*/
std::vector<Submenu> groupIntoSubmenus (const juce::StringArray& entries);

/** The file's lines (a line break at the end opens no further line); empty for a missing or unreadable file, one larger than maxSourceFileBytes,
    or one that is not UTF-8 text.
*/
juce::StringArray readTextLines (const juce::File& file);

/** A folder's entries as a widget lists them. */
struct FolderEntries
{
    juce::StringArray paths; // full paths, sorted ignoring case
    bool wasCut = false;     // the folder held more matching entries than ListingBound::maxEntries
};

/** The full paths of the folder's files and folders (hidden ones included) whose names match one
    of the ";"- or ","-separated wildcards, ignoring letter case as documents written on Windows
    expect; sorted ignoring case. At most ListingBound::maxEntries of them, the first the folder
    gives. Empty for a folder that does not exist.
*/
FolderEntries listFolderEntries (const juce::File& folder, const juce::String& wildcards);

/** The preset file a widget of that "fileType" uses for the document: "*.snaps" or ".snaps" name
    the document's own ".snaps" file, any other text a file beside the document. When that does not
    exist, the file of the same name under the user's configuration folder in
    "Trenmar/<document name>/" is used when it exists; otherwise the first candidate.
    treatStarAsSnaps makes a "fileType" of "*" mean "*.snaps" (the file button's rule).
*/
juce::File locatePresetFile (const juce::String& fileType, const juce::File& csdFile, bool treatStarAsSnaps = false);

/** The preset names of a ".snaps" file in file order (each name once). Nothing when the file is
    missing, empty, too large, not UTF-8, not JSON, or its top level is not an object; an empty
    list for an object without presets.
*/
std::optional<juce::StringArray> readPresetNames (const juce::File& presetFile);

/** True when the name is protected by a preset combo box or list box of the widget tree: one whose
    "fileType" contains "snaps" and whose first "protectedItems" entries of "text" include the
    name; when "protectedItems" exceeds the number of entries, every name is protected.
*/
bool isPresetProtected (juce::ValueTree widgetTree, const juce::String& name);
} // namespace ItemLists
