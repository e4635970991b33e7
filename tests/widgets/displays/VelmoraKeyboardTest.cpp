/*
 * Checks the playable keyboard from its node settings through its painting to the sound it
 * triggers. The fixture tests hand the keyboard a fake host's `keyboardState`, press keys by
 * calling `noteOn` on that state, and read colours from a rendered image. The outline tests call
 * the static geometry functions with plain numbers and need no component. The end-to-end tests
 * open a whole instrument and follow a note both ways: from a mouse press into Csound, and from
 * incoming MIDI into the processor's keyboard state.
 */
#include <gtest/gtest.h>

#include "TestDisplay.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraKeyboard.h"

namespace
{
namespace Ids = VelmoraIds;

// The keyboards of one test share `host.keyboardState`, so a note left on by one would also show
// as pressed on the next.
struct KeyboardFixture : public ::testing::Test
{
    std::unique_ptr<VelmoraKeyboard> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraKeyboard> (WidgetTestSupport::parseNode (declaration), &host, host.keyboardState);
    }

    // The right and bottom edges are exclusive. The area may reach past the image: `getPixelAt`
    // returns transparent black there, which neither `isBlue` nor `isRed` accepts.
    static int countPixels (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> test)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (test (image.getPixelAt (x, y)))
                    ++count;
        return count;
    }

    FakeWidgetHost host;
};

// The limits on the other two channels keep white from counting as blue, while the margins leave
// room for slight blending.
bool isBlue (juce::Colour c)
{
    return c.getBlue() > 200 && c.getRed() < 60 && c.getGreen() < 60;
}

bool isRed (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60;
}

// `massign 0, 1` sends all MIDI channels to instr 1. The instrument reports its note number in the
// channel "lastnote" and plays at a fixed amplitude of 0.3, whatever the velocity, so a test can
// check both the note and its loudness.
const char* const noteOrchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\nmassign 0, 1\n"
                                  "instr 1\n"
                                  "inote notnum\n"
                                  "chnset inote, \"lastnote\"\n"
                                  "aout poscil 0.3, cpsmidinn (inote)\n"
                                  "outs aout, aout\n"
                                  "endin\n";
} // namespace

//==============================================================================
TEST_F (KeyboardFixture, ValuePlacesTheKeyboardByItsScrollButtons)
{
    auto fixed = make ("keyboard bounds(0, 0, 400, 80) value(36) scrollbars(0)");
    // Without scroll buttons the value cuts the range itself, so notes below 36 are not on the
    // keyboard. With them, as below, the range stays 0 to 127 and the value merely sets the first
    // visible key.
    EXPECT_EQ (fixed->getRangeStart(), 36);
    EXPECT_EQ (fixed->getRangeEnd(), 127);
    EXPECT_EQ (fixed->getLowestVisibleKey(), 36);

    auto scrolling = make ("keyboard bounds(0, 0, 400, 80) value(36) scrollbars(1)");
    EXPECT_EQ (scrolling->getRangeStart(), 0);
    EXPECT_EQ (scrolling->getRangeEnd(), 127);
    EXPECT_EQ (scrolling->getLowestVisibleKey(), 36);

    // Out-of-range values are held to the MIDI notes.
    EXPECT_EQ (make ("keyboard bounds(0, 0, 400, 80) value(300) scrollbars(0)")->getRangeStart(), 127);
    EXPECT_EQ (make ("keyboard bounds(0, 0, 400, 80) value(-5) scrollbars(1)")->getLowestVisibleKey(), 0);
}

TEST_F (KeyboardFixture, ConfigurationFromTheNode)
{
    auto keyboard = make ("keyboard bounds(0, 0, 400, 80) keyWidth(20) middleC(4) keypressBaseOctave(5) blackNoteLength(0.5)");
    EXPECT_EQ (keyboard->getName(), getWidgetStringProperty (keyboard->widgetData, Ids::name));
    EXPECT_EQ (keyboard->getOrientation(), juce::KeyboardComponentBase::horizontalKeyboard);
    EXPECT_EQ (keyboard->getKeyWidth(), 20.0f);
    EXPECT_EQ (keyboard->getOctaveForMiddleC(), 4);
    EXPECT_FLOAT_EQ (keyboard->getBlackNoteLengthProportion(), 0.5f);
    EXPECT_TRUE (keyboard->getWantsKeyboardFocus());
    EXPECT_TRUE (keyboard->getMouseClickGrabsKeyboardFocus());
    // The shadow is expected to be invisible although the declaration says nothing about it.
    EXPECT_TRUE (keyboard->findColour (juce::MidiKeyboardComponent::shadowColourId).isTransparent());

    auto vertical = make ("keyboard bounds(0, 0, 80, 400) kind(\"vertical\")");
    EXPECT_EQ (vertical->getOrientation(), juce::KeyboardComponentBase::verticalKeyboardFacingRight);

    // The node is changed after construction to show that the orientation is not fixed when the
    // keyboard is made.
    setWidgetStringProperty (vertical->widgetData, Ids::kind, "horizontal");
    EXPECT_EQ (vertical->getOrientation(), juce::KeyboardComponentBase::horizontalKeyboard);

    // A key never narrower than a pixel; the note names keep the width the keyboard was made with.
    setWidgetNumberProperty (keyboard->widgetData, Ids::keyWidth, 0.5f);
    EXPECT_EQ (keyboard->getKeyWidth(), 1.0f);
    // The live width and the remembered one part ways here: 1 pixel now, 20 at construction.
    EXPECT_EQ (keyboard->constructionKeyWidth, 20.0f);

    // Keys narrower than a pixel at creation, or octaves JUCE cannot map, do not break the keyboard.
    auto odd = make ("keyboard bounds(0, 0, 400, 80) keyWidth(0) keypressBaseOctave(99)");
    // Width 0 is held to one pixel. For octave 99, getting this far without a failure is the whole
    // check.
    EXPECT_EQ (odd->getKeyWidth(), 1.0f);
}

TEST_F (KeyboardFixture, ColoursComeFromTheNodeAndFollowIt)
{
    auto keyboard = make ("keyboard bounds(0, 0, 400, 80) colour:0(255, 0, 0) keyDownColour(0, 0, 255)");
    // Both `colour:0` and `keyDownColour` are given, in different colours, so this also settles
    // which of them supplies the overlay of pressed keys.
    EXPECT_EQ (keyboard->findColour (juce::MidiKeyboardComponent::keyDownOverlayColourId), juce::Colour (0, 0, 255));

    // Colour texts have alpha first: "ff00ff00" is opaque green, which equals the three-argument
    // `juce::Colour (0, 255, 0)`.
    setWidgetStringProperty (keyboard->widgetData, Ids::mouseDownKeyOutlineColour, "ff00ff00");
    EXPECT_EQ (keyboard->outlineColour, juce::Colour (0, 255, 0));
    setWidgetStringProperty (keyboard->widgetData, Ids::whiteNoteColour, "ff102030");
    EXPECT_EQ (keyboard->findColour (juce::MidiKeyboardComponent::whiteNoteColourId), juce::Colour (0x10, 0x20, 0x30));
}

TEST_F (KeyboardFixture, PressedWhiteKeysAreFilledAndOutlinedOnlyWithAThickness)
{
    // Key-down, outline and white-key colours are far apart so that `isBlue` and `isRed` can tell
    // fill from outline. The transparent mouse-over colour adds no tint of its own.
    const juce::String keys ("keyboard bounds(0, 0, 420, 80) value(48) scrollbars(0) keyWidth(30) "
                             "keyDownColour(0, 0, 255) mouseDownKeyOutlineColour(255, 0, 0) whiteNoteColour(255, 255, 255) mouseOverKeyColour(0, 0, 0, 0)");

    struct Case
    {
        const char* thickness;
        bool outlined;
    };

    for (const auto& c : { Case{ "0", false }, Case{ "1", true } })
    {
        auto keyboard = make (keys + " outlineThickness(" + c.thickness + ")");
        host.keyboardState.noteOn (1, 50, 1.0f); // D, the second white key
        const auto key = keyboard->getRectangleForKey (50).toNearestInt();
        const auto image = LookAndFeelRendering::renderOnBlack (*keyboard);
        // The image is already taken, so releasing the note cannot alter it. Without the release,
        // the second case would start with the key still down.
        host.keyboardState.allNotesOff (1);

        // The lower half of the key, below its black neighbours, shows the key-down colour.
        EXPECT_TRUE (isBlue (image.getPixelAt (key.getCentreX(), key.getBottom() - 10))) << c.thickness;

        // Two extra pixels on each side catch a stroke that lies on the key's edge or just outside
        // it.
        const auto outline = countPixels (image, key.expanded (2), isRed);
        EXPECT_EQ (outline > 0, c.outlined) << c.thickness << ": " << outline;

        // Only the pressed key is outlined.
        const auto other = keyboard->getRectangleForKey (55).toNearestInt();
        // 55 is a white key three places to the right of the pressed one. Shrinking its area by 4
        // pixels limits the count to its inside.
        EXPECT_EQ (countPixels (image, other.reduced (4), isRed), 0) << c.thickness;
    }
}

TEST_F (KeyboardFixture, PressedBlackKeysKeepTheirColour)
{
    auto keyboard = make ("keyboard bounds(0, 0, 420, 80) value(48) scrollbars(0) keyWidth(30) outlineThickness(1) "
                          "keyDownColour(0, 0, 255) blackNoteColour(0, 200, 0) mouseDownKeyOutlineColour(255, 0, 0) mouseOverKeyColour(0, 0, 0, 0)");
    host.keyboardState.noteOn (1, 49, 1.0f);
    const auto key = keyboard->getRectangleForKey (49).toNearestInt();
    const auto image = LookAndFeelRendering::renderOnBlack (*keyboard);
    host.keyboardState.allNotesOff (1);

    // A third of the way down is inside the body of the key, clear of its edges where the outline
    // runs.
    const auto centre = image.getPixelAt (key.getCentreX(), key.getY() + key.getHeight() / 3);
    // The limits are loose so that some shading of the green 200 is allowed, while a blue key-down
    // fill would still fail.
    EXPECT_GT (centre.getGreen(), 150);
    EXPECT_LT (centre.getBlue(), 60);
    // The search area is a full key width larger on each side: it asks whether an outline was
    // drawn around the key, not exactly where.
    EXPECT_GT (countPixels (image, key.expanded (keyboard->getKeyWidth()), isRed), 0);
}

TEST_F (KeyboardFixture, TheLastNoteAloneHasASeparatorOnItsRight)
{
    // From 120 to 127 there are five white keys, 150 pixels in all, so half of the 300 pixels
    // stays empty and a line to the right of the last key has room to show.
    auto keyboard = make ("keyboard bounds(0, 0, 300, 80) value(120) scrollbars(0) keyWidth(30) lineThickness(3) "
                          "keySeparatorColour(255, 0, 0) whiteNoteColour(255, 255, 255)");
    const auto image = LookAndFeelRendering::renderOnBlack (*keyboard);
    const auto last = keyboard->getRectangleForKey (127).toNearestInt();
    const auto previous = keyboard->getRectangleForKey (124).toNearestInt();

    const int y = last.getBottom() - 5;
    EXPECT_TRUE (isRed (image.getPixelAt (last.getX() + 1, y)));
    EXPECT_TRUE (isRed (image.getPixelAt (last.getRight() + 1, y)));
    // Separators start at the left edge of a key. 124 spans 60 to 90, so its neighbour's line
    // begins at 90, and pixel 86 has to be free of red.
    EXPECT_FALSE (isRed (image.getPixelAt (previous.getRight() - 4, y)));
}

//==============================================================================
TEST (KeyboardOutline, CornersFollowTheBlackNeighbours)
{
    // The key spans 100 to 120 across and 0 to 80 down. With `half` at 7, a black key on the left
    // cuts it at 107 and one on the right at 113.
    const juce::Rectangle<float> key (100.0f, 0.0f, 20.0f, 80.0f);
    // The two lengths differ so that the expected corners reveal which was used: 64, cut on the
    // left alone, takes 45, whereas 62, cut on both sides, takes 50 for both.
    const float half = 7.0f, next = 50.0f, previous = 45.0f;

    struct Case
    {
        int note;
        std::vector<juce::Point<float>> corners;
        std::vector<float> radii;
    };

    // Corners run clockwise from the top left, and each radius belongs to the corner at the same
    // index. 53 has the shape of 60 and 83 that of 64, but they add a radius of 15, to the left
    // corners of 53 and the right corners of 83. The inner corner of a cut has radius 10, as do
    // the bottom corners of the black key 61.
    const Case cases[] = {
        { 60, { { 100, 0 }, { 113, 0 }, { 113, 50 }, { 120, 50 }, { 120, 80 }, { 100, 80 } }, { 0, 0, 10, 0, 0, 0 } },
        { 62, { { 107, 0 }, { 113, 0 }, { 113, 50 }, { 120, 50 }, { 120, 80 }, { 100, 80 }, { 100, 50 }, { 107, 50 } }, { 0, 0, 10, 0, 0, 0, 0, 10 } },
        { 64, { { 107, 0 }, { 120, 0 }, { 120, 80 }, { 100, 80 }, { 100, 45 }, { 107, 45 } }, { 0, 0, 0, 0, 0, 10 } },
        { 61, { { 100, 0 }, { 120, 0 }, { 120, 80 }, { 100, 80 } }, { 0, 0, 10, 10 } },
        { 53, { { 100, 0 }, { 113, 0 }, { 113, 50 }, { 120, 50 }, { 120, 80 }, { 100, 80 } }, { 15, 0, 10, 0, 0, 15 } },
        { 83, { { 107, 0 }, { 120, 0 }, { 120, 80 }, { 100, 80 }, { 100, 45 }, { 107, 45 } }, { 0, 15, 15, 0, 0, 10 } },
    };

    for (const auto& c : cases)
    {
        const auto points = VelmoraKeyboard::getKeyOutline (c.note, key, half, next, previous);
        // Stops the test on a different corner count, because the loop below indexes the expected
        // values by the size of the result.
        ASSERT_EQ (points.size(), c.corners.size()) << c.note;

        for (size_t i = 0; i < points.size(); ++i)
        {
            EXPECT_EQ (juce::Point<float> (points[i].x, points[i].y), c.corners[i]) << c.note << " corner " << i;
            EXPECT_EQ (points[i].radius, c.radii[i]) << c.note << " corner " << i;
        }
    }
}

TEST (KeyboardOutline, EdgeDirectionsAndRoundedCorners)
{
    // 61 is a black key, so the outline is its plain rectangle and the three measures for cuts can
    // be zero.
    const auto points = VelmoraKeyboard::getKeyOutline (61, { 0.0f, 0.0f, 40.0f, 60.0f }, 0.0f, 0.0f, 0.0f);

    // Right along the top, down the right side, left along the bottom, up the left side.
    EXPECT_EQ (VelmoraKeyboard::getEdgeDirection (points, 0), 1);
    EXPECT_EQ (VelmoraKeyboard::getEdgeDirection (points, 1), 3);
    EXPECT_EQ (VelmoraKeyboard::getEdgeDirection (points, 2), 0);
    // The last edge wraps around, from corner 3 back to corner 0.
    EXPECT_EQ (VelmoraKeyboard::getEdgeDirection (points, 3), 2);
    // Two equal corners make an edge without length, which has its own code, 4, beside the four
    // directions.
    EXPECT_EQ (VelmoraKeyboard::getEdgeDirection ({ { 1, 1, 0 }, { 1, 1, 0 } }, 0), 4);

    const auto path = VelmoraKeyboard::createRoundedOutline (points);
    EXPECT_EQ (path.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 40.0f, 60.0f));

    // The top corners are square, the bottom ones rounded by 10.
    EXPECT_TRUE (path.contains (0.5f, 0.5f));
    EXPECT_TRUE (path.contains (39.5f, 0.5f));
    // For a circular corner of radius 10 the centre is (30, 50). (39, 59) is about 12.7 away and
    // falls outside, whereas (35, 55), about 7.1 away, is still inside.
    EXPECT_FALSE (path.contains (39.0f, 59.0f));
    EXPECT_FALSE (path.contains (1.0f, 59.0f));
    EXPECT_TRUE (path.contains (35.0f, 55.0f));
}

//==============================================================================
TEST (VelmoraKeyboardEndToEnd, AMousePressPlaysANoteIntoTheEngine)
{
    // The window has to be placed on a screen, so without one the test is skipped rather than
    // failed.
    if (! prepareTestDisplay() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    WidgetTestSupport::OpenInstrument instrument (noteOrchestra, "form size(500, 120)\n"
                                                                 "keyboard bounds(10, 10, 420, 80) value(48) scrollbars(0) keyWidth(30)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);
    // Child 0 of the widget tree is the form and child 1 the keyboard. Its name is read from the
    // node because the declaration gives none.
    auto* keyboard = instrument.find<VelmoraKeyboard> (getWidgetStringProperty (instrument.processor->getWidgetTree().getChild (1), Ids::name));
    ASSERT_NE (keyboard, nullptr);

    // Mouse positions count only inside a window on the screen.
    instrument.editor->addToDesktop (0);
    instrument.editor->setVisible (true);

    // Exact silence before the press ties the sound measured later to the mouse.
    EXPECT_EQ (renderInBlocks (*instrument.processor, 512, 64).getMagnitude (0, 0, 512), 0.0f);

    const auto key = keyboard->getRectangleForKey (52); // E, clear of black keys at its lower end
    const juce::Point<float> press (key.getCentreX(), key.getBottom() - 5.0f);
    keyboard->mouseDown (WidgetTestSupport::mouseAt (*keyboard, press, press));
    EXPECT_TRUE (instrument.processor->getKeyboardState().isNoteOn (1, 52));

    const auto sound = renderInBlocks (*instrument.processor, 4096, 64);
    EXPECT_EQ (instrument.channel ("lastnote"), 52.0);
    // Measures the second half of the 4096 samples, by which time the note has had time to start.
    // The limit 0.1 lies well below the amplitude of 0.3.
    EXPECT_GT (sound.getMagnitude (0, 2048, 2048), 0.1f);

    keyboard->mouseUp (WidgetTestSupport::mouseAt (*keyboard, press, press));
    EXPECT_FALSE (instrument.processor->getKeyboardState().isNoteOn (1, 52));
    // Takes the editor off the desktop before the instrument that owns it is destroyed.
    instrument.editor->removeFromDesktop();
}

TEST (VelmoraKeyboardEndToEnd, IncomingNotesShowOnTheKeys)
{
    WidgetTestSupport::OpenInstrument instrument (noteOrchestra, "form size(500, 120)\nkeyboard bounds(10, 10, 420, 80)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);

    juce::MidiBuffer incoming;
    // The cast selects the overload that takes a velocity from 0 to 127; the other takes a float
    // from 0 to 1.
    incoming.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    renderInBlocks (*instrument.processor, 256, 64, incoming);

    // The message thread takes incoming notes over from the audio thread on its next poll.
    for (int i = 0; i < 100 && ! instrument.processor->getKeyboardState().isNoteOn (1, 64); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    // The loop above gives up after 100 rounds of 20 ms, about two seconds, so a lost note fails
    // here instead of hanging the test.
    EXPECT_TRUE (instrument.processor->getKeyboardState().isNoteOn (1, 64));
}

TEST (VelmoraKeyboardEndToEnd, OnlyOneKeyboardIsMadePerForm)
{
    WidgetTestSupport::OpenInstrument instrument (noteOrchestra, "form size(500, 300)\n"
                                                                 "keyboard bounds(10, 10, 420, 80)\n"
                                                                 "keyboard bounds(10, 100, 420, 80)");
    int keyboards = 0;

    for (auto* component : instrument.editor->components)
        if (dynamic_cast<VelmoraKeyboard*> (component) != nullptr)
            ++keyboards;

    // The second declaration is passed over without stopping the form from opening.
    EXPECT_EQ (keyboards, 1);
}
