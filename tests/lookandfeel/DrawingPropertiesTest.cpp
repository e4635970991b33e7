/*
 * Checks the helpers that stand between loosely typed input and the drawing code: image paths,
 * component properties, slider proportions and font names. Values that cannot be used must give a
 * fallback or a limit instead of reaching the drawing. One test goes further and renders sliders
 * through two look-and-feels to see the effect in pixels. The image test changes the working
 * directory of the whole process and has to put it back.
 */
#include "LookAndFeelRendering.h"

#include "lookandfeel/DrawingProperties.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "lookandfeel/FontFamilies.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

#include <limits>

using namespace LookAndFeelRendering;

TEST (DrawingImageRule, OnlyExistingFilesThatAreNotDocumentsCount)
{
    ScratchFolder scratch;
    const auto png = scratch.writePng ("knob.png", juce::Colours::red);
    // The upper-case extension shows that documents are recognised whatever the case of their
    // suffix.
    const auto csd = scratch.folder.getChildFile ("Synth.CSD");
    csd.replaceWithText ("<CsoundSynthesizer>");

    EXPECT_TRUE (isUsableImagePath (png.getFullPathName()));
    EXPECT_FALSE (isUsableImagePath (csd.getFullPathName()));
    EXPECT_FALSE (isUsableImagePath (scratch.folder.getFullPathName()));
    EXPECT_FALSE (isUsableImagePath (scratch.folder.getChildFile ("missing.png").getFullPathName()));
    EXPECT_FALSE (isUsableImagePath (""));
    EXPECT_FALSE (isUsableImagePath ("   "));

    // A relative path is taken from the working directory.
    const juce::File previous = juce::File::getCurrentWorkingDirectory();
    scratch.folder.setAsCurrentWorkingDirectory();
    EXPECT_TRUE (isUsableImagePath ("knob.png"));
    // EXPECT failures do not leave the test, so this line is reached even when the check above
    // fails. Without it, later tests would resolve relative paths against the scratch folder.
    previous.setAsCurrentWorkingDirectory();
}

TEST (DrawingProperties, ReadNumbersIntegersAndColoursWithFallbacks)
{
    juce::Component component;
    auto& properties = component.getProperties();
    properties.set ("trackerthickness", 0.25);
    properties.set ("corners", 6.9);
    properties.set ("outlinethickness", "3");
    properties.set ("markerthickness", std::numeric_limits<double>::infinity());
    properties.set ("outlinecolour", "ff00ff00");
    properties.set ("markercolour", "80ff0000");
    // With seven digits the text is read as the hexadecimal number 0x0f000000, so the alpha
    // becomes 0x0f and not 0xf0.
    properties.set ("trackerbgcolour", "f000000");
    properties.set ("sliderBounds", juce::Array<juce::var>{ 1, 2, 3, 4 });
    properties.set ("markerstart", 1.0e12);

    EXPECT_DOUBLE_EQ (getDrawingNumber (component, "trackerthickness", 0.75), 0.25);
    // A property that is not set gives the fallback, and so do the infinite number and the array
    // checked next.
    EXPECT_DOUBLE_EQ (getDrawingNumber (component, "gapmarkers", 0.75), 0.75);
    EXPECT_DOUBLE_EQ (getDrawingNumber (component, "markerthickness", 1.0), 1.0);
    EXPECT_DOUBLE_EQ (getDrawingNumber (component, "sliderBounds", 1.0), 1.0);
    // Integers are cut off, so 6.9 gives 6; the text "3" is read as a number; and 1.0e12 is held
    // at the largest int instead of overflowing.
    EXPECT_EQ (getDrawingInteger (component, "corners", 0), 6);
    EXPECT_EQ (getDrawingInteger (component, "outlinethickness", 0), 3);
    EXPECT_EQ (getDrawingInteger (component, "markerstart", 0), std::numeric_limits<int>::max());
    EXPECT_EQ (getDrawingInteger (component, "filmstrip", 0), 0);

    EXPECT_EQ (getDrawingColour (component, "outlinecolour", juce::Colours::white), juce::Colour (0xff00ff00));
    EXPECT_EQ (getDrawingColour (component, "markercolour", juce::Colours::white), juce::Colour (0x80ff0000));
    EXPECT_EQ (getDrawingColour (component, "trackerbgcolour", juce::Colours::white), juce::Colour (0x0f000000));
    EXPECT_EQ (getDrawingColour (component, "gradient", juce::Colours::white), juce::Colours::white);
}

TEST (DrawingGuards, EmptyRangeGivesAProportionOfZero)
{
    juce::Slider slider;
    slider.setRange (0.0, 10.0);
    EXPECT_DOUBLE_EQ (getSafeProportionOfLength (slider, 5.0), 0.5);
    // A value beyond the range is held at its end: 20 in a range of 0 to 10 would otherwise give
    // 2.
    EXPECT_DOUBLE_EQ (getSafeProportionOfLength (slider, 20.0), 1.0);
    EXPECT_DOUBLE_EQ (getSafeProportionOfLength (slider, std::numeric_limits<double>::quiet_NaN()), 0.0);

    // With equal ends, a plain proportion would be (3 - 3) / (3 - 3), which is NaN. The result
    // must be 0 for values outside the empty range as well.
    slider.setRange (3.0, 3.0);
    EXPECT_DOUBLE_EQ (getSafeProportionOfLength (slider, 3.0), 0.0);
    EXPECT_DOUBLE_EQ (getSafeProportionOfLength (slider, 0.0), 0.0);
}

TEST (DrawingGuards, EmptyRangeSlidersDrawWithoutNonFinitePositions)
{
    // A slider whose range is empty hands the look-and-feel NaN positions; both look-and-feels
    // draw it as at its start, so the tracker stays empty instead of being drawn from NaN.
    VelmoraLookAndFeel2 main;
    FlatButtonLookAndFeel flat;

    for (auto* lookAndFeel : std::initializer_list<juce::LookAndFeel*>{ &main, &flat })
    {
        for (auto style : { juce::Slider::LinearHorizontal, juce::Slider::LinearVertical, juce::Slider::RotaryVerticalDrag })
        {
            juce::Slider slider (style, juce::Slider::NoTextBox);
            // The look-and-feels are declared outside the loops so that they outlive each slider.
            // juce::Component does not own its look-and-feel, so it is detached again before the
            // slider goes.
            slider.setLookAndFeel (lookAndFeel);
            slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
            slider.getProperties().set ("gradient", 0);
            slider.setBounds (0, 0, 60, 60);
            slider.setRange (-1.0, -1.0);

            const auto image = renderOnBlack (slider);
            // The track is the part coloured red, and an empty one should leave next to none of
            // it; the limit of 2 tolerates stray pixels.
            EXPECT_LE (countDominant (image, 0), 2) << (int) style;
            slider.setLookAndFeel (nullptr);
        }
    }
}

TEST (DrawingFonts, NamedFamiliesMapToInstalledOnes)
{
    EXPECT_EQ (getInstalledFontFamily ("Verdana"), "DejaVu Sans");
    // The lower-case spelling checks that the lookup ignores case; the next line checks that a
    // name without a substitute passes through unchanged.
    EXPECT_EQ (getInstalledFontFamily ("helvetica"), "Liberation Sans");
    EXPECT_EQ (getInstalledFontFamily ("DejaVu Serif"), "DejaVu Serif");

    // The families the mapping names are really installed, so drawings do not depend on the machine.
    const auto installed = juce::Font::findAllTypefaceNames();
    // These checks look at the machine's own fonts, so they fail wherever the substitute families
    // are not installed.
    EXPECT_TRUE (installed.contains (getInstalledFontFamily ("Verdana")));
    EXPECT_TRUE (installed.contains (getInstalledFontFamily ("Helvetica")));
}
