/*
 * Builds a titled panel from a node of the widget tree and keeps it matching that node. The
 * constructor takes the node's values, registers as its listener and passes thicknesses and corner
 * size to the look-and-feel through component properties. After that, a change of the node sets
 * colours, text, label position and those properties again straight from the node. The
 * look-and-feel is a member, so it is attached at the end of construction and detached in the
 * destructor.
 */
#include "VelmoraGroupBox.h"

#include "editor/WidgetHost.h"
#include "lookandfeel/DrawingProperties.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/TextFormatting.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace
{
// Drops the fraction, so a thickness of 2.7 becomes 2.
int truncatedNumber (juce::ValueTree widgetTree, const juce::Identifier& identifier)
{
    return IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, identifier));
}
} // namespace

// The initialisers read the widgetTree parameter because widgetData is declared after these
// members and would still be an empty tree when they are set.
VelmoraGroupBox::VelmoraGroupBox (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : juce::GroupComponent (getWidgetStringProperty (widgetTree, VelmoraIds::name), {})
    , VelmoraWidgetBase (widgetHost)
    , outlineThickness (truncatedNumber (widgetTree, VelmoraIds::outlineThickness))
    , lineThickness (truncatedNumber (widgetTree, VelmoraIds::lineThickness))
    , corners (truncatedNumber (widgetTree, VelmoraIds::corners))
    , text (getWidgetStringProperty (widgetTree, VelmoraIds::text))
    , colour (getWidgetStringProperty (widgetTree, VelmoraIds::colour))
    , fontColour (getWidgetStringProperty (widgetTree, VelmoraIds::fontColour))
    , align (getWidgetStringProperty (widgetTree, VelmoraIds::align))
    , outlineColour (getWidgetStringProperty (widgetTree, VelmoraIds::outlineColour))
    , widgetData (widgetTree)
{
    setTextLabelPosition (juce::Justification::left);
    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    widgetData.addListener (this);

    loadCommonProperties (this, widgetData);

    applyColours();
    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    setText (text);
    setWantsKeyboardFocus (false);
    applyJustification();

    getProperties().set (DrawingPropertyNames::outlinethickness, outlineThickness);
    getProperties().set (DrawingPropertyNames::linethickness, lineThickness);
    getProperties().set (DrawingPropertyNames::cornersize, corners);
    setImageFileProperties (this, widgetData, "groupbox");

    // Without a host the look-and-feel keeps its own font. With one, the font is in place before
    // the look-and-feel is attached below.
    if (host != nullptr)
        lookAndFeel.customFont = host->getCustomFont();

    setLookAndFeel (&lookAndFeel);
}

std::unique_ptr<juce::Component> VelmoraGroupBox::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraGroupBox> (widgetTree, &widgetHost);
}

VelmoraGroupBox::~VelmoraGroupBox()
{
    widgetData.removeListener (this);
    // The look-and-feel member is destroyed before the Component base, which must no longer point
    // to it by then.
    setLookAndFeel (nullptr);
}

void VelmoraGroupBox::applyColours()
{
    setColour (juce::TextButton::buttonColourId, getWidgetColour (widgetData, VelmoraIds::colour));
    setColour (juce::GroupComponent::textColourId, getWidgetColour (widgetData, VelmoraIds::fontColour));
    setColour (juce::GroupComponent::outlineColourId, getWidgetColour (widgetData, VelmoraIds::outlineColour));
}

void VelmoraGroupBox::applyJustification()
{
    // GroupComponent repaints itself when the position changes.
    setTextLabelPosition (getJustificationFromName (getWidgetStringProperty (widgetData, VelmoraIds::align)));
}

// Everything is read again whichever property changed; just the common properties are told its
// name. Members such as text and corners keep their values from construction.
void VelmoraGroupBox::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    popupWindow.follow (*this, widgetData);

    auto& properties = getProperties();
    properties.set (DrawingPropertyNames::cornersize, getWidgetNumberProperty (widgetData, VelmoraIds::corners));
    applyJustification();
    applyColours();
    setText (getWidgetStringProperty (widgetData, VelmoraIds::text));

    properties.set (DrawingPropertyNames::outlinethickness,
                    getWidgetNumberProperty (widgetData, VelmoraIds::outlineThickness));
    properties.set (DrawingPropertyNames::linethickness, getWidgetNumberProperty (widgetData, VelmoraIds::lineThickness));

    updateCommonProperties (this, widgetData, false, property);
}

void VelmoraGroupBox::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Goes through the node, not the component, so the node stays the one record of visibility.
    setWidgetNumberProperty (widgetData, VelmoraIds::visible, 0.0f);
}
