#include "WidgetFiles.h"

#include "BoundedFile.h"
#include "DocumentPaths.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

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
