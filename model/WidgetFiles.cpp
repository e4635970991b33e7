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

WidgetTextFile readWidgetTextFile (const juce::File& file, juce::String& text)
{
    switch (BoundedFile::checkFile (file, nullptr, maximumWidgetTextFileBytes))
    {
        case BoundedFile::Check::missing:
            return WidgetTextFile::missing;

        case BoundedFile::Check::refused:
            return BoundedFile::isReadable (file) ? WidgetTextFile::tooLarge : WidgetTextFile::unreadable;

        case BoundedFile::Check::readable:
            break;
    }

    // Opening can still fail (no permission), or the file can grow past the bound meanwhile.
    juce::MemoryBlock data;
    if (! BoundedFile::readData (file, data, maximumWidgetTextFileBytes))
        return WidgetTextFile::unreadable;

    text = BoundedFile::textFromBytes (data.getData(), data.getSize());
    return WidgetTextFile::read;
}
