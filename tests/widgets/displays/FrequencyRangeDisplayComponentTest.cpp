#include <gtest/gtest.h>

#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "widgets/displays/FrequencyRangeDisplayComponent.h"

namespace
{
using namespace LookAndFeelRendering;

/** The number of pixels in the columns [from, to) of the image whose colour is not the background. */
int countInk (const juce::Image& image, int from, int to, juce::Colour background)
{
    int count = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = juce::jmax (0, from); x < juce::jmin (to, image.getWidth()); ++x)
            count += isNear (image.getPixelAt (x, y), background, 40) ? 0 : 1;

    return count;
}
} // namespace

TEST (FrequencyScale, LabelsReadInHertzBelowFourDigitsAndInKilohertzAbove)
{
    const struct
    {
        int frequency;
        const char* expected;
    } cases[]{
        { 0, "0Hz" },
        { 850, "850Hz" },
        { 1500, "1.5kHz" },
        { 2205, "2.2kHz" },
        { 11025, "11.0kHz" },
        { 22050, "22.0kHz" },
        { 123456, "12.3kHz" }, // six digits keep the first three, as five do
        { -5, "-5Hz" },
        { -100, "-.1kHz" }, // four characters with the sign
    };

    for (const auto& c : cases)
        EXPECT_EQ (FrequencyRangeDisplayComponent::getLabelText (c.frequency), c.expected) << c.frequency;
}

// A narrow scale shows half its labels, and further resizes never thin them again.
TEST (FrequencyScale, ResizingKeepsTheLabelCount)
{
    const struct
    {
        int width;
        int count, divisor;
        int expected;
    } cases[]{
        { 300, 10, 2, 5 },
        { 399, 31, 3, 10 },
        { 400, 10, 2, 10 },
        { 800, 21, 3, 21 },
        { 100, 1, 2, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " wide, " + juce::String (c.count) + " labels");
        FrequencyRangeDisplayComponent scale (white, juce::Colours::black);
        scale.setLabelCount (c.count, c.divisor);

        for (int resize = 0; resize < 3; ++resize)
        {
            scale.setBounds (0, 0, c.width, 18);
            scale.setBounds (0, 0, c.width + 1, 18);
            scale.setBounds (0, 0, c.width, 18);
            EXPECT_EQ (scale.getLabelCount(), c.expected) << "after resize " << resize;
        }
    }
}

// Labels stand at multiples of width / count; with no labels only the background is drawn.
TEST (FrequencyScale, LabelsAreDrawnAtTheirSpacingInTheTextColour)
{
    const juce::Colour background (0xff203040);
    FrequencyRangeDisplayComponent scale (white, background);
    scale.setBounds (0, 0, 300, 18);

    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass == 0 ? "first paint" : "after two more resizes");
        const auto image = renderOnBlack (scale);
        EXPECT_TRUE (pixelIs (image, 150, 1, background, 2));

        // Five labels 60 pixels apart, each at most 35 wide: ink in every slot, none between them.
        for (int slot = 0; slot < 5; ++slot)
        {
            EXPECT_GT (countInk (image, slot * 60, slot * 60 + 35, background), 3) << "label " << slot;
            EXPECT_EQ (countInk (image, slot * 60 + 36, slot * 60 + 59, background), 0) << "after label " << slot;
        }

        scale.setBounds (0, 0, 301, 18);
        scale.setBounds (0, 0, 300, 18);
    }

    scale.setLabelCount (0);
    EXPECT_EQ (countInk (renderOnBlack (scale), 0, 300, background), 0);
}

// The document's "min" and "max" may span all of int: the labels between them are found without
// overflowing (the sanitized build checks the arithmetic).
TEST (FrequencyScale, AFullIntRangeIsLabelledWithoutOverflow)
{
    const juce::Colour background (0xff203040);
    FrequencyRangeDisplayComponent scale (white, background);
    scale.setFrequencyRange (-2147483647, 2147483647);
    scale.setBounds (0, 0, 500, 18);
    EXPECT_GT (countInk (renderOnBlack (scale), 0, 35, background), 3);
}
