/*
 * Turns what the user does with a button into values for the host parameter that bears the
 * button's name. The editor passes on clicks and state changes; the behaviour fixed at
 * construction decides which of the two sends a value. Latch mode, option items and current value
 * are read from the widget's node at each event, so changes to the node take effect at once.
 * Values go out through the gesture helpers of the base class.
 */
#include "ButtonParameterAttachment.h"

#include "VelmoraWidgetBase.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginParameter.h"
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

using WidgetTypes::EditorControl;

ButtonParameterAttachment::ButtonParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::Button& buttonToAttach,
                                                      EditorControl behaviourToUse)
    : ParameterAttachment (processorToUse, buttonToAttach)
    , button (buttonToAttach)
    , behaviour (behaviourToUse)
{
}

int ButtonParameterAttachment::getLatched() const
{
    return truncateToInt (getWidgetNumberProperty (findNode(), VelmoraIds::latched));
}

void ButtonParameterAttachment::showStateText (bool state)
{
    // Buttons that are not Velmora widgets, or that have no state texts, keep the text they show.
    if (auto* base = dynamic_cast<VelmoraWidgetBase*> (&button); base != nullptr && ! base->texts.isEmpty())
        button.setButtonText (base->texts[state ? 1 : 0]);
}

void ButtonParameterAttachment::sendState (bool state)
{
    auto* holder = findHolder();

    if (holder == nullptr)
        return;

    // Each send is a complete gesture, so the host sees a touch and a release around the single
    // value.
    beginGesture (*holder);
    setHostParameter (*holder, state ? 1.0f : 0.0f);
    endGesture (*holder);
}

void ButtonParameterAttachment::clicked()
{
    const bool state = button.getToggleState();

    if (behaviour == EditorControl::pushButton)
    {
        showStateText (state);

        // An unlatched button is left to stateChanged, which sends the press and the release.
        if (getLatched() == 1)
            sendState (state);
    }
    else if (behaviour == EditorControl::checkbox)
    {
        showStateText (state);
        sendState (state);
    }
    else if (behaviour == EditorControl::optionButton)
    {
        const auto node = findNode();
        const auto current = truncateToInt (getWidgetNumberProperty (node, VelmoraIds::value));
        const auto items = getWidgetProperty (node, VelmoraIds::text);
        const auto count = items.isArray() ? items.size() : 0;
        // Steps by one and wraps: with three items 0 leads to 1, 1 to 2, and 2 back to 0. A text
        // that is no array counts as no items, which gives 0.
        const auto next = current < count - 1 ? current + 1 : 0;

        if (auto* holder = findHolder())
            setInsideGesture (*holder, normalisedValue (*holder, next));
    }
}

void ButtonParameterAttachment::stateChanged()
{
    // An unlatched push button is down exactly while the mouse holds it.
    if (behaviour == EditorControl::pushButton && getLatched() == 0)
        sendState (button.isMouseButtonDown (false));
}
