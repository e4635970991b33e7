#pragma once

#include "PlantDefinition.h"

/** Limits of one plant script run: a script that runs longer, or prints more, is stopped. */
namespace PlantScriptLimits
{
inline constexpr double maximumSeconds = 5.0;
inline constexpr int maximumPrintedLines = 4096;
inline constexpr int maximumPrintedBytes = 1 << 20;

/** Longer scripts are not run: the engine's parser recurses once per nested operator, so the
    stack a parse takes grows with the script's length (up to about 128 bytes per character).
*/
inline constexpr int maximumScriptLength = 256 << 10;

/** The script runs on a stack of this size and is stopped once it has used maximumStackUse. */
inline constexpr size_t stackBytes = 64u << 20;
inline constexpr size_t maximumStackUse = 48u << 20;

/** The script is stopped once the process's resident memory has grown by this much. */
inline constexpr juce::int64 maximumMemoryGrowth = 256 << 20;
} // namespace PlantScriptLimits

/** Runs a plant's "velmoracodescript" in a JavaScript engine of its own whose only host object is
    "Velmora" with its method "print", and appends the printed lines to the plant's widget code.

    The script text arrives escaped as the plant file reader left it ("$lt;", "&amp;", "$quote;",
    "$gt;") and is unescaped first. scriptOutputLines is emptied and then holds the printed entries.
    Lines printed before an error, a time-out or the output limit are kept.

    Returns the engine's error message, or an empty text when the script ran to its end. The caller
    shows it once the load has finished, never from inside the load.
*/
juce::String runPlantScript (PlantDefinition& plant, const juce::String& scriptText, juce::StringArray& scriptOutputLines);

/** Undoes the escapes through which plant files and the temporary copy carry "<", "&", quotes and ">". */
juce::String unescapePlantText (const juce::String& text);
