/*
 * Draws popup menu backgrounds, items, separators and column separators through
 * PopupMenuLookAndFeel onto small black images and checks the pixels. No menu is opened: the tests
 * call the drawing methods directly, most item tests through the fixture's drawItem. Where the
 * exact shape of a glyph, tick or arrow is unknown, the tests look for the brightest channel value
 * within a rectangle instead of one fixed pixel. Font heights and the column separator's width and
 * colour are read from the look-and-feel without drawing.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/PopupMenuLookAndFeel.h"

using namespace LookAndFeelRendering;

namespace
{

/** The menu colours a preset button sets: black background, white text, red highlight with blue text. */
struct PresetMenuFixture : public ::testing::Test
{
    PresetMenuFixture()
    {
        lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
        lookAndFeel.setColour (juce::PopupMenu::textColourId, white);
        lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, red);
        lookAndFeel.setColour (juce::PopupMenu::highlightedTextColourId, blue);
    }

    // Draws one 200 x 30 item, never a separator, with no shortcut text, icon or text colour of
    // its own, so the colours come from the look-and-feel. The black around the item is the
    // canvas.
    juce::Image drawItem (const juce::String& text, bool active, bool highlighted, bool ticked = false, bool subMenu = false)
    {
        return drawOnBlack (200, 30, [&] (juce::Graphics& g)
                            { lookAndFeel.drawPopupMenuItem (g, { 0, 0, 200, 30 }, false, active, highlighted, ticked, subMenu,
                                                             text, {}, nullptr, nullptr); });
    }

    /** The brightest value of the channel within the rectangle. */
    static int brightest (const juce::Image& image, juce::Rectangle<int> area, int channel)
    {
        int best = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                const int values[]{ c.getRed(), c.getGreen(), c.getBlue() };
                best = juce::jmax (best, values[channel]);
            }

        return best;
    }

    PopupMenuLookAndFeel lookAndFeel;
};

/** A popup font taller than the items, so that the height limit shows. */
struct TallFontLookAndFeel : public PopupMenuLookAndFeel
{
    juce::Font getPopupMenuFont() override { return juce::Font (40.0f); }
};
} // namespace

//==============================================================================
TEST_F (PresetMenuFixture, BackgroundFillsWithTheMenuColour)
{
    // Replaces the fixture's black, which could not be told from the black canvas.
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, green);
    const auto image = drawOnBlack (40, 40, [&] (juce::Graphics& g)
                                    { lookAndFeel.drawPopupMenuBackgroundWithOptions (g, 40, 40, juce::PopupMenu::Options()); });

    EXPECT_TRUE (pixelIs (image, 0, 0, green));
    EXPECT_TRUE (pixelIs (image, 39, 39, green));
}

TEST_F (PresetMenuFixture, SeparatorIsADarkRowAboveALightRow)
{
    const auto image = drawOnBlack (100, 12, [&] (juce::Graphics& g)
                                    {
                                        // A mid grey lets both rows show; a dark row would vanish
                                        // on black.
                                        g.fillAll (juce::Colour (0xff808080));
                                        lookAndFeel.drawPopupMenuItem (g, { 0, 0, 100, 12 }, true, true, false, false, false, {}, {}, nullptr, nullptr); });

    // Rows 5 (12 / 2 - 1 dropped) and 6; 5 pixels kept free at both ends.
    EXPECT_TRUE (pixelIs (image, 50, 5, juce::Colour (0xff808080).overlaidWith (juce::Colour (0x33000000)), 2));
    // The overlays are black at 20 % and white at 40 %, so the grey of 128 becomes about 102 in
    // row 5 and 179 in row 6.
    EXPECT_TRUE (pixelIs (image, 50, 6, juce::Colour (0xff808080).overlaidWith (juce::Colour (0x66ffffff)), 2));
    EXPECT_TRUE (pixelIs (image, 50, 4, juce::Colour (0xff808080), 1));
    EXPECT_TRUE (pixelIs (image, 50, 7, juce::Colour (0xff808080), 1));
    // x = 2 lies within the five free pixels at the left end, so the grey is untouched.
    EXPECT_TRUE (pixelIs (image, 2, 5, juce::Colour (0xff808080), 1));
}

TEST_F (PresetMenuFixture, HighlightFillsInsideAOnePixelBorderAndSwitchesTheTextColour)
{
    const auto image = drawItem ("Preset", true, true);

    EXPECT_TRUE (pixelIs (image, 0, 15, juce::Colours::black, 1));
    // The fill covers x 1 to 198 and y 1 to 28, so (1, 15) and (198, 28) are on its edges and the
    // pixels just outside stay black.
    EXPECT_TRUE (pixelIs (image, 1, 15, red, 1));
    EXPECT_TRUE (pixelIs (image, 198, 28, red, 1));
    EXPECT_TRUE (pixelIs (image, 199, 29, juce::Colours::black, 1));
    // The red highlight has no blue, so a strong blue value can only come from the text. Without
    // the highlight the text is white, which no single channel dominates.
    EXPECT_GT (brightest (image, { 20, 0, 100, 30 }, 2), 200);
    EXPECT_EQ (countDominant (drawItem ("Preset", true, false), 2), 0);
}

TEST_F (PresetMenuFixture, DisabledItemsAreFadedButStillHighlighted)
{
    const auto active = brightest (drawItem ("Preset", true, false), { 0, 0, 200, 30 }, 0);
    const auto inactive = brightest (drawItem ("Preset", false, false), { 0, 0, 200, 30 }, 0);

    EXPECT_GT (active, 240);
    // White text at 30 % opacity over black gives 255 * 0.3 = 76.5 at its brightest.
    EXPECT_NEAR (inactive, 255 * 0.3, 12);

    const auto highlightedInactive = drawItem ("Preset", false, true);
    // Only the text fades; the highlight keeps its full red.
    EXPECT_TRUE (pixelIs (highlightedInactive, 1, 15, red, 1));
}

TEST_F (PresetMenuFixture, ItemFontIsLimitedToTheItemHeightOverOnePointFour)
{
    TallFontLookAndFeel tall;
    // 28 / 1.4 = 20 is below the font's 40 and limits it, while 70 / 1.4 = 50 is above it and
    // leaves the 40 alone.
    EXPECT_FLOAT_EQ (tall.getItemFont (28).getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (tall.getItemFont (70).getHeight(), 40.0f);

    const auto normalHeight = lookAndFeel.getPopupMenuFont().getHeight();
    EXPECT_FLOAT_EQ (lookAndFeel.getItemFont (100).getHeight(), normalHeight);
}

TEST_F (PresetMenuFixture, TickAndSubMenuArrowSitAtTheirEnds)
{
    // Nothing but the tick and the arrow: an empty text.
    const auto plain = drawItem ({}, true, false);
    const auto ticked = drawItem ({}, true, false, true);
    const auto withArrow = drawItem ({}, true, false, false, true);

    // Neither term can be negative, so a sum of 0 means both are 0. The green channel also catches
    // white, the colour of the tick and the arrow.
    EXPECT_EQ (countDominant (plain, 0, 100) + brightest (plain, { 0, 0, 200, 30 }, 1), 0);

    // The tick lies in the icon area: 3/4 of 28 = 21 pixels from x = 1, reduced by 3.
    EXPECT_GT (brightest (ticked, { 4, 4, 15, 22 }, 1), 200);
    EXPECT_EQ (brightest (ticked, { 30, 0, 170, 30 }, 1), 0);

    // The arrow is a filled triangle at the right end.
    EXPECT_GT (brightest (withArrow, { 180, 10, 19, 10 }, 1), 200);
    EXPECT_EQ (brightest (withArrow, { 0, 0, 170, 30 }, 1), 0);
}

TEST_F (PresetMenuFixture, ColumnSeparatorIsAGreenDashedLineOnlyWithATarget)
{
    EXPECT_EQ (lookAndFeel.getPopupMenuColumnSeparatorWidthWithOptions (juce::PopupMenu::Options()), 10);
    EXPECT_EQ (PopupMenuLookAndFeel::getColumnSeparatorColour(), juce::Colour (0xff48a448));

    const auto without = drawOnBlack (10, 40, [&] (juce::Graphics& g)
                                      { lookAndFeel.drawPopupMenuColumnSeparatorWithOptions (g, { 0, 0, 10, 40 }, juce::PopupMenu::Options()); });
    // The minimum of 60 instead of 120 also catches a faint or blended trace of the line.
    EXPECT_EQ (countDominant (without, 1, 60), 0);

    // The component is never shown or given a size; naming it as the target is enough to make the
    // line appear.
    juce::Component target;
    const auto with = drawOnBlack (10, 40, [&] (juce::Graphics& g)
                                   { lookAndFeel.drawPopupMenuColumnSeparatorWithOptions (g, { 0, 0, 10, 40 },
                                                                                          juce::PopupMenu::Options().withTargetComponent (&target)); });
    // Hides the pure green of LookAndFeelRendering for the rest of this test, as the line has a
    // softer shade.
    const auto green = juce::Colour (0xff48a448);

    // Three pixels wide about x = 5; dashes of 5 drawn, 5 skipped, starting drawn.
    EXPECT_TRUE (pixelIs (with, 5, 2, green, 4));
    EXPECT_TRUE (pixelIs (with, 4, 12, green, 4));
    // The pattern repeats every 10 rows: 0 to 4 and 10 to 14 are drawn, 5 to 9 and 15 to 19 are
    // not. Rows 7 and 17 are the middles of the gaps, as 2 and 12 are of the dashes.
    EXPECT_TRUE (pixelIs (with, 5, 7, juce::Colours::black, 4));
    EXPECT_TRUE (pixelIs (with, 5, 17, juce::Colours::black, 4));
    // The line covers x 4 to 6, so columns 1 and 8 stay black even beside a drawn dash.
    EXPECT_TRUE (pixelIs (with, 1, 2, juce::Colours::black, 4));
    EXPECT_TRUE (pixelIs (with, 8, 2, juce::Colours::black, 4));
}
