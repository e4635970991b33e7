/*
 * Measures and decodes PNG, JPEG and GIF data into ARGB images, with the limits applied between
 * the two steps. A file is looked up in the image cache first; on a miss its bytes are read, a
 * header reader finds the size, and the matching decoder runs once that size is within
 * ImageLimits. The order matters: the PNG and GIF decoders allocate by the size in the data
 * without comparing it to the limits themselves. The PNG and JPEG decoders leave on errors through
 * longjmp, so the place where each jump is armed matters as well.
 */
#include "ImageDecoding.h"

#include "model/BoundedFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
// Each byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by 24
// would overflow an int. Values from 0x80000000 up come out negative, and decodeImageWithinLimits
// refuses those together with zero.
int readBigEndian32 (const juce::uint8* p)
{
    return (int) (((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | p[3]);
}

int readBigEndian16 (const juce::uint8* p)
{
    return (p[0] << 8) | p[1];
}

// GIF stores the low byte first: the bytes 2c 01 give 0x012c, which is 300.
int readLittleEndian16 (const juce::uint8* p)
{
    return p[0] | (p[1] << 8);
}

const juce::uint8 pngSignature[]{ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };

// The length is tested first, so data shorter than the signature is never compared.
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

// The 24 bytes are the 8-byte signature, the chunk's length and its name (4 each), then width and
// height (4 each). IHDR must be the first chunk, so its name is at 12 and the size at 16 and 20.
juce::Point<int> readPngSize (const juce::uint8* bytes, size_t size)
{
    if (size < 24 || ! isPng (bytes, size) || std::memcmp (bytes + 12, "IHDR", 4) != 0)
        return {};

    return { readBigEndian32 (bytes + 16), readBigEndian32 (bytes + 20) };
}

// The frame header markers, which carry the picture's size, lie between 0xc0 and 0xcf. The three
// values left out share that range but start other kinds of segment, whose bytes would be misread
// as a size.
bool isJpegFrameMarker (int marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// Walks from segment to segment until a frame header turns up. Thumbnails inside metadata segments
// are stepped over whole, so their sizes are not taken for the picture's.
juce::Point<int> readJpegSize (const juce::uint8* bytes, size_t size)
{
    if (! isJpeg (bytes, size))
        return {};

    size_t i = 2;

    while (i < size)
    {
        if (bytes[i] != 0xff)
            return {};

        // A marker may be preceded by several 0xff fill bytes; the first other byte is the
        // marker's code.
        while (i < size && bytes[i] == 0xff)
            ++i;

        if (i >= size)
            return {};

        const auto marker = (int) bytes[i++];

        // Markers without a length field.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8))
            continue;

        // The picture's end or the start of its scan data before a frame header means there is no
        // size to find. The last test keeps the two length bytes within the data.
        if (marker == 0xd9 || marker == 0xda || i + 2 > size)
            return {};

        // From i come the length (2 bytes), the sample precision (1), the height (2) and the width
        // (2), hence the 7 bytes needed. Height comes before width, so the point's arguments are
        // read in reverse order.
        if (isJpegFrameMarker (marker))
            return i + 7 <= size ? juce::Point<int> (readBigEndian16 (bytes + i + 5), readBigEndian16 (bytes + i + 3))
                                 : juce::Point<int>();

        // The length counts its own two bytes but not the marker: for ff e0 00 10, i is at the 00,
        // and adding 16 lands on the next marker.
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
    // A 6-byte signature and a 7-byte screen description come before the first block or colour
    // table.
    if (size < 13 || ! isGif (bytes, size))
        return {};

    size_t i = 13;

    // The low three bits give the table's length: 7 gives 2 << 7 = 256 colours, so 768 bytes are
    // skipped.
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

            // Each sub-block is a count byte followed by that many bytes, and a zero count ends
            // the chain. A count that points past the end stops both loops.
            while (i < size && bytes[i] != 0)
                i += (size_t) bytes[i] + 1;

            ++i;
            continue;
        }

        // After the comma come left, top, width and height, two bytes each. GifReader must stop at
        // this same frame, because the size returned here is the one checked against the limits
        // before its buffers are allocated.
        if (block == ',')
            return i + 8 <= size ? juce::Point<int> (readLittleEndian16 (bytes + i + 4), readLittleEndian16 (bytes + i + 6))
                                 : juce::Point<int>();
    }

    return {};
}

//==============================================================================
struct PngReader
{
    // The cursor libpng reads through. The position never passes the size, which keeps the
    // subtraction in readPngBytes from wrapping round.
    const juce::uint8* bytes;
    size_t size;
    size_t position;
};

// Called by libpng for each piece it needs. A request for more than is left ends in png_error,
// which does not return, so the copy runs only when all the bytes are there.
void readPngBytes (png_structp png, png_bytep target, png_size_t count)
{
    auto* reader = static_cast<PngReader*> (png_get_io_ptr (png));

    if (count > reader->size - reader->position)
        png_error (png, "data ends early");

    std::memcpy (target, reader->bytes + reader->position, count);
    reader->position += count;
}

// libpng requires that an error handler does not return. The jump goes to whichever setjmp in
// decodePng was armed last, and the message is dropped.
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

    // The first landing point covers the header and the set-up of the conversions. The cleanup
    // also serves the case where no info structure could be made.
    if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    png_set_read_fn (png, &reader, readPngBytes);
    png_read_info (png, info);

    // Whatever the layout, read 8-bit BGRA.
    png_set_expand (png);
    // Sixteen-bit samples are cut to eight, grey is spread over three channels, and the filler
    // gives pictures without alpha an opaque fourth byte. All of this must be requested before
    // png_read_update_info, which makes the row size reported below that of the converted rows.
    png_set_strip_16 (png);
    png_set_gray_to_rgb (png);
    png_set_bgr (png);
    png_set_filler (png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling (png);
    png_read_update_info (png, info);

    const auto width = (int) png_get_image_width (png, info);
    const auto height = (int) png_get_image_height (png, info);

    // The rows are written straight into the bitmap, so anything other than four bytes a pixel
    // would not fit its lines and is refused.
    if (png_get_rowbytes (png, info) != (size_t) width * 4)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    // The software image type keeps the pixels in ordinary memory, so the row pointers collected
    // below stay usable while libpng fills them.
    image = juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    rows.resize ((size_t) height);

    for (int y = 0; y < height; ++y)
        rows[(size_t) y] = pixels.getLinePointer (y);

    // Armed again now that the bitmap access exists. A jump to the first landing point would leave
    // its scope without running its destructor; from here the return destroys it normally.
    if (setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_read_struct (&png, &info, nullptr);
        return false;
    }

    // Reads all the passes of an interlaced file, which is why it needs every row pointer at once.
    png_read_image (png, rows.data());
    png_destroy_read_struct (&png, &info, nullptr);

    // The file holds straight alpha; JUCE keeps its pixels premultiplied.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();

    return true;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and
// leaveJpegDecoding casts that pointer to the whole structure to reach the jump buffer.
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

// The bitmap is built in the caller's image, but only the returned one tells success: after a
// failure the caller's image may be partly filled while the result is null.
juce::Image decodeJpeg (const void* data, size_t size, juce::Image& image)
{
    // Everything with a destructor exists before the jumps are armed, so no jump skips one.
    jpeg_decompress_struct info{};
    JpegErrors errors;
    // The standard handlers are filled in first, since jpeg_std_error would overwrite the two
    // replacements. The error manager must be in place before the decoder is created, as creation
    // may already report an error.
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
    // Asks libjpeg for the byte order of JUCE's ARGB pixels in memory, with the fourth byte
    // opaque, so rows need no conversion and no premultiplying.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress (&info);

    // The output size is known only once decompression has started. It is checked here again
    // because it is libjpeg's own figure, not the one readJpegSize found.
    if (info.output_components != 4 || (juce::int64) info.output_width * info.output_height > ImageLimits::maximumPixels || (int) info.output_width > ImageLimits::maximumSide || (int) info.output_height > ImageLimits::maximumSide)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    // The pixels are not cleared, as a successful decode writes each row in full.
    image = juce::Image (juce::Image::ARGB, (int) info.output_width, (int) info.output_height, false,
                         juce::SoftwareImageType());
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    // Moves the landing point past the creation of the bitmap access, so that an error while
    // reading rows still destroys it on return.
    if (setjmp (errors.jump) != 0)
    {
        jpeg_destroy_decompress (&info);
        return {};
    }

    // libjpeg advances output_scanline itself, so each pass asks for the row that comes next.
    while (info.output_scanline < info.output_height)
    {
        JSAMPROW row = pixels.getLinePointer ((int) info.output_scanline);
        jpeg_read_scanlines (&info, &row, 1);
    }

    jpeg_finish_decompress (&info);
    jpeg_destroy_decompress (&info);
    return image;
}

/** Reads a GIF's first frame: JUCE's own GIF reader indexes outside its buffers on ordinary
    files, so the format is read here, every read checked against the data's end.
*/
class GifReader
{
public:
    GifReader (const juce::uint8* dataToRead, size_t sizeOfData)
        : bytes (dataToRead)
        , size (sizeOfData)
    {
    }

    // Walks the blocks up to the first frame. The size is not compared to ImageLimits here, so the
    // caller must have done that. Unlike readGifSize, it gives up on an unknown block.
    juce::Image read()
    {
        if (size < 13 || ! isGif (bytes, size))
            return {};

        position = 10;
        const auto screenFlags = next();
        position = 13;
        juce::uint32 globalColours[256]{};
        int numGlobalColours = 0;

        if ((screenFlags & 0x80) != 0 && ! readColourTable (globalColours, numGlobalColours, screenFlags))
            return {};

        int transparentIndex = -1;

        while (position < size)
        {
            const auto block = next();

            if (block == '!')
            {
                const auto label = next();

                // A graphic control extension holds a count, flags, a two-byte delay and the
                // transparent index. The position is only peeked at, so that skipSubBlocks still
                // starts at the count byte. A later extension replaces the index, or clears it to
                // -1, which matches no pixel.
                if (label == 0xf9 && position + 5 <= size && bytes[position] >= 4)
                    transparentIndex = (bytes[position + 1] & 1) != 0 ? bytes[position + 4] : -1;

                if (! skipSubBlocks())
                    return {};
            }
            else if (block == ',')
            {
                return readFrame (globalColours, numGlobalColours, transparentIndex);
            }
            else
            {
                return {};
            }
        }

        return {};
    }

private:
    // At the data's end it gives 0 and sets failed, so a caller for whom 0 would be a valid value
    // has to look at the flag.
    int next() { return position < size ? bytes[position++] : (failed = true, 0); }

    // The count is at most 2 << 7 = 256, the length of both tables passed in. The whole table is
    // checked against the data's end once, before the loop.
    bool readColourTable (juce::uint32* table, int& count, int flags)
    {
        count = 2 << (flags & 7);

        if (position + (size_t) count * 3 > size)
            return false;

        for (int i = 0; i < count; ++i, position += 3)
            table[i] = 0xff000000u | ((juce::uint32) bytes[position] << 16) | ((juce::uint32) bytes[position + 1] << 8) | bytes[position + 2];

        return true;
    }

    // Leaves the position after the closing zero. When the data ends before that zero, the final
    // step puts the position beyond the size and the result is false.
    bool skipSubBlocks()
    {
        while (position < size && bytes[position] != 0)
            position += (size_t) bytes[position] + 1;

        ++position;
        return position <= size;
    }

    juce::Image readFrame (const juce::uint32* globalColours, int numGlobalColours, int transparentIndex)
    {
        if (position + 9 > size)
            return {};

        const auto width = readLittleEndian16 (bytes + position + 4);
        const auto height = readLittleEndian16 (bytes + position + 6);
        const auto flags = (int) bytes[position + 8];
        position += 9;

        if (width <= 0 || height <= 0)
            return {};

        juce::uint32 localColours[256]{};
        int numLocalColours = 0;

        if ((flags & 0x80) != 0 && ! readColourTable (localColours, numLocalColours, flags))
            return {};

        // A frame's own table replaces the global one entirely. With neither, the count is 0 and
        // every pixel comes out transparent.
        const auto* colours = numLocalColours > 0 ? localColours : globalColours;
        const auto numColours = numLocalColours > 0 ? numLocalColours : numGlobalColours;

        std::vector<juce::uint8> indices ((size_t) width * (size_t) height, 0);

        if (! decodeLzw (indices))
            return {};

        juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        const auto interlaced = (flags & 0x40) != 0;
        int row = 0, pass = 0;

        for (int y = 0; y < height; ++y)
        {
            auto* line = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (interlaced ? row : y));

            for (int x = 0; x < width; ++x)
            {
                const auto index = (int) indices[(size_t) y * (size_t) width + (size_t) x];
                // An index beyond the table becomes transparent instead of reading an unset
                // colour. Colours are either opaque or all zero, so they need no premultiplying.
                const auto argb = index == transparentIndex || index >= numColours ? 0u : colours[index];
                line[x] = juce::PixelARGB ((juce::uint8) (argb >> 24), (juce::uint8) (argb >> 16), (juce::uint8) (argb >> 8),
                                           (juce::uint8) argb);
            }

            if (interlaced)
                row = nextInterlacedRow (row, pass, height);
        }

        return image;
    }

    // Stored rows arrive in four passes. With a height of 10 they go to rows 0, 8, 4, 2, 6, 1, 3,
    // 5, 7 and 9. The loop passes over passes that have no rows in a low picture, and the final
    // bound only matters after the last row.
    static int nextInterlacedRow (int row, int& pass, int height)
    {
        static const int steps[]{ 8, 8, 4, 2 };
        static const int starts[]{ 0, 4, 2, 1 };
        row += steps[pass];

        while (row >= height && pass < 3)
            row = starts[++pass];

        return juce::jmin (row, height - 1);
    }

    /** The frame's LZW data into the indices; what the data leaves out stays index 0. */
    bool decodeLzw (std::vector<juce::uint8>& indices)
    {
        const auto minimumCodeSize = next();

        if (failed || minimumCodeSize < 1 || minimumCodeSize > 11)
            return false;

        // With a minimum size of 2, codes 0 to 3 are plain indices, 4 clears the table, 5 ends the
        // data and 6 is the first free entry, read with 3 bits.
        const int clearCode = 1 << minimumCodeSize;
        const int endCode = clearCode + 1;
        std::vector<juce::uint16> prefix (4096, 0);
        std::vector<juce::uint8> suffix (4096, 0), stack (4097, 0);

        for (int i = 0; i < clearCode; ++i)
            suffix[(size_t) i] = (juce::uint8) i;

        int codeSize = minimumCodeSize + 1, nextCode = clearCode + 2, previous = -1;
        juce::uint8 firstOfPrevious = 0;
        juce::uint32 bitBuffer = 0;
        int bitCount = 0;
        size_t written = 0, blockLeft = 0;

        while (written < indices.size())
        {
            // Codes are packed low bit first and may straddle bytes and sub-blocks. At most 11
            // bits are waiting when a byte is added, so the buffer never holds more than 19.
            while (bitCount < codeSize)
            {
                if (blockLeft == 0)
                {
                    if (position >= size || bytes[position] == 0)
                        return true;

                    blockLeft = bytes[position++];
                }

                if (position >= size)
                    return true;

                bitBuffer |= (juce::uint32) bytes[position++] << bitCount;
                bitCount += 8;
                --blockLeft;
            }

            const auto code = (int) (bitBuffer & ((1u << codeSize) - 1));
            bitBuffer >>= codeSize;
            bitCount -= codeSize;

            // Old entries are not erased: the test against nextCode keeps them from being used
            // until they are written again.
            if (code == clearCode)
            {
                codeSize = minimumCodeSize + 1;
                nextCode = clearCode + 2;
                previous = -1;
                continue;
            }

            if (code == endCode)
                return true;

            // The first code after a clear has nothing before it to extend, so it must be a plain
            // index and adds no entry.
            if (previous < 0)
            {
                if (code >= clearCode)
                    return true;

                indices[written++] = (juce::uint8) code;
                previous = code;
                firstOfPrevious = (juce::uint8) code;
                continue;
            }

            if (code > nextCode)
                return true;

            // Unwind the code's string onto the stack, last byte first.
            size_t depth = 0;
            auto current = code;

            // The code names the entry about to be made, whose string is the previous one plus its
            // own first byte. With a minimum size of 2, the codes 4, 1, 6 give 1, then 1 1.
            if (code == nextCode)
            {
                stack[depth++] = firstOfPrevious;
                current = previous;
            }

            // A prefix is always a lower code than its entry, so the chain ends at a plain index.
            while (current >= clearCode && depth < stack.size())
            {
                stack[depth++] = suffix[(size_t) current];
                current = prefix[(size_t) current];
            }

            if (depth >= stack.size())
                return true;

            stack[depth++] = (juce::uint8) current;
            const auto first = (juce::uint8) current;

            while (depth > 0 && written < indices.size())
                indices[written++] = stack[--depth];

            if (nextCode < 4096)
            {
                prefix[(size_t) nextCode] = (juce::uint16) previous;
                suffix[(size_t) nextCode] = first;
                ++nextCode;

                // The width grows as soon as the next entry needs another bit: 3 bits become 4
                // when nextCode reaches 8. At 12 bits it stays, and once 4096 entries exist no
                // more are added until a clear.
                if (nextCode == (1 << codeSize) && codeSize < 12)
                    ++codeSize;
            }

            previous = code;
            firstOfPrevious = first;
        }

        return true;
    }

    const juce::uint8* bytes;
    size_t size;
    size_t position = 0;
    bool failed = false;
};

// Unsigned arithmetic lets the products wrap without undefined behaviour. A change in any of the
// three parts leads to a new key, so the old bitmap is no longer found.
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

    // Each reader tests the signature itself and gives (0, 0) for other formats, so the first size
    // found is the answer.
    for (auto reader : { &readPngSize, &readJpegSize, &readGifSize })
    {
        const auto found = reader (bytes, size);

        if (found != juce::Point<int>())
            return found;
    }

    return {};
}

// The failure text is written only when the result is null; on success the caller's string is left
// as it was.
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

    // Both bounds are needed: 16384 x 2048 is exactly the permitted number of pixels, while 16384
    // x 16384 passes the side test but has eight times too many.
    if (imageSize.x > ImageLimits::maximumSide || imageSize.y > ImageLimits::maximumSide || (juce::int64) imageSize.x * imageSize.y > ImageLimits::maximumPixels)
    {
        failure = "image of " + juce::String (imageSize.x) + " x " + juce::String (imageSize.y) + " pixels is too large";
        return {};
    }

    const auto* bytes = static_cast<const juce::uint8*> (data);
    juce::Image decoded;

    if (isPng (bytes, size))
    {
        // The rows and the bitmap live out here, beyond the reach of the jumps. The bitmap is
        // handed on only after success, so a half-read picture is never returned.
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
        decoded = GifReader (bytes, size).read();
    }

    if (! decoded.isValid())
        failure = "image data does not decode";

    return decoded;
}

juce::Image loadImageFileWithinLimits (const juce::File& file, juce::String& failure)
{
    juce::String refusal;

    // Only regular files within the bound are opened: a device or a pipe would hang the read.
    if (BoundedFile::checkFile (file, &refusal, ImageLimits::maximumBytes) == BoundedFile::Check::missing)
    {
        failure = "no such file";
        return {};
    }

    const auto size = file.getSize();
    const auto cacheKey = hashFileVersion (file, size, file.getLastModificationTime());
    // The cache is asked before the refusal is acted on, so a version decoded earlier is returned
    // without opening the file.
    auto image = juce::ImageCache::getFromHashCode (cacheKey);

    if (image.isValid())
        return image;

    if (refusal.isNotEmpty())
    {
        failure = size > ImageLimits::maximumBytes ? "larger than " + juce::String (ImageLimits::maximumBytes) + " bytes" : refusal;
        return {};
    }

    juce::MemoryBlock data;

    if (! BoundedFile::readData (file, data, ImageLimits::maximumBytes))
    {
        failure = "could not be read";
        return {};
    }

    image = decodeImageWithinLimits (data.getData(), data.getSize(), failure);

    // Only successes are cached; a file that fails is read and decoded again at each call.
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, cacheKey);

    return image;
}

juce::Image loadImageFileWithinLimits (const juce::File& file)
{
    juce::String failure;
    return loadImageFileWithinLimits (file, failure);
}
