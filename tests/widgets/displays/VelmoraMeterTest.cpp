/*
 * Checks how the meter turns its value into pixels: a gradient fills the inner area and an overlay
 * hides the part beyond the value. Each test builds a node and makes a meter from it; later
 * property writes on that node reach the meter, because a ValueTree is a shared handle. Layout is
 * checked through the overlay's bounds, painting through images rendered on black.
 */
#include "DecorationTestSupport.h"

#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraMeter.h"

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;

juce::var colourTexts (const juce::StringArray& texts)
{
    juce::Array<juce::var> list;

    for (const auto& text : texts)
        list.add (text);

    return list;
}

/** A meter of the given size and orientation: red gradient, blue overlay, white outline. */
juce::ValueTree meterNode (const DocumentFolder& folder, bool vertical, int width, int height, double thickness)
{
    auto node = folder.node (juce::String (vertical ? "vmeter" : "hmeter") + " bounds(0, 0, " + juce::String (width) + ", " + juce::String (height) + ")");
    node.setProperty (Ids::outlineThickness, thickness, nullptr);
    node.setProperty (Ids::meterColour, colourTexts ({ "ffff0000" }), nullptr);
    node.setProperty (Ids::overlayColour, "ff0000ff", nullptr);
    node.setProperty (Ids::outlineColour, "ffffffff", nullptr);
    node.setProperty (Ids::corners, 0, nullptr);
    return node;
}
} // namespace

TEST (VelmoraMeter, TheOverlayCoversTheInnerAreaBeyondTheValue)
{
    // The value scales the full length, outline included, and the overlay gets what is left of the
    // inner length. Vertical, 100 high, thickness 2, value 0.25: 96 inner rows less 25 gives 71.
    // Horizontal, 100 wide, thickness 1, value 0.5: the overlay starts at 1 + 50 = 51 and is 98 -
    // 50 = 48 wide. Values are not limited to 0 to 1: -0.5 gives 96 + 50 = 146, more than the
    // inner area, while a length that would be negative becomes 0.
    const struct
    {
        bool vertical;
        int width, height;
        double thickness, value;
        juce::Rectangle<int> expected;
    } cases[]{
        { true, 20, 100, 2.0, 0.25, { 2, 2, 16, 71 } },
        { false, 100, 20, 1.0, 0.5, { 51, 1, 48, 18 } },
        { true, 20, 100, 2.0, 1.0, { 2, 2, 16, 0 } },
        { false, 100, 20, 1.0, 1.0, { 101, 1, 0, 18 } },
        { true, 20, 100, 2.0, 0.0, { 2, 2, 16, 96 } },
        { false, 100, 20, 1.0, 0.0, { 1, 1, 98, 18 } },
        { true, 20, 100, 2.0, -0.5, { 2, 2, 16, 146 } },
        { false, 100, 20, 1.0, 1.5, { 151, 1, 0, 18 } },
    };

    DocumentFolder folder;
    FakeWidgetHost host;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.vertical ? "vertical " : "horizontal ") + juce::String (c.value));
        auto node = meterNode (folder, c.vertical, c.width, c.height, c.thickness);
        VelmoraMeter meter (node, &host);
        // Set after construction, so these bounds come from the property change, not from the
        // constructor.
        node.setProperty (Ids::value, c.value, nullptr);
        EXPECT_EQ (meter.getOverlay().getBounds(), c.expected);
    }
}

TEST (VelmoraMeter, TheLitPartShowsTheGradientAndTheRestTheOverlay)
{
    DocumentFolder folder;
    auto node = meterNode (folder, true, 20, 100, 2.0);
    node.setProperty (Ids::value, 0.25, nullptr);
    VelmoraMeter meter (node, nullptr);

    // The value at construction places the overlay too.
    EXPECT_EQ (meter.getOverlay().getBounds(), juce::Rectangle<int> (2, 2, 16, 71));

    const auto image = renderOn (meter, juce::Colours::black);
    // The overlay covers rows 2 to 72, so row 90 shows the gradient and row 30 the overlay; column
    // 0 and row 99 lie in the 2 pixel outline.
    EXPECT_TRUE (pixelIs (image, 10, 90, red, 2));
    EXPECT_TRUE (pixelIs (image, 10, 30, blue, 2));
    EXPECT_TRUE (pixelIs (image, 0, 50, white, 2));
    EXPECT_TRUE (pixelIs (image, 10, 99, white, 2));

    node.setProperty (Ids::value, 1.0, nullptr);
    EXPECT_EQ (countDominant (renderOn (meter, juce::Colours::black), 2), 0);
}

TEST (VelmoraMeter, GradientStopsSitAtIOverN)
{
    const juce::Array<juce::Colour> four{ red, green, blue, white };
    const auto vertical = VelmoraMeter::makeGradient (four, 20, 100, true);

    ASSERT_EQ (vertical.getNumColours(), 4);
    EXPECT_EQ (vertical.point1, juce::Point<float> (0.0f, 0.0f));
    EXPECT_EQ (vertical.point2, juce::Point<float> (20.0f, 100.0f));
    // Inner stops sit at i / N, here 1 / 4 and 2 / 4, but the last one sits at 1.0, so the
    // gradient ends in its last colour.
    EXPECT_DOUBLE_EQ (vertical.getColourPosition (1), 0.25);
    EXPECT_DOUBLE_EQ (vertical.getColourPosition (2), 0.5);
    EXPECT_DOUBLE_EQ (vertical.getColourPosition (3), 1.0);
    EXPECT_EQ (vertical.getColour (3), white);

    const auto horizontal = VelmoraMeter::makeGradient ({ red, green, blue }, 100, 20, false);
    EXPECT_EQ (horizontal.point1, juce::Point<float> (0.0f, 20.0f));
    EXPECT_EQ (horizontal.point2, juce::Point<float> (100.0f, 20.0f));
    EXPECT_NEAR (horizontal.getColourPosition (1), 1.0 / 3.0, 1.0e-9);

    const auto none = VelmoraMeter::makeGradient ({}, 100, 20, false);
    EXPECT_EQ (none.getColourAtPosition (0.5), juce::Colours::transparentBlack);
}

TEST (VelmoraMeter, ResizingKeepsTheConstructionGradientAndOtherChangesKeepTheOverlayColour)
{
    DocumentFolder folder;
    auto node = meterNode (folder, false, 100, 20, 1.0);
    node.setProperty (Ids::meterColour, colourTexts ({ "ffff0000", "ff00ff00" }), nullptr);
    FakeWidgetHost host;
    VelmoraMeter meter (node, &host);

    node.setProperty (Ids::width, 200, nullptr);
    EXPECT_EQ (meter.getWidth(), 200);
    // The end point keeps the width at construction, 100, while the overlay below follows the new
    // width of 200: it starts at 1 + 100 = 101 and is 198 - 100 = 98 wide.
    EXPECT_EQ (meter.getGradient().point2, juce::Point<float> (100.0f, 20.0f));

    node.setProperty (Ids::value, 0.5, nullptr);
    EXPECT_EQ (meter.getOverlay().getBounds(), juce::Rectangle<int> (101, 1, 98, 18));

    node.setProperty (Ids::overlayColour, "ff00ff00", nullptr);
    EXPECT_EQ (meter.getOverlay().colour, juce::Colour (0xff00ff00));

    // Without any colour the inner area stays transparent (here over a transparent outline).
    auto uncoloured = meterNode (folder, true, 10, 40, 1.0);
    uncoloured.removeProperty (Ids::meterColour, nullptr);
    uncoloured.setProperty (Ids::outlineColour, "00000000", nullptr);
    // At 1.0 the overlay has no height, so it can't hide what the inner area shows.
    uncoloured.setProperty (Ids::value, 1.0, nullptr);
    VelmoraMeter bare (uncoloured, nullptr);
    EXPECT_TRUE (pixelIs (renderOn (bare, juce::Colours::black), 5, 35, juce::Colours::black, 2));

    // A meter made with no size has a gradient without length: its last colour fills the area.
    auto empty = meterNode (folder, true, 0, 0, 1.0);
    empty.setProperty (Ids::value, 1.0, nullptr);
    VelmoraMeter grown (empty, &host);
    empty.setProperty (Ids::height, 40, nullptr);
    empty.setProperty (Ids::width, 10, nullptr);
    EXPECT_TRUE (pixelIs (renderOn (grown, juce::Colours::black), 5, 35, red, 2));
}
