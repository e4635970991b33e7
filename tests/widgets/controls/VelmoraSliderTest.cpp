/*
 * Checks the single-value slider widget on nodes parsed from declaration lines, mostly without a
 * host. The fixture parses a declaration, ties the node to a document in a temporary folder and
 * builds the widget from it, so image names resolve against files the tests write there. The tests
 * then change node properties, send mouse events or render into an image, and compare bounds,
 * values, colours and pixels. Some node changes act at once, while typed text goes through the
 * message loop and needs it to run. The last tests use a fake host to see what the widget hands
 * over.
 */
#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "tests/processor/ProcessorTestHelpers.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/controls/VelmoraSlider.h"

#include <cmath>

namespace
{
namespace Ids = VelmoraIds;

// Single precision is enough, as the angles are compared with a tolerance of 1.0e-5.
constexpr float pi = 3.1415927f;

/** Counts the editor-free listener calls a slider makes. */
struct CountingListener : public juce::Slider::Listener
{
    // Counts notifications and ignores the value, so a silent update leaves the count as it was.
    void sliderValueChanged (juce::Slider*) override { ++changes; }
    int changes = 0;
};

// The press position equals the current position, so a drag event made here carries no distance of
// its own. The thumb has to remember where it was grabbed in its mouseDown.
juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<int> position)
{
    return WidgetTestSupport::mouseAt (component, position.toFloat(), position.toFloat(), 1, juce::ModifierKeys());
}

/** Nodes parsed from declaration lines, with image files in a folder beside a document. */
struct SliderFixture : public ::testing::Test
{
    juce::ValueTree node (const juce::String& declaration)
    {
        juce::ValueTree widgetTree ("widget");
        parseWidgetDeclaration (widgetTree, declaration, 0);
        // Relative image names are looked up beside this document, so the property has to be set
        // before a widget is built from the node.
        widgetTree.setProperty (Ids::csdfile, document.getFullPathName(), nullptr);
        return widgetTree;
    }

    std::unique_ptr<VelmoraSlider> make (const juce::String& declaration)
    {
        // The null host shows that the widget has to lay out, draw and take values with no
        // processor behind it.
        return std::make_unique<VelmoraSlider> (node (declaration), nullptr);
    }

    /** A PNG of width × (height × colours), one solid band per colour from the top. */
    juce::File writeBands (const juce::String& name, int width, int bandHeight, const juce::Array<juce::Colour>& colours)
    {
        // Three bands of height 20 give an image 60 pixels high, the vertical stacking that the
        // filmstrip tests cut into frames.
        juce::Image image (juce::Image::ARGB, width, bandHeight * colours.size(), true);
        juce::Graphics g (image);

        for (int i = 0; i < colours.size(); ++i)
        {
            g.setColour (colours[i]);
            g.fillRect (0, i * bandHeight, width, bandHeight);
        }

        auto file = folder.folder.getChildFile (name);
        // JUCE opens an existing file for writing at its end, so a name may be written just once
        // per folder. The stream is flushed when it goes out of scope, so the file is complete by
        // the time the caller has it.
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
        return file;
    }

    // Paints without a window. The black ground makes unpainted places differ from the bright
    // colours that the tests look for.
    static juce::Image render (juce::Component& component)
    {
        juce::Image image (juce::Image::RGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        component.paintEntireComponent (g, false);
        return image;
    }

    /** A file name of this test's own, so that the image cache never hands out another test's image. */
    juce::String uniqueName (const juce::String& stem)
    {
        return stem + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".png";
    }

    // Has to be declared before the document, whose initialiser writes into this folder; members
    // are built in the order of their declaration.
    TestFolder folder;
    juce::File document{ folder.write ("Instrument.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};

// The limits leave room for blending at edges: (200, 40, 40) counts as red, (255, 100, 0) does
// not.
bool isRed (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() < 80 && c.getBlue() < 80;
}
} // namespace

//==============================================================================
TEST_F (SliderFixture, TypeAndKindChooseTheStyle)
{
    struct Case
    {
        const char* declaration;
        juce::Slider::SliderStyle style;
    };

    // An explicit kind outranks the type: an rslider with kind "vertical" becomes a linear slider.
    const Case cases[] = {
        { "rslider bounds(0, 0, 60, 60)", juce::Slider::RotaryVerticalDrag },
        { "vslider bounds(0, 0, 50, 150)", juce::Slider::LinearVertical },
        { "hslider bounds(0, 0, 150, 50)", juce::Slider::LinearHorizontal },
        { "rslider bounds(0, 0, 60, 60) kind(\"vertical\")", juce::Slider::LinearVertical },
        // A kind of none of the three words keeps JUCE's default style.
        { "rslider bounds(0, 0, 60, 60) kind(\"dial\")", juce::Slider().getSliderStyle() },
    };

    for (const auto& c : cases)
    {
        auto widget = make (c.declaration);
        EXPECT_EQ (widget->slider.getSliderStyle(), c.style) << c.declaration;
        // The inner slider carries the widget's name, and these declarations have no channel, so a
        // name has to exist even then.
        EXPECT_EQ (widget->slider.getName(), widget->getName()) << c.declaration;
        EXPECT_FALSE (widget->getName().isEmpty());
    }
}

TEST_F (SliderFixture, RangeSkewAndValueComeFromTheNode)
{
    auto widget = make ("rslider bounds(0, 0, 60, 60) range(10, 20, 15, 0.5, 0.25)");

    EXPECT_DOUBLE_EQ (widget->slider.getMinimum(), 10.0);
    EXPECT_DOUBLE_EQ (widget->slider.getMaximum(), 20.0);
    EXPECT_DOUBLE_EQ (widget->slider.getInterval(), 0.25);
    // JUCE raises the plain proportion to the power of the skew. For 15 in 10 to 20 that is 0.5 to
    // the power 0.5, about 0.707, hence the limit of 0.6 below.
    EXPECT_DOUBLE_EQ (widget->slider.getSkewFactor(), 0.5);
    EXPECT_FALSE (widget->slider.isSymmetricSkew());
    EXPECT_DOUBLE_EQ (widget->slider.getValue(), 15.0);

    // The skew bends the proportion: the middle of the range lies beyond the middle of the track.
    EXPECT_GT (widget->slider.valueToProportionOfLength (15.0), 0.6);
}

TEST_F (SliderFixture, BrokenRangesLeaveTheSliderUsable)
{
    // The three cases are a range of no length, a reversed range, and a skew of 0 with a negative
    // step. The first would otherwise divide by zero when a value is turned into a proportion.
    for (const auto* declaration : { "rslider bounds(0, 0, 60, 60) range(5, 5, 5)",
                                     "rslider bounds(0, 0, 60, 60) range(9, 1, 3)",
                                     "vslider bounds(0, 0, 50, 150) range(0, 1, 0.5, 0, -1)" })
    {
        auto widget = make (declaration);
        const auto proportion = widget->slider.valueToProportionOfLength (widget->slider.getValue());

        // An infinite or undefined proportion would carry on into thumb positions and frame
        // numbers, so this comes before the checks on the single range numbers.
        EXPECT_TRUE (std::isfinite (proportion)) << declaration;
        EXPECT_GT (widget->slider.getMaximum(), widget->slider.getMinimum()) << declaration;
        EXPECT_GT (widget->slider.getSkewFactor(), 0.0) << declaration;
        EXPECT_GE (widget->slider.getInterval(), 0.0) << declaration;
        // There is no filmstrip here, yet the index has to be usable and not negative.
        EXPECT_GE (widget->getFilmStripFrameIndex(), 0) << declaration;
    }
}

TEST_F (SliderFixture, TrackerStartAndEndGiveTheRotaryAngles)
{
    struct Case
    {
        float trackerStart, trackerEnd, startAngle, endAngle;
    };

    // An angle is pi plus the tracker fraction times two pi: 0.1 gives 1.2 pi and 0.9 gives 2.8
    // pi. JUCE measures clockwise from the top, so fraction 0 points straight down and 0.5
    // straight up.
    const Case cases[] = {
        { 0.1f, 0.9f, 1.2f * pi, 2.8f * pi },
        { 0.0f, 0.5f, pi, 2.0f * pi },
    };

    for (const auto& c : cases)
    {
        auto widgetTree = node ("rslider bounds(0, 0, 60, 60)");
        // Both properties are set on the node before the widget exists, so this checks the
        // constructor's reading of them and not the reaction to a change.
        widgetTree.setProperty (Ids::trackerStart, c.trackerStart, nullptr);
        widgetTree.setProperty (Ids::trackerEnd, c.trackerEnd, nullptr);
        VelmoraSlider widget (widgetTree, nullptr);

        const auto parameters = widget.slider.getRotaryParameters();
        EXPECT_NEAR (parameters.startAngleRadians, c.startAngle, 1.0e-5f);
        EXPECT_NEAR (parameters.endAngleRadians, c.endAngle, 1.0e-5f);
        EXPECT_TRUE (parameters.stopAtEnd);
    }
}

TEST_F (SliderFixture, ValueBoxFollowsKindAndFilmstrip)
{
    writeBands ("box-strip.png", 10, 10, { juce::Colours::red, juce::Colours::green });

    struct Case
    {
        const char* declaration;
        juce::Slider::TextEntryBoxPosition position;
    };

    // A rotary slider keeps JUCE's own box even with a filmstrip. A linear one with a filmstrip
    // has none, and the widget's separate value label takes over, as a later test shows.
    const Case cases[] = {
        { "rslider bounds(0, 0, 60, 60) valueTextBox(1)", juce::Slider::TextBoxBelow },
        { "vslider bounds(0, 0, 50, 150) valueTextBox(1)", juce::Slider::TextBoxBelow },
        { "hslider bounds(0, 0, 150, 50) valueTextBox(1)", juce::Slider::TextBoxRight },
        { "rslider bounds(0, 0, 60, 60) valueTextBox(0)", juce::Slider::NoTextBox },
        { "rslider bounds(0, 0, 60, 60) valueTextBox(1) filmstrip(\"box-strip.png\", 2)", juce::Slider::TextBoxBelow },
        { "hslider bounds(0, 0, 150, 50) valueTextBox(1) filmstrip(\"box-strip.png\", 2)", juce::Slider::NoTextBox },
    };

    for (const auto& c : cases)
    {
        auto widget = make (c.declaration);
        EXPECT_EQ (widget->slider.getTextBoxPosition(), c.position) << c.declaration;

        if (c.position != juce::Slider::NoTextBox)
        {
            EXPECT_TRUE (widget->slider.isTextBoxEditable()) << c.declaration;
            EXPECT_EQ (widget->slider.getTextBoxHeight(), 15) << c.declaration;
            // The width is 65 percent of the widget, cut to whole pixels and capped at 55: 60
            // gives 39, 50 gives 32, and 150 would give 97 and so becomes 55.
            EXPECT_EQ (widget->slider.getTextBoxWidth(), juce::jmin (55, (int) (widget->getWidth() * 0.65f))) << c.declaration;
        }
    }
}

TEST_F (SliderFixture, ValueBoxBoundsReachTheLookAndFeel)
{
    auto widget = make ("rslider bounds(0, 0, 60, 60) valueTextBox(1) valueTextBoxBounds(5, 40, 50, 12)");
    // A look and feel method is handed the slider and not the widget, so the four numbers travel
    // in the slider's property set, in the order x, y, width, height.
    const auto stored = widget->slider.getProperties()["valueTextBoxBounds"];

    ASSERT_TRUE (stored.isArray());
    ASSERT_EQ (stored.size(), 4);
    EXPECT_EQ ((int) stored[1], 40);
}

TEST_F (SliderFixture, CaptionLayoutPerKind)
{
    struct Case
    {
        const char* declaration;
        juce::Rectangle<int> caption, slider;
    };

    // On a rotary slider the caption takes a fifth of the height: 12 of 60, below the slider, or
    // above it when the value box needs the lower edge. On a vertical one it takes a tenth, 15 of
    // 150. Without a box, the rotary slider is 51 high and reaches 3 pixels into the caption.
    const Case cases[] = {
        { "rslider bounds(0, 0, 60, 60) text(\"Gain\")", { 0, 48, 60, 12 }, { 0, 0, 60, 51 } },
        { "rslider bounds(0, 0, 60, 60) text(\"Gain\") valueTextBox(1)", { 0, 0, 60, 12 }, { 0, 12, 60, 48 } },
        { "vslider bounds(0, 0, 50, 150) text(\"Gain\")", { 0, 135, 50, 15 }, { 0, 0, 50, 135 } },
        { "vslider bounds(0, 0, 50, 150) text(\"Gain\") valueTextBox(1)", { 0, 1, 50, 15 }, { 0, 15, 50, 135 } },
    };

    for (const auto& c : cases)
    {
        auto widget = make (c.declaration);
        EXPECT_TRUE (widget->textLabel.isVisible()) << c.declaration;
        EXPECT_EQ (widget->textLabel.getText(), "Gain") << c.declaration;
        EXPECT_EQ (widget->textLabel.getBounds(), c.caption) << c.declaration;
        EXPECT_EQ (widget->slider.getBounds(), c.slider) << c.declaration;
        EXPECT_EQ (widget->textLabel.getJustificationType(), juce::Justification::centred) << c.declaration;
    }

    // Horizontal: the caption is as wide as its text plus 10, and the slider starts 3 before its end.
    auto horizontal = make ("hslider bounds(0, 0, 200, 30) text(\"Frequency\")");
    const auto f = horizontal->textLabel.getFont().getStringWidthFloat ("Frequency") + 10.0f;
    EXPECT_EQ (horizontal->textLabel.getBounds(), juce::Rectangle<int> (0, 0, (int) f, 30));
    // With f = 70.5, the caption is 70 wide, and the slider starts at 67 and is 133 wide. Each
    // number is cut to an integer separately, so the order of subtraction and cast matters.
    EXPECT_EQ (horizontal->slider.getBounds(), juce::Rectangle<int> ((int) (f - 3.0f), 0, (int) (200.0f - (f - 4.0f)), 30));

    // Without text the caption stays hidden and the slider fills the widget.
    auto plain = make ("rslider bounds(0, 0, 60, 60)");
    EXPECT_FALSE (plain->textLabel.isVisible());
    EXPECT_EQ (plain->slider.getBounds(), juce::Rectangle<int> (0, 0, 60, 60));

    // Backslash-n in the text is a line break in the caption.
    auto twoLinesNode = node ("rslider bounds(0, 0, 60, 60)");
    // The doubled backslash puts two characters, a backslash and an "n", into the node. Setting
    // the property directly keeps the parser out of this check.
    twoLinesNode.setProperty (Ids::text, "Low\\nCut", nullptr);
    VelmoraSlider twoLines (twoLinesNode, nullptr);
    EXPECT_EQ (twoLines.textLabel.getText(), "Low\nCut");
}

TEST_F (SliderFixture, CaptionFollowsTextChangesAndBoundsRelayOut)
{
    auto widget = make ("rslider bounds(0, 0, 60, 60) range(0, 1, 0.25)");
    EXPECT_FALSE (widget->textLabel.isVisible());

    // The caption appears within the property change itself; no message loop runs before the
    // checks.
    setWidgetStringProperty (widget->widgetData, Ids::text, "Drive");
    EXPECT_TRUE (widget->textLabel.isVisible());
    EXPECT_EQ (widget->textLabel.getText(), "Drive");

    // A change of bounds relays out and shows the node's current value again, without notifying.
    CountingListener listener;
    widget->slider.addListener (&listener);
    // Moves the slider alone and leaves 0.25 in the node. The relayout then has something to
    // restore, and without this line the value check below would pass even if nothing happened.
    widget->slider.setValue (0.9, juce::dontSendNotification);
    // Switched on before the width and height change, so that both changes find it already set.
    setWidgetNumberProperty (widget->widgetData, Ids::allowBoundsUpdate, 1.0f);
    setWidgetNumberProperty (widget->widgetData, Ids::width, 100.0f);
    setWidgetNumberProperty (widget->widgetData, Ids::height, 100.0f);

    EXPECT_EQ (widget->getWidth(), 100);
    // The caption keeps its fifth of the height: 20 of 100, starting at 80.
    EXPECT_EQ (widget->textLabel.getBounds(), juce::Rectangle<int> (0, 80, 100, 20));
    EXPECT_NEAR (widget->slider.getValue(), 0.25, 1.0e-5);
    EXPECT_EQ (listener.changes, 0);
    widget->slider.removeListener (&listener);
}

TEST_F (SliderFixture, NodeValueMovesTheSliderWithoutNotification)
{
    auto widget = make ("rslider bounds(0, 0, 60, 60) range(0, 10, 2)");
    CountingListener listener;
    widget->slider.addListener (&listener);

    setWidgetNumberProperty (widget->widgetData, Ids::value, 7.0f);
    // Gives a posted notification time to arrive, so that a count of zero also rules out a late
    // one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_NEAR (widget->slider.getValue(), 7.0, 1.0e-5);
    // A listener could not tell such a notification from a user's own movement, so values coming
    // from the node have to stay silent.
    EXPECT_EQ (listener.changes, 0);

    // The double-click value follows "defaultValue".
    setWidgetNumberProperty (widget->widgetData, Ids::defaultValue, 4.0f);
    EXPECT_DOUBLE_EQ (widget->slider.getDoubleClickReturnValue(), 4.0);
    widget->slider.removeListener (&listener);
}

TEST_F (SliderFixture, VelocityModeOnlyForPositiveVelocity)
{
    EXPECT_TRUE (make ("rslider bounds(0, 0, 60, 60) velocity(40)")->slider.getVelocityBasedMode());
    EXPECT_DOUBLE_EQ (make ("rslider bounds(0, 0, 60, 60) velocity(40)")->slider.getVelocitySensitivity(), 40.0);
    // Zero and negative velocities leave JUCE's ordinary dragging in place instead of setting a
    // sensitivity of that size.
    EXPECT_FALSE (make ("rslider bounds(0, 0, 60, 60) velocity(0)")->slider.getVelocityBasedMode());
    EXPECT_FALSE (make ("rslider bounds(0, 0, 60, 60) velocity(-3)")->slider.getVelocityBasedMode());
}

//==============================================================================
TEST_F (SliderFixture, FilmstripDrawsTheFrameOfTheValue)
{
    // Each frame has its own colour, so a single pixel tells which frame was drawn.
    const juce::Array<juce::Colour> frames{ juce::Colours::red, juce::Colours::lime, juce::Colours::blue,
                                            juce::Colours::yellow, juce::Colours::magenta };
    const auto stripName = uniqueName ("strip");
    writeBands (stripName, 20, 20, frames);

    auto widget = make ("rslider bounds(0, 0, 60, 60) range(0, 1, 0, 1, 0.001) filmstrip(\"" + stripName + "\", 5)");
    ASSERT_TRUE (widget->usesFilmStrip);
    // The strip is 100 pixels high with five frames, so a frame is 100 / 5 = 20 high. The width is
    // that of the image.
    EXPECT_EQ (widget->frameHeight, 20);
    EXPECT_EQ (widget->frameWidth, 20);
    // The look and feel can see this flag on the slider it is asked to draw.
    EXPECT_TRUE ((bool) widget->slider.getProperties()["filmstrip"]);

    struct Case
    {
        double value;
        int frame;
    };

    // (frames − 1) × proportion, truncated: the last frame only at the maximum.
    for (const auto& c : { Case{ 0.0, 0 }, Case{ 0.49, 1 }, Case{ 0.5, 2 }, Case{ 0.999, 3 }, Case{ 1.0, 4 } })
    {
        setWidgetNumberProperty (widget->widgetData, Ids::value, (float) c.value);
        // With five frames, 0.49 gives 4 * 0.49 = 1.96 and so frame 1, while 0.999 gives 3.996 and
        // still frame 3.
        EXPECT_EQ (widget->getFilmStripFrameIndex(), c.frame) << c.value;

        // The centre lies well inside the solid band, away from edges that scaling could blend, so
        // the colour can be compared exactly.
        const auto centre = widget->getFilmStripDestination().getCentre();
        const auto pixel = render (*widget).getPixelAt (centre.x, centre.y);
        EXPECT_EQ (pixel.getARGB(), frames[c.frame].getARGB()) << c.value;
    }
}

TEST_F (SliderFixture, FilmstripDestinationAndFrameGuards)
{
    const auto stripName = uniqueName ("guard");
    writeBands (stripName, 10, 10, { juce::Colours::red, juce::Colours::blue });

    // Four numbers of "sliderBounds" place the frame; fewer fall back to the layout's rectangle.
    auto placed = make ("rslider bounds(0, 0, 60, 60) sliderBounds(5, 6, 20, 30) filmstrip(\"" + stripName + "\", 2)");
    // The rectangle is taken as written; the square frame does not change its 20 by 30 shape.
    EXPECT_EQ (placed->getFilmStripDestination(), juce::Rectangle<int> (5, 6, 20, 30));

    auto short_ = make ("rslider bounds(0, 0, 60, 60) sliderBounds(5, 6) filmstrip(\"" + stripName + "\", 2)");
    // Two numbers do not make a rectangle, so both are ignored, including the 5 and 6 that were
    // given. The 51 is 85 percent of the widget's 60.
    EXPECT_EQ (short_->getFilmStripDestination(), juce::Rectangle<int> (5, 3, 51, 51));

    // One frame is always frame 0; no frames at all leave the slider without a strip.
    auto single = make ("rslider bounds(0, 0, 60, 60) range(0, 1, 1) filmstrip(\"" + stripName + "\", 1)");
    EXPECT_EQ (single->getFilmStripFrameIndex(), 0);
    // With one frame, the two bands of 10 form a single picture 20 high. The value is at its
    // maximum, where the index is (1 - 1) * 1 = 0.
    EXPECT_EQ (single->frameHeight, 20);

    // The frame count divides the strip's height, so zero and negative counts have to be turned
    // away before that division.
    for (const auto* frames : { "0", "-4" })
    {
        auto none = make ("rslider bounds(0, 0, 60, 60) filmstrip(\"" + stripName + "\", " + frames + ")");
        EXPECT_FALSE (none->usesFilmStrip) << frames;
        EXPECT_FALSE (none->slider.getProperties().contains ("filmstrip")) << frames;
        // Nothing is compared; the painting just has to finish without a strip.
        render (*none);
    }

    // Missing files, folders and documents are no strips.
    folder.folder.getChildFile ("folder.png").createDirectory();

    // An image extension is not enough, as the folder has one, and neither is an existing file, as
    // the document is one.
    for (const auto* name : { "missing.png", "folder.png", "Instrument.csd" })
        EXPECT_FALSE (make (juce::String ("rslider bounds(0, 0, 60, 60) filmstrip(\"") + name + "\", 2)")->usesFilmStrip) << name;
}

TEST_F (SliderFixture, UndecodableStripKeepsTheGeometryAndDrawsNothing)
{
    folder.write ("broken.png", "not an image");
    auto widget = make ("vslider bounds(0, 0, 50, 150) valueTextBox(1) filmstrip(\"broken.png\", 4)");

    // The strip counts as used because the file exists under an image name, even though its
    // content cannot be decoded. The layout follows this flag, and drawing has to cope with the
    // invalid image.
    EXPECT_TRUE (widget->usesFilmStrip);
    EXPECT_FALSE (widget->filmStrip.isValid());
    EXPECT_EQ (widget->filmStripBounds, juce::Rectangle<float> (0.0f, 0.0f, 50.0f, 135.0f));
    EXPECT_TRUE (widget->valueLabel.isVisible());
    // The strip's area ends at 135, the label starts at 130, and 130 + 20 reaches the bottom edge
    // at 150.
    EXPECT_EQ (widget->valueLabel.getBounds(), juce::Rectangle<int> (0, 130, 50, 20));
    render (*widget);
}

TEST_F (SliderFixture, ValueLabelTypingSetsTheSliderAsynchronously)
{
    const auto stripName = uniqueName ("label");
    writeBands (stripName, 10, 10, { juce::Colours::red, juce::Colours::blue });
    auto widget = make ("hslider bounds(0, 0, 200, 40) range(0, 10, 1) valueTextBox(1) filmstrip(\"" + stripName + "\", 2)");
    CountingListener listener;
    widget->slider.addListener (&listener);

    // The label takes the right 50 of 200 pixels. Its height of 25 is centred in 40, where 7.5 is
    // cut to 7.
    EXPECT_EQ (widget->valueLabel.getBounds(), juce::Rectangle<int> (150, 7, 50, 25));

    // The label notifies synchronously, but the slider is set from a posted message, so the loop
    // has to run before the value is read.
    widget->valueLabel.setText ("6.5", juce::sendNotificationSync);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_NEAR (widget->slider.getValue(), 6.5, 1.0e-5);
    // Typing is a user's edit, so listeners hear of it exactly once, unlike a value that comes
    // from the node.
    EXPECT_EQ (listener.changes, 1);

    // Text that is no number is ignored: the value stays, and the label shows it again.
    widget->valueLabel.setText ("loud", juce::sendNotificationSync);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_NEAR (widget->slider.getValue(), 6.5, 1.0e-5);
    // The label is compared with the slider's own text for the value, so the check does not depend
    // on how many decimals are shown.
    EXPECT_EQ (widget->valueLabel.getText(), widget->slider.getTextFromValue (widget->slider.getValue()));
    EXPECT_EQ (listener.changes, 1);
    widget->slider.removeListener (&listener);
}

//==============================================================================
TEST_F (SliderFixture, ImageThumbClampsAndSteps)
{
    const auto thumbName = uniqueName ("thumb");
    writeBands (thumbName, 20, 20, { juce::Colours::red });
    auto widgetTree = node ("vslider bounds(0, 0, 50, 150) range(0, 1, 0.5, 1, 0.25)");
    // The image has to be named in the node before construction, where the widget loads it and
    // sizes the thumb.
    widgetTree.setProperty (Ids::imgslider, thumbName, nullptr);
    VelmoraSlider widget (widgetTree, nullptr);

    ASSERT_TRUE (widget.thumbImage.isValid());
    // The thumb is centred across, (50 - 20) / 2 = 15. Along the track it can travel 150 - 20 =
    // 130 pixels, so the value 0.5 puts it at 65.
    EXPECT_EQ (widget.thumb.getBounds(), juce::Rectangle<int> (15, 65, 20, 20));
    EXPECT_EQ (widget.slider.getBounds(), juce::Rectangle<int> (0, 6, 50, 136));
    // The property holds a path and not the bare name, so the check looks at its ending.
    EXPECT_TRUE (widget.slider.getProperties()["imgslider"].toString().endsWith (thumbName));

    // Grabs the thumb 5 pixels inside its corner and asks for its top edge to go to y. Events are
    // in the thumb's own coordinates, so its current position is subtracted: for y = 70 with the
    // thumb at 130, the event lies at 5 + 70 - 130 = -55.
    const auto dragTo = [&] (int y)
    {
        widget.thumb.mouseDown (mouseEventAt (widget.thumb, { 5, 5 }));
        widget.thumb.mouseDrag (mouseEventAt (widget.thumb, { 5, 5 + y - widget.thumb.getY() }));
        widget.thumb.mouseUp (mouseEventAt (widget.thumb, { 5, 5 }));
    };

    // Past either end the thumb stays at the end and the slider takes the end value.
    dragTo (-80);
    // The top of the travel is the maximum, so a smaller y means a larger value.
    EXPECT_EQ (widget.thumb.getY(), 0);
    EXPECT_DOUBLE_EQ (widget.slider.getValue(), 1.0);

    dragTo (400);
    // The lowest position is 130 and not 150, because the thumb's height has to stay inside the
    // widget.
    EXPECT_EQ (widget.thumb.getY(), 130);
    EXPECT_DOUBLE_EQ (widget.slider.getValue(), 0.0);

    // Inside, the thumb moves on the 32.5-pixel grid of the 0.25 increment.
    dragTo (70);
    // 70 / 32.5 is about 2.15, which rounds to grid step 2, so the thumb goes to 65 and the value
    // is 1 - 2 * 0.25 = 0.5.
    EXPECT_EQ (widget.thumb.getY(), 65);
    EXPECT_DOUBLE_EQ (widget.slider.getValue(), 0.5);

    // A value from the node places the thumb.
    setWidgetNumberProperty (widget.widgetData, Ids::value, 0.75f);
    // 1 - 0.75 leaves a quarter of the 130 pixels of travel, 32.5, which is cut to 32.
    EXPECT_EQ (widget.thumb.getY(), 32);
}

TEST_F (SliderFixture, HorizontalThumbWithoutIncrementMovesFreely)
{
    const auto thumbName = uniqueName ("hthumb");
    writeBands (thumbName, 10, 10, { juce::Colours::red });
    auto widgetTree = node ("hslider bounds(0, 0, 110, 30) range(0, 1, 0, 1, 0)");
    widgetTree.setProperty (Ids::imgslider, thumbName, nullptr);
    VelmoraSlider widget (widgetTree, nullptr);

    // The widget is 110 wide and the thumb 10, which leaves 100 pixels of travel: one pixel is
    // 0.01.
    EXPECT_EQ (widget.thumb.getBounds(), juce::Rectangle<int> (0, 10, 10, 10));

    widget.thumb.mouseDown (mouseEventAt (widget.thumb, { 0, 0 }));
    widget.thumb.mouseDrag (mouseEventAt (widget.thumb, { 37, 0 }));
    // An increment of 0 means no grid. Taken as a step size it would lead to a division by zero,
    // so the thumb goes exactly where it is dragged.
    EXPECT_EQ (widget.thumb.getX(), 37);
    EXPECT_NEAR (widget.slider.getValue(), 0.37, 1.0e-6);
}

TEST_F (SliderFixture, InactiveWidgetKeepsItsThumbStill)
{
    const auto thumbName = uniqueName ("still");
    writeBands (thumbName, 20, 20, { juce::Colours::red });
    auto widgetTree = node ("vslider bounds(0, 0, 50, 150) range(0, 1, 0.5) active(0)");
    widgetTree.setProperty (Ids::imgslider, thumbName, nullptr);
    VelmoraSlider widget (widgetTree, nullptr);

    ASSERT_FALSE (widget.thumb.isEnabled());
    // These are direct calls to the thumb's handlers, so nothing in JUCE's event delivery filters
    // them. The handlers themselves have to respect the disabled state.
    widget.thumb.mouseDown (mouseEventAt (widget.thumb, { 5, 5 }));
    widget.thumb.mouseDrag (mouseEventAt (widget.thumb, { 5, 60 }));
    EXPECT_NEAR (widget.slider.getValue(), 0.5, 1.0e-5);
}

TEST_F (SliderFixture, BackgroundImageIsDrawnBehindALinearSlider)
{
    const auto backgroundName = uniqueName ("track");
    writeBands (backgroundName, 10, 150, { juce::Colours::red });
    // The value 0 keeps the slider's thumb at the bottom, away from the row near the top where the
    // image is sampled.
    auto widgetTree = node ("vslider bounds(0, 0, 50, 150) range(0, 1, 0)");
    widgetTree.setProperty (Ids::imgsliderbg, backgroundName, nullptr);
    VelmoraSlider widget (widgetTree, nullptr);

    ASSERT_TRUE (widget.backgroundImage.isValid());
    const auto image = render (widget);

    // Centred: x from 20 to 30, the whole height.
    EXPECT_TRUE (isRed (image.getPixelAt (24, 2)));
    // Sampled at half height but left of the image, which shows that the picture keeps its width
    // of 10 and is not stretched to 50.
    EXPECT_FALSE (isRed (image.getPixelAt (12, 75)));
}

//==============================================================================
TEST_F (SliderFixture, FlatRotaryDrawsTheNodeTrackerColour)
{
    // The value is at its maximum, so the tracker fills its whole arc, including the top where the
    // pixel is read.
    auto widget = make ("rslider bounds(0, 0, 60, 60) range(0, 1, 1) trackerColour(255, 0, 0)");
    EXPECT_EQ (widget->slider.findColour (juce::Slider::trackColourId), juce::Colour (0xffff0000));
    // The addresses are compared: the slider has to use the widget's own look and feel object, not
    // an equal one.
    EXPECT_EQ (&widget->slider.getLookAndFeel(), &widget->flatLookAndFeel);

    // Straight up on the tracker ring (radius 28, ring from 0.7 to 1.0 of it).
    EXPECT_TRUE (isRed (render (*widget).getPixelAt (30, 7)));

    setWidgetNumberProperty (widget->widgetData, Ids::value, 0.0f);
    // The same pixel at the minimum value has to lose the colour, which ties the filled arc to the
    // value and rules out a fixed red ring.
    EXPECT_FALSE (isRed (render (*widget).getPixelAt (30, 7)));
}

TEST_F (SliderFixture, ColoursAreReappliedOnPropertyChanges)
{
    auto widget = make ("rslider bounds(0, 0, 60, 60) textColour(0, 0, 255)");
    // Three numbers give an opaque colour: the alpha of ff is added to the given blue.
    EXPECT_EQ (widget->textLabel.findColour (juce::Label::textColourId), juce::Colour (0xff0000ff));
    // Derived from the box's background, so that highlighted text stays readable whatever colour
    // the node names.
    EXPECT_EQ (widget->slider.findColour (juce::Slider::textBoxHighlightColourId),
               juce::Colour::fromString (getWidgetStringProperty (widget->widgetData, Ids::textBoxColour)).contrasting (1.0f));

    // Colour text in a node is hexadecimal with alpha first: ff for opaque, then 00, ff, 00 for
    // green.
    setWidgetStringProperty (widget->widgetData, Ids::trackerColour, "ff00ff00");
    EXPECT_EQ (widget->slider.findColour (juce::Slider::trackColourId), juce::Colour (0xff00ff00));

    // Characters that are no hex digits are skipped; an empty text is transparent black.
    setWidgetStringProperty (widget->widgetData, Ids::colour, "#ff-12-34-56");
    // Dropping "#" and "-" leaves ff123456, which is opaque 123456.
    EXPECT_EQ (widget->slider.findColour (juce::Slider::thumbColourId), juce::Colour (0xff123456));
    setWidgetStringProperty (widget->widgetData, Ids::colour, "");
    EXPECT_EQ (widget->slider.findColour (juce::Slider::thumbColourId), juce::Colour (0x00000000));
}

TEST_F (SliderFixture, ImageSlidersKeepTheInheritedLookAndFeel)
{
    const auto thumbName = uniqueName ("look");
    writeBands (thumbName, 10, 10, { juce::Colours::red });
    auto widgetTree = node ("hslider bounds(0, 0, 150, 30)");
    widgetTree.setProperty (Ids::imgslider, thumbName, nullptr);
    VelmoraSlider widget (widgetTree, nullptr);

    // The flat look and feel is a member of the widget in this case too; the slider just has not
    // been given it.
    EXPECT_NE (&widget.slider.getLookAndFeel(), &widget.flatLookAndFeel);
}

//==============================================================================
TEST_F (SliderFixture, BubbleAndTooltipRules)
{
    struct Case
    {
        const char* declaration;
        bool showsPopup;
        const char* bubbleText;
    };

    // By default the bubble shows the channel and the value, unless a value box already shows the
    // number. A prefix or postfix brings the bubble back and replaces the channel name: "f=0.25"
    // instead of "cutoff: 0.25". The popup text "0" turns it off whatever else is set.
    const Case cases[] = {
        { "rslider bounds(0, 0, 60, 60) channel(\"cutoff\") range(0, 1, 0.25, 1, 0.01)", true, "cutoff: 0.25" },
        { "rslider bounds(0, 0, 60, 60) channel(\"cutoff\") range(0, 1, 0.25, 1, 0.01) valueTextBox(1)", false, "" },
        { "rslider bounds(0, 0, 60, 60) channel(\"cutoff\") range(0, 1, 0.25, 1, 0.01) valueTextBox(1) popupPrefix(\"f=\")",
          true, "f=0.25" },
        { "rslider bounds(0, 0, 60, 60) channel(\"cutoff\") range(0, 1, 0.25, 1, 0.01) popupPostfix(\" Hz\")", true, "0.25 Hz" },
        { "rslider bounds(0, 0, 60, 60) channel(\"cutoff\") popupText(\"0\") popupPrefix(\"f=\")", false, "" },
    };

    for (const auto& c : cases)
    {
        // Declared before the widget and so destroyed after it, since both the widget and its
        // bubble become children of this component.
        juce::Component editorStandIn;
        editorStandIn.setSize (200, 200);
        auto widget = make (c.declaration);
        widget->popupBubble.attachTo (&editorStandIn);
        editorStandIn.addAndMakeVisible (*widget);

        EXPECT_EQ (widget->shouldShowPopup, c.showsPopup) << c.declaration;
        widget->mouseEnter (mouseEventAt (*widget, { 10, 10 }));
        EXPECT_EQ (widget->popupBubble.isVisible(), c.showsPopup) << c.declaration;

        if (c.showsPopup)
        {
            // The value is written with two decimals, in line with the 0.01 increment of the cases
            // that show a bubble.
            EXPECT_EQ (widget->popupString, c.bubbleText) << c.declaration;
            EXPECT_EQ (widget->popupBubble.getParentComponent(), &editorStandIn);
            widget->mouseExit (mouseEventAt (*widget, { 10, 10 }));
            EXPECT_FALSE (widget->popupBubble.isVisible()) << c.declaration;
        }

        // No tooltip until the first change of a property other than the value.
        EXPECT_TRUE (widget->slider.getTooltip().isEmpty());
        // Alpha stands for a property other than the value; changing it is what makes the widget
        // set its tooltip.
        setWidgetNumberProperty (widget->widgetData, Ids::alpha, 0.9f);
        EXPECT_EQ (widget->slider.getTooltip(),
                   c.showsPopup ? getWidgetStringProperty (widget->widgetData, Ids::popupText) : juce::String())
            << c.declaration;
    }
}

TEST_F (SliderFixture, BubbleLivesInTheEditorAndLeavesWithItsWidget)
{
    // The bubble lives in the editor, not the widget, and leaves the editor with its widget.
    juce::Component editorStandIn;
    {
        auto widget = make ("rslider bounds(0, 0, 60, 60)");
        widget->popupBubble.attachTo (&editorStandIn);
        // The one child is the bubble, as the widget itself was not added to this component.
        EXPECT_EQ (editorStandIn.getNumChildComponents(), 1);
        EXPECT_FALSE (widget->popupBubble.isVisible());
        EXPECT_EQ (widget->popupBubble.findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xffffffff));
        EXPECT_TRUE (widget->popupBubble.isAlwaysOnTop());
    }
    // The component outlives the widget here, so a bubble left behind would be a dangling child
    // pointer.
    EXPECT_EQ (editorStandIn.getNumChildComponents(), 0);
}

TEST_F (SliderFixture, PopupTextChangeTurnsTheBubbleOff)
{
    auto widget = make ("rslider bounds(0, 0, 60, 60)");
    ASSERT_TRUE (widget->shouldShowPopup);

    // The rule is applied again on a property change, not just in the constructor, and the tooltip
    // has to follow it.
    setWidgetStringProperty (widget->widgetData, Ids::popupText, "0");
    EXPECT_FALSE (widget->shouldShowPopup);
    EXPECT_TRUE (widget->slider.getTooltip().isEmpty());
}

TEST_F (SliderFixture, PopupTextIsShownWithItsLineBreaks)
{
    // The value box would normally suppress the bubble; a popup text of its own brings it back.
    auto widgetTree = node ("rslider bounds(0, 0, 60, 60) channel(\"cutoff\") valueTextBox(1)");
    widgetTree.setProperty (Ids::popupText, "Cut\\noff", nullptr);
    VelmoraSlider widget (widgetTree, nullptr);

    ASSERT_TRUE (widget.shouldShowPopup);
    widget.mouseDown (mouseEventAt (widget, { 10, 10 }));
    EXPECT_EQ (widget.popupString, "Cut\noff");
    // Checked apart from the stored string, because this is the text the bubble itself holds after
    // being shown.
    EXPECT_EQ (widget.popupBubble.getShownText(), "Cut\noff");
    widget.mouseUp (mouseEventAt (widget, { 10, 10 }));
    EXPECT_FALSE (widget.popupBubble.isVisible());

    // A ValueTree is a handle to shared data, so a change made through this local variable reaches
    // the widget's listener.
    setWidgetNumberProperty (widgetTree, Ids::alpha, 0.5f);
    EXPECT_EQ (widget.slider.getTooltip(), "Cut\noff");
}

//==============================================================================
TEST_F (SliderFixture, TheFactoryEntryAttachesTheInnerSliderAndThumbDragsReachTheHost)
{
    // Declared ahead of the component, so the host outlives the widget that was given a reference
    // to it.
    FakeWidgetHost host;
    const auto thumbName = uniqueName ("thumb");
    writeBands (thumbName, 20, 20, { juce::Colours::red });
    auto widgetTree = node ("vslider bounds(0, 0, 50, 150) channel(\"level\") range(0, 1, 0.5)");
    widgetTree.setProperty (Ids::imgslider, thumbName, nullptr);

    auto component = VelmoraSlider::create (host, widgetTree);
    // The factory returns an owning pointer to a general component. The cast gives a plain view of
    // it, and ownership stays with "component".
    auto* widget = dynamic_cast<VelmoraSlider*> (component.get());
    ASSERT_NE (widget, nullptr);

    // The host, not the widget, moves the parameter: the widget hands over its inner slider once.
    ASSERT_EQ (host.attachedSliders.size(), 1u);
    EXPECT_EQ (host.attachedSliders[0], &widget->slider);
    EXPECT_EQ (widget->slider.getName(), "level");

    // The bubble floats in the host's editor component.
    EXPECT_EQ (widget->popupBubble.getParentComponent(), host.getEditorComponent());

    // A thumb drag is one gesture of the inner slider.
    widget->thumb.mouseDown (mouseEventAt (widget->thumb, { 5, 5 }));
    widget->thumb.mouseDrag (mouseEventAt (widget->thumb, { 5, 40 }));
    widget->thumb.mouseUp (mouseEventAt (widget->thumb, { 5, 40 }));
    // Press and release each report one event, and the movement in between adds none. A host that
    // records automation needs this pairing to know where an edit starts and stops.
    EXPECT_EQ (host.dragEvents, juce::StringArray ({ "begin level", "end level" }));
}

TEST_F (SliderFixture, AFlatSliderDrawsWithTheHostsCustomFont)
{
    FakeWidgetHost host;
    // Set before the factory runs, so that the font is already there when the widget is built.
    host.customFont = juce::Font ("Serif", 17.0f, juce::Font::plain);
    auto component = VelmoraSlider::create (host, node ("rslider bounds(0, 0, 60, 60) style(\"flat\")"));
    auto* widget = dynamic_cast<VelmoraSlider*> (component.get());
    ASSERT_NE (widget, nullptr);
    EXPECT_EQ (widget->flatLookAndFeel.customFont, host.customFont);
}
