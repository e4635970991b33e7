/*
 * Feeds ImageSource the three kinds of text a widget's "file" property can hold here, Base64 data,
 * a picture's file name and an SVG's file name, and checks the bitmap, drawing, file and log lines
 * that come out. Each test puts the text on a node made in a DocumentFolder, loads it, then often
 * loads again on the same source, because what survives a second load is the main point. A missing
 * file keeps the old picture, whereas a source that exists but cannot be drawn clears it and logs
 * one line.
 */
#include "DecorationTestSupport.h"

#include "lookandfeel/ImageDecoding.h"
#include "widgets/displays/ImageSource.h"

#include <filesystem>

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;

juce::String toBase64 (const juce::MemoryBlock& data)
{
    return juce::Base64::toBase64 (data.getData(), data.getSize());
}

/** A PNG signature and header chunk claiming the size, without any pixel data. */
juce::MemoryBlock makePngHeader (juce::uint32 width, juce::uint32 height)
{
    // PNG stores its numbers big-endian, width before height. The chunk length of 13 counts the
    // two four-byte sizes and the first five bytes of rest; the last four bytes take the place of
    // the chunk's checksum.
    juce::MemoryOutputStream out;
    const juce::uint8 signature[]{ 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    out.write (signature, sizeof (signature));
    out.writeIntBigEndian (13);
    out.write ("IHDR", 4);
    out.writeIntBigEndian ((int) width);
    out.writeIntBigEndian ((int) height);
    const juce::uint8 rest[]{ 8, 6, 0, 0, 0, 0, 0, 0, 0 };
    out.write (rest, sizeof (rest));
    return out.getMemoryBlock();
}

struct ImageSourceTest : public ::testing::Test
{
    juce::ValueTree nodeNaming (const juce::String& fileText)
    {
        auto widgetTree = folder.node ("image bounds(0, 0, 20, 20)");
        // Set directly on the tree rather than written into the declaration, so Base64 or an odd
        // file name reaches the property without being parsed as widget syntax.
        widgetTree.setProperty (Ids::file, fileText, nullptr);
        return widgetTree;
    }

    // Google Test builds a new fixture for each TEST_F, so lines captured in one test never count
    // in another.
    DocumentFolder folder;
    CapturingLogger logger;
};
} // namespace

TEST_F (ImageSourceTest, Base64DataIsCachedByItsContentNotByWhereItWasDecoded)
{
    // Each text decodes into a fresh temporary buffer, often at the address the last one had.
    const juce::Colour colours[]{ juce::Colours::red, juce::Colours::lime, juce::Colours::blue, juce::Colours::yellow,
                                  juce::Colours::magenta, juce::Colours::cyan };

    // The second round uses alpha 249 instead of 250, so its six texts differ from those of the
    // first and no colour may come back with the other round's alpha.
    for (int round = 0; round < 2; ++round)
    {
        for (auto colour : colours)
        {
            // A new source each time holds no earlier picture, so a wrong colour here could only
            // come from something shared between sources.
            ImageSource source;
            source.load (nodeNaming (toBase64 (makeSolidPng (colour.withAlpha ((juce::uint8) (250 - round))))));

            ASSERT_TRUE (source.getImage().isValid());
            EXPECT_TRUE (isNear (source.getImage().getPixelAt (3, 3), colour)) << colour.toDisplayString (true);
            EXPECT_EQ (source.getImage().getPixelAt (3, 3).getAlpha(), 250 - round);
            EXPECT_FALSE (source.isRejected());
        }
    }

    EXPECT_TRUE (logger.lines.isEmpty());
}

TEST_F (ImageSourceTest, TheSameBase64DataSharesOneDecodedImageAndLeavesTheFileAlone)
{
    const auto text = toBase64 (makeSolidPng (juce::Colour (0xff123456), 5, 3));
    ImageSource first, second;
    first.load (nodeNaming (text));
    second.load (nodeNaming (text));

    // Image equality in JUCE compares the shared pixel data, not the pixels, so two separate
    // decodes of the same text would fail here.
    EXPECT_TRUE (first.getImage() == second.getImage());
    EXPECT_EQ (first.getImage().getWidth(), 5);
    EXPECT_EQ (first.getFile(), juce::File());
}

TEST_F (ImageSourceTest, AFileNameLoadsTheFileBesideTheDocumentAndAMissingOneKeepsThePicture)
{
    const auto name = DocumentFolder::uniqueName ("red", ".png");
    folder.write (name, makeSolidPng (juce::Colours::red));

    ImageSource source;
    source.load (nodeNaming (name));
    ASSERT_TRUE (source.getImage().isValid());
    EXPECT_TRUE (isNear (source.getImage().getPixelAt (1, 1), juce::Colours::red));
    EXPECT_EQ (source.getFile(), folder.scratch.folder.getChildFile (name));

    // The two getters now disagree on purpose: the file follows the new name while the image is
    // still the red one from the load above.
    source.load (nodeNaming ("missing.png"));
    EXPECT_TRUE (isNear (source.getImage().getPixelAt (1, 1), juce::Colours::red));
    EXPECT_EQ (source.getFile().getFileName(), "missing.png");
    EXPECT_FALSE (source.isRejected());

    // An empty text changes nothing at all.
    source.load (nodeNaming (""));
    EXPECT_EQ (source.getFile().getFileName(), "missing.png");
    EXPECT_TRUE (logger.lines.isEmpty());
}

TEST_F (ImageSourceTest, AChangedFileIsReadAgain)
{
    const auto name = DocumentFolder::uniqueName ("changing", ".png");
    const auto file = folder.write (name, makeSolidPng (juce::Colours::red));
    ImageSource source;
    source.load (nodeNaming (name));

    folder.write (name, makeSolidPng (juce::Colours::blue, 9, 9));
    // Both writes can fall within one tick of the file system's clock. Moving the time ten seconds
    // ahead makes the change visible, as the node's text is the same in both loads.
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (10));
    source.load (nodeNaming (name));

    EXPECT_TRUE (isNear (source.getImage().getPixelAt (1, 1), juce::Colours::blue));
}

/** Sources that exist but cannot be drawn: each draws nothing and is logged once. */
struct RejectedSource
{
    const char* description;
    // Creates the bad source in the folder it is given and returns the text for "file". The
    // lambdas capture nothing, which is why the folder is a parameter.
    std::function<juce::String (DocumentFolder&)> makeFileText;
    // A part of the expected log line, not the whole of it.
    const char* reason;
};

TEST_F (ImageSourceTest, ASourceThatCannotBeDrawnLeavesNothingAndLogsOneLine)
{
    // Both header cases are a few dozen bytes on disk, so only the claimed size can reject them:
    // 100000 x 100000 is 10,000,000,000 pixels, more than 32 bits hold, and 16000 x 16000 is
    // 256,000,000.
    const RejectedSource cases[]{
        { "a text file named like a picture", [] (DocumentFolder& f)
          { return f.writeText (DocumentFolder::uniqueName ("text", ".png"), "no picture here").getFileName(); },
          "not a PNG, JPEG or GIF image" },
        { "a picture header claiming 100000 x 100000 pixels", [] (DocumentFolder& f)
          { return f.write (DocumentFolder::uniqueName ("huge", ".png"), makePngHeader (100000, 100000)).getFileName(); },
          "too large" },
        { "a picture of more pixels than allowed in all", [] (DocumentFolder& f)
          { return f.write (DocumentFolder::uniqueName ("wide", ".png"), makePngHeader (16000, 16000)).getFileName(); },
          "too large" },
        { "a file larger than allowed", [] (DocumentFolder& f)
          {
              const auto file = f.write (DocumentFolder::uniqueName ("big", ".png"), makeSolidPng (juce::Colours::red));
              // Growing a valid PNG to one byte over the limit leaves its size as the only reason
              // to refuse it. The cast comes before the addition, so the sum is made in the wide
              // type.
              std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) ImageLimits::maximumBytes + 1);
              return file.getFileName();
          },
          "larger than" },
        { "a truncated picture", [] (DocumentFolder& f)
          {
              auto data = makeSolidPng (juce::Colours::red, 32, 32);
              // The signature (8 bytes) and the whole header chunk (25) survive, with 7 bytes of
              // what follows. The size can thus be read, but the pixels cannot.
              data.setSize (40);
              return f.write (DocumentFolder::uniqueName ("cut", ".png"), data).getFileName();
          },
          "does not decode" },
        { "a broken SVG", [] (DocumentFolder& f)
          { return f.writeText (DocumentFolder::uniqueName ("broken", ".svg"), "<svg viewBox=\"0 0 10 10\"><rect").getFileName(); },
          "not a readable SVG" },
        { "an SVG whose entities expand into each other", [] (DocumentFolder& f)
          {
              // The entity is defined as two of itself, so each expansion doubles the count (1, 2,
              // 4, 8) and never ends.
              return f.writeText (DocumentFolder::uniqueName ("entities", ".svg"),
                                  "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a \"&a;&a;\">]><svg>&a;</svg>")
                  .getFileName();
          },
          "not a readable SVG" },
        { "Base64 text that is no picture", [] (DocumentFolder&)
          { return juce::String ("abcd"); },
          "not a PNG" },
    };

    for (const auto& rejected : cases)
    {
        SCOPED_TRACE (rejected.description);
        // All cases share the fixture's logger, so it is emptied to let the count of one below
        // belong to this case alone.
        logger.lines.clear();

        const auto goodName = DocumentFolder::uniqueName ("good", ".png");
        folder.write (goodName, makeSolidPng (juce::Colours::red));

        ImageSource source;
        // A good picture comes first so that the invalid image below proves it was cleared, not
        // merely never set.
        source.load (nodeNaming (goodName));
        ASSERT_TRUE (source.getImage().isValid());

        // Kept for the second load: calling makeFileText again would create a file with another
        // unique name, and so another source.
        const auto widgetTree = nodeNaming (rejected.makeFileText (folder));
        source.load (widgetTree);

        EXPECT_TRUE (source.isRejected());
        EXPECT_FALSE (source.getImage().isValid());
        EXPECT_EQ (source.getSvgDrawing(), nullptr);
        ASSERT_EQ (logger.lines.size(), 1);
        EXPECT_TRUE (logger.lines[0].contains (rejected.reason)) << logger.lines[0];

        // Property changes read "file" again: the same source is neither reloaded nor logged again.
        source.load (widgetTree);
        EXPECT_EQ (logger.lines.size(), 1);
    }
}

TEST_F (ImageSourceTest, AnSvgFileGivesADrawingOnceAndNoBitmap)
{
    const auto file = folder.scratch.writeSvg (DocumentFolder::uniqueName ("drawing", ".svg"), juce::Colours::lime);
    ImageSource source;
    source.load (nodeNaming (file.getFileName()));

    // Must stop the test on null, or the pointer comparison at the end would pass with two nulls.
    ASSERT_NE (source.getSvgDrawing(), nullptr);
    EXPECT_FALSE (source.getImage().isValid());
    EXPECT_TRUE (source.getFile().hasFileExtension ("svg"));

    auto* drawing = source.getSvgDrawing();
    source.load (nodeNaming (file.getFileName()));
    EXPECT_EQ (source.getSvgDrawing(), drawing);
}
