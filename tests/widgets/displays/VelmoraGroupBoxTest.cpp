/*
 * Checks that a group box takes its title, thicknesses, colours and panel image from the
 * properties of its node. Properties set before the constructor runs test the first read. A
 * property set afterwards tests that the living box follows its node, which it must do without
 * being rebuilt. Results are read back through the box's getters, its component properties and its
 * colours, or from pixels of the box rendered on black.
 */
#include "DecorationTestSupport.h"

#include "lookandfeel/DrawingProperties.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraGroupBox.h"

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;
namespace Names = DrawingPropertyNames;

} // namespace

TEST (VelmoraGroupBox, TheTitleIsPlacedByAlign)
{
    // The last row pins the fallback: "middle" is not among the words with a placement of their
    // own, so it ends up at the right, just as "right" does.
    const struct
    {
        const char* align;
        int flags;
    } cases[]{ { "centre", juce::Justification::centred }, { "left", juce::Justification::left }, { "top", juce::Justification::centredTop }, { "right", juce::Justification::right }, { "middle", juce::Justification::right } };

    DocumentFolder folder;

    for (const auto& c : cases)
    {
        auto node = folder.node ("groupbox bounds(0, 0, 100, 60), text(\"Filter\")");
        node.setProperty (Ids::align, c.align, nullptr);
        VelmoraGroupBox box (node, nullptr);
        EXPECT_EQ (box.getTextLabelPosition().getFlags(), c.flags) << c.align;
        EXPECT_EQ (box.getText(), "Filter");

        // A change after construction must move the title too. The "left" row sets the value it
        // already has, so the other four rows are the ones that prove this.
        node.setProperty (Ids::align, "left", nullptr);
        EXPECT_EQ (box.getTextLabelPosition().getFlags(), juce::Justification::left);
    }
}

TEST (VelmoraGroupBox, ThicknessesReachTheLookAndFeelTruncatedAtFirstThenAsNumbers)
{
    DocumentFolder folder;
    FakeWidgetHost host;
    host.customFont = juce::Font (21.0f);
    auto node = folder.node ("groupbox bounds(0, 0, 100, 60), text(\"Filter\")");
    node.setProperty (Ids::outlineThickness, 2.7, nullptr);
    node.setProperty (Ids::lineThickness, 3.2, nullptr);
    node.setProperty (Ids::corners, 4.9, nullptr);
    // Construction cuts the fractions off and does not round: 2.7 becomes 2 and 4.9 becomes 4,
    // where rounding would give 3 and 5.
    VelmoraGroupBox box (node, &host);

    // A reference to the box's own property set, so the checks after the next node change see the
    // new values without fetching it again.
    auto& properties = box.getProperties();
    EXPECT_TRUE (properties[Names::outlinethickness].isInt());
    EXPECT_EQ ((int) properties[Names::outlinethickness], 2);
    EXPECT_EQ ((int) properties[Names::linethickness], 3);
    EXPECT_EQ ((int) properties[Names::cornersize], 4);
    EXPECT_FLOAT_EQ (dynamic_cast<VelmoraLookAndFeel2&> (box.getLookAndFeel()).customFont.getHeight(), 21.0f);

    // Changing the text alone is enough for the box to store all three thicknesses again, this
    // time with their fractions.
    node.setProperty (Ids::text, "Envelope", nullptr);
    EXPECT_NEAR ((double) properties[Names::outlinethickness], 2.7, 1.0e-6);
    EXPECT_NEAR ((double) properties[Names::linethickness], 3.2, 1.0e-6);
    EXPECT_NEAR ((double) properties[Names::cornersize], 4.9, 1.0e-6);
    EXPECT_EQ (box.getText(), "Envelope");

    // Both flags start as the opposite of what is expected, so a call that left them untouched
    // would fail the test.
    bool clicksSelf = true, clicksChildren = false;
    box.getInterceptsMouseClicks (clicksSelf, clicksChildren);
    EXPECT_FALSE (clicksSelf);
    EXPECT_TRUE (clicksChildren);
}

TEST (VelmoraGroupBox, ColoursFromTheNodeDrawThePanel)
{
    DocumentFolder folder;
    auto node = folder.node ("groupbox bounds(0, 0, 100, 60)");
    node.setProperty (Ids::colour, "ffff0000", nullptr);
    node.setProperty (Ids::outlineColour, "ff0000ff", nullptr);
    node.setProperty (Ids::fontColour, "ff00ff00", nullptr);
    node.setProperty (Ids::lineThickness, 0, nullptr);
    VelmoraGroupBox box (node, nullptr);

    EXPECT_EQ (box.findColour (juce::TextButton::buttonColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (box.findColour (juce::GroupComponent::textColourId), juce::Colour (0xff00ff00));
    EXPECT_EQ (box.findColour (juce::GroupComponent::outlineColourId), juce::Colour (0xff0000ff));

    const auto image = renderOn (box, juce::Colours::black);
    EXPECT_TRUE (pixelIs (image, 50, 40, red, 2));
    // The left edge at half height lies on the outline. Only the dominance of blue is asked for
    // here, not an exact match as in the middle of the panel.
    EXPECT_TRUE (isBlueDominant (image.getPixelAt (0, 30)));

    node.setProperty (Ids::colour, "ff00ff00", nullptr);
    EXPECT_TRUE (pixelIs (renderOn (box, juce::Colours::black), 50, 40, green, 2));

    // The panel image replaces the drawn panel.
    const auto picture = folder.scratch.writeSvg ("panel.svg", blue);
    // The node carries only the bare file name. The box must resolve it to the full path before
    // handing it to the look and feel.
    auto withImage = folder.node ("groupbox bounds(0, 0, 100, 60)");
    withImage.setProperty (Ids::imggroupbox, picture.getFileName(), nullptr);
    VelmoraGroupBox pictured (withImage, nullptr);
    EXPECT_EQ (pictured.getProperties()[Names::imggroupbox].toString(), picture.getFullPathName());
    EXPECT_TRUE (pixelIs (renderOn (pictured, juce::Colours::black), 50, 40, blue, 2));
}
