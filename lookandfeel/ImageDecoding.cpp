#include "ImageDecoding.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
int readBigEndian32 (const juce::uint8* p)
{
    return (int) (((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]);
}

int readBigEndian16 (const juce::uint8* p)
{
    return (p[0] << 8) | p[1];
}

int readLittleEndian16 (const juce::uint8* p)
{
    return p[0] | (p[1] << 8);
}

const juce::uint8 pngSignature[]{ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

bool isPng (const juce::uint8* bytes, size_t size)
{
    return size >= sizeof (pngSignature) && std::memcmp (bytes, pngSignature, sizeof (pngSignature)) == 0;
}

bool isJpeg (const juce::uint8* bytes, size_t size)
{
    return size >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

bool isGif (const juce::uint8* bytes, size_t size)
{
    return size >= 6 && (std::memcmp (bytes, "GIF87a", 6) == 0 || std::memcmp (bytes, "GIF89a", 6) == 0);
}

juce::Point<int> readPngSize (const juce::uint8* bytes, size_t size)
{
    if (size < 24 || ! isPng (bytes, size) || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return {};

    return { readBigEndian32 (bytes + 16), readBigEndian32 (bytes + 20) };
}

bool isJpegFrameMarker (int marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

juce::Point<int> readJpegSize (const juce::uint8* bytes, size_t size)
{
    if (! isJpeg (bytes, size))
        return {};

    size_t i = 2;

    while (i < size)
    {
        if (bytes[i] != 0xff)
            return {};

        while (i < size && bytes[i] == 0xff)
            ++i;

        if (i >= size)
            return {};

        const auto marker = (int) bytes[i++];

        // Markers without a length field.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            continue;

        if (marker == 0xd9 || marker == 0xda || i + 2 > size)
            return {};

        if (isJpegFrameMarker (marker))
            return i + 7 <= size ? juce::Point<int> (readBigEndian16 (bytes + i + 5), readBigEndian16 (bytes + i + 3))
                                 : juce::Point<int>();

        const auto length = (size_t) readBigEndian16 (bytes + i);

        if (length < 2)
            return {};

        i += length;
    }

    return {};
}

/** The size of a GIF's first frame, found the way JUCE's reader walks to it. */
juce::Point<int> readGifSize (const juce::uint8* bytes, size_t size)
{
    if (size < 13 || ! isGif (bytes, size))
        return {};

    size_t i = 13;

    if ((bytes[10] & 0x80) != 0)
        i += (size_t) 3 * (size_t) (2 << (bytes[10] & 7));

    while (i < size)
    {
        const auto block = bytes[i++];

        if (block == ';')
            return {};

        if (block == '!')
        {
            ++i; // the extension's label

            while (i < size && bytes[i] != 0)
                i += (size_t) bytes[i] + 1;

            ++i;
            continue;
        }

        if (block == ',')
            return i + 8 <= size ? juce::Point<int> (readLittleEndian16 (bytes + i + 4), readLittleEndian16 (bytes + i + 6))
                                 : juce::Point<int>();
    }

    return {};
}

//==============================================================================
struct PngReader
{
    const juce::uint8* bytes;
    size_t size;
    size_t position;
};

void readPngBytes (png_structp png, png_bytep target, png_size_t count)
{
    auto* reader = static_cast<PngReader*> (png_get_io_ptr (png));

    if (count > reader->size - reader->position)
        png_error (png, "data ends early");

    std::memcpy (target, reader->bytes + reader->position, count);
    reader->position += count;
}

void leavePngDecoding (png_structp png, png_const_charp)
{
    png_longjmp (png, 1);
}

void ignorePngWarning (png_structp, png_const_charp) {}

/** Decodes into the image, which the caller owns: everything with a destructor exists before the
    jumps are armed, so no jump skips one.
*/
bool decodePng (const void* data, size_t size, juce::Image& image, std::vector<png_bytep>& rows)
{
    PngReader reader{ static_cast<const juce::uint8*> (data), size, 0 };
    auto png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, leavePngDecoding, ignorePngWarning);

    if (png == nullptr)
        return false;

    auto info = png_create_info_struct (png);

    if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    png_set_read_fn (png, &reader, readPngBytes);
    png_read_info (png, info);

    // Whatever the layout, read 8-bit BGRA.
    png_set_expand (png);
    png_set_strip_16 (png);
    png_set_gray_to_rgb (png);
    png_set_bgr (png);
    png_set_filler (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);

    const auto width = (int) png_get_image_width (png, info);
    const auto height = (int) png_get_image_height (png, info);

    if (png_get_rowbytes (png, info) != (size_t) width * 4)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    rows.resize ((size_t) height);

    for (int y = 0; y < height; ++y)
        rows[(size_t) y] = pixels.getLinePointer (y);

    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    png_read_image (png, rows.data());
    png_destroy_read_struct (&png, &info, nullptr);

    // The file holds straight alpha; JUCE keeps its pixels premultiplied.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();

    return true;
}

struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void leaveJpegDecoding (j_common_ptr info)
{
    std::longjmp (reinterpret_cast<JpegErrors*> (info->err)->jump, 1);
}

void ignoreJpegMessage (j_common_ptr) {}

juce::Image decodeJpeg (const void* data, size_t size, juce::Image& image)
{
    // Everything with a destructor exists before the jumps are armed, so no jump skips one.
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error (&errors.manager);
    errors.manager.error_exit = leaveJpegDecoding;
    errors.manager.output_message = ignoreJpegMessage;

    // Armed before the decoder is created: creating it can fail too. Destroying a decoder that was
    // never fully created is safe.
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    jpeg_create_decompress (&info);
    jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
    jpeg_read_header (&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress (&info);

    if (info.output_components != 4 || (juce::int64) info.output_width * info.output_height > ImageLimits::maximumPixels || (int) info.output_width > ImageLimits::maximumSide || (int) info.output_height > ImageLimits::maximumSide)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    image = juce::Image (juce::Image::ARGB, (int) info.output_width, (int) info.output_height, false,
                         juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.getLinePointer ((int) info.output_scanline);
        jpeg_read_scanlines (&info, &row, 1);
    }

    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);
    return image;
}

juce::int64 hashFileVersion (const juce::File& file, juce::int64 size, juce::Time modification)
{
    auto hash = (juce::uint64) file.hashCode64();
    hash = hash * 31u + (juce::uint64) size;
    hash = hash * 31u + (juce::uint64) modification.toMilliseconds();
    return (juce::int64) hash;
}
} // namespace

//==============================================================================
juce::Point<int> readImageSize (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (bytes == nullptr)
        return {};

    for (auto reader : { &readPngSize, &readJpegSize, &readGifSize })
    {
        const auto found = reader (bytes, size);

        if (found != juce::Point<int>())
            return found;
    }

    return {};
}

juce::Image decodeImageWithinLimits (const void* data, size_t size, juce::String& failure)
{
    if ((juce::int64) size > ImageLimits::maximumBytes)
    {
        failure = "larger than " + juce::String (ImageLimits::maximumBytes) + " bytes";
        return {};
    }

    const auto imageSize = readImageSize (data, size);

    if (imageSize.x <= 0 || imageSize.y <= 0)
    {
        failure = "not a PNG, JPEG or GIF image";
        return {};
    }

    if (imageSize.x > ImageLimits::maximumSide || imageSize.y > ImageLimits::maximumSide || (juce::int64) imageSize.x * imageSize.y > ImageLimits::maximumPixels)
    {
        failure = "image of " + juce::String (imageSize.x) + " x " + juce::String (imageSize.y) + " pixels is too large";
        return {};
    }

    const auto* bytes = static_cast<const juce::uint8*> (data);
    juce::Image decoded;

    if (isPng (bytes, size))
    {
        juce::Image target;
        std::vector<png_bytep> rows;

        if (decodePng (data, size, target, rows))
            decoded = target;
    }
    else if (isJpeg (bytes, size))
    {
        juce::Image target;
        decoded = decodeJpeg (data, size, target);
    }
    else
    {
        juce::MemoryInputStream stream (data, size, false);
        decoded = juce::GIFImageFormat().decodeImage (stream);
    }

    if (! decoded.isValid())
        failure = "image data does not decode";

    return decoded;
}

juce::Image loadImageFileWithinLimits (const juce::File& file, juce::String& failure)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
    {
        failure = "no such file";
        return {};
    }

    const auto size = file.getSize();
    const auto cacheKey = hashFileVersion (file, size, file.getLastModificationTime());
    auto image = juce::ImageCache::getFromHashCode (cacheKey);

    if (image.isValid())
        return image;

    if (size > ImageLimits::maximumBytes)
    {
        failure = "larger than " + juce::String (ImageLimits::maximumBytes) + " bytes";
        return {};
    }

    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
    {
        failure = "could not be read";
        return {};
    }

    image = decodeImageWithinLimits (data.getData(), data.getSize(), failure);

    if (image.isValid())
        juce::ImageCache::addImageToCache (image, cacheKey);

    return image;
}

juce::Image loadImageFileWithinLimits (const juce::File& file)
{
    juce::String failure;
    return loadImageFileWithinLimits (file, failure);
}
