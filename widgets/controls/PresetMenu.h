#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/controls/ListingBound.h"

/*  The preset button's menu: where its two folders are, which preset files they hold and how the
    menu lists them. Each preset is a ".snaps" file of its own whose name without extension is the
    preset's name.
*/

/** One folder of preset files: its full path (or "undefined" when the node names none) and the
    wildcard pattern of its preset files.
*/
struct PresetLocation
{
    juce::String folder;
    juce::String pattern;

    /** True when the location names a folder to list. */
    bool isDefined() const { return folder.isNotEmpty() && folder != undefinedFolder; }

    static inline const juce::String undefinedFolder{ "undefined" };
};

/** The fixed items that open every preset menu. */
namespace PresetMenuItems
{
inline constexpr int save = 1;
inline constexpr int saveAs = 2;
inline constexpr int presetFolder = 3;
inline constexpr int firstPreset = 4;
} // namespace PresetMenuItems

/** Upper bounds of one menu, so that a folder such as the whole disk cannot hang the editor; a
    menu that was cut ends in ListingBound::cutMarker.
*/
namespace PresetMenuLimits
{
inline constexpr int maxSubFolders = 256;
inline constexpr int maxPresets = ListingBound::maxEntries;
} // namespace PresetMenuLimits

/** The location a node's folder property names ("userFolder" or "factoryFolder", a list): the
    first element (user-folder tokens expanded) taken from the document's folder, and the second,
    trimmed, as the pattern ("*.snaps" without one). No element gives "undefined".
*/
PresetLocation readPresetLocation (juce::ValueTree widgetTree, const juce::Identifier& folderProperty,
                                   const juce::File& documentFolder);

/** The name of a preset file written as a path: the text between the last separator (slash or
    backslash) and the last dot after it.
*/
juce::String getPresetNameFromPath (const juce::String& path);

/** "Save", "Save As", "Preset Folder", then for each defined location a section: the presets directly
    inside its folder, then one sub-menu per sub-folder (at any depth, each at the menu's top level)
    holding its presets. Item ids run on from 4 across both locations; presetFiles receives the full
    path of each listed preset, element k belonging to item id k + 4. Past the bounds the menu ends
    in a heading that says it was cut.
*/
juce::PopupMenu createPresetMenu (const PresetLocation& userLocation, const PresetLocation& factoryLocation,
                                  juce::StringArray& presetFiles);
