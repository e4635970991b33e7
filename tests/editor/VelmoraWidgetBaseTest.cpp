/*
 * Checks how a widget component follows the properties of its node. A test typically parses a
 * declaration line into a node, builds a TestWidget on it, writes properties and reads the
 * component back straight away, with no message loop run in between. juce::ValueTree copies refer
 * to one shared tree, so a write through the local node reaches the widget just as one through its
 * widgetData does. Tests that pass a null editor see different bounds rules from those using
 * EditorFixture, which supplies a real editor.
 */
#include "EditorTestWidgets.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

namespace
{
// The elements may be of mixed types, so malformed arrays can be built here too. An empty list
// still gives an array of no elements, which differs from a void var.
juce::var numbers (std::initializer_list<juce::var> elements)
{
    juce::Array<juce::var> array;

    for (const auto& element : elements)
        array.add (element);

    return array;
}

/** An open editor, so that widgets made here take the editor's bounds rules. */
struct EditorFixture : public ::testing::Test
{
    // The document must stay declared before the editor: the editor is built from its processor,
    // and members are destroyed in reverse order, so the editor goes while the processor still
    // exists.
    LoadedDocument document{ "form size(400, 300)" };
    VelmoraPluginEditor editor{ document.processor, getProgramWidgetTable() };
};
} // namespace

TEST (VelmoraWidgetBase, OnlyAVisibleOrActiveValueThatTruncatesToOneShowsOrEnables)
{
    struct Case
    {
        double value;
        bool on;
    };

    // The fraction is dropped before the comparison with one: 1.9 becomes 1 and is on, 0.5 becomes
    // 0 and is off. 2.0 and -1.0 show that other non-zero values do not count as on, and 1.0e12
    // lies beyond the range of int yet must still read as off.
    for (const auto& c : { Case{ 1.0, true }, Case{ 1.9, true }, Case{ 2.0, false }, Case{ 0.5, false },
                           Case{ 0.0, false }, Case{ -1.0, false }, Case{ 1.0e12, false } })
    {
        SCOPED_TRACE (c.value);
        TestWidget widget (parsedNode ("rslider bounds(0, 0, 50, 50) channel(\"a\")"), nullptr);
        EXPECT_TRUE (widget.isVisible());
        EXPECT_TRUE (widget.isEnabled());

        setWidgetNumberProperty (widget.widgetData, VelmoraIds::visible, (float) c.value);
        setWidgetNumberProperty (widget.widgetData, VelmoraIds::active, (float) c.value);
        EXPECT_EQ (widget.isVisible(), c.on);
        EXPECT_EQ (widget.isEnabled(), c.on);
    }

    // Here the value is in the node before the widget exists, so no change is reported to it: the
    // constructor itself has to apply the property.
    auto node = parsedNode ("rslider bounds(0, 0, 50, 50) channel(\"a\")");
    setWidgetNumberProperty (node, VelmoraIds::visible, 0.5f);
    TestWidget hiddenFromTheStart (node, nullptr);
    EXPECT_FALSE (hiddenFromTheStart.isVisible());
}

TEST (VelmoraWidgetBase, AnEventSequencerIsNeverDisabledByItsActivity)
{
    auto node = parsedNode ("eventsequencer bounds(0, 0, 200, 100) channel(\"seq\")");
    setWidgetNumberProperty (node, VelmoraIds::active, 0.0f);
    TestWidget widget (node, nullptr);
    EXPECT_TRUE (widget.isEnabled());

    // The value goes through 1 because a juce::ValueTree reports no change when a property is set
    // to what it already holds. Writing 0 over the 0 from above would not exercise the change
    // handler.
    setWidgetNumberProperty (node, VelmoraIds::active, 1.0f);
    setWidgetNumberProperty (node, VelmoraIds::active, 0.0f);
    EXPECT_TRUE (widget.isEnabled());
    // The activity is still recorded in the member; just the enabled state of the component is
    // left alone.
    EXPECT_EQ (widget.active, 0);
}

TEST (VelmoraWidgetBase, RotatesAboutThePivotMeasuredFromTheWidgetsPosition)
{
    TestWidget widget (parsedNode ("rslider bounds(10, 20, 100, 50) channel(\"a\")"), nullptr);
    EXPECT_TRUE (widget.getTransform().isIdentity());

    // The pivot is in the node before the rotation is written. It is relative to the widget, so
    // with the position (10, 20) the pivot (50, 25) lies at (60, 45) in the parent's coordinates.
    setWidgetNumberProperty (widget.widgetData, VelmoraIds::pivotX, 50.0f);
    setWidgetNumberProperty (widget.widgetData, VelmoraIds::pivotY, 25.0f);
    setWidgetNumberProperty (widget.widgetData, VelmoraIds::rotate, 1.5708f);

    const auto transform = widget.getTransform();
    // The pivot itself must not move. The corner lies (-50, -25) from it; a quarter turn
    // clockwise, with y pointing down, maps (x, y) to (-y, x), giving (25, -50) and so the point
    // (85, -5).
    auto centre = juce::Point<float> (60.0f, 45.0f).transformedBy (transform);
    auto corner = juce::Point<float> (10.0f, 20.0f).transformedBy (transform);

    EXPECT_NEAR (centre.x, 60.0f, 1.0e-3f);
    EXPECT_NEAR (centre.y, 45.0f, 1.0e-3f);
    // The tolerance is wider than for the pivot because 1.5708 only approximates a quarter turn
    // and the error grows with the distance from the pivot.
    EXPECT_NEAR (corner.x, 85.0f, 1.0e-2f);
    EXPECT_NEAR (corner.y, -5.0f, 1.0e-2f);
}

TEST (VelmoraWidgetBase, ToFrontBringsTheWidgetForwardAndResetsTheRequest)
{
    juce::Component parent;
    TestWidget back (parsedNode ("rslider bounds(0, 0, 50, 50) channel(\"back\")"), nullptr);
    TestWidget front (parsedNode ("rslider bounds(0, 0, 50, 50) channel(\"front\")"), nullptr);
    parent.addAndMakeVisible (back);
    parent.addAndMakeVisible (front);
    // juce::Component orders its children from back to front, so index 0 is the rearmost and, with
    // two children, index 1 is the front.
    ASSERT_EQ (parent.getIndexOfChildComponent (&back), 0);
    EXPECT_EQ (getWidgetNumberProperty (back.widgetData, VelmoraIds::toFront), 0.0f);

    setWidgetNumberProperty (back.widgetData, VelmoraIds::toFront, 1.0f);
    EXPECT_EQ (parent.getIndexOfChildComponent (&back), 1);
    // The property acts as a request, not a lasting state. If it stayed at 1, the next write of 1
    // would be no change and the widget could not be raised again.
    EXPECT_EQ (getWidgetNumberProperty (back.widgetData, VelmoraIds::toFront), 0.0f);

    // A second request works as the first did.
    setWidgetNumberProperty (front.widgetData, VelmoraIds::toFront, 1.0f);
    EXPECT_EQ (parent.getIndexOfChildComponent (&front), 1);
    // This is the second request on the same widget, so it depends on the reset after the first
    // one.
    setWidgetNumberProperty (back.widgetData, VelmoraIds::toFront, 1.0f);
    EXPECT_EQ (parent.getIndexOfChildComponent (&back), 1);
}

TEST (VelmoraWidgetBase, AlphaSetsTheComponentsOpacity)
{
    TestWidget widget (parsedNode ("rslider bounds(0, 0, 50, 50) channel(\"a\")"), nullptr);
    EXPECT_FLOAT_EQ (widget.getAlpha(), 1.0f);

    setWidgetNumberProperty (widget.widgetData, VelmoraIds::alpha, 0.25f);
    // juce::Component keeps its opacity in 8 bits, so 0.25 is stored as 64 / 255, about 0.251. The
    // widget's own member keeps the exact value, hence the stricter check on it.
    EXPECT_NEAR (widget.getAlpha(), 0.25f, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ (widget.alpha, 0.25f);
}

TEST (VelmoraWidgetBase, WithoutAnEditorBoundsFollowTheNodeOnlyWhenAllowed)
{
    TestWidget widget (parsedNode ("rslider bounds(10, 20, 50, 60) channel(\"a\")"), nullptr);
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (10, 20, 50, 60));

    // The node takes the new value but the component stays where it is, because there is no editor
    // and updates have not been allowed.
    setWidgetNumberProperty (widget.widgetData, VelmoraIds::left, 30.0f);
    EXPECT_EQ (widget.getX(), 10);

    // Writing the permission is itself enough to apply the bounds, so the earlier left value of 30
    // takes effect now without being written again.
    setWidgetNumberProperty (widget.widgetData, VelmoraIds::allowBoundsUpdate, 1.0f);
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (30, 20, 50, 60));
}

TEST_F (EditorFixture, BoundsPositionAndSizeArraysMoveTheWidget)
{
    TestWidget widget (parsedNode ("rslider bounds(10, 20, 50, 60) channel(\"a\")"), &editor);

    setWidgetNumberProperty (widget.widgetData, VelmoraIds::left, 15.0f);
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (15, 20, 50, 60));

    // A size array replaces just the width and height; the left of 15 set before is kept.
    setWidgetProperty (widget.widgetData, VelmoraIds::size, numbers ({ 120, 40 }));
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (15, 20, 120, 40));

    // "pos" is read through "position", whatever "pos" holds.
    setWidgetProperty (widget.widgetData, VelmoraIds::position, numbers ({ 70, 80 }));
    setWidgetProperty (widget.widgetData, VelmoraIds::pos, "anything");
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (70, 80, 120, 40));

    // A bounds array sets all four values at once, and fractions are cut off, not rounded: 3.7
    // becomes 3.
    setWidgetProperty (widget.widgetData, VelmoraIds::bounds, numbers ({ 1, 2, 3.7, 4 }));
    EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
}

TEST_F (EditorFixture, MalformedBoundsArraysFallBackToThePlainBounds)
{
    struct Case
    {
        juce::Identifier property;
        juce::var value;
    };

    // The cases cover arrays that are too short or empty, elements that are not numbers, NaN, a
    // string that merely looks like a list, and a void value.
    const Case cases[]{ { VelmoraIds::bounds, numbers ({ 1, 2 }) },
                        { VelmoraIds::bounds, numbers ({ "a", "b", "c", "d" }) },
                        { VelmoraIds::bounds, "1, 2, 3, 4" },
                        { VelmoraIds::size, numbers ({ 5 }) },
                        { VelmoraIds::size, juce::var() },
                        { VelmoraIds::position, numbers ({ std::numeric_limits<double>::quiet_NaN(), 1 }) },
                        { VelmoraIds::position, numbers ({}) } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.property.toString() + " " + c.value.toString());
        TestWidget widget (parsedNode ("rslider bounds(10, 20, 50, 60) channel(\"a\")"), &editor);
        // Moving the component away first makes the fallback visible; otherwise it would already
        // stand at the expected bounds and a handler that did nothing would pass.
        widget.setBounds (0, 0, 1, 1);

        widget.widgetData.setProperty (c.property, c.value, nullptr);
        // Calling the handler directly runs it for this property whether or not the write above
        // counted as a change.
        widget.valueTreePropertyChanged (widget.widgetData, c.property);
        EXPECT_EQ (widget.getBounds(), juce::Rectangle<int> (10, 20, 50, 60));
    }
}

TEST (VelmoraWidgetBase, ChannelAndTextListsRepeatTheirFirstElement)
{
    auto node = parsedNode ("button bounds(0, 0, 50, 50) channel(\"freq\") text(\"Off\", \"On\")");
    TestWidget widget (node, nullptr);
    // The first element is appended once more at the end, so n elements give n + 1 entries. A
    // single channel can therefore be read at index 0 and index 1 alike.
    EXPECT_EQ (widget.channels, juce::StringArray ({ "freq", "freq" }));
    EXPECT_EQ (widget.texts, juce::StringArray ({ "Off", "On", "Off" }));

    // Both forms are accepted on a change, an array and a plain string, and the lists are rebuilt,
    // not extended.
    setWidgetProperty (node, VelmoraIds::channel, numbers ({ "x", "y" }));
    setWidgetProperty (node, VelmoraIds::text, "single");
    EXPECT_EQ (widget.channels, juce::StringArray ({ "x", "y", "x" }));
    EXPECT_EQ (widget.texts, juce::StringArray ({ "single", "single" }));
}

TEST (VelmoraWidgetBase, PopupTextPrefersTheWidgetsOwnTextThenAffixesThenTheLabel)
{
    TestWidget widget (parsedNode ("rslider bounds(0, 0, 50, 50) channel(\"a\")"), nullptr);
    // The widget's own text wins over everything else, so it is cleared to let the label and the
    // affixes be seen.
    widget.popupText = {};
    EXPECT_EQ (widget.formatPopupText (0.5, 2, "Gain", {}, {}), "Gain: 0.50");
    EXPECT_EQ (widget.formatPopupText (440.0, 1, "Gain", "f ", " Hz"), "f 440.0 Hz");

    // With affixes the value is plain: whole numbers for 0 decimals, however large.
    EXPECT_EQ (widget.formatPopupText (1234567.0, 0, "Gain", "$", {}), "$1234567");
    // One affix is enough to drop the label. The tiny value must come out as 0 and not in exponent
    // notation.
    EXPECT_EQ (widget.formatPopupText (0.000001, 0, "Gain", {}, " s"), "0 s");
    EXPECT_EQ (widget.formatPopupText (-2.5e7, 2, "Gain", "", "!"), "-25000000.00!");

    // The literal holds a backslash followed by the letter n. getCurrentPopupText returns these
    // two characters as stored, while formatPopupText turns them into a line break and ignores
    // value, label and affixes.
    setWidgetStringProperty (widget.widgetData, VelmoraIds::popupText, "two\\nlines");
    EXPECT_EQ (widget.getCurrentPopupText (widget.widgetData), "two\\nlines");
    EXPECT_EQ (widget.formatPopupText (0.5, 2, "Gain", "p", "q"), "two\nlines");
}

TEST (VelmoraWidgetBase, KindsSelectTheirImageProperty)
{
    struct Case
    {
        const char* kind;
        juce::Identifier property;
    };

    // Two kinds share the slider background property. Matching is case-sensitive, so "Buttonon"
    // gives a null identifier, as the empty kind does.
    for (const auto& c : { Case{ "groupbox", VelmoraIds::imggroupbox }, Case{ "buttonon", VelmoraIds::imgbuttonon },
                           Case{ "buttonoff", VelmoraIds::imgbuttonoff }, Case{ "buttonover", VelmoraIds::imgbuttonover },
                           Case{ "sliderbg", VelmoraIds::imgsliderbg }, Case{ "hsliderbg", VelmoraIds::imgsliderbg },
                           Case{ "slider", VelmoraIds::imgslider }, Case{ "Buttonon", {} }, Case{ "", {} } })
        EXPECT_EQ (VelmoraWidgetBase::getImagePropertyForKind (c.kind), c.property) << c.kind;
}

TEST (VelmoraWidgetBase, ImagePathsReachTheLookAndFeelOnlyForExistingFilesThatAreNotDocuments)
{
    TestFolder folder;
    // The content is deliberately no picture: the path is judged without decoding the file.
    const auto image = folder.write ("knob.png", "not really a picture");
    folder.write ("other.csd", "<CsoundSynthesizer></CsoundSynthesizer>");
    folder.folder.getChildFile ("pictures").createDirectory();
    // The document is never created on disk; its path serves to resolve relative image names
    // against its folder.
    const auto document = folder.folder.getChildFile ("Instrument.csd");

    struct Case
    {
        juce::String name;
        bool stored;
    };

    // The relative and the absolute name of the image must both end up as the same full path. The
    // folder "pictures" exists but is not a file.
    for (const auto& c : { Case{ "knob.png", true }, Case{ image.getFullPathName(), true }, Case{ "pictures", false },
                           Case{ "missing.png", false }, Case{ "other.csd", false }, Case{ "", false } })
    {
        SCOPED_TRACE (c.name);
        auto node = parsedNode ("button bounds(0, 0, 50, 50) channel(\"b\")");
        setWidgetStringProperty (node, VelmoraIds::csdfile, document.getFullPathName());
        setWidgetStringProperty (node, VelmoraIds::imgbuttonon, c.name);
        TestWidget widget (node, nullptr);

        widget.setImageFileProperties (&widget, node, "buttonon");
        EXPECT_EQ (widget.getProperties().contains (VelmoraIds::imgbuttonon), c.stored);

        if (c.stored)
            EXPECT_EQ (widget.getProperties()[VelmoraIds::imgbuttonon].toString(), image.getFullPathName());

        // The kind decides which property is read.
        widget.setImageFileProperties (&widget, node, "buttonoff");
        // The node holds an image for "buttonon" only, so asking for "buttonoff" must store
        // nothing, even in the cases where the first call did.
        EXPECT_FALSE (widget.getProperties().contains (VelmoraIds::imgbuttonoff));
    }
}
