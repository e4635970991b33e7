#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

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

/** The image the node's property names, loaded within the image limits through juce::ImageCache (so widgets naming one file
    share one decoded image); a null image when the name is empty or does not give a usable file.
*/
juce::Image loadWidgetImage (juce::ValueTree widgetTree, const juce::Identifier& identifier);
