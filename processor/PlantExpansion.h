#pragma once

#include "DocumentLoadContext.h"

/** Limits on what plant expansion may add to one load. */
namespace PlantExpansionLimits
{
/** Plant instances stop being expanded once the blocks of this load have added this many lines. */
inline constexpr int maximumGeneratedLines = 1 << 16;
} // namespace PlantExpansionLimits

/** Replaces each plant instance of the widget section by the plant's widget lines: a block placed
    directly before the instance line, whose first widget (the plant's frame) takes the instance's
    bounds, whose other widgets are scaled by the same factors, and whose channels are prefixed with
    the instance's channel. A frame of width or height 0 scales that axis by 1.
*/
void expandPlantBlocks (juce::StringArray& lines, DocumentLoadContext& context);
