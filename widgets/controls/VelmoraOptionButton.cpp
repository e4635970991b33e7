#include "VelmoraOptionButton.h"

#include "editor/WidgetHost.h"
#include "lookandfeel/DrawingProperties.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;
namespace Keys = DrawingPropertyNames;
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

    const auto hasNoImages = getWidgetStringProperty (widgetData, Ids::imgbuttonoff).isEmpty() && getWidgetStringProperty (widgetData, Ids::imgbuttonover).isEmpty() && getWidgetStringProperty (widgetData, Ids::imgbuttonon).isEmpty();

    setColours (widgetData);
    getProperties().set (Keys::outlinecolour, getWidgetStringProperty (widgetData, Ids::outlineColour));
    getProperties().set (Keys::outlinethickness, (double) getWidgetNumberProperty (widgetData, Ids::outlineThickness));
    getProperties().set (Keys::corners, (double) getWidgetNumberProperty (widgetData, Ids::corners));

    const auto formStyle = host != nullptr ? host->getFormStyle() : juce::String();

    if (formStyle != "legacy" && getWidgetStringProperty (widgetData, Ids::style) == "flat" && hasNoImages)
    {
        auto font = host != nullptr ? host->getCustomFont() : juce::Font();
        font.setStyleFlags (truncateToInt (getWidgetNumberProperty (widgetData, Ids::fontStyle)));
        flatLookAndFeel.customFont = font;
        setLookAndFeel (&flatLookAndFeel);
    }
}

VelmoraOptionButton::~VelmoraOptionButton()
{
    widgetData.removeListener (this);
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
    setColour (juce::TextButton::textColourOffId, getWidgetColour (tree, Ids::fontColour));
    setColour (juce::TextButton::buttonColourId, getWidgetColour (tree, Ids::colour));
    setColour (juce::TextButton::textColourOnId, getWidgetColour (tree, Ids::onFontColour));
    setColour (juce::TextButton::buttonOnColourId, getWidgetColour (tree, Ids::onColour));
}

void VelmoraOptionButton::showCurrentText()
{
    // An index past the list shows nothing.
    setButtonText (juce::isPositiveAndBelow (value, texts.size()) ? texts[value] : juce::String());
}

void VelmoraOptionButton::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        value = truncateToInt (getWidgetNumberProperty (tree, Ids::value));
        showCurrentText();
        return;
    }

    setColours (tree);
    updateCommonProperties (this, tree, false, property);
    showCurrentText();
    setTooltip (getCurrentPopupText (tree));
}
