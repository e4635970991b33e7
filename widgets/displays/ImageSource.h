#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** What an image widget's "file" names: Base64 image data, a bitmap file (PNG, JPEG, GIF) or an
    SVG file, loaded within limits.

    Bitmaps are decoded within the image limits and kept in juce::ImageCache, keyed by their content
    for Base64 data and by path, size and modification time for files, so widgets showing the same picture share one decoded image. An
    SVG file is parsed once per change of the file, not at every paint. A source that exists but is
    not an image, is too large or is a broken SVG leaves nothing to draw (isRejected) and is logged
    in one line. Reading the same source again costs a comparison. Message thread only.
*/
class ImageSource
{
public:
    ImageSource() = default;

    /** Takes the node's "file": an empty text changes nothing; a text that decodes as Base64 is
        image data and replaces the bitmap (the file stays); any other text names the file, relative
        to the document's folder, whose picture replaces the current one when the file exists.
    */
    void load (juce::ValueTree widgetTree);

    /** The bitmap to draw; null when there is none. */
    const juce::Image& getImage() const noexcept { return image; }

    /** The file "file" named last (a default file until one is named). */
    const juce::File& getFile() const noexcept { return file; }

    /** The drawing of the current SVG file; null when the file is not an SVG file, does not exist or
        was rejected.
    */
    juce::Drawable* getSvgDrawing() const noexcept { return svgDrawing.get(); }

    /** True while the current source exists but cannot be drawn. */
    bool isRejected() const noexcept { return rejected; }

private:
    void loadBase64 (const juce::MemoryBlock& data, const juce::String& widgetName);
    void loadFile (const juce::File& fileToLoad);
    void reject (const juce::String& description, const juce::String& reason);

    juce::Image image;
    juce::File file;
    std::unique_ptr<juce::Drawable> svgDrawing;
    bool rejected = false;

    // What was loaded last, so that the same source is not read again.
    juce::String loadedText;
    juce::File loadedFile;
    juce::int64 loadedSize = -1;
    juce::Time loadedModification;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageSource)
};
