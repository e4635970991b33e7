/*
 * Keeps JUCE's toggle state, the 0 or 1 in value and the shown text in step. A click runs from the
 * toggle state to value and text in clicked(), while a change of the node's "value" runs the other
 * way in valueTreePropertyChanged. The common properties are loaded first, since the text and
 * toggle state set afterwards depend on them.
 */
#include "VelmoraButton.h"

#include "ButtonStyling.h"
#include "editor/WidgetHost.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

namespace
{
namespace Ids = VelmoraIds;
} // namespace

VelmoraButton::VelmoraButton (juce::ValueTree widgetTree, WidgetHost* owningHost)
    : VelmoraWidgetBase (owningHost)
    , widgetData (widgetTree)
{
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    // Any whole value but 0 is on, and shows the on text.
    value = value != 0 ? 1 : 0;
    setButtonText (getTextForState());

    popupText = getWidgetStringProperty (widgetData, Ids::popupText);

    if (popupText.isNotEmpty())
        setTooltip (popupText);

    // A button that is not latched still flips, so it shows its on text while held.
    setClickingTogglesState (true);
    // Silent, so setting the stored state during construction does not count as a click.
    setToggleState (value != 0, juce::dontSendNotification);

    if (const auto group = getWidgetStringProperty (widgetData, Ids::radioGroup); group.isNotEmpty() && host != nullptr)
        setRadioGroupId (host->getRadioGroupId (group));

    for (const auto* kind : { "buttonon", "buttonoff", "buttonover" })
        setImageFileProperties (this, widgetData, kind);

    setColours (widgetData);
    chooseLookAndFeel();
}

VelmoraButton::~VelmoraButton()
{
    widgetData.removeListener (this);
    // The look-and-feel members are destroyed before the TextButton base, so the button must let
    // go of them here.
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraButton::create (WidgetHost& owningHost, juce::ValueTree widgetTree)
{
    auto button = std::make_unique<VelmoraButton> (widgetTree, &owningHost);
    owningHost.attachButton (*button, widgetTree);
    return button;
}

void VelmoraButton::chooseLookAndFeel()
{
    const auto editorFont = host != nullptr ? host->getCustomFont() : juce::Font (1000.0f);

    if (host != nullptr && host->getFormStyle() == "legacy")
        return;

    // The "legacy" style has returned already and keeps the inherited look; the main look serves
    // only when the flat one is declined.
    if (ButtonStyling::chooseFlatLook (*this, flatLookAndFeel, editorFont, widgetData))
        return;

    mainLookAndFeel.customFont = editorFont;
    setLookAndFeel (&mainLookAndFeel);
}

void VelmoraButton::setColours (juce::ValueTree tree)
{
    ButtonStyling::applyColours (*this, tree);
    ButtonStyling::copyDrawingProperties (*this, tree);
    repaint();
}

juce::String VelmoraButton::getTextForState() const
{
    // value is used directly as an index, hence its reduction to 0 or 1.
    return texts[value];
}

void VelmoraButton::clicked()
{
    value = getToggleState() ? 1 : 0;
    setButtonText (getTextForState());
}

void VelmoraButton::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        // 1 switches on, while 0.5 counts as off.
        const bool on = getWidgetNumberProperty (tree, Ids::value) > 0.9f;
        value = on ? 1 : 0;

        // Inside a radio group JUCE turns the other members off only when told.
        setToggleState (on, getRadioGroupId() != 0 ? juce::sendNotification : juce::dontSendNotification);
        setButtonText (getTextForState());
        return;
    }

    // Texts are collected before getTextForState picks one of them.
    setColours (tree);
    updateCommonProperties (this, tree, false, property);
    collectChannelsAndTexts (tree);
    setButtonText (getTextForState());
    setTooltip (getCurrentPopupText (tree));
}
