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
