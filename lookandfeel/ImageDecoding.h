#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Bitmaps from files and data that documents name, decoded within limits. PNG and JPEG data go
    to the system libraries through error handlers that return control on bad data (JUCE's own
    loaders let the libraries carry on after an error, which crashes on truncated files); GIF data is
    read here (JUCE's reader indexes outside its buffers). The size in a file's header is checked before anything is decoded, so a
    small file cannot ask for gigabytes of pixels.
*/
namespace ImageLimits
{
/** Larger files and data are not read. */
inline constexpr juce::int64 maximumBytes = 32 * 1024 * 1024;

/** Bitmaps wider or higher than this, or with more pixels in all, are not decoded. */
inline constexpr int maximumSide = 16384;
inline constexpr juce::int64 maximumPixels = 32 * 1024 * 1024;
} // namespace ImageLimits

/** The width and height in the header of PNG, JPEG or GIF data; (0, 0) for data that does not
    begin like one of those.
*/
juce::Point<int> readImageSize (const void* data, size_t size);

/** The bitmap the data of an image file gives; a null image, with the reason in failure, when the
    data is not a PNG, JPEG or GIF image, is beyond the limits or does not decode.
*/
juce::Image decodeImageWithinLimits (const void* data, size_t size, juce::String& failure);

/** The bitmap of an image file through juce::ImageCache, keyed by the file's path, size and
    modification time (so a changed file is read again); a null image, with the reason in failure,
    when the file is missing, too large or does not decode.
*/
juce::Image loadImageFileWithinLimits (const juce::File& file, juce::String& failure);

/** The same without the reason. */
juce::Image loadImageFileWithinLimits (const juce::File& file);
