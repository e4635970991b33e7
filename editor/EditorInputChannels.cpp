// The channels through which an instrument follows the mouse, the wheel and the keyboard.

#include "VelmoraPluginEditor.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginProcessor.h"

void VelmoraPluginEditor::mouseMove (const juce::MouseEvent& event)
{
    handleMouseMovement (event);
}

void VelmoraPluginEditor::mouseDrag (const juce::MouseEvent& event)
{
    handleMouseMovement (event);
}

void VelmoraPluginEditor::mouseDown (const juce::MouseEvent& event)
{
    handleMouseClicks (event, true);
}

void VelmoraPluginEditor::mouseUp (const juce::MouseEvent& event)
{
    // JUCE's mouse-up event still carries the released button in its modifiers, so the same
    // channel is found as for the press.
    handleMouseClicks (event, false);
}

void VelmoraPluginEditor::handleMouseMovement (const juce::MouseEvent& event)
{
    if (event.eventComponent == nullptr)
        return;

    // Over an unnamed component the channel keeps the last widget reported.
    if (const auto name = event.eventComponent->getName(); name.isNotEmpty())
        sendStringToChannel (VelmoraChannels::CURRENT_WIDGET,
                             getWidgetStringProperty (getValueTreeForComponent (name), VelmoraIds::channel));

    auto* top = event.eventComponent->getTopLevelComponent();
    // The event's own position is relative to the component under the mouse. Converting the screen
    // position instead gives coordinates in the top-level window, whichever child received the
    // event.
    const auto position = top->getLocalPoint (nullptr, juce::Desktop::getMousePosition());
    const auto zoom = (double) getCurrentZoomFactor();

    // Dividing by the zoom gives unscaled coordinates: at a zoom of 2, x = 300 is sent as 150.
    sendValueToChannel (VelmoraChannels::MOUSE_X, (float) (position.x / zoom));
    sendValueToChannel (VelmoraChannels::MOUSE_Y, (float) (position.y / zoom));
}

void VelmoraPluginEditor::handleMouseClicks (const juce::MouseEvent& event, bool isDown)
{
    // Only the first button held counts, in this order.
    const auto& mods = event.mods;
    // With left and right held together only the left channel is written, for the press as for the
    // release.
    const auto* channelName = mods.isLeftButtonDown()     ? &VelmoraChannels::MOUSE_DOWN_LEFT
                              : mods.isRightButtonDown()  ? &VelmoraChannels::MOUSE_DOWN_RIGHT
                              : mods.isMiddleButtonDown() ? &VelmoraChannels::MOUSE_DOWN_MIDDLE
                                                          : nullptr;

    if (channelName != nullptr)
        sendValueToChannel (*channelName, isDown ? 1.0f : 0.0f);
}

void VelmoraPluginEditor::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // The deltas are scaled like the pointer position: 0.5 at a zoom of 2 is sent as 0.25.
    const auto zoom = getCurrentZoomFactor();
    sendValueToChannel (VelmoraChannels::MOUSEWHEEL_DELTA_X, wheel.deltaX / zoom);
    sendValueToChannel (VelmoraChannels::MOUSEWHEEL_DELTA_Y, wheel.deltaY / zoom);
}

void VelmoraPluginEditor::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // The engine is taken directly here and in the key callbacks, so unlike the mouse channels
    // these do not ask whether the document compiled.
    auto* engine = processor.getCsound();

    if (engine == nullptr)
        return;

    // On this platform the command flag is the control flag.
    juce::StringArray words;

    // The order of these tests fixes the order of the words: Ctrl with Shift gives "Command Shift
    // Ctrl".
    if (modifiers.isCtrlDown())
        words.add ("Command");
    if (modifiers.isShiftDown())
        words.add ("Shift");
    if (modifiers.isCtrlDown())
        words.add ("Ctrl");
    if (modifiers.isAltDown())
        words.add ("Alt");

    // With no modifier held an empty string is sent, which clears the earlier words. The joined
    // temporary lives until the call returns.
    engine->SetStringChannel (VelmoraChannels::KEY_MODIFIERS.toRawUTF8(),
                              const_cast<char*> (words.joinIntoString (" ").toRawUTF8()));
}

bool VelmoraPluginEditor::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (auto* engine = processor.getCsound())
        engine->SetControlChannel (VelmoraChannels::KEY_PRESSED.toRawUTF8(), (double) key.getKeyCode());

    // Returning false leaves the key unconsumed, so other listeners and components can still
    // handle it.
    return false;
}

bool VelmoraPluginEditor::keyStateChanged (bool isKeyDown, juce::Component*)
{
    if (auto* engine = processor.getCsound())
        engine->SetControlChannel (VelmoraChannels::KEY_DOWN.toRawUTF8(), isKeyDown ? 1.0 : 0.0);

    return false;
}
