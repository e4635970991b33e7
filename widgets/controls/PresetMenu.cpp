#include "PresetMenu.h"

#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"

namespace
{
/** Entries of a folder of one kind, and whether the folder held more than were taken. */
struct Listing
{
    juce::Array<juce::File> entries;
    bool wasCut = false;
};

/** Entries of the folder of one kind, sorted by full path ignoring case, at most limit of them. */
Listing listEntries (const juce::File& folder, bool recursive, int whatToLookFor, const juce::String& pattern, int limit)
{
    Listing listing;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, pattern, whatToLookFor,
                                                            juce::File::FollowSymlinks::noCycles))
    {
        if (listing.entries.size() >= limit)
        {
            listing.wasCut = true;
            break;
        }

        listing.entries.add (entry.getFile());
    }

    struct ByPathIgnoringCase
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        }
    } comparator;

    listing.entries.sort (comparator);
    return listing;
}

/** Appends one item per preset file of the folder while the menu has room; false when presets
    were left out.
*/
bool addPresetItems (juce::PopupMenu& menu, const juce::File& folder, const juce::String& pattern,
                     juce::StringArray& presetFiles)
{
    const auto listing = listEntries (folder, false, juce::File::findFiles, pattern, PresetMenuLimits::maxPresets - presetFiles.size());

    for (const auto& file : listing.entries)
    {
        menu.addItem (PresetMenuItems::firstPreset + presetFiles.size(), file.getFileNameWithoutExtension());
        presetFiles.add (file.getFullPathName());
    }

    return ! listing.wasCut;
}

/** Adds the location's section; false when presets or sub-folders were left out. */
bool addLocationSection (juce::PopupMenu& menu, const PresetLocation& location, juce::StringArray& presetFiles)
{
    if (! location.isDefined())
        return true;

    // A relative folder (a document without a path) is taken from the working folder.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (location.folder);

    menu.addSeparator();

    if (! folder.isDirectory())
        return true;

    if (! addPresetItems (menu, folder, location.pattern, presetFiles))
        return false;

    const auto subFolders = listEntries (folder, true, juce::File::findDirectories, "*", PresetMenuLimits::maxSubFolders);

    for (const auto& subFolder : subFolders.entries)
    {
        juce::PopupMenu subMenu;
        const auto complete = addPresetItems (subMenu, subFolder, location.pattern, presetFiles);

        if (subMenu.getNumItems() > 0)
            menu.addSubMenu (subFolder.getFileNameWithoutExtension(), subMenu);

        if (! complete)
            return false;
    }

    return ! subFolders.wasCut;
}
} // namespace

PresetLocation readPresetLocation (juce::ValueTree widgetTree, const juce::Identifier& folderProperty,
                                   const juce::File& documentFolder)
{
    PresetLocation location{ PresetLocation::undefinedFolder, "*.snaps" };
    const auto elements = getWidgetProperty (widgetTree, folderProperty);

    if (! elements.isArray() || elements.size() == 0)
        return location;

    location.folder = resolveDocumentPath (expandUserDirectoryTokens (elements[0].toString()), documentFolder).getFullPathName();

    if (elements.size() >= 2)
        location.pattern = elements[1].toString().trim();

    return location;
}

juce::String getPresetNameFromPath (const juce::String& path)
{
    const auto fileName = path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

juce::PopupMenu createPresetMenu (const PresetLocation& userLocation, const PresetLocation& factoryLocation,
                                  juce::StringArray& presetFiles)
{
    presetFiles.clear();

    juce::PopupMenu menu;
    menu.addItem (PresetMenuItems::save, "Save");
    menu.addItem (PresetMenuItems::saveAs, "Save As");
    menu.addItem (PresetMenuItems::presetFolder, "Preset Folder");
    menu.addSeparator();

    const auto userComplete = addLocationSection (menu, userLocation, presetFiles);
    const auto factoryComplete = addLocationSection (menu, factoryLocation, presetFiles);

    // A heading, not an item: it names no preset and cannot be chosen.
    if (! (userComplete && factoryComplete))
        menu.addSectionHeader (ListingBound::cutMarker);

    return menu;
}
