/*
 * Builds a toggle from a widget node and follows that node afterwards. Colours travel to the
 * look-and-feel as JUCE colour ids, shape and corners as component properties, both written by
 * applyColoursAndShape at construction and after changes other than "value". A "value" change
 * moves only the toggle state.
 */
#include "VelmoraCheckbox.h"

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

VelmoraCheckbox::VelmoraCheckbox (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    square = getWidgetStringProperty (widgetData, Ids::shape).equalsIgnoreCase ("square");
    text = getWidgetStringProperty (widgetData, Ids::text);
    widgetData.addListener (this);

    setButtonText (text);

    popupText = getWidgetStringProperty (widgetData, Ids::popupText);
    setTooltip (popupText);

    if (const auto group = getWidgetStringProperty (widgetData, Ids::radioGroup); group.isNotEmpty() && host != nullptr)
        setRadioGroupId (host->getRadioGroupId (group));

    setWantsKeyboardFocus (false);

    if (host != nullptr)
        lookAndFeel.customFont = host->getCustomFont();

    setLookAndFeel (&lookAndFeel);
    applyColoursAndShape (widgetData);

    loadCommonProperties (this, widgetData);

    setImageFileProperties (this, widgetData, "buttonon");
    setImageFileProperties (this, widgetData, "buttonoff");

    // Read after loadCommonProperties, so the loaded value counts; only exactly 1 starts the
    // toggle on, without a click message.
    setToggleState (floatValue == 1.0f, juce::dontSendNotification);
}

VelmoraCheckbox::~VelmoraCheckbox()
{
    widgetData.removeListener (this);
    // lookAndFeel is a member and dies before the ToggleButton base, so the pointer to it is
    // dropped first.
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraCheckbox::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    auto widget = std::make_unique<VelmoraCheckbox> (widgetTree, &widgetHost);
    widgetHost.attachButton (*widget, widgetTree);
    return widget;
}

void VelmoraCheckbox::applyColoursAndShape (juce::ValueTree tree)
{
    // JUCE stores a colour under its id on whatever component it is set, so a ToggleButton can
    // carry TextButton ids for its look-and-feel to find.
    setColour (juce::TextButton::textColourOffId, getWidgetColour (tree, Ids::fontColour));
    setColour (juce::TextButton::textColourOnId, getWidgetColour (tree, Ids::onFontColour));
    setColour (juce::TextButton::buttonColourId, getWidgetColour (tree, Ids::colour));
    setColour (juce::TextButton::buttonOnColourId, getWidgetColour (tree, Ids::onColour));

    // Stored as a bool: "Square" gives true, any other shape name false.
    getProperties().set (Keys::shape, getWidgetStringProperty (tree, Ids::shape).equalsIgnoreCase ("square"));
    getProperties().set (Keys::corners, (double) getWidgetNumberProperty (tree, Ids::corners));
}

void VelmoraCheckbox::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        // Inside a radio group the change reaches the editor like a click, so the other members
        // turn off and their parameters follow.
        setToggleState (getWidgetNumberProperty (tree, Ids::value) > 0.9f,
                        getRadioGroupId() != 0 ? juce::sendNotification : juce::dontSendNotification);
    }
    else
    {
        updateCommonProperties (this, tree, false, property);
        applyColoursAndShape (tree);
        setButtonText (getCurrentText (tree));
    }

    // Writing to getProperties() does not redraw a component, so new corners or a new shape would
    // stay unseen without this.
    repaint();
}
