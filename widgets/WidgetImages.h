#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/** The image the node's property names, loaded within the image limits through juce::ImageCache (so
    widgets naming one file share one decoded image); a null image when the name is empty or does not
    give a usable file.
*/
juce::Image loadWidgetImage (juce::ValueTree widgetTree, const juce::Identifier& identifier);
