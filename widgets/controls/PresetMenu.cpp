#include "PresetMenu.h"

#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"

namespace
{
/** Entries of the folder of one kind, sorted by full path ignoring case, at most limit of them. */
juce::Array<juce::File> listEntries (const juce::File& folder, bool recursive, int whatToLookFor,
                                     const juce::String& pattern, int limit)
{
    juce::Array<juce::File> entries;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, pattern, whatToLookFor,
                                                            juce::File::FollowSymlinks::noCycles))
    {
        if (entries.size() >= limit)
            break;

        entries.add (entry.getFile());
    }

    struct ByPathIgnoringCase
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareIgnoreCase (b.getFullPathName());
        }
    } comparator;

    entries.sort (comparator);
    return entries;
}

/** Appends one item per preset file of the folder; false once the menu holds its most presets. */
bool addPresetItems (juce::PopupMenu& menu, const juce::File& folder, const juce::String& pattern,
                     juce::StringArray& presetFiles)
{
    const auto room = PresetMenuLimits::maxPresets - presetFiles.size();

    if (room <= 0)
        return false;

    for (const auto& file : listEntries (folder, false, juce::File::findFiles, pattern, room))
    {
        menu.addItem (PresetMenuItems::firstPreset + presetFiles.size(), file.getFileNameWithoutExtension());
        presetFiles.add (file.getFullPathName());
    }

    return true;
}

void addLocationSection (juce::PopupMenu& menu, const PresetLocation& location, juce::StringArray& presetFiles)
{
    if (! location.isDefined())
        return;

    // A relative folder (a document without a path) is taken from the working folder.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (location.folder);

    menu.addSeparator();

    if (! folder.isDirectory() || ! addPresetItems (menu, folder, location.pattern, presetFiles))
        return;

    for (const auto& subFolder : listEntries (folder, true, juce::File::findDirectories, "*", PresetMenuLimits::maxSubFolders))
    {
        juce::PopupMenu subMenu;

        if (! addPresetItems (subMenu, subFolder, location.pattern, presetFiles))
            break;

        if (subMenu.getNumItems() > 0)
            menu.addSubMenu (subFolder.getFileNameWithoutExtension(), subMenu);
    }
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

    addLocationSection (menu, userLocation, presetFiles);
    addLocationSection (menu, factoryLocation, presetFiles);
    return menu;
}
