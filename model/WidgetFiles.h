#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Files that a widget's node names (images, filmstrips, drawings, texts): where they are looked
    for and which of them count.
*/

/** The file a name written in the node stands for: relative names are taken from the folder of the
    node's "csdfile", or from the working folder (which the processor keeps at the document's folder)
    when the node names no document. Backslashes count as separators.
*/
juce::File getWidgetFile (juce::ValueTree widgetTree, const juce::String& name);

/** True for a regular file (after symlinks) within the read bound that is not a document (".csd"). */
bool isUsableWidgetFile (const juce::File& file);

/** The most bytes of a text file that a text widget shows: larger files are not read. */
inline constexpr juce::int64 maximumWidgetTextFileBytes = 4 * 1024 * 1024;

/** What became of reading a text file for a widget. */
enum class WidgetTextFile
{
    read,       // the text holds the file's contents
    missing,    // nothing there, or a folder
    unreadable, // there, but not a regular file or its bytes could not be read
    tooLarge    // a regular file over maximumWidgetTextFileBytes
};

/** Reads a text file for a widget within maximumWidgetTextFileBytes, checked as UTF-8 (see
    BoundedFile::readText). The text is left alone unless the file was read.
*/
WidgetTextFile readWidgetTextFile (const juce::File& file, juce::String& text);
