/*
 * Loads typefaces from files on disk, expecting a usable one from a real font and a null pointer
 * from anything else.
 */
#include "model/FontFiles.h"

#include <gtest/gtest.h>

class LoadTypefaceTest : public ::testing::Test
{
protected:
    void TearDown() override { folder.deleteRecursively(); }

    // A system font at a fixed Linux path. Where it is not installed, the first test is skipped
    // and the second leaves out its truncated case.
    juce::File fontFile{ "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" };
    juce::File folder = juce::File::createTempFile ("velmora_fonts");
};

TEST_F (LoadTypefaceTest, RealFontGivesAUsableTypeface)
{
    if (! fontFile.existsAsFile())
        GTEST_SKIP() << "no DejaVu font installed";

    const auto typeface = loadTypefaceFromFile (fontFile);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "DejaVu Sans");

    const juce::Font font (typeface);
    // A positive width shows that the typeface can measure text and does not merely report a name.
    EXPECT_GT (font.getStringWidthFloat ("Velmora"), 0.0f);
}

TEST_F (LoadTypefaceTest, NoTypefaceFromWhatIsNotAFont)
{
    ASSERT_TRUE (folder.createDirectory().wasOk());

    const auto textFile = folder.getChildFile ("readme.ttf");
    ASSERT_TRUE (textFile.replaceWithText ("not a font at all"));

    EXPECT_EQ (loadTypefaceFromFile (juce::File()), nullptr);
    EXPECT_EQ (loadTypefaceFromFile (folder), nullptr);
    EXPECT_EQ (loadTypefaceFromFile (folder.getChildFile ("missing.ttf")), nullptr);
    EXPECT_EQ (loadTypefaceFromFile (textFile), nullptr);

    const auto emptyFile = folder.getChildFile ("empty.ttf");
    ASSERT_TRUE (emptyFile.create().wasOk());
    EXPECT_EQ (loadTypefaceFromFile (emptyFile), nullptr);

    if (fontFile.existsAsFile())
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (fontFile.loadFileAsData (data));
        const auto truncated = folder.getChildFile ("truncated.ttf");
        // Keeps just the first 64 bytes, so the file begins like a real font but lacks the rest. A
        // loader that judged by the opening bytes alone would fail here.
        ASSERT_TRUE (truncated.replaceWithData (data.getData(), 64));
        EXPECT_EQ (loadTypefaceFromFile (truncated), nullptr);
    }
}
