/*
 * Checks which pixels a polyline lights when its points come from a flat list of x and y numbers.
 * The fixture holds one node and one display made from it; renderWithPoints() writes new points to
 * the node and renders the display on black. The colour is written once the display exists, so it
 * arrives as a property change.
 */
#include "DecorationTestSupport.h"

#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraPath.h"

#include <limits>

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;

juce::var numbers (std::initializer_list<double> values)
{
    juce::Array<juce::var> list;

    for (auto v : values)
        list.add (v);

    return list;
}

struct VelmoraPathTest : public ::testing::Test
{
    VelmoraPathTest()
    {
        node.setProperty (Ids::colour, "ffff0000", nullptr);
    }

    juce::Image renderWithPoints (const juce::var& points)
    {
        node.setProperty (Ids::points, points, nullptr);
        return renderOn (path, juce::Colours::black);
    }

    // The order of these members matters: node is made by folder, and path takes node and host, so
    // path is built last and destroyed first.
    DocumentFolder folder;
    juce::ValueTree node{ folder.node ("path bounds(0, 0, 60, 50)") };
    FakeWidgetHost host;
    VelmoraPath path{ node, &host };
};
} // namespace

TEST_F (VelmoraPathTest, TwoSegmentsThroughThreePoints)
{
    const auto image = renderWithPoints (numbers ({ 10, 10, 50, 10, 50, 40 }));

    EXPECT_TRUE (isRedDominant (image.getPixelAt (30, 10)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (50, 25)));
    EXPECT_TRUE (pixelIs (image, 30, 30, juce::Colours::black, 2));
    EXPECT_TRUE (pixelIs (image, 5, 10, juce::Colours::black, 2));

    // 1.5 pixels wide: the rows next to the line are lit at most partly.
    EXPECT_LT (image.getPixelAt (30, 12).getRed(), 40);
}

TEST_F (VelmoraPathTest, AnOddLastNumberIsIgnoredAndASinglePairDrawsNothing)
{
    // Five numbers make two points; the last 50 has no y, so no segment runs down through row 25.
    const auto odd = renderWithPoints (numbers ({ 10, 10, 50, 10, 50 }));
    EXPECT_TRUE (isRedDominant (odd.getPixelAt (30, 10)));
    EXPECT_TRUE (pixelIs (odd, 50, 25, juce::Colours::black, 2));

    // The line drawn from the previous points must vanish too when the new ones make no segment.
    EXPECT_TRUE (isAll (renderWithPoints (numbers ({ 10, 10 })), juce::Colours::black));
    EXPECT_TRUE (isAll (renderWithPoints (numbers ({ 10 })), juce::Colours::black));
    EXPECT_TRUE (isAll (renderWithPoints ("10, 10, 50, 10"), juce::Colours::black));
}

TEST_F (VelmoraPathTest, ColourChangesAreFollowedAndResizingDoesNotScale)
{
    node.setProperty (Ids::colour, "ff0000ff", nullptr);
    renderWithPoints (numbers ({ 10, 10, 50, 10, 50, 40 }));

    node.setProperty (Ids::width, 120, nullptr);
    node.setProperty (Ids::height, 100, nullptr);
    ASSERT_EQ (path.getWidth(), 120);

    const auto image = renderOn (path, juce::Colours::black);
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (30, 10)));
    // Scaled by two, the line would pass (60, 20) and end at (100, 80).
    EXPECT_TRUE (pixelIs (image, 60, 20, juce::Colours::black, 2));
    EXPECT_TRUE (pixelIs (image, 100, 80, juce::Colours::black, 2));
}

TEST_F (VelmoraPathTest, NumbersTheRendererCannotUseAreLeftOut)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinite = std::numeric_limits<double>::infinity();

    // The pair holding NaN is dropped, so the line runs on from (50, 10) to (50, 40).
    const auto image = renderWithPoints (numbers ({ 10, 10, 50, 10, nan, 3, 50, 40, infinite, 1 }));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (30, 10)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (50, 25)));

    // Finite numbers that are too large are clamped, not dropped: 1.0e300 becomes
    // maximumCoordinate.
    const auto far = VelmoraPath::makePolyline (numbers ({ 0, 0, 1.0e300, -1.0e300 }));
    EXPECT_EQ (far.getBounds().getRight(), VelmoraPath::maximumCoordinate);
    EXPECT_EQ (far.getBounds().getY(), -VelmoraPath::maximumCoordinate);
    // No pixel is compared: the rendering only has to finish with a point far outside the image.
    renderWithPoints (numbers ({ 0, 0, 1.0e300, 25 }));
}
