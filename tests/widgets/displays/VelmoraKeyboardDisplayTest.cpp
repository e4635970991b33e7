/*
 * Checks a keyboard that lights the notes listed in its node but plays none: painting, scrolling,
 * mouse handling, configuration, and notes sent over a Csound channel. Most tests build the
 * display from a declaration string, change its `widgetData` and look at the result straight away,
 * so a property change has to take effect without any message being dispatched. What is lit is
 * judged from pixels: `litNotes` renders the component once and probes the fully visible keys at
 * the points `pointOnKey` picks. That works because the default declaration gives blue to the
 * shown notes alone.
 */
#include <gtest/gtest.h>

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraKeyboardDisplay.h"

namespace
{
namespace Ids = VelmoraIds;
using LookAndFeelRendering::isBlueDominant;

/** White keys, black keys and the shown-note colour are told apart by their dominant channel. */
const juce::String plainKeys ("keyboarddisplay bounds(0, 0, 420, 80) value(48) keyWidth(30) "
                              "whiteNoteColour(255, 255, 255) blackNoteColour(0, 0, 0) mouseOverKeyColour(0, 0, 255) "
                              "keySeparatorColour(0, 0, 0, 0)");

// GoogleTest builds a new fixture for each test, so neither the host nor its keyboard state
// carries notes from one test into the next.
struct KeyboardDisplayFixture : public ::testing::Test
{
    std::unique_ptr<VelmoraKeyboardDisplay> make (const juce::String& declaration = plainKeys)
    {
        return std::make_unique<VelmoraKeyboardDisplay> (WidgetTestSupport::parseNode (declaration), &host);
    }

    // The displays receive a pointer to this host. They are locals of the test bodies, so the
    // host, being a fixture member, outlives them.
    FakeWidgetHost host;
};

/** The point of a key that no other key covers: the lower end of a white key, the middle of a black one. */
juce::Point<int> pointOnKey (MidiKeyboardDisplay& display, int note)
{
    const auto key = display.getRectangleForKey (note);

    if (juce::MidiMessage::isMidiNoteBlack (note))
        return key.getCentre().toInt();

    // Five pixels up from the bottom edge lies below the black keys. This holds for a horizontal
    // keyboard only; a vertical one would need another point.
    return { (int) key.getCentreX(), (int) key.getBottom() - 5 };
}

/** The notes drawn in the shown-note colour among those fully on screen, as the keyboard paints. */
juce::Array<int> litNotes (MidiKeyboardDisplay& display)
{
    // One image serves all the probes below, so the result describes a single paint.
    const auto image = LookAndFeelRendering::renderOnBlack (display);
    juce::Array<int> lit;

    for (int note = 0; note < 128; ++note)
    {
        const auto key = display.getRectangleForKey (note);

        // A key cut off by the edge could have its probe point outside the image, so it is skipped
        // rather than reported as unlit. With the default declaration, 14 white keys of 30 pixels
        // fill the 420 pixels exactly, and notes 48 to 71 are examined.
        if (key.getX() >= 0.0f && key.getRight() <= (float) display.getWidth())
        {
            const auto point = pointOnKey (display, note);

            if (isBlueDominant (image.getPixelAt (point.x, point.y)))
                lit.add (note);
        }
    }

    return lit;
}

// Builds the array form of the property value; the steps below show that a bare number or text is
// accepted too.
juce::var noteList (std::initializer_list<int> notes)
{
    juce::Array<juce::var> list;

    for (auto note : notes)
        list.add (note);

    return list;
}
} // namespace

//==============================================================================
TEST_F (KeyboardDisplayFixture, KeyPressedNamesTheLitNotes)
{
    auto display = make();
    EXPECT_TRUE (litNotes (*display).isEmpty()) << "a node that lists nothing lights nothing";

    // The steps run in order on one display, and some depend on the step before: the empty list is
    // expected to leave 61 and 66 lit, and -1 then has keys to clear.
    const struct
    {
        const char* what;
        juce::var keyPressed;
        juce::Array<int> lit;
    } steps[]{
        { "a chord, one note twice", noteList ({ 60, 64, 67, 60 }), { 60, 64, 67 } },
        { "a new list replaces the old", noteList ({ 62 }), { 62 } },
        { "black keys light as well", noteList ({ 61, 66 }), { 61, 66 } },
        { "an empty list keeps the keys", juce::var (juce::Array<juce::var>()), { 61, 66 } },
        { "a note that does not exist clears them", noteList ({ -1 }), {} },
        { "a single number", juce::var (48), { 48 } },
        { "a single text", juce::var ("71"), { 71 } },
    };

    for (const auto& step : steps)
    {
        // Writing to the node is the whole trigger; the keys are rendered right after it, with no
        // explicit refresh.
        setWidgetProperty (display->widgetData, Ids::keyPressed, step.keyPressed);
        EXPECT_EQ (litNotes (*display), step.lit) << step.what;
    }
}

TEST_F (KeyboardDisplayFixture, OnlyKeysWhoseHighlightChangesAreRepainted)
{
    auto display = make();
    // Sets the list directly, bypassing the node, so that the return value of `refreshShownNotes`
    // can be checked by itself: the notes whose state changed since the last refresh.
    display->shownNotes = { 60, 200, -5, 64 };
    EXPECT_EQ (display->refreshShownNotes(), juce::Array<int> ({ 60, 64 })) << "notes off the keyboard are ignored";
    EXPECT_TRUE (display->isNoteShown (60));
    EXPECT_FALSE (display->isNoteShown (200));

    EXPECT_TRUE (display->refreshShownNotes().isEmpty()) << "the same notes again";

    display->shownNotes = { 64, 67 };
    // Going from 60, 64 to 64, 67 switches 60 off and 67 on. 64 is in both lists and is not
    // reported. The array comparison also fixes the order, lower note first.
    EXPECT_EQ (display->refreshShownNotes(), juce::Array<int> ({ 60, 67 }));
    EXPECT_FALSE (display->isNoteShown (60));
}

TEST_F (KeyboardDisplayFixture, ANoteScrolledOutOfViewIsLitWhenScrolledTo)
{
    auto display = make();
    setWidgetProperty (display->widgetData, Ids::keyPressed, noteList ({ 96 }));
    // Empty because 96 lies to the right of the last visible key, 71, not because the note was
    // dropped.
    EXPECT_TRUE (litNotes (*display).isEmpty());

    // From 91 the white keys are 91, 93, 95, 96, which puts 96 at 90 to 120 pixels, fully inside
    // the view.
    display->setLowestVisibleKey (91);
    EXPECT_EQ (litNotes (*display), juce::Array<int> ({ 96 }));
}

TEST_F (KeyboardDisplayFixture, MouseClicksNeitherPlayNorChangeTheKeys)
{
    auto display = make();
    setWidgetProperty (display->widgetData, Ids::keyPressed, noteList ({ 64 }));
    const auto before = litNotes (*display);

    for (int note : { 60, 64, 61 })
    {
        const auto point = pointOnKey (*display, note).toFloat();
        display->mouseMove (WidgetTestSupport::mouseAt (*display, point));
        display->mouseDown (WidgetTestSupport::mouseAt (*display, point));
        // The drag ends 30 pixels to the right, one white key further on, so a glide onto a
        // neighbouring key is covered as well. The pixels are compared while the button is still
        // down, since a highlight that vanished on release would otherwise go unnoticed.
        display->mouseDrag (WidgetTestSupport::mouseAt (*display, point + juce::Point<float> (30.0f, 0.0f), point));
        EXPECT_EQ (litNotes (*display), before) << note;
        display->mouseUp (WidgetTestSupport::mouseAt (*display, point));
    }

    EXPECT_EQ (litNotes (*display), before);

    // The mask 0xffff covers all 16 MIDI channels, so a note started on any of them would be
    // found.
    for (int note = 0; note < 128; ++note)
        EXPECT_FALSE (host.keyboardState.isNoteOnForChannels (0xffff, note)) << note;
}

TEST_F (KeyboardDisplayFixture, TheWheelAndTheScrollButtonsMoveTheKeys)
{
    auto display = make ("keyboarddisplay bounds(0, 0, 300, 80) value(50) scrollbars(1) keyWidth(20)");
    ASSERT_EQ (display->getLowestVisibleKey(), 50);

    // The buttons are reached by child index, 0 for down and 1 for up, so adding another child in
    // front of them would break these casts.
    auto* scrollDown = dynamic_cast<juce::Button*> (display->getChildComponent (0));
    auto* scrollUp = dynamic_cast<juce::Button*> (display->getChildComponent (1));
    ASSERT_NE (scrollDown, nullptr);
    ASSERT_NE (scrollUp, nullptr);
    EXPECT_TRUE (scrollDown->isVisible());
    EXPECT_TRUE (scrollUp->isVisible());

    // A click goes to the next C in its direction, not by a fixed distance: from 50 down to 48 or
    // up to 60. From 12, already a C, it goes down to 0, and at 0 it stays.
    const struct
    {
        int from;
        juce::Button* button;
        int to;
    } clicks[]{ { 50, scrollDown, 48 }, { 50, scrollUp, 60 }, { 0, scrollDown, 0 }, { 12, scrollDown, 0 } };

    for (const auto& click : clicks)
    {
        display->setLowestVisibleKey (click.from);
        click.button->triggerClick();
        // `triggerClick` only posts a message, so the click has no effect until the message loop
        // has run.
        WidgetTestSupport::dispatchMessages (30);
        EXPECT_EQ (display->getLowestVisibleKey(), click.to) << click.from << (click.button == scrollUp ? " up" : " down");
    }

    display->setLowestVisibleKey (60);
    juce::MouseWheelDetails wheel{};
    // A negative horizontal delta moves towards higher notes. The direction alone is checked, not
    // the distance.
    wheel.deltaX = -0.5f;
    display->mouseWheelMove (WidgetTestSupport::mouseAt (*display, { 100.0f, 40.0f }), wheel);
    EXPECT_GT (display->getLowestVisibleKey(), 60);

    // Without scroll buttons all keys lie still.
    auto fixed = make ("keyboarddisplay bounds(0, 0, 300, 80) value(50) scrollbars(0) keyWidth(20)");
    // The buttons still exist as children; they are just hidden.
    EXPECT_FALSE (fixed->getChildComponent (0)->isVisible());
    EXPECT_FALSE (fixed->getChildComponent (1)->isVisible());
}

TEST_F (KeyboardDisplayFixture, ConfigurationComesFromTheNode)
{
    // The second case goes below the limits: value -20 is held to note 0 and a key width of 0.2 to
    // one pixel. It also leaves out `middleC`, which gives C3 for note 60.
    const struct
    {
        const char* declaration;
        juce::KeyboardComponentBase::Orientation orientation;
        float keyWidth;
        int lowestKey;
        const char* middleCName;
    } cases[]{
        { "keyboarddisplay bounds(0, 0, 300, 80) value(36) middleC(4) keyWidth(20) scrollbars(1)",
          juce::KeyboardComponentBase::horizontalKeyboard, 20.0f, 36, "C4" },
        { "keyboarddisplay bounds(0, 0, 80, 300) kind(\"vertical\") value(-20) keyWidth(0.2) scrollbars(1)",
          juce::KeyboardComponentBase::verticalKeyboardFacingRight, 1.0f, 0, "C3" },
    };

    for (const auto& c : cases)
    {
        auto display = make (c.declaration);
        EXPECT_EQ (display->getName(), getWidgetStringProperty (display->widgetData, Ids::name));
        EXPECT_EQ (display->getOrientation(), c.orientation) << c.declaration;
        EXPECT_EQ (display->getKeyWidth(), c.keyWidth) << c.declaration;
        EXPECT_EQ (display->getLowestVisibleKey(), c.lowestKey) << c.declaration;
        EXPECT_EQ (display->getWhiteNoteText (60), c.middleCName) << c.declaration;
        // 62 is a D; it gets no label, unlike the C above.
        EXPECT_TRUE (display->getWhiteNoteText (62).isEmpty());
    }

    // Orientation and colours follow the node; the key width stays as built.
    auto display = make();
    setWidgetStringProperty (display->widgetData, Ids::kind, "vertical");
    EXPECT_EQ (display->getOrientation(), juce::KeyboardComponentBase::verticalKeyboardFacingRight);
    setWidgetNumberProperty (display->widgetData, Ids::keyWidth, 10.0f);
    // `VelmoraKeyboard` differs here: its key width does follow the node.
    EXPECT_EQ (display->getKeyWidth(), 30.0f);
}

TEST_F (KeyboardDisplayFixture, TheShownNoteColourFollowsTheNode)
{
    auto display = make();
    setWidgetProperty (display->widgetData, Ids::keyPressed, noteList ({ 62 }));
    // The text form of a colour is hexadecimal with alpha first, so this is opaque green.
    setWidgetStringProperty (display->widgetData, Ids::mouseOverKeyColour, "ff00ff00");

    const auto image = LookAndFeelRendering::renderOnBlack (*display);
    const auto point = pointOnKey (*display, 62);
    EXPECT_TRUE (LookAndFeelRendering::isGreenDominant (image.getPixelAt (point.x, point.y)));
    EXPECT_TRUE (litNotes (*display).isEmpty()) << "no key keeps the old colour";
}

//==============================================================================
TEST (VelmoraKeyboardDisplayEndToEnd, TheInstrumentLightsTheNotesItLists)
{
    // The chord at the start, a single note a second later.
    const auto orchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                           "instr 1\n"
                           "chnset \"keyPressed(60, 64, 67)\", \"notesIdent\"\n"
                           "endin\n"
                           "instr 2\n"
                           "chnset \"keyPressed(62)\", \"notesIdent\"\n"
                           "endin\n"
                           "schedule 1, 0, 0.1\n"
                           "schedule 2, 1, 0.1\n";

    WidgetTestSupport::OpenInstrument instrument (orchestra, "form size(500, 120)\n" + plainKeys + " identChannel(\"notesIdent\")");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    VelmoraKeyboardDisplay* display = nullptr;

    // Keeps the last match, which is enough because the form declares one such display.
    for (auto* component : instrument.editor->components)
        if (auto* found = dynamic_cast<VelmoraKeyboardDisplay*> (component))
            display = found;

    ASSERT_NE (display, nullptr);
    EXPECT_TRUE (litNotes (*display).isEmpty());

    instrument.letWidgetsFollowChannels();
    EXPECT_EQ (litNotes (*display), juce::Array<int> ({ 60, 64, 67 }));

    // At a sample rate of 44100 this is one second, the start time of instr 2, whose list then
    // replaces the chord.
    instrument.play (44100);
    instrument.letWidgetsFollowChannels();
    EXPECT_EQ (litNotes (*display), juce::Array<int> ({ 62 }));
}
