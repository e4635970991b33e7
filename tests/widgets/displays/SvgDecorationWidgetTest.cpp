/*
 * Draws decoration widgets into images and probes single pixels to check what their SVG drawings
 * show and how they are scaled. Each test builds its widgets from one-line declarations, which the
 * folder turns into nodes, and then compares chosen points with expected colours. The last test
 * also changes the node of a living widget and gives SvgDecorationWidget text that is no SVG.
 */
#include "DecorationTestSupport.h"

#include "lookandfeel/SvgDrawing.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraPort.h"
#include "widgets/displays/VelmoraScrew.h"

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;

const juce::Colour darkGrey (0xff333333), lightGrey (0xffb3b3b3), crossGrey (0xff4d4d4d);
} // namespace

TEST (VelmoraPort, TheSocketsCirclesAreStretchedOverTheWidget)
{
    DocumentFolder folder;
    FakeWidgetHost host;
    VelmoraPort port (folder.node ("cvinput bounds(5, 6, 40, 20)"), &host);
    EXPECT_EQ (port.getBounds(), juce::Rectangle<int> (5, 6, 40, 20));

    const auto image = renderOn (port, white);

    // Twice as wide as high: 3 pixels from the left edge lies inside the outer circle only because
    // it is stretched into an ellipse.
    EXPECT_TRUE (pixelIs (image, 3, 10, darkGrey, 16));
    // (20, 10) is the centre. (20, 5) lies halfway up to the top edge and must already be outside
    // the black part.
    EXPECT_TRUE (pixelIs (image, 20, 10, juce::Colours::black, 8));
    EXPECT_TRUE (pixelIs (image, 20, 5, darkGrey, 16));
    EXPECT_TRUE (pixelIs (image, 0, 0, white, 2));
    EXPECT_TRUE (pixelIs (image, 39, 19, white, 2));
    EXPECT_FALSE (port.getWantsKeyboardFocus());
}

TEST (VelmoraScrew, ACrossHeadOverALightDisc)
{
    DocumentFolder folder;
    VelmoraScrew screw (folder.node ("screw bounds(0, 0, 30, 30)"), nullptr);
    const auto image = renderOn (screw, white);

    // The centre is followed by points 8 pixels left of it and 8 below, one on each bar of the
    // cross.
    EXPECT_TRUE (pixelIs (image, 15, 15, crossGrey, 8));
    EXPECT_TRUE (pixelIs (image, 7, 15, crossGrey, 8));
    EXPECT_TRUE (pixelIs (image, 15, 23, crossGrey, 8));
    // Six pixels left and up from the centre lies between the bars, so the disc shows there.
    EXPECT_TRUE (pixelIs (image, 9, 9, lightGrey, 8));
    EXPECT_TRUE (pixelIs (image, 1, 1, white, 2));
}

TEST (SvgDecorationWidget, BothDrawingsParseAndFollowTheirNodes)
{
    EXPECT_NE (parseSvgText (VelmoraPort::getDrawing()), nullptr);
    EXPECT_NE (parseSvgText (VelmoraScrew::getDrawing()), nullptr);

    DocumentFolder folder;
    FakeWidgetHost host;
    auto node = folder.node ("screw bounds(0, 0, 30, 30)");
    VelmoraScrew screw (node, &host);
    // No messages are dispatched before the checks, so the widget has to follow its node within
    // setProperty.
    node.setProperty (Ids::left, 12, nullptr);
    node.setProperty (Ids::visible, 0, nullptr);
    EXPECT_EQ (screw.getX(), 12);
    EXPECT_FALSE (screw.isVisible());

    // A drawing that does not parse draws nothing.
    SvgDecorationWidget broken (folder.node ("screw bounds(0, 0, 30, 30)"), nullptr, "<svg");
    EXPECT_TRUE (isAll (renderOn (broken, white), white));
}
