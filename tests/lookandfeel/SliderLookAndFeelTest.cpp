/*
 * Checks how SliderLookAndFeel paints a vertical bar slider and which colours and font it gives
 * the label inside it. The fixture sets up one slider; a test then either renders it and probes
 * single pixels, or fetches the label through findValueBox and reads its settings. The slider
 * rebuilds that label when its style or look-and-feel changes, so a new fontHeight needs
 * lookAndFeelChanged and a fresh findValueBox call. The "corners" property needs no such call and
 * shows in the next render.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/SliderLookAndFeel.h"

using namespace LookAndFeelRendering;

namespace
{

/** A number box as the number slider makes it: a vertical bar slider in green with a red value
    text, drawn by its own look-and-feel.
*/
struct NumberBoxFixture : public ::testing::Test
{
    // Each colour is different, so a wrong pixel or label colour tells which colour id was used by
    // mistake.
    NumberBoxFixture()
    {
        slider.setColour (juce::Slider::thumbColourId, green);
        slider.setColour (juce::Slider::textBoxTextColourId, red);
        slider.setColour (juce::Slider::textBoxBackgroundColourId, blue);
        slider.setColour (juce::Slider::textBoxOutlineColourId, white);
        slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colours::yellow);
        slider.setLookAndFeel (&lookAndFeel);
        slider.setSliderStyle (juce::Slider::LinearBarVertical);
        slider.setRange (0.0, 10.0, 1.0);
        slider.setBounds (0, 0, 60, 30);
    }

    // The slider must let go of the look-and-feel before that object is destroyed.
    ~NumberBoxFixture() override { slider.setLookAndFeel (nullptr); }

    /** The value box the look-and-feel made for the slider. */
    juce::Label* findValueBox()
    {
        // Takes the first child that is a label. Without one the result is null, so callers assert
        // on it before use.
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    // Declared before the slider, so it is destroyed after it.
    SliderLookAndFeel lookAndFeel;
    juce::Slider slider;
};
} // namespace

//==============================================================================
TEST_F (NumberBoxFixture, CornersRoundTheBoxOnlyWhenNotZero)
{
    // The value text and the outline would otherwise cover pixels that the corner checks read. The
    // explicit lookAndFeelChanged makes the label pick up the transparent colours.
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    slider.lookAndFeelChanged();

    // The bar keeps a one-pixel border. Without the property the corners are rounded by 3, so the
    // box's corner pixel stays dark.
    auto image = renderOnBlack (slider);
    EXPECT_TRUE (pixelIs (image, 30, 15, green));
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colours::black, 1));
    // With the border the box starts at (1, 1), so a radius of 3 puts the arc's centre at (4, 4).
    // The middle of this pixel is about 3.5 away, outside the arc, but its inner corner is 2.8
    // away, inside. The wide tolerance allows for that partly covered pixel.
    EXPECT_TRUE (pixelIs (image, 1, 1, juce::Colours::black, 80));
    EXPECT_TRUE (pixelIs (image, 58, 28, juce::Colours::black, 80));

    slider.getProperties().set ("corners", 0);
    image = renderOnBlack (slider);
    EXPECT_TRUE (pixelIs (image, 1, 1, green));
    EXPECT_TRUE (pixelIs (image, 58, 28, green));
    EXPECT_TRUE (pixelIs (image, 0, 0, juce::Colours::black, 1));

    // With radius 12 the arc's centre is (13, 13). The middle of pixel (3, 3) is about 13.4 away
    // and stays dark, while (13, 15) lies past the curve and is filled.
    slider.getProperties().set ("corners", 12);
    image = renderOnBlack (slider);
    EXPECT_TRUE (pixelIs (image, 3, 3, juce::Colours::black, 20));
    EXPECT_TRUE (pixelIs (image, 13, 15, green));
}

TEST_F (NumberBoxFixture, ValueTextIsDrawnCentredOverTheBox)
{
    slider.setValue (8.0, juce::dontSendNotification);
    const auto image = renderOnBlack (slider);

    // The red digit sits in the middle third; the edges show only the green box.
    int redInMiddle = 0, redAtEdges = 0;

    // The conditional yields one of the two counters itself, so the increment lands on the right
    // one. For a width of 60 the middle third is columns 20 to 39.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (isRedDominant (image.getPixelAt (x, y)))
                (x >= 20 && x < 40 ? redInMiddle : redAtEdges)++;

    EXPECT_GT (redInMiddle, 10);
    EXPECT_EQ (redAtEdges, 0);
}

TEST_F (NumberBoxFixture, BarValueBoxTakesTextBoxColoursWithAFadedEditor)
{
    auto* box = findValueBox();
    ASSERT_NE (box, nullptr);

    EXPECT_EQ (box->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (box->findColour (juce::Label::textColourId), red);
    // The label lies over the bar, so an opaque background would hide the bar's own drawing.
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (box->findColour (juce::Label::outlineColourId), white);
    EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), red);
    // An alpha of 178 out of 255 is about 0.7, so the bar still shows faintly through the editor
    // while typing.
    EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), blue.withAlpha ((juce::uint8) 178));
    EXPECT_EQ (box->findColour (juce::TextEditor::outlineColourId), white);
    EXPECT_EQ (box->findColour (juce::TextEditor::highlightColourId), juce::Colours::yellow);
}

TEST_F (NumberBoxFixture, OtherStylesKeepTheTextBoxBackground)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 30, 20);

    // Fetched after the style changes, because those replace the label and an earlier pointer
    // would dangle.
    auto* box = findValueBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), blue);
    EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), blue);
}

TEST_F (NumberBoxFixture, FontHeightAppliesOnlyWhenSet)
{
    const auto defaultHeight = juce::Label().getFont().getHeight();
    ASSERT_NE (findValueBox(), nullptr);
    EXPECT_FLOAT_EQ (findValueBox()->getFont().getHeight(), defaultHeight);

    // Setting the field alone does not touch the existing label; the font is chosen when the label
    // is made again.
    lookAndFeel.fontHeight = 22;
    slider.lookAndFeelChanged();
    ASSERT_NE (findValueBox(), nullptr);
    EXPECT_FLOAT_EQ (findValueBox()->getFont().getHeight(), 22.0f);
    EXPECT_FALSE (findValueBox()->getFont().isBold());
}

TEST_F (NumberBoxFixture, TypingIntoTheValueBoxSetsTheSlider)
{
    auto* box = findValueBox();
    ASSERT_NE (box, nullptr);

    // The bar's value box takes typed numbers like any slider text box, and they snap to the range.
    box->setText ("7.4", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (slider.getValue(), 7.0);
    box->setText ("25", juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (slider.getValue(), 10.0);
}
