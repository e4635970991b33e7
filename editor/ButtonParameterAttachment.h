#pragma once

#include "ParameterAttachment.h"

#include "model/WidgetTypes.h"

/** Bridges a button to the host parameter of its name, as its widget type asks: a push button sends
    its toggle state on click when latched and whether the mouse is down at each state change when
    not; a checkbox sends its toggle state on click; an option button steps to its next item.
    Push buttons and checkboxes with state texts show the text of their new state.
*/
class ButtonParameterAttachment : public ParameterAttachment
{
public:
    ButtonParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::Button& buttonToAttach,
                               WidgetTypes::EditorControl behaviourToUse);

    void clicked();
    void stateChanged();

private:
    void showStateText (bool state);
    void sendState (bool state);
    int getLatched() const;

    juce::Button& button;
    const WidgetTypes::EditorControl behaviour;
};
