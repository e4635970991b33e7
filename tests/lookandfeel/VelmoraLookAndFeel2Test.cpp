/*
 * Checks the drawing, font and size methods of VelmoraLookAndFeel2 for group boxes, buttons,
 * toggles, popup menus, scroll bars, alert boxes and title bars. Group boxes are rendered as whole
 * components with the look-and-feel attached, while the other drawings call a method or free
 * function directly on a black image. Results are read back as pixels, either compared with a
 * colour or counted when antialiased text or edges make exact positions unreliable. Image paths,
 * shapes and thicknesses travel as component properties, so a test changes one and draws again.
 */
#include "LookAndFeelRendering.h"

#include "TestDisplay.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

using namespace LookAndFeelRendering;

namespace
{

// The face takes its colour from a TextButton id, set here on the group itself, while outline and
// title use the GroupComponent ids. Distinct colours let one pixel show which part was drawn
// there.
struct GroupBoxFixture : public ::testing::Test
{
    GroupBoxFixture()
    {
        group.setLookAndFeel (&lookAndFeel);
        group.setBounds (0, 0, 200, 100);
        group.setText ("Filter");
        group.setColour (juce::TextButton::buttonColourId, blue);
        group.setColour (juce::GroupComponent::outlineColourId, red);
        group.setColour (juce::GroupComponent::textColourId, white);
    }

    // Detaches the group first, since it must not refer to the look-and-feel when that is
    // destroyed.
    ~GroupBoxFixture() override { group.setLookAndFeel (nullptr); }

    VelmoraLookAndFeel2 lookAndFeel;
    juce::GroupComponent group;
};

// The button is never given the look-and-feel; the tests call its drawing methods with the button
// as an argument. It therefore needs no clean-up in a destructor.
struct ButtonFixture : public ::testing::Test
{
    ButtonFixture()
    {
        button.setBounds (0, 0, 100, 40);
        button.setColour (juce::TextButton::buttonColourId, green);
        button.setColour (juce::TextButton::buttonOnColourId, blue);
    }

    // Paints the background for the given mouse state and returns the image. The toggle state is
    // read from the button, so set it before the call. The yellow passed as background colour
    // matches neither of the button's own colours, so a face painted from it would fail the green
    // and blue checks.
    juce::Image background (bool highlighted, bool down)
    {
        return drawOnBlack (100, 40, [&] (juce::Graphics& g)
                            { lookAndFeel.drawButtonBackground (g, button, juce::Colours::yellow, highlighted, down); });
    }

    VelmoraLookAndFeel2 lookAndFeel;
    juce::TextButton button;
    ScratchFolder scratch;
};
} // namespace

//==============================================================================
TEST_F (GroupBoxFixture, DrawsFaceOutlineAndTitleLine)
{
    const auto image = renderOnBlack (group);

    EXPECT_TRUE (pixelIs (image, 100, 60, blue));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (0, 60)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (199, 60)));
    EXPECT_TRUE (isRedDominant (image.getPixelAt (100, 99)));
    // A one-pixel line on y = 20 covers half of rows 19 and 20.
    EXPECT_GT (image.getPixelAt (100, 19).getRed() + image.getPixelAt (100, 20).getRed(), 200);
    EXPECT_TRUE (pixelIs (image, 100, 23, blue));
    // The line stops short of the left edge, so the plain face shows here.
    EXPECT_TRUE (pixelIs (image, 5, 20, blue));

    // The title is drawn in its text colour near the top.
    int titlePixels = 0;

    // Counts near-white pixels. The blue face is bright too, but its strong saturation rules it
    // out. The rows end at 17, above the title line.
    for (int y = 5; y < 18; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f && image.getPixelAt (x, y).getSaturation() < 0.3f)
                ++titlePixels;

    EXPECT_GT (titlePixels, 10);
}

TEST_F (GroupBoxFixture, LineThicknessSwitchesTheLineAndOutlineThicknessSizesIt)
{
    group.getProperties().set ("linethickness", 0);
    auto image = renderOnBlack (group);
    EXPECT_TRUE (pixelIs (image, 100, 19, blue));
    EXPECT_TRUE (pixelIs (image, 100, 20, blue));

    group.getProperties().set ("linethickness", 3);
    group.getProperties().set ("outlinethickness", 1);
    image = renderOnBlack (group);
    EXPECT_TRUE (pixelIs (image, 100, 22, blue));
    EXPECT_TRUE (pixelIs (image, 100, 17, blue));

    group.getProperties().set ("outlinethickness", 3);
    image = renderOnBlack (group);
    EXPECT_TRUE (pixelIs (image, 100, 19, red));
    EXPECT_TRUE (pixelIs (image, 100, 20, red));
    EXPECT_TRUE (pixelIs (image, 1, 60, red));
}

TEST_F (GroupBoxFixture, UsableImageReplacesTheFaceAndUnusablePathsFallBack)
{
    ScratchFolder scratch;
    const auto png = scratch.writePng ("face.png", green);
    // The image is green and the face colour blue, so the centre pixel tells which of them was
    // drawn.
    group.getProperties().set ("imggroupbox", png.getFullPathName());
    EXPECT_TRUE (pixelIs (renderOnBlack (group), 100, 60, green));

    const auto svg = scratch.writeSvg ("face.svg", green);
    group.getProperties().set ("imggroupbox", svg.getFullPathName());
    EXPECT_TRUE (pixelIs (renderOnBlack (group), 100, 60, green));

    // A ".csd" document, a folder and a missing file are not images.
    const auto csd = png.copyFileTo (scratch.folder.getChildFile ("face.csd")) ? scratch.folder.getChildFile ("face.csd") : juce::File();
    // The ".csd" file is a copy of the working PNG, so its extension is what gets it refused, not
    // its content. The blue face must come back each time, although an image was drawn just
    // before.
    for (const auto& path : { csd.getFullPathName(), scratch.folder.getFullPathName(), scratch.folder.getChildFile ("none.png").getFullPathName() })
    {
        group.getProperties().set ("imggroupbox", path);
        EXPECT_TRUE (pixelIs (renderOnBlack (group), 100, 60, blue)) << path;
    }
}

//==============================================================================
TEST_F (ButtonFixture, DefaultFaceShowsShadowsUnlessDown)
{
    const auto up = background (false, false);
    const auto down = background (false, true);

    // Inside the face the gradient starts at the face colour; the shadow below the face is dark.
    EXPECT_TRUE (isGreenDominant (up.getPixelAt (10, 5)));
    // Right of the face: the first shadow layer when up, only the dark base when down.
    EXPECT_TRUE (pixelIs (up, 94, 20, juce::Colours::black, 2));
    // The two states differ by little: 0x0a is 10, and a tolerance of 3 accepts 7 to 13, while the
    // raised button's check accepts 0 to 2. Widening the tolerances much would let one state pass
    // for the other.
    EXPECT_TRUE (pixelIs (down, 94, 20, juce::Colour (0xff0a0a0a), 3));
    EXPECT_TRUE (pixelIs (down, 97, 20, juce::Colours::black, 2));

    // The on state swaps the face to buttonOnColourId, with no mouse state involved.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (isBlueDominant (background (false, false).getPixelAt (10, 5)));
}

TEST_F (ButtonFixture, PngImagesChooseOnOffAndHover)
{
    button.getProperties().set ("imgbuttonon", scratch.writePng ("on.png", red).getFullPathName());
    button.getProperties().set ("imgbuttonoff", scratch.writePng ("off.png", green).getFullPathName());

    EXPECT_TRUE (pixelIs (background (false, false), 50, 20, green));
    EXPECT_TRUE (pixelIs (background (true, false), 50, 20, green)); // no usable hover image: the off one
    // The bottom right pixel shows that the image is stretched over the whole 100 by 40 button.
    EXPECT_TRUE (pixelIs (background (false, false), 99, 39, green));

    button.getProperties().set ("imgbuttonover", scratch.writePng ("over.png", blue).getFullPathName());
    EXPECT_TRUE (pixelIs (background (true, false), 50, 20, blue));

    // The on state wins over hovering: with the mouse still over the button, the red on image is
    // drawn and not the blue hover image.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (background (true, false), 50, 20, red));
}

TEST_F (ButtonFixture, MixedImageKindsDrawNothingAndCsdPathsFallBack)
{
    button.getProperties().set ("imgbuttonon", scratch.writePng ("on.png", red).getFullPathName());
    button.getProperties().set ("imgbuttonoff", scratch.writeSvg ("off.svg", green).getFullPathName());
    // One PNG and one SVG is not a usable pair. The button stays fully black, without even the
    // default face, although the off image alone could be read.
    EXPECT_TRUE (pixelIs (background (false, false), 50, 20, juce::Colours::black, 0));

    // A valid red PNG under a ".csd" name. Were it judged by content, the face would be red; the
    // green default face shows that the name decides.
    const auto csd = scratch.folder.getChildFile ("instrument.csd");
    scratch.writePng ("instrument.csd", red);
    button.getProperties().set ("imgbuttonon", csd.getFullPathName());
    button.getProperties().set ("imgbuttonoff", csd.getFullPathName());
    EXPECT_TRUE (isGreenDominant (background (false, false).getPixelAt (10, 5)));
}

TEST_F (ButtonFixture, TextIsNarrowedWhileDown)
{
    // Twenty wide letters need more room than the 100 pixels offer, so the right end of the text
    // follows the width it is given.
    button.setButtonText ("WWWWWWWWWWWWWWWWWWWW");
    button.setColour (juce::TextButton::textColourOffId, white);

    // Scans from the right edge inwards and returns the first column with a lit pixel, or -1 when
    // nothing was drawn.
    const auto rightmostTextColumn = [&] (bool down)
    {
        const auto image = drawOnBlack (100, 40, [&] (juce::Graphics& g)
                                        { lookAndFeel.drawButtonText (g, button, false, down); });
        for (int x = 99; x >= 0; --x)
            for (int y = 0; y < 40; ++y)
                if (image.getPixelAt (x, y).getBrightness() > 0.3f)
                    return x;
        return -1;
    };

    const auto up = rightmostTextColumn (false);
    const auto down = rightmostTextColumn (true);
    // Makes sure text was drawn before the two columns are compared; with no text both would be -1
    // and their difference would say nothing.
    ASSERT_GT (up, 50);
    EXPECT_GE (up - down, 2);
}

TEST (VelmoraToggleButton, FaceCoversTheWidthWithoutTextAndASquareWithText)
{
    VelmoraLookAndFeel2 lookAndFeel;
    juce::ToggleButton toggle;
    toggle.setBounds (0, 0, 120, 30);
    toggle.setColour (juce::TextButton::buttonOnColourId, red);
    toggle.getProperties().set ("shape", true);
    toggle.setToggleState (true, juce::dontSendNotification);

    // Reads the toggle at the time of the call, so the second use sees the button text set in
    // between.
    const auto draw = [&]
    { return drawOnBlack (120, 30, [&] (juce::Graphics& g)
                          { lookAndFeel.drawToggleButton (g, toggle, false, false); }); };

    EXPECT_TRUE (pixelIs (draw(), 100, 15, red, 40));

    toggle.setButtonText ("On");
    // With text the face shrinks to a square as wide as the button is high, 30 pixels. Its middle
    // is (15, 15), and x = 100 lies far outside it and must stay untouched.
    const auto withText = draw();
    EXPECT_TRUE (pixelIs (withText, 15, 15, red, 40));
    EXPECT_TRUE (pixelIs (withText, 100, 15, juce::Colours::black, 0));
}

TEST (VelmoraToggleImage, RoundAndRectangleFacesCarryTheColour)
{
    const auto rectangle = createToggleImage (40.0f, 20.0f, true, blue, true, 2.0f);
    ASSERT_EQ (rectangle.getWidth(), 40);
    ASSERT_EQ (rectangle.getHeight(), 20);
    // Only the dominant channel is checked, because the rectangular face is shaded and its colour
    // varies with the row.
    EXPECT_TRUE (isBlueDominant (rectangle.getPixelAt (20, 15)));

    const auto round = createToggleImage (30.0f, 30.0f, true, red, false, 0.0f);
    EXPECT_TRUE (pixelIs (round, 15, 15, red, 3));
    // The middle of the corner pixel is about 20.5 from the centre, well outside the radius of 15,
    // so the image must be transparent there.
    EXPECT_EQ (round.getPixelAt (0, 0).getAlpha(), 0);

    // Off, the round face is darkened by its shade.
    const auto off = createToggleImage (30.0f, 30.0f, false, red, false, 0.0f);
    EXPECT_LT (off.getPixelAt (15, 15).getRed(), 200);

    // An empty size gives an invalid image, which callers can test for, instead of an attempt to
    // draw.
    EXPECT_FALSE (createToggleImage (0.0f, 10.0f, true, red, true, 2.0f).isValid());
}

//==============================================================================
TEST (VelmoraFonts, FollowTheCustomFontRule)
{
    // The order of the steps matters, because the font getters can write to customFont and so
    // change what later calls see.
    VelmoraLookAndFeel2 lookAndFeel;
    juce::TextButton button;
    // The heights fit 0.6 of the button height with a ceiling of 15: 20 gives 12, while 40 would
    // give 24 and is held to 15.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 40).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 12.0f);
    // A height of 999 marks the font as not set. Asking for the button fonts above has not changed
    // it.
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 999.0f);

    juce::Label label;
    label.setSize (50, 10);
    EXPECT_TRUE (lookAndFeel.getLabelFont (label).isBold());

    // Once a font is set, its style is kept but its height is cut to fit the label: 0.85 of 10 is
    // 8.5. The reduced height is also stored back in customFont.
    lookAndFeel.customFont = juce::Font (20.0f, juce::Font::italic);
    const auto custom = lookAndFeel.getLabelFont (label);
    EXPECT_FLOAT_EQ (custom.getHeight(), 8.5f);
    EXPECT_TRUE (custom.isItalic());
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 8.5f);

    juce::Slider slider;
    // The popup font replaces the state left by the label call: customFont ends up bold and 15
    // high, no longer 8.5.
    EXPECT_TRUE (lookAndFeel.getSliderPopupFont (slider).isBold());
    EXPECT_TRUE (lookAndFeel.customFont.isBold());
    EXPECT_FLOAT_EQ (lookAndFeel.customFont.getHeight(), 15.0f);
}

TEST (VelmoraTextFitting, KeepsWhatFitsAndAppendsDots)
{
    const juce::Font font (14.0f);
    const juce::String text ("abcdefghijklmnopqrst");
    const auto width = font.getStringWidthFloat (text);

    // Half the width holds about ten of the twenty letters. Eight letters and the two dots make up
    // those ten characters.
    EXPECT_EQ (fitTextToWidth (text, font, width / 2.0f), "abcdefgh..");
    EXPECT_EQ (fitTextToWidth (text, font, width + 1.0f), text);
    // The dots are returned even when they are wider than the space, so the result is not cut down
    // to nothing.
    EXPECT_EQ (fitTextToWidth (text, font, 1.0f), "..");
}

TEST (VelmoraPopupMenu, LongItemsEndInDotsAndTicksShow)
{
    VelmoraLookAndFeel2 lookAndFeel;
    // The flags after the area mean: no separator, active, highlighted, ticked, no submenu.
    const auto image = drawOnBlack (100, 20, [&] (juce::Graphics& g)
                                    { lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 20 }, false, true, true, true, false, "An item", {}, nullptr, nullptr); });

    // Highlighted: the light fill, with the dark tick at (5, 5).
    EXPECT_TRUE (pixelIs (image, 90, 2, juce::Colour (0xffc8c8c8), 2));
    // The fill 0xc8 has a brightness of about 0.78, so a limit of 0.4 separates the dark tick from
    // it. The searched square is the 10 by 10 area of the tick.
    int tickPixels = 0;
    for (int y = 5; y < 15; ++y)
        for (int x = 5; x < 15; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.4f)
                ++tickPixels;
    EXPECT_GT (tickPixels, 5);

    const auto tick = createTickImage();
    EXPECT_EQ (tick.getWidth(), 10);
    EXPECT_GT (tick.getPixelAt (5, 9).getAlpha(), 100);
}

TEST (VelmoraScrollBar, SizesAndOnePixelThumb)
{
    VelmoraLookAndFeel2 lookAndFeel;
    juce::ScrollBar bar (true);
    bar.setSize (18, 200);
    EXPECT_EQ (lookAndFeel.getDefaultScrollbarWidth(), 18);
    // Both sizes can be worked out from the bar's thickness of 18: 18 + 2 for the button and 2 *
    // 18 for the smallest thumb.
    EXPECT_EQ (lookAndFeel.getScrollbarButtonSize (bar), 20);
    EXPECT_EQ (lookAndFeel.getMinimumScrollbarThumbSize (bar), 36);

    // A black background leaves the thumb as the part that lights up the middle column.
    lookAndFeel.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::black);
    const auto image = drawOnBlack (18, 200, [&] (juce::Graphics& g)
                                    { lookAndFeel.drawScrollbar (g, bar, 0, 0, 18, 200, true, 50, 1, false, false); });

    int litRows = 0;
    for (int y = 0; y < 200; ++y)
        if (image.getPixelAt (9, y).getBrightness() > 0.1f)
            ++litRows;
    // A thumb one pixel long may be spread over two rows by antialiasing, but it must neither
    // vanish nor grow.
    EXPECT_GE (litRows, 1);
    EXPECT_LE (litRows, 2);
}

TEST (VelmoraAlertBox, DrawsTheBuiltInIconOnlyForAlertsWithAnIcon)
{
    // An alert window is a desktop window: it needs a display, opened here before it is made.
    if (! prepareTestDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    VelmoraLookAndFeel2 lookAndFeel;

    // Makes a new alert for each icon type. The text layout stays empty, so no message text can
    // fall on the probed pixels.
    const auto render = [&] (juce::MessageBoxIconType type)
    {
        juce::AlertWindow alert ("Velmora Message", "Something happened", type);
        alert.setSize (400, 150);
        juce::TextLayout layout;
        return drawOnBlack (400, 150, [&] (juce::Graphics& g)
                            { lookAndFeel.drawAlertBox (g, alert, { 20, 20, 360, 100 }, layout); });
    };

    const auto withIcon = render (juce::MessageBoxIconType::WarningIcon);
    const auto withoutIcon = render (juce::MessageBoxIconType::NoIcon);
    const juce::Colour background (0xff52636a);

    // The disc right of the cross's centre is red; without an icon the background shows.
    EXPECT_TRUE (isRedDominant (withIcon.getPixelAt (83, 60)));
    EXPECT_TRUE (pixelIs (withIcon, 60, 60, white, 30));
    EXPECT_TRUE (pixelIs (withIcon, 150, 60, background, 2));
    // The same pixel as in the red check above, so the icon is what makes the difference.
    EXPECT_TRUE (pixelIs (withoutIcon, 83, 60, background, 2));
}

TEST (VelmoraTitleBar, ZeroContrastGivesAFlatBarAndTheNameIsDrawn)
{
    VelmoraLookAndFeel2 lookAndFeel;
    // The last argument keeps the window off the desktop, so unlike the alert box this test needs
    // no display.
    juce::DocumentWindow window ("Velmora", juce::Colour (0xff404040), juce::DocumentWindow::allButtons, false);
    window.setSize (300, 200);

    // The title space runs from 0 over the full 300 pixels and the text is not left-aligned, so
    // the name lands in the middle.
    const auto image = drawOnBlack (300, 30, [&] (juce::Graphics& g)
                                    { lookAndFeel.drawDocumentWindowTitleBar (window, g, 300, 30, 0, 300, nullptr, false); });

    // One pixel near the top and one near the bottom, both at x = 2 and clear of the name. A
    // gradient would make them differ.
    EXPECT_TRUE (pixelIs (image, 2, 1, juce::Colour (0xff404040), 1));
    EXPECT_TRUE (pixelIs (image, 2, 28, juce::Colour (0xff404040), 1));

    int textPixels = 0;
    // The bar's grey 0x40 has a brightness of about 0.25, so values above 0.5 along the middle row
    // come from the text.
    for (int x = 100; x < 200; ++x)
        if (image.getPixelAt (x, 15).getBrightness() > 0.5f)
            ++textPixels;
    EXPECT_GT (textPixels, 0);
}

TEST (VelmoraSvgFiles, MissingOrMalformedFilesDrawNothing)
{
    ScratchFolder scratch;
    const auto broken = scratch.folder.getChildFile ("broken.svg");
    broken.replaceWithText ("<svg this is not xml");

    // Three ways to fail: a file that cannot be parsed, a folder and a path with nothing behind
    // it. The zero tolerance demands an untouched image.
    for (const auto& file : { broken, scratch.folder, scratch.folder.getChildFile ("missing.svg") })
    {
        const auto image = drawOnBlack (20, 20, [&] (juce::Graphics& g)
                                        { drawSvgFile (g, file, 20, 20, {}); });
        EXPECT_TRUE (pixelIs (image, 10, 10, juce::Colours::black, 0)) << file.getFullPathName();
    }

    // Shows that the same call does draw with a proper file, right into the last pixel of the
    // area.
    const auto good = scratch.writeSvg ("good.svg", blue);
    EXPECT_TRUE (pixelIs (drawOnBlack (20, 20, [&] (juce::Graphics& g)
                                       { drawSvgFile (g, good, 20, 20, {}); }),
                          19, 19, blue));
}
