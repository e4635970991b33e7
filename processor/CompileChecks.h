#pragma once

#include <juce_core/juce_core.h>

/** The most output or input channels a document may ask for: more than any device offers. */
inline constexpr int maximumEngineChannels = 256;

/** The reasons for which the program refuses to hand a document to the engine, one message each:
    an nchnls or nchnls_i above maximumEngineChannels, and "#include" lines (also in included
    files) naming something other than a regular file within the read bound. Relative include names
    are looked for in each of the folders, in order. Empty when the document may be compiled.
*/
juce::StringArray findCompileRefusals (const juce::String& documentText, const juce::Array<juce::File>& includeFolders);

/** The file name an "#include" line names (between its delimiters), or empty when it is no include line. */
juce::String getIncludedName (const juce::String& line);
