/*
 * Checks that SVG text and files are drawn stretched to a requested size, and that unsuitable
 * input is turned away without drawing. Text goes through createSvgDrawable and drawSvgText, files
 * through readSvgFileText and drawSvgFile. Rejection shows as a null drawable, an empty string or
 * an image left without the SVG's colours. Inputs that break a limit are built from the SvgLimits
 * constants, so they follow when a limit changes.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/SvgDrawing.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

namespace
{
using namespace LookAndFeelRendering;

// Blue over the whole view box, red over its left half.
const juce::String redSquare = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                               "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/>"
                               "<rect x=\"0\" y=\"0\" width=\"5\" height=\"10\" fill=\"#ff0000\"/></svg>";

// Wraps a red rectangle in the given number of groups: nested (2) gives svg, g, g, rect. The root
// and the rectangle add to the depth beyond the groups counted here.
juce::String nested (int depth)
{
    juce::String text ("<svg viewBox=\"0 0 10 10\">");

    for (int i = 0; i < depth; ++i)
        text << "<g>";

    text << "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>";

    for (int i = 0; i < depth; ++i)
        text << "</g>";

    return text + "</svg>";
}
} // namespace

TEST (SvgDrawing, TextIsStretchedOverTheGivenSizeWhateverXAndY)
{
    // The position (30, 30) lies below the 20-pixel-high image, so the picture appears only if x
    // and y are ignored. The 10 by 10 view box grows by 4 across and 2 down, which puts the colour
    // change at x = 20, between the probes at 18 and 22. Keeping the proportions would leave x = 2
    // black.
    const auto image = drawOnBlack (40, 20, [] (juce::Graphics& g)
                                    { drawSvgText (g, redSquare, 30, 30, 40, 20, {}); });

    // The left half of the view box covers the left half of the area, in both directions stretched.
    EXPECT_TRUE (pixelIs (image, 2, 2, red));
    EXPECT_TRUE (pixelIs (image, 18, 18, red));
    EXPECT_TRUE (pixelIs (image, 22, 10, blue));
    EXPECT_TRUE (pixelIs (image, 38, 18, blue));
}

TEST (SvgDrawing, TextsBeyondTheLimitsDrawNothing)
{
    // Most cases carry a red rectangle that would show if the text were accepted, so a clean image
    // means it was refused. The case the parser never finishes would hang the test, not fail it,
    // if it reached the parser.
    const struct
    {
        const char* description;
        juce::String text;
    } cases[]{
        { "not XML", "<svg viewBox=\"0 0 10 10\"><rect" },
        { "XML that is not SVG", "<html><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></html>" },
        { "entities that expand into each other",
          "<!DOCTYPE svg [<!ENTITY a \"&a;\">]><svg viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>&a;</svg>" },
        { "elements nested too deeply", nested (SvgLimits::maximumNesting + 1) },
        { "an instruction followed by text inside an element, which JUCE's parser never finishes",
          "<svg viewBox=\"0 0 10 10\"><g><rect width=\"10\" height=\"10\" fill=\"#ff0000\"/><?xml version=\"1.0\"?>0f</g></svg>" },
        { "a text larger than allowed",
          redSquare.replace ("<rect", "<!--" + juce::String::repeatedString ("x", SvgLimits::maximumBytes) + "--><rect") },
    };

    for (const auto& c : cases)
    {
        // Adds the case's description to a failure message, since the assertions are the same for
        // all cases.
        SCOPED_TRACE (c.description);
        EXPECT_EQ (createSvgDrawable (c.text), nullptr);
        const auto image = drawOnBlack (10, 10, [&c] (juce::Graphics& g)
                                        { drawSvgText (g, c.text, 0, 0, 10, 10, {}); });
        EXPECT_EQ (countDominant (image, 0), 0);
        EXPECT_EQ (countDominant (image, 2), 0);
    }

    // Nesting up to the limit still draws.
    EXPECT_NE (createSvgDrawable (nested (SvgLimits::maximumNesting - 1)), nullptr);
}

TEST (SvgDrawing, FilesAreReadOnlyWhenSmallEnoughAndValidText)
{
    ScratchFolder scratch;
    const auto good = scratch.writeSvg ("good.svg", red);
    EXPECT_TRUE (readSvgFileText (good).contains ("<svg"));

    const auto image = drawOnBlack (10, 10, [&good] (juce::Graphics& g)
                                    { drawSvgFile (g, good, 10, 10, {}); });
    EXPECT_TRUE (pixelIs (image, 5, 5, red));

    // The trailing spaces keep the SVG well formed, so its size is the one reason to refuse it.
    auto large = scratch.folder.getChildFile ("large.svg");
    large.replaceWithText (redSquare + juce::String::repeatedString (" ", SvgLimits::maximumBytes));
    EXPECT_TRUE (readSvgFileText (large).isEmpty());
    const auto none = drawOnBlack (10, 10, [&large] (juce::Graphics& g)
                                   { drawSvgFile (g, large, 10, 10, {}); });
    EXPECT_EQ (countDominant (none, 0), 0);

    auto invalid = scratch.folder.getChildFile ("invalid.svg");
    // The bytes 0xff and 0xfe never occur in UTF-8. The array has no terminating zero, so sizeof
    // gives exactly the bytes to write.
    const char bytes[]{ '<', 's', 'v', 'g', '>', (char) 0xff, (char) 0xfe, '<', '/', 's', 'v', 'g', '>' };
    invalid.replaceWithData (bytes, sizeof (bytes));
    EXPECT_TRUE (readSvgFileText (invalid).isEmpty());
    // A folder is not a readable file and gives an empty text as well.
    EXPECT_TRUE (readSvgFileText (scratch.folder).isEmpty());
}
