/*
 * Feeds the editor made-up mouse, wheel, key and drop events and reads back the channels through
 * which the instrument sees them. Most tests share a fixture with one slider and call the handlers
 * directly, so they need no window; only the pointer position test opens one, because that
 * position comes from the desktop and not from the event. The latency test loads a document of its
 * own and follows a form property through to the processor.
 */
#include "EditorTestWidgets.h"

#include "TestDisplay.h"
#include "model/VelmoraIdentifiers.h"

namespace
{
juce::MouseEvent eventOn (juce::Component& component, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    // Position, pressure and tilt are all zero, and the same component is both target and
    // originator, so a handler can tell events apart only by component and modifiers.
    return { juce::Desktop::getInstance().getMainMouseSource(), {}, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, {}, now, 1, false };
}

juce::String stringChannel (VelmoraPluginProcessor& processor, const juce::String& name)
{
    // The engine call is given no size, so the text and its terminator have to fit these 256
    // bytes.
    char text[256]{};
    processor.getCsound()->GetStringChannel (name.toRawUTF8(), text);
    return text;
}

struct InputFixture : public ::testing::Test
{
    // Members are built in this order and destroyed in reverse, so the processor is there for the
    // editor's whole life.
    LoadedDocument document{ "form size(400, 300)\nrslider bounds(10, 10, 50, 50) channel(\"gain_ch\")" };
    VelmoraPluginEditor editor{ document.processor, factoryWithTestWidgets ({ "rslider" }) };
};
} // namespace

TEST_F (InputFixture, OnlyTheFirstHeldButtonIsReported)
{
    auto both = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::rightButtonModifier);
    // With left and right held at once the left button wins and the right channel stays 0.
    editor.mouseDown (eventOn (editor.form, both));
    EXPECT_EQ (document.channel ("MOUSE_DOWN_LEFT"), 1.0);
    EXPECT_EQ (document.channel ("MOUSE_DOWN_RIGHT"), 0.0);

    editor.mouseDown (eventOn (editor.form, juce::ModifierKeys (juce::ModifierKeys::middleButtonModifier)));
    EXPECT_EQ (document.channel ("MOUSE_DOWN_MIDDLE"), 1.0);
    // The release carries the same two modifiers and goes through the same choice, so it clears
    // the left channel that the press had set.
    editor.mouseUp (eventOn (editor.form, both));
    EXPECT_EQ (document.channel ("MOUSE_DOWN_LEFT"), 0.0);
}

TEST_F (InputFixture, MovingOverAWidgetNamesItsChannel)
{
    auto* widget = editor.findComponentByName ("gain_ch");
    ASSERT_NE (widget, nullptr);
    editor.mouseMove (eventOn (*widget, {}));
    EXPECT_EQ (stringChannel (document.processor, "CURRENT_WIDGET"), "gain_ch");

    // A component without a name leaves the channel as it was, while a named one that is no widget
    // of the document clears it.
    juce::Component unnamedChild, strangerChild ("stranger");
    editor.mouseMove (eventOn (unnamedChild, {}));
    EXPECT_EQ (stringChannel (document.processor, "CURRENT_WIDGET"), "gain_ch");
    editor.mouseMove (eventOn (strangerChild, {}));
    EXPECT_EQ (stringChannel (document.processor, "CURRENT_WIDGET"), "");
}

TEST_F (InputFixture, WheelDeltasAreDividedByTheZoom)
{
    // Step 5 is a scale of 1.5, so 0.3 becomes 0.2 and -0.6 becomes -0.4. The tolerance covers the
    // float division.
    editor.setZoomFactor (5);
    juce::MouseWheelDetails wheel{};
    wheel.deltaX = 0.3f;
    wheel.deltaY = -0.6f;
    editor.mouseWheelMove (eventOn (editor.form, {}), wheel);
    EXPECT_NEAR (document.channel ("MOUSEWHEEL_DELTA_X"), 0.2, 1.0e-6);
    EXPECT_NEAR (document.channel ("MOUSEWHEEL_DELTA_Y"), -0.4, 1.0e-6);
}

TEST_F (InputFixture, KeysAndModifiersReachTheirChannels)
{
    editor.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier));
    // On Linux JUCE's command modifier is the ctrl key itself, so holding ctrl reports both names.
    // The order of the words is fixed and does not depend on the order of the flags.
    EXPECT_EQ (stringChannel (document.processor, "KEY_MODIFIERS"), "Command Shift Ctrl");
    editor.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::altModifier));
    EXPECT_EQ (stringChannel (document.processor, "KEY_MODIFIERS"), "Alt");
    editor.modifierKeysChanged ({});
    // Releasing all modifiers writes an empty text; otherwise the instrument would go on seeing
    // "Alt".
    EXPECT_EQ (stringChannel (document.processor, "KEY_MODIFIERS"), "");

    // False tells JUCE that the key was not used up, so it is passed on to other listeners and the
    // parent components.
    EXPECT_FALSE (editor.keyPressed (juce::KeyPress ('a'), &editor.form));
    EXPECT_EQ (document.channel ("KEY_PRESSED"), (double) 'a');
    EXPECT_FALSE (editor.keyStateChanged (true, &editor.form));
    EXPECT_EQ (document.channel ("KEY_DOWN"), 1.0);
    editor.keyStateChanged (false, &editor.form);
    EXPECT_EQ (document.channel ("KEY_DOWN"), 0.0);
}

TEST_F (InputFixture, DropsReportThePointAndTheFirstFile)
{
    // Of several files only the first is reported, and the point is the one handed to the drop
    // call, not the pointer's current place.
    editor.form.filesDropped ({ "/tmp/one.wav", "/tmp/two.wav", "/tmp/three.wav" }, 12, 34);
    EXPECT_EQ (stringChannel (document.processor, "LAST_FILE_DROPPED"), "/tmp/one.wav");
    EXPECT_EQ (document.channel ("MOUSE_X"), 12.0);
    EXPECT_EQ (document.channel ("MOUSE_Y"), 34.0);

    editor.form.textDropped ("some words", 5, 6);
    EXPECT_EQ (stringChannel (document.processor, "LAST_TEXT_DROPPED"), "some words");
    EXPECT_EQ (document.channel ("MOUSE_X"), 5.0);
}

TEST (FormLatency, AChangeReachesTheProcessorAndSurvivesADeviceRestart)
{
    // Without a latency of its own the form reports ksmps (16), so a stale setting shows as 16.
    LoadedDocument document ("form size(400, 300)", "ksmps = 16\ninstr 1\nendin");
    VelmoraPluginEditor editor (document.processor, factoryWithTestWidgets ({}));
    document.processor.prepareToPlay (44100.0, 256);
    ASSERT_EQ (document.processor.getLatencySamples(), 16);

    // A ValueTree is a handle to shared data, so setting a property on this copy changes the
    // form's own node and calls its listeners before setProperty returns.
    auto formNode = editor.form.widgetData;
    ASSERT_TRUE (formNode.isValid());
    formNode.setProperty (VelmoraIds::latency, 64, nullptr);
    EXPECT_EQ (document.processor.getLatencySetting(), 64);
    EXPECT_EQ (document.processor.getLatencySamples(), 64);
    EXPECT_EQ (editor.form.lastLatency, 64);

    document.processor.prepareToPlay (44100.0, 256);
    EXPECT_EQ (document.processor.getLatencySamples(), 64) << "same device again";
    // The new rate loads the document again, whose ksmps is still 16; the value of 64 has to come
    // from the stored setting.
    document.processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (document.processor.getLatencySamples(), 64) << "a new rate recompiles the document";
}

TEST_F (InputFixture, MousePositionIsInTheWindowDividedByTheZoom)
{
    if (! prepareTestDisplay())
        GTEST_SKIP() << "no display";

    // The editor sits in a window of its own, as in the standalone program.
    editor.setZoomFactor (5); // 150 %
    juce::Component window;
    window.setBounds (100, 50, 800, 600);
    window.addAndMakeVisible (editor);
    editor.setTopLeftPosition (0, 0);
    // No style flags means no title bar, so the editor's corner lies exactly at 100, 50 on the
    // screen.
    window.addToDesktop (0);
    window.setVisible (true);

    // The pointer is 300, 60 inside the window; divided by 1.5 that gives the 200, 40 expected
    // below.
    const juce::Point<int> pointer (100 + 300, 50 + 60);
    juce::Desktop::setMousePosition (pointer);

    // The X server moves the pointer in its own time, so the test polls for up to one second (100
    // times 10 ms) before it relies on the position.
    for (int i = 0; i < 100 && juce::Desktop::getMousePosition() != pointer; ++i)
        juce::Thread::sleep (10);

    ASSERT_EQ (juce::Desktop::getMousePosition(), pointer);
    editor.mouseMove (eventOn (editor.form, {}));
    EXPECT_NEAR (document.channel ("MOUSE_X"), 200.0, 1.0e-4);
    EXPECT_NEAR (document.channel ("MOUSE_Y"), 40.0, 1.0e-4);

    // A drag has to report the same scaled position as a plain move.
    editor.mouseDrag (eventOn (editor.form, {}));
    EXPECT_NEAR (document.channel ("MOUSE_X"), 200.0, 1.0e-4);

    // The editor belongs to the fixture and outlives this local window, so it is taken out before
    // the window is destroyed.
    window.removeChildComponent (&editor);
}
