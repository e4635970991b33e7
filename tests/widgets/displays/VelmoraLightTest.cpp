/*
 * Checks a lamp whose opacity shows its value, first through the colour it reports and then in a
 * rendered image. `juce::ValueTree` copies share their data, so setting a property on the local
 * `node` also drives the light built from it.
 */
#include "DecorationTestSupport.h"

#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraLight.h"

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;
} // namespace

TEST (VelmoraLight, TheLampStartsWithTheColoursAlphaAndFollowsTheValue)
{
    DocumentFolder folder;
    FakeWidgetHost host;
    auto node = folder.node ("light bounds(0, 0, 20, 20), colour(0, 255, 0, 128)");
    node.setProperty (Ids::value, 0.9, nullptr);
    // The value 0.9, set before construction, would give an alpha of about 230; the 128 expected
    // below comes from the colour.
    VelmoraLight light (node, &host);

    // "value" is applied only when it changes.
    EXPECT_EQ (light.getLightColour().getAlpha(), 128);

    // Alpha is the value held to 0 to 1, times 255 and rounded: 0.2 gives 51 and 0.5 gives 127.5,
    // so 128. Neighbouring values differ because an unchanged property sends no notification.
    const struct
    {
        double value;
        int alpha;
    } cases[]{ { 0.5, 128 }, { 1.7, 255 }, { -1.0, 0 }, { 0.2, 51 }, { 1.0, 255 }, { 0.0, 0 } };

    for (const auto& c : cases)
    {
        node.setProperty (Ids::value, c.value, nullptr);
        EXPECT_EQ (light.getLightColour().getAlpha(), c.alpha) << c.value;
        EXPECT_EQ (light.getLightColour().withAlpha ((juce::uint8) 255), juce::Colour (0xff00ff00));
    }

    EXPECT_EQ (VelmoraLight::getAlphaForValue (std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST (VelmoraLight, ABlackRingAroundTheLampInItsColour)
{
    DocumentFolder folder;
    auto node = folder.node ("light bounds(0, 0, 20, 20), colour(0, 255, 0)");
    VelmoraLight light (node, nullptr);
    node.setProperty (Ids::value, 0.5, nullptr);

    const auto image = renderOn (light, white);

    // Half-lit green over the black ellipse inside, the black ring at the edge, white outside.
    EXPECT_TRUE (pixelIs (image, 10, 10, juce::Colour (0xff008000), 3));
    // The wide tolerance allows for smoothed pixels at the rim.
    EXPECT_TRUE (pixelIs (image, 0, 10, juce::Colours::black, 40));
    EXPECT_TRUE (pixelIs (image, 10, 0, juce::Colours::black, 40));
    EXPECT_TRUE (pixelIs (image, 0, 0, white, 2));
    EXPECT_EQ (light.getX(), 0);

    // A lamp without a colour is transparent inside its ring.
    auto bare = folder.node ("light bounds(0, 0, 20, 20)");
    bare.removeProperty (Ids::colour, nullptr);
    VelmoraLight dark (bare, nullptr);
    const auto darkImage = renderOn (dark, white);
    EXPECT_TRUE (pixelIs (darkImage, 10, 10, juce::Colours::black, 2));
}
