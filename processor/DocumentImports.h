#pragma once

#include "DocumentLoadContext.h"

/** Limits on what imports may add to one load. */
namespace ImportLimits
{
/** Imports declared by lines that were themselves imported this many levels deep are skipped. */
inline constexpr int maximumNesting = 16;

/** Larger imported files are skipped. */
inline constexpr juce::int64 maximumFileBytes = 64 << 20;
} // namespace ImportLimits

/** Sets the form's size as the document on disk declares it, before imports: the last form line
    before the first line holding "</Velmora>" decides; without a form line the size is left as it is.
*/
void readFormSize (const juce::File& document, int& formWidth, int& formHeight);

/** Merges the files that form lines import into the lines, then expands plant instances.

    Each form line's "importfiles" entries resolve against the folder of context.document. A file
    that parses as XML with a "plant" root becomes a plant definition (its Csound code goes into the
    orchestra); any other file's lines are inserted after the importing line, followed by an empty
    line. Inserted lines are visited in turn, so imported form lines may import further files; each
    file is imported at most once per load and nesting ends at ImportLimits::maximumNesting, so an
    import cycle ends (with one log line).

    Returns true when any form line declares a non-empty "importfiles" list, whether or not the
    files exist.
*/
bool addImports (juce::StringArray& lines, DocumentLoadContext& context);

/** Reads a parsed plant file into a new entry of context.plantDefinitions and inserts its Csound
    code into the lines. A root that is not "plant" (ignoring case) is ignored.
    Returns the index of the first inserted line, or -1 when no line was inserted.
*/
int readPlantFile (const juce::XmlElement& root, juce::StringArray& lines, DocumentLoadContext& context);

/** The file's text with every line between a "<velmoracodescript>" or "<csoundcode>" tag line and its
    closing tag line escaped for the XML parser.
*/
juce::String escapePlantFileText (const juce::File& file);

/** Inserts the plant's Csound code after the first line that is exactly "<CsInstruments>", followed
    by one empty line. Returns the index of the first inserted line, or -1 when the document has no
    such line.
*/
int insertPlantCsoundCode (const PlantDefinition& plant, juce::StringArray& lines);
