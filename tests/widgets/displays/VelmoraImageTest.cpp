/*
 * Checks how an image widget chooses what to draw and how it reacts to its node and to the mouse.
 * The same class draws lines when its last constructor argument is true. Otherwise it shows a
 * shape, a picture from a file or from Base64 text, or an SVG element laid over the shape. Most
 * checks render the widget on black and sample pixels, so black means that nothing was drawn
 * there. Several tests then change the node under a living widget and expect the next rendering to
 * follow.
 */
#include "DecorationTestSupport.h"

#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraImage.h"

namespace
{
using namespace DecorationTestSupport;
namespace Ids = VelmoraIds;

// The colour expected in the upper row of a line two pixels high, whatever colour the node asks
// for.
const juce::Colour lineBody (0xff050f14);

struct VelmoraImageTest : public ::testing::Test
{
    /** An image of the size whose shape is a red square with a blue outline, unless changed. */
    juce::ValueTree imageNode (int width, int height)
    {
        // The bounds start at the origin, so pixel coordinates in the rendered image are the
        // widget's own coordinates.
        auto node = folder.node ("image bounds(0, 0, " + juce::String (width) + ", " + juce::String (height) + ")");
        node.setProperty (Ids::colour, "ffff0000", nullptr);
        node.setProperty (Ids::outlineColour, "ff0000ff", nullptr);
        return node;
    }

    /** A PNG 40 × 10 whose left half is red and right half blue. */
    juce::String writeHalves()
    {
        // The name is unique, so pictures written by different tests cannot be mistaken for one
        // another.
        const auto name = DocumentFolder::uniqueName ("halves", ".png");
        folder.write (name, makePngData (40, 10, [] (juce::Graphics& g)
                                         {
                                             g.setColour (red);
                                             g.fillRect (0, 0, 20, 10);
                                             g.setColour (blue);
                                             g.fillRect (20, 0, 20, 10); }));
        return name;
    }

    // Googletest builds a new fixture for each test, so the folder, the host's channel values and
    // the logged lines are not shared between tests. Widgets are locals of the test bodies and are
    // gone before these members are destroyed.
    DocumentFolder folder;
    FakeWidgetHost host;
    CapturingLogger logger;
};
} // namespace

TEST_F (VelmoraImageTest, ALineLeavesItsColourAlongTheRightAndBottomEdges)
{
    auto node = folder.node ("line bounds(0, 0, 100, 2)");
    node.setProperty (Ids::colour, "ff00ff00", nullptr);
    VelmoraImage line (node, &host, true);
    const auto image = renderOn (line, juce::Colours::black);

    // Samples near both ends and in the middle. The lower row has the node's colour and the upper
    // row the fixed body colour.
    for (int x : { 2, 50, 97 })
    {
        EXPECT_TRUE (pixelIs (image, x, 1, green, 20)) << x;
        EXPECT_TRUE (pixelIs (image, x, 0, lineBody, 20)) << x;
    }

    // In the last column the node's colour reaches the upper row as well. The tolerance is wider
    // here than for the bottom edge.
    EXPECT_TRUE (pixelIs (image, 99, 0, green, 60));
}

TEST_F (VelmoraImageTest, ASquareShapeFillsAndOutlinesAndOtherShapesAreEllipses)
{
    auto square = imageNode (50, 50);
    square.setProperty (Ids::outlineThickness, 2, nullptr);
    VelmoraImage squareImage (square, &host, false);
    const auto squared = renderOn (squareImage, juce::Colours::black);
    EXPECT_TRUE (pixelIs (squared, 25, 25, red, 2));
    EXPECT_TRUE (pixelIs (squared, 0, 0, blue, 2));
    EXPECT_TRUE (pixelIs (squared, 49, 25, blue, 60));

    auto round = imageNode (50, 50);
    round.setProperty (Ids::shape, "circle", nullptr);
    round.setProperty (Ids::outlineThickness, 2, nullptr);
    VelmoraImage roundImage (round, &host, false);
    const auto rounded = renderOn (roundImage, juce::Colours::black);

    // Filled (1.8, 1.8, 46.2, 46.2), outlined along (1, 1, 48, 48) with thickness 2.
    EXPECT_TRUE (pixelIs (rounded, 25, 25, red, 2));
    // The outline covers x from 0 to 2 at this height while the fill already starts at 1.8, so the
    // two can mix in this pixel and only the dominance of blue is checked.
    EXPECT_TRUE (isBlueDominant (rounded.getPixelAt (1, 25)));
    // The corner stays black because it lies outside the ellipse: about 32 from the centre, while
    // the outline ends at 25. A square shape would have coloured it.
    EXPECT_TRUE (pixelIs (rounded, 2, 2, juce::Colours::black, 30));
    EXPECT_TRUE (pixelIs (rounded, 6, 25, red, 2));
}

TEST_F (VelmoraImageTest, ABitmapIsCroppedWhereZeroMeansTheWholeImage)
{
    const auto name = writeHalves();

    // The crop is stretched over the 40 pixels of the widget. With x 20 and width 20 the blue half
    // fills all of it. With x 20 and width 0 the crop is 40 wide but reaches 20 past the picture,
    // so blue covers the left half and the right half stays black.
    const struct
    {
        const char* description;
        float cropX, cropWidth;
        juce::Colour left, right;
    } cases[]{
        { "no crop", 0.0f, 0.0f, red, blue },
        { "the right half", 20.0f, 20.0f, blue, blue },
        { "from x 20 with the full width", 20.0f, 0.0f, blue, juce::Colours::black },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.description);
        auto node = imageNode (40, 10);
        node.setProperty (Ids::file, name, nullptr);
        node.setProperty (Ids::cropX, c.cropX, nullptr);
        node.setProperty (Ids::cropWidth, c.cropWidth, nullptr);
        VelmoraImage image (node, &host, false);

        const auto drawn = renderOn (image, juce::Colours::black);
        // The node's shape colour is red, so black in the last row also shows that no shape is
        // drawn behind a picture.
        EXPECT_TRUE (pixelIs (drawn, 5, 5, c.left, 8));
        EXPECT_TRUE (pixelIs (drawn, 30, 5, c.right, 8));
    }

    // A crop without area draws nothing.
    auto node = imageNode (40, 10);
    node.setProperty (Ids::file, name, nullptr);
    node.setProperty (Ids::cropWidth, -5, nullptr);
    VelmoraImage empty (node, &host, false);
    EXPECT_TRUE (isAll (renderOn (empty, juce::Colours::black), juce::Colours::black));
}

TEST_F (VelmoraImageTest, Base64DataAndSvgFilesAreDrawnOverTheWholeWidget)
{
    auto node = imageNode (30, 20);
    // The "file" property may hold the picture itself as Base64 text instead of a name. The 4 × 4
    // picture must be stretched to 30 × 20.
    node.setProperty (Ids::file, juce::Base64::toBase64 (makeSolidPng (green, 4, 4).getData(), makeSolidPng (green, 4, 4).getSize()),
                      nullptr);
    VelmoraImage fromData (node, &host, false);
    EXPECT_TRUE (isAll (renderOn (fromData, juce::Colours::black), green));

    const auto svg = folder.scratch.writeSvg (DocumentFolder::uniqueName ("picture", ".svg"), blue);
    // The same widget now gets a file name, and the SVG must replace the decoded picture
    // completely.
    node.setProperty (Ids::file, svg.getFileName(), nullptr);
    EXPECT_TRUE (isAll (renderOn (fromData, juce::Colours::black), blue));
}

TEST_F (VelmoraImageTest, AFileThatIsNoPictureDrawsNothingAndIsLoggedOnce)
{
    const auto name = folder.writeText (DocumentFolder::uniqueName ("notes", ".png"), "shopping list").getFileName();
    auto node = imageNode (30, 20);
    node.setProperty (Ids::file, name, nullptr);
    VelmoraImage image (node, &host, false);

    EXPECT_TRUE (isAll (renderOn (image, juce::Colours::black), juce::Colours::black));
    // Neither change touches the file, so the widget must not report it again: the log still holds
    // one line after two renderings and two property changes.
    node.setProperty (Ids::colour, "ff00ff00", nullptr);
    node.setProperty (Ids::left, 4, nullptr);
    EXPECT_TRUE (isAll (renderOn (image, juce::Colours::black), juce::Colours::black));
    EXPECT_EQ (logger.lines.size(), 1);

    // A name of no file at all leaves the shape to be drawn.
    node.setProperty (Ids::file, "nothing-here.png", nullptr);
    // Green and not red, because the colour changed above while the unreadable file kept the shape
    // hidden. An existing file that is no picture suppresses the shape, a missing one does not.
    EXPECT_TRUE (isAll (renderOn (image, juce::Colours::black), green));
}

TEST_F (VelmoraImageTest, AnSvgElementIsDrawnOverTheShapeInTheWidgetsViewBox)
{
    auto node = imageNode (40, 40);
    node.setProperty (Ids::svgElement, "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#00ff00\"/>", nullptr);
    VelmoraImage image (node, &host, false);
    // The view box is built from the node's own width and height, so one unit of the element is
    // one pixel of the widget and the 10 × 10 rectangle covers only the top left corner.
    const auto size = node[Ids::width].toString() + " " + node[Ids::height].toString();
    EXPECT_EQ (image.getSvgText(),
               "<svg viewBox=\"0 0 " + size + "\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#00ff00\"/>\n</svg>");

    const auto drawn = renderOn (image, juce::Colours::black);
    EXPECT_TRUE (pixelIs (drawn, 5, 5, green, 2));
    EXPECT_TRUE (pixelIs (drawn, 30, 30, red, 2));

    // An element that does not parse leaves the shape alone.
    node.setProperty (Ids::svgElement, "<rect x=", nullptr);
    const auto broken = renderOn (image, juce::Colours::black);
    // Red here also shows that the green rectangle of the previous element is no longer drawn.
    EXPECT_TRUE (pixelIs (broken, 5, 5, red, 2));

    node.setProperty (Ids::svgElement, "", nullptr);
    // An empty element gives an empty text, not an empty svg wrapper.
    EXPECT_TRUE (image.getSvgText().isEmpty());
}

TEST_F (VelmoraImageTest, AParentScalesItsChildrenWithItsSize)
{
    for (const bool isParent : { true, false })
    {
        SCOPED_TRACE (isParent ? "parent" : "not a parent");
        auto node = imageNode (100, 50);
        node.setProperty (Ids::isparent, isParent ? 1 : 0, nullptr);
        VelmoraImage panel (node, &host, false);
        juce::Component child;
        panel.addAndMakeVisible (child);
        child.setBounds (10, 10, 20, 20);

        node.setProperty (Ids::width, 200, nullptr);
        // Going from 100 to 200 doubles the child's x and width, 10 to 20 and 20 to 40, and leaves
        // y and height alone. Without "isparent" the child keeps its bounds.
        EXPECT_EQ (child.getBounds(), isParent ? juce::Rectangle<int> (20, 10, 40, 20) : juce::Rectangle<int> (10, 10, 20, 20));

        if (isParent)
        {
            // Below 30 nothing changes, and the remembered width stays 200.
            node.setProperty (Ids::width, 20, nullptr);
            EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (20, 10, 40, 20));
            node.setProperty (Ids::width, 100, nullptr);
            // The factor is 100 / 200, taken from the last accepted width. Had 20 been remembered,
            // the factor would be 5 and the child would land at x 100.
            EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (10, 10, 20, 20));

            node.setProperty (Ids::height, 100, nullptr);
            // Height scales on its own: 50 to 100 doubles y and height only.
            EXPECT_EQ (child.getBounds(), juce::Rectangle<int> (10, 20, 20, 40));
        }

        // The child is a local that the panel does not own, so it is taken out before either of
        // them is destroyed.
        panel.removeChildComponent (&child);
    }
}

TEST_F (VelmoraImageTest, EachPressWritesTheToggleStateThenFlipsIt)
{
    auto node = imageNode (20, 20);
    node.setProperty (Ids::channel, "toggle", nullptr);
    node.setProperty (Ids::mouseInteraction, 1, nullptr);
    VelmoraImage image (node, &host, false);

    bool self = false, children = false;
    image.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);

    // The state starts as off and is written before it flips, so the first press sends 0 and the
    // second sends 1.
    for (float expected : { 0.0f, 1.0f, 0.0f })
    {
        // Erasing the old value makes the count below prove that this press wrote to the channel.
        host.values.erase ("toggle");
        image.mouseDown (WidgetTestSupport::mouseAt (image, { 2.0f, 2.0f }));
        ASSERT_EQ (host.values.count ("toggle"), 1u);
        EXPECT_EQ (host.values["toggle"], expected);
    }

    // Without an editor nothing is written, and the toggle flips all the same.
    VelmoraImage alone (imageNode (20, 20), nullptr, false);
    alone.mouseDown (WidgetTestSupport::mouseAt (alone, { 2.0f, 2.0f }));
    EXPECT_TRUE (alone.getToggleState());

    // With "mouseInteraction" 0 the image lets clicks through to what lies below.
    auto passiveNode = imageNode (20, 20);
    passiveNode.setProperty (Ids::mouseInteraction, 0, nullptr);
    VelmoraImage passive (passiveNode, &host, false);
    passive.getInterceptsMouseClicks (self, children);
    // The variable still held true from the first image, so false is this image's own answer.
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}
