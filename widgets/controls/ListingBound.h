#pragma once

#include <juce_core/juce_core.h>

/*  How many entries of a folder a widget lists: combo boxes, list boxes and the preset menu show at
    most maxEntries of them, and a list that was cut ends in cutMarker, which names no entry and
    cannot be chosen. So a folder of any size can neither freeze the window nor fill its memory.
*/
namespace ListingBound
{
inline constexpr int maxEntries = 2000;

/** What a cut list shows after its last entry. */
inline const juce::String cutMarker = "(list cut at " + juce::String (maxEntries) + " entries)";
} // namespace ListingBound
