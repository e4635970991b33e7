/*
 * Checks reading an image's size from its header, decoding within limits and loading files through
 * a cache, using pictures built in memory. PNG and JPEG data come from JUCE's own writers, while
 * GIF data come from a small LZW encoder written here. Each decoding test encodes known colours,
 * decodes them and compares pixels, with a tolerance that suits the format. Damaged input is made
 * by cutting or overwriting valid data, and must give either a picture of the header's size or a
 * failure text. The file test needs its steps in order, as it replaces a file that has already
 * been loaded.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/ImageDecoding.h"

#include <map>
#include <vector>

namespace
{
using namespace LookAndFeelRendering;

juce::MemoryBlock encode (juce::ImageFileFormat& format, const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    format.writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

/** A picture with a different colour in each quarter and a half-transparent one at the bottom right. */
juce::Image makeQuarters (int width, int height)
{
    // Starts fully transparent, so the half-transparent white of the last quarter keeps its alpha
    // instead of blending with a background.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setColour (red);
    g.fillRect (0, 0, width / 2, height / 2);
    g.setColour (green);
    // Taking the rest of the width and height keeps odd sizes covered: 17 splits into 8 and 9, 5
    // into 2 and 3.
    g.fillRect (width / 2, 0, width - width / 2, height / 2);
    g.setColour (blue);
    g.fillRect (0, height / 2, width / 2, height - height / 2);
    g.setColour (white.withAlpha (0.5f));
    g.fillRect (width / 2, height / 2, width - width / 2, height - height / 2);
    return image;
}

// A GIF with a global colour table of two entries and an extension before its first frame of 7 x 9.
const juce::uint8 gifHeader[]{ 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                               '!', 0xf9, 4, 0, 0, 0, 0, 0, ',', 0, 0, 0, 0, 7, 0, 9, 0, 0 };

/** A GIF of four colours (red, green, blue, white) whose pixels are the indices, row by row as
    stored.
*/
juce::MemoryBlock makeGif (int width, int height, const std::vector<int>& indices, bool interlaced, int transparent = -1)
{
    juce::MemoryOutputStream out;
    out.write ("GIF89a", 6);
    out.writeShort ((short) width);
    out.writeShort ((short) height);
    const juce::uint8 screen[]{ 0x81, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 };
    out.write (screen, sizeof (screen));

    // The default of -1 leaves this block out, so the picture has no transparent index.
    if (transparent >= 0)
    {
        const juce::uint8 control[]{ '!', 0xf9, 4, 1, 0, 0, (juce::uint8) transparent, 0 };
        out.write (control, sizeof (control));
    }

    out.writeByte (',');
    out.writeShort (0);
    out.writeShort (0);
    out.writeShort ((short) width);
    out.writeShort ((short) height);
    out.writeByte (interlaced ? 0x40 : 0);
    // The LZW minimum code size: two bits for four colours. It fixes the encoder's start values
    // below: codes 0 to 3 are the colours, 4 clears the table, 5 ends the data, and codes begin
    // three bits wide.
    out.writeByte (2);

    // A real LZW encoding, as encoders write it: the table grows and the codes widen up to 12 bits,
    // with a clear code whenever the table is full.
    juce::MemoryOutputStream codes;
    juce::uint32 bits = 0;
    int count = 0, codeSize = 3, maxCode = 5;
    // Packs codes into bytes, lowest bits first. Fewer than 8 bits remain between calls and a code
    // has at most 12, so the 32-bit buffer cannot overflow. The indices { 1, 2 } give the codes 4,
    // 1, 2, 5: after the third, nine bits are waiting, 0x8c is written and one bit stays behind.
    const auto put = [&] (int code)
    {
        bits |= (juce::uint32) code << count;
        count += codeSize;

        while (count >= 8)
        {
            codes.writeByte ((char) (bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    };

    // Maps a known run's code and the index that follows it to the code of the longer run. Code 6
    // is the first one given out, as maxCode starts at 5.
    std::map<std::pair<int, int>, int> table;
    put (4);
    // Needs at least one index; front() on an empty vector is undefined.
    int current = indices.front();

    for (size_t i = 1; i < indices.size(); ++i)
    {
        const auto found = table.find ({ current, indices[i] });

        if (found != table.end())
        {
            // The longer run is already known, so nothing is written yet and the run goes on
            // growing.
            current = found->second;
            continue;
        }

        put (current);
        table[{ current, indices[i] }] = ++maxCode;

        // Widens after the current code has been written, so that code still has the old width.
        // With three bits this happens when entry 8 is added, the first that three bits cannot
        // hold.
        if (maxCode >= (1 << codeSize))
            ++codeSize;

        if (maxCode == 4095)
        {
            // The clear code must go out at the old width of 12 bits, before codeSize is reset,
            // because the reader is still reading 12 bits at this point. Restarting at 4095 also
            // keeps the codes from ever needing 13 bits.
            put (4);
            table.clear();
            codeSize = 3;
            maxCode = 5;
        }

        // Also runs after a clear, so the index that broke the run starts the next one and no
        // pixel is lost.
        current = indices[i];
    }

    // The loop writes a run only when the next index breaks it, so the last run is still pending
    // here.
    put (current);
    put (5);

    // Writes the remaining 1 to 7 bits as a last byte, with its upper bits zero.
    if (count > 0)
        codes.writeByte ((char) (bits & 0xff));

    const auto* data = static_cast<const juce::uint8*> (codes.getData());

    // GIF stores the codes in blocks led by a one-byte length, so a block holds at most 255 bytes;
    // 600 bytes become 255, 255 and 90. The zero length written after the loop ends the list.
    for (size_t i = 0; i < codes.getDataSize(); i += 255)
    {
        const auto length = juce::jmin ((size_t) 255, codes.getDataSize() - i);
        out.writeByte ((char) length);
        out.write (data + i, length);
    }

    out.writeByte (0);
    out.writeByte (';');
    return out.getMemoryBlock();
}
} // namespace

TEST (ImageDecoding, SizesComeFromTheHeaderOfEachFormat)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto pngData = encode (png, makeQuarters (17, 5));
    const auto jpegData = encode (jpeg, makeQuarters (23, 11));

    EXPECT_EQ (readImageSize (pngData.getData(), pngData.getSize()), juce::Point<int> (17, 5));
    EXPECT_EQ (readImageSize (jpegData.getData(), jpegData.getSize()), juce::Point<int> (23, 11));
    EXPECT_EQ (readImageSize (gifHeader, sizeof (gifHeader)), juce::Point<int> (7, 9));

    const char text[] = "not a picture at all";
    EXPECT_EQ (readImageSize (text, sizeof (text)), juce::Point<int>());
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, so 20 bytes hold
    // the width but not the height. A partly readable size must give the empty point.
    EXPECT_EQ (readImageSize (pngData.getData(), 20), juce::Point<int>());
    EXPECT_EQ (readImageSize (jpegData.getData(), 3), juce::Point<int>());
    EXPECT_EQ (readImageSize (gifHeader, 20), juce::Point<int>());
    EXPECT_EQ (readImageSize (nullptr, 0), juce::Point<int>());
}

TEST (ImageDecoding, PngKeepsItsColoursAndTransparency)
{
    juce::PNGImageFormat png;
    const auto data = encode (png, makeQuarters (20, 10));
    juce::String failure;
    const auto image = decodeImageWithinLimits (data.getData(), data.getSize(), failure);

    ASSERT_TRUE (image.isValid()) << failure;
    EXPECT_EQ (image.getWidth(), 20);
    EXPECT_EQ (image.getHeight(), 10);
    EXPECT_TRUE (pixelIs (image, 2, 2, red, 2));
    EXPECT_TRUE (pixelIs (image, 17, 2, green, 2));
    EXPECT_TRUE (pixelIs (image, 2, 7, blue, 2));
    // pixelIs compares red, green and blue only, so the alpha needs its own check. The white below
    // gets a wider tolerance because colour values at half alpha are rounded.
    EXPECT_NEAR (image.getPixelAt (17, 7).getAlpha(), 128, 2);
    EXPECT_TRUE (pixelIs (image, 17, 7, white, 6));
}

TEST (ImageDecoding, JpegAndGifDecode)
{
    juce::JPEGImageFormat jpeg;
    // Even at full quality JPEG is lossy, hence the tolerance of 24 and samples well inside the 16
    // x 16 quarters, away from the blurred borders. The half-transparent quarter is not compared,
    // as JPEG stores no alpha.
    jpeg.setQuality (1.0f);
    const auto data = encode (jpeg, makeQuarters (32, 32));
    juce::String failure;
    const auto image = decodeImageWithinLimits (data.getData(), data.getSize(), failure);

    ASSERT_TRUE (image.isValid()) << failure;
    EXPECT_EQ (image.getWidth(), 32);
    EXPECT_TRUE (pixelIs (image, 4, 4, red, 24));
    EXPECT_TRUE (pixelIs (image, 28, 4, green, 24));
    EXPECT_TRUE (pixelIs (image, 4, 28, blue, 24));
}

TEST (ImageDecoding, GifFramesDecodeWithTheirColoursTransparencyAndInterlace)
{
    const juce::Colour colours[]{ red, green, blue, white };
    juce::String failure;

    const auto plain = makeGif (4, 2, { 0, 1, 2, 3, 3, 2, 1, 0 }, false);
    const auto image = decodeImageWithinLimits (plain.getData(), plain.getSize(), failure);
    ASSERT_TRUE (image.isValid()) << failure;
    ASSERT_EQ (image.getWidth(), 4);
    ASSERT_EQ (image.getHeight(), 2);

    for (int x = 0; x < 4; ++x)
    {
        EXPECT_TRUE (pixelIs (image, x, 0, colours[x], 0)) << x;
        // The second row holds the indices in reverse, so column x shows colour 3 - x; mixed-up
        // rows would fail here.
        EXPECT_TRUE (pixelIs (image, x, 1, colours[3 - x], 0)) << x;
    }

    // Four rows stored in the order 0, 2, 1, 3.
    const auto interlaced = makeGif (1, 4, { 0, 2, 1, 3 }, true);
    const auto rows = decodeImageWithinLimits (interlaced.getData(), interlaced.getSize(), failure);
    ASSERT_TRUE (rows.isValid()) << failure;

    // Row y must show colour y. A decoder that ignored the interlacing would put the second stored
    // index, 2, into row 1 and show blue there instead of green.
    for (int y = 0; y < 4; ++y)
        EXPECT_TRUE (pixelIs (rows, 0, y, colours[y], 0)) << y;

    // Index 1 is declared transparent, so the first pixel loses its green and the second, index 2,
    // stays blue.
    const auto clear = makeGif (2, 1, { 1, 2 }, false, 1);
    const auto seeThrough = decodeImageWithinLimits (clear.getData(), clear.getSize(), failure);
    ASSERT_TRUE (seeThrough.isValid()) << failure;
    EXPECT_EQ (seeThrough.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_TRUE (pixelIs (seeThrough, 1, 0, blue, 0));

    // A picture large and varied enough for the table to fill and start again.
    std::vector<int> noise;
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    juce::Random random (7);

    // Runs of three equal indices repeat and build long table entries, while a random index at
    // every seventh pixel keeps adding new combinations.
    for (int i = 0; i < 200 * 150; ++i)
        noise.push_back (i % 7 == 0 ? random.nextInt (4) : (i / 3) % 4);

    const auto large = makeGif (200, 150, noise, false);
    const auto decoded = decodeImageWithinLimits (large.getData(), large.getSize(), failure);
    ASSERT_TRUE (decoded.isValid()) << failure;
    int wrong = 0;

    // Counts the differences, so a broken decoder gives one failure with a total and not up to
    // 30000 messages.
    for (int i = 0; i < 200 * 150; ++i)
        wrong += decoded.getPixelAt (i % 200, i / 200) != colours[noise[(size_t) i]] ? 1 : 0;

    EXPECT_EQ (wrong, 0);

    // Data that ends early leaves the rest of the frame at the first colour.
    auto cut = large;
    cut.setSize (cut.getSize() / 2);
    const auto partial = decodeImageWithinLimits (cut.getData(), cut.getSize(), failure);
    ASSERT_TRUE (partial.isValid()) << failure;
    EXPECT_EQ (partial.getPixelAt (0, 0), colours[noise.front()]);
    EXPECT_EQ (partial.getPixelAt (199, 149), red);
    // Makes sure the check above means something: the last index is (29999 / 3) % 4 = 3, white, so
    // red there can only come from the missing data.
    EXPECT_NE (partial.getPixelAt (199, 149), colours[noise.back()]);
}

TEST (ImageDecoding, DamagedOrOversizedDataGivesNoImageAndSaysWhy)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto pngData = encode (png, makeQuarters (64, 64));
    const auto jpegData = encode (jpeg, makeQuarters (64, 64));

    juce::MemoryOutputStream hugePng;
    // Keeps the signature and the start of the header chunk, 16 bytes, puts 20000 in place of both
    // four-byte sizes and goes on from byte 24. At four bytes a pixel such a picture would take
    // 1.6 GB, so it must be refused for its claimed size.
    hugePng.write (pngData.getData(), 16);
    hugePng.writeIntBigEndian (20000);
    hugePng.writeIntBigEndian (20000);
    hugePng.write (static_cast<const char*> (pngData.getData()) + 24, pngData.getSize() - 24);

    juce::MemoryBlock corruptJpeg (jpegData);
    // The header in the first half stays intact, so the size can still be read and the damage
    // reaches only the decoding.
    for (size_t i = corruptJpeg.getSize() / 2; i < corruptJpeg.getSize(); ++i)
        corruptJpeg[i] = (char) 0xff;

    const struct
    {
        const char* description;
        juce::MemoryBlock data;
        const char* reason;
    } cases[]{
        { "a PNG cut after its header", juce::MemoryBlock (pngData.getData(), 40), "does not decode" },
        { "a PNG cut in the middle", juce::MemoryBlock (pngData.getData(), pngData.getSize() / 2), "does not decode" },
        { "a JPEG cut after its header", juce::MemoryBlock (jpegData.getData(), 200), "" },
        { "a JPEG with garbage in its second half", corruptJpeg, "" },
        { "a GIF cut inside its first frame", juce::MemoryBlock (gifHeader, sizeof (gifHeader)), "" },
        { "a PNG claiming 20000 x 20000 pixels", hugePng.getMemoryBlock(), "too large" },
        { "text", juce::MemoryBlock ("hello", 5), "not a PNG, JPEG or GIF" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        juce::String failure;
        const auto image = decodeImageWithinLimits (c.data.getData(), c.data.getSize(), failure);

        // Damaged JPEG and GIF data may still give a partly filled picture; what matters is that
        // decoding returns, and that what it returns has the header's size.
        if (image.isValid())
        {
            EXPECT_EQ (juce::String (c.reason), "");
            // Compares with the header of the same data, so a partly decoded picture cannot pass
            // with a smaller size.
            EXPECT_EQ (readImageSize (c.data.getData(), c.data.getSize()), juce::Point<int> (image.getWidth(), image.getHeight()));
        }
        else
        {
            // Looks for the reason as a part of the message, so the text around it may change
            // freely.
            EXPECT_TRUE (failure.contains (c.reason)) << failure;
        }
    }
}

TEST (ImageDecoding, FilesAreCachedUntilTheyChange)
{
    ScratchFolder scratch;
    // The random number makes the name new for each run, so an image cached under an earlier name
    // cannot answer for this file.
    const auto file = scratch.writePng ("picture" + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".png", red);

    const auto first = loadImageFileWithinLimits (file);
    // Comparing two juce::Image objects tells whether they share the same pixel data, not whether
    // they look alike, so this holds only if the second load came from the cache.
    EXPECT_TRUE (first == loadImageFileWithinLimits (file));

    juce::Image blueImage (juce::Image::ARGB, 8, 8, true);
    juce::Graphics (blueImage).fillAll (blue);
    // FileOutputStream appends to an existing file, so the old picture must go first or the blue
    // one would end up behind it. The inner scope closes the stream before the time is changed.
    file.deleteFile();
    {
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (blueImage, stream);
    }
    // Both files are written within moments of each other and may get the same time stamp, so the
    // new one is moved five seconds ahead to make the change visible.
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));

    EXPECT_TRUE (pixelIs (loadImageFileWithinLimits (file), 3, 3, blue, 2));

    juce::String failure;
    EXPECT_FALSE (loadImageFileWithinLimits (scratch.folder.getChildFile ("none.png"), failure).isValid());
    EXPECT_EQ (failure, "no such file");
}
