/*
 * Renders labels into images and sends them mouse events to check painting, click state and
 * channel writes. Painting is judged by colour alone: the text is made red and the fill blue on
 * white, so the box around the red pixels tells where the text went. The painting tests build
 * labels straight from nodes, with a fake host or none. The click tests go through mouseDown and
 * then read the value either from the fake host's map or from a Csound engine that has been played
 * for a moment.
 */
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/displays/DecorationTestSupport.h"
#include "widgets/controls/VelmoraLabel.h"

namespace
{
using namespace DecorationTestSupport;
using namespace WidgetTestSupport;
namespace Ids = VelmoraIds;

/** The box around the pixels of the label's text colour (red), empty when there are none. */
juce::Rectangle<int> redTextArea (const juce::Image& image)
{
    juce::Rectangle<int> area;
    bool found = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isRedDominant (image.getPixelAt (x, y)))
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // Each red pixel widens the box by its own square. Pixels at (10, 5) and (14, 8)
                // give x 10 to 15 and y 5 to 9, so the right and bottom edges lie one past the
                // last red pixel.
                area = found ? area.getUnion (pixel) : pixel;
                found = true;
            }

    return area;
}

// The position is passed twice, as the pointer's place and as the place of the press, so the event
// is a click and no drag.
juce::MouseEvent rightClickAt (juce::Component& component, juce::Point<float> position)
{
    return WidgetTestSupport::mouseAt (component, position, position, 1, juce::ModifierKeys::rightButtonModifier);
}
} // namespace

TEST (VelmoraLabel, PaintsItsFilledRectangleAndPlacesTheTextByAlign)
{
    DocumentFolder folder;
    FakeWidgetHost host;

    // The flags say which edges of the 200 by 60 label the text must be near. With all three false
    // it must sit in the middle.
    const struct
    {
        const char* align;
        bool left, right, top;
    } cases[]{
        { "left", true, false, false },
        { "right", false, true, false },
        { "bottom", false, true, false }, // any word it does not know puts the text at the right
        { "centre", false, false, false },
        { "top", false, false, true },
    };

    for (const auto& c : cases)
    {
        auto node = folder.node ("label bounds(0, 0, 200, 60), text(\"II\"), fontSize(16), colour(0, 0, 255), fontColour(255, 0, 0), align(\"" + juce::String (c.align) + "\")");
        VelmoraLabel label (node, &host);
        const auto image = renderOn (label, white);

        // Sampled close to the bottom left corner, where the fill has to show whatever the align.
        EXPECT_TRUE (pixelIs (image, 2, 57, blue, 3)) << c.align;
        const auto text = redTextArea (image);
        // This has to stop the test first: an empty area has x 0 and bottom 0, and would pass as
        // text at the left and at the top.
        ASSERT_FALSE (text.isEmpty()) << c.align;

        EXPECT_EQ (text.getX() < 40, c.left) << c.align;
        EXPECT_EQ (text.getRight() > 160, c.right) << c.align;
        EXPECT_EQ (text.getBottom() < 25, c.top) << c.align;

        // "centre" and "top" both come here: neither moves the text sideways, so its middle stays
        // within 12 pixels of 100, half the width.
        if (! c.left && ! c.right)
            EXPECT_NEAR (text.getCentreX(), 100, 12) << c.align;
    }
}

TEST (VelmoraLabel, FollowsItsTextColourAndAlignFromTheNode)
{
    DocumentFolder folder;
    auto node = folder.node ("label bounds(0, 0, 200, 40), text(\"II\"), colour(0, 0, 255), fontColour(0, 255, 0), align(\"left\")");
    VelmoraLabel label (node, nullptr);
    // The text starts out green, so no red is found. Red in the second rendering can then only
    // come from the changed node.
    EXPECT_TRUE (redTextArea (renderOn (label, white)).isEmpty());

    // The changes go to the node alone and no method of the label is called, so the label has to
    // pick them up by itself. The colour is a hex string with the alpha first.
    node.setProperty (Ids::fontColour, "FFFF0000", nullptr);
    node.setProperty (Ids::align, "right", nullptr);
    node.setProperty (Ids::text, "III", nullptr);

    EXPECT_EQ (label.getLabelText(), "III");
    const auto text = redTextArea (renderOn (label, white));
    ASSERT_FALSE (text.isEmpty());
    EXPECT_GT (text.getRight(), 180);

    // Rounded corners leave the background showing at the very corner.
    auto rounded = folder.node ("label bounds(0, 0, 100, 40), corners(12), colour(0, 0, 255)");
    VelmoraLabel roundedLabel (rounded, nullptr);
    const auto image = renderOn (roundedLabel, white);
    // Taken as a radius, 12 centres the corner's arc on (12, 12). This pixel is about 16 away from
    // there, outside the filled shape.
    EXPECT_TRUE (pixelIs (image, 0, 0, white, 3));
    EXPECT_TRUE (pixelIs (image, 50, 20, blue, 3));
}

TEST (VelmoraLabel, TinyLabelsStillPaintWithoutFault)
{
    DocumentFolder folder;

    for (const auto* bounds : { "bounds(0, 0, 1, 20)", "bounds(0, 0, 40, 0)", "bounds(0, 0, 1, 1)" })
    {
        auto node = folder.node ("label " + juce::String (bounds) + ", text(\"Some text\"), colour(0, 0, 255), fontColour(255, 0, 0)");
        VelmoraLabel label (node, nullptr);
        // The image has a size of its own, since a label of height 0 offers no area to make one
        // from.
        juce::Image image (juce::Image::RGB, 50, 30, true);
        juce::Graphics g (image);
        label.paintEntireComponent (g, false);
        // Getting here is the main point of the test; the state also shows that painting toggled
        // nothing.
        EXPECT_EQ (label.getClickState(), 0) << bounds;
    }
}

TEST (VelmoraLabel, ClicksToggleTheChannelOfARealEngine)
{
    // The orchestra writes ten times the toggle to "seen", so "seen" changes only when the engine
    // itself has read the label's value.
    OpenInstrument instrument (instrumentPlaying ("kIn chnget \"toggle\"\nchnset kIn * 10, \"seen\""),
                               "label bounds(10, 10, 100, 30), channel(\"toggle\"), text(\"Toggle\"), mouseInteraction(1)\n"
                               "label bounds(10, 50, 100, 30), channel(\"deaf\"), text(\"Deaf\"), mouseInteraction(0)");
    auto* label = instrument.find<VelmoraLabel> ("toggle");
    auto* deaf = instrument.find<VelmoraLabel> ("deaf");
    ASSERT_NE (label, nullptr);
    ASSERT_NE (deaf, nullptr);

    EXPECT_EQ (label->getClickState(), 0);
    label->mouseDown (mouseAt (*label, { 5.0f, 5.0f }));
    EXPECT_EQ (instrument.channel ("toggle"), 1.0);
    // The channel already changed at the press, but "seen" follows only when the orchestra
    // performs.
    instrument.play (256);
    EXPECT_EQ (instrument.channel ("seen"), 10.0);

    // A right click changes nothing.
    label->mouseDown (rightClickAt (*label, { 5.0f, 5.0f }));
    EXPECT_EQ (label->getClickState(), 1);
    EXPECT_EQ (instrument.channel ("toggle"), 1.0);

    label->mouseDown (mouseAt (*label, { 5.0f, 5.0f }));
    EXPECT_EQ (instrument.channel ("toggle"), 0.0);
    instrument.play (256);
    EXPECT_EQ (instrument.channel ("seen"), 0.0);

    // Without mouse interaction the label lets clicks through to what lies beneath.
    bool allowsSelf = true, allowsChildren = false;
    deaf->getInterceptsMouseClicks (allowsSelf, allowsChildren);
    EXPECT_FALSE (allowsSelf);
    EXPECT_TRUE (allowsChildren);
    bool labelSelf = false, labelChildren = false;
    label->getInterceptsMouseClicks (labelSelf, labelChildren);
    EXPECT_TRUE (labelSelf);
}

TEST (VelmoraLabel, AFailedCompileFlipsTheStateButWritesNothing)
{
    FakeWidgetHost host;
    DocumentFolder folder;
    auto node = folder.node ("label bounds(0, 0, 100, 30), channel(\"toggle\"), mouseInteraction(1)");
    VelmoraLabel label (node, &host);

    // The same click with a working host first: the state flips and the value arrives.
    label.mouseDown (mouseAt (label, { 3.0f, 3.0f }));
    EXPECT_EQ (label.getClickState(), 1);
    EXPECT_EQ (host.values["toggle"], 1.0f);

    OpenInstrument broken ("instr 1\n this is no opcode\nendin\n", "label bounds(10, 10, 100, 30), channel(\"toggle\"), mouseInteraction(1)");
    auto* brokenLabel = broken.find<VelmoraLabel> ("toggle");
    ASSERT_NE (brokenLabel, nullptr);
    // Three clicks take the state from 0 to 1, 0 and 1. An odd number leaves it different from the
    // start, so the flips can be seen.
    brokenLabel->mouseDown (mouseAt (*brokenLabel, { 5.0f, 5.0f }));
    brokenLabel->mouseDown (mouseAt (*brokenLabel, { 5.0f, 5.0f }));
    brokenLabel->mouseDown (mouseAt (*brokenLabel, { 5.0f, 5.0f }));
    EXPECT_EQ (brokenLabel->getClickState(), 1);

    // After the failed compile there may be no engine at all, and then there is no channel to
    // check.
    if (auto* engine = broken.processor->getCsound())
        EXPECT_EQ (engine->GetControlChannel ("toggle"), 0.0);
}
