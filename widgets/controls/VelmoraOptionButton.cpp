/*
 * Shows one of several texts on a button, picked by the node's "value". The constructor styles the
 * button, and create attaches it to the host, which is where clicks are dealt with. The resulting
 * index returns through valueTreePropertyChanged, which stores it and lets showCurrentText change
 * the caption.
 */
#include "VelmoraOptionButton.h"

#include "ButtonStyling.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;
} // namespace

VelmoraOptionButton::VelmoraOptionButton (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);
    showCurrentText();

    popupText = getWidgetStringProperty (widgetData, Ids::popupText);

    if (popupText.isNotEmpty())
        setTooltip (popupText);

    setImageFileProperties (this, widgetData, "buttonon");
    setImageFileProperties (this, widgetData, "buttonoff");
    setImageFileProperties (this, widgetData, "buttonover");

    setColours (widgetData);
    ButtonStyling::copyDrawingProperties (*this, widgetData);

    // Without a host the flat look is still chosen, with JUCE's default font.
    if (host == nullptr || host->getFormStyle() != "legacy")
        ButtonStyling::chooseFlatLook (*this, flatLookAndFeel, host != nullptr ? host->getCustomFont() : juce::Font(), widgetData);
}

VelmoraOptionButton::~VelmoraOptionButton()
{
    widgetData.removeListener (this);
    // The look is a member and so is destroyed before the TextButton base, which must not be left
    // pointing at it.
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraOptionButton::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    auto widget = std::make_unique<VelmoraOptionButton> (widgetTree, &widgetHost);
    widgetHost.attachButton (*widget, widgetTree);
    return widget;
}

void VelmoraOptionButton::setColours (juce::ValueTree tree)
{
    ButtonStyling::applyColours (*this, tree);
}

// With three texts, a value of 2 shows the third, while 3 or -1 gives an empty caption.
void VelmoraOptionButton::showCurrentText()
{
    // An index past the list shows nothing.
    setButtonText (juce::isPositiveAndBelow (value, texts.size()) ? texts[value] : juce::String());
}

void VelmoraOptionButton::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        // The number is cut to a whole index, so 1.9 selects the second text.
        value = truncateToInt (getWidgetNumberProperty (tree, Ids::value));
        showCurrentText();
        return;
    }

    setColours (tree);
    updateCommonProperties (this, tree, false, property);
    // Runs after updateCommonProperties, so the caption follows the texts and value as that call
    // leaves them.
    showCurrentText();
    setTooltip (getCurrentPopupText (tree));
}
