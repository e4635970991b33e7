/*
 * Turns the text of a widget's "file" into either a bitmap or an SVG drawing, and remembers what
 * it read to avoid doing so twice. load tries the text as Base64 first and otherwise resolves it
 * to a file. Both paths end in reject when the content cannot be used, which clears both pictures
 * and logs the reason.
 */
#include "ImageSource.h"

#include "lookandfeel/ImageDecoding.h"
#include "lookandfeel/SvgDrawing.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "model/WidgetFiles.h"

namespace
{
/** FNV-1a over the bytes, with the length mixed in: the cache key of Base64 image data. */
juce::int64 hashContent (const juce::MemoryBlock& data)
{
    auto hash = (juce::uint64) 0xcbf29ce484222325ull;

    for (size_t i = 0; i < data.getSize(); ++i)
    {
        // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
        hash ^= (juce::uint8) data[i];
        hash *= 0x100000001b3ull;
    }

    hash ^= (juce::uint64) data.getSize() * 0x9e3779b97f4a7c15ull;
    return (juce::int64) hash;
}
} // namespace

//==============================================================================
void ImageSource::load (juce::ValueTree widgetTree)
{
    const auto text = getWidgetStringProperty (widgetTree, VelmoraIds::file);

    if (text.isEmpty())
        return;

    // Base64 data stays the same source as long as its text does.
    if (text == loadedText && loadedFile == juce::File())
        return;

    // File names also get here when unchanged, so that loadFile can notice new content on disk.
    juce::MemoryOutputStream decoded;

    if (juce::Base64::convertFromBase64 (decoded, text))
    {
        loadedText = text;
        // An empty file marks the source as Base64, and makes a later return to the same file read
        // it afresh.
        loadedFile = juce::File();
        loadBase64 (decoded.getMemoryBlock(), getWidgetStringProperty (widgetTree, VelmoraIds::name));
        return;
    }

    loadFile (getWidgetFile (widgetTree, text));
    loadedText = text;
}

void ImageSource::loadBase64 (const juce::MemoryBlock& data, const juce::String& widgetName)
{
    const auto cacheKey = hashContent (data);
    image = juce::ImageCache::getFromHashCode (cacheKey);
    rejected = false;

    if (image.isValid())
        return;

    juce::String failure;
    // Only a valid result is cached. Rejected data is not decoded again either, as load returns
    // early on the same text.
    image = decodeImageWithinLimits (data.getData(), data.getSize(), failure);

    if (image.isValid())
        juce::ImageCache::addImageToCache (image, cacheKey);
    else
        reject ("Base64 data of widget " + widgetName, failure);
}

void ImageSource::loadFile (const juce::File& fileToLoad)
{
    file = fileToLoad;

    if (! isUsableWidgetFile (fileToLoad))
    {
        // A file that is not there leaves the bitmap as it was.
        svgDrawing.reset();
        rejected = false;
        loadedFile = fileToLoad;
        // No existing file has a size of -1, so the file is read as soon as it appears.
        loadedSize = -1;
        return;
    }

    const auto size = fileToLoad.getSize();
    const auto modification = fileToLoad.getLastModificationTime();

    // A rejected file also stops here until it changes, so it stays rejected without another log
    // line.
    if (fileToLoad == loadedFile && size == loadedSize && modification == loadedModification)
        return;

    loadedFile = fileToLoad;
    loadedSize = size;
    loadedModification = modification;
    image = {};
    svgDrawing.reset();
    rejected = false;

    if (fileToLoad.hasFileExtension ("svg"))
    {
        // The size is checked before the text is read, so an oversized file never reaches memory
        // or the parser.
        if (size > SvgLimits::maximumBytes)
            return reject (fileToLoad.getFullPathName(), "larger than " + juce::String (SvgLimits::maximumBytes) + " bytes");

        svgDrawing = createSvgDrawable (readSvgFileText (fileToLoad));

        if (svgDrawing == nullptr)
            reject (fileToLoad.getFullPathName(), "not a readable SVG drawing");

        return;
    }

    juce::String failure;
    image = loadImageFileWithinLimits (fileToLoad, failure);

    if (! image.isValid())
        reject (fileToLoad.getFullPathName(), failure);
}

void ImageSource::reject (const juce::String& description, const juce::String& reason)
{
    image = {};
    svgDrawing.reset();
    rejected = true;
    juce::Logger::writeToLog ("Image not drawn, " + description + ": " + reason);
}
