/*
 * Turns a node's image property into a decoded image by way of its name, its resolved file and a
 * usability check, with a null image if the name is empty or the check fails.
 */
#include "WidgetImages.h"

#include "lookandfeel/ImageDecoding.h"
#include "model/WidgetFiles.h"
#include "model/WidgetProperties.h"

juce::Image loadWidgetImage (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    const auto name = getWidgetStringProperty (widgetTree, identifier);

    if (name.isEmpty())
        return {};

    const auto file = getWidgetFile (widgetTree, name);
    return isUsableWidgetFile (file) ? loadImageFileWithinLimits (file) : juce::Image();
}
