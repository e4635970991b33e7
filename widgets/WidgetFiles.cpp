#include "WidgetFiles.h"

#include "lookandfeel/ImageDecoding.h"
#include "model/BoundedFile.h"
#include "model/VelmoraUtilities.h"
#include "model/WidgetProperties.h"
#include "model/VelmoraIdentifiers.h"

juce::File getWidgetFile (juce::ValueTree widgetTree, const juce::String& name)
{
    const auto documentPath = getWidgetStringProperty (widgetTree, VelmoraIds::csdfile);

    // A juce::File of an empty or relative path would place its children under the file-system
    // root, so such nodes resolve against the working folder instead.
    const auto folder = juce::File::isAbsolutePath (documentPath) ? juce::File (documentPath).getParentDirectory()
                                                                  : juce::File();
    return resolveDocumentPath (name, folder);
}

bool isUsableWidgetFile (const juce::File& file)
{
    return BoundedFile::isReadable (file) && ! file.hasFileExtension ("csd");
}

juce::Image loadWidgetImage (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    const auto name = getWidgetStringProperty (widgetTree, identifier);

    if (name.isEmpty())
        return {};

    const auto file = getWidgetFile (widgetTree, name);
    return isUsableWidgetFile (file) ? loadImageFileWithinLimits (file) : juce::Image();
}
