/*
 * Draws a text label from values copied out of its node and acts as a toggle when pressed. The
 * constructor makes the copies, valueTreePropertyChanged renews the text, colours, alignment and
 * font style and asks for a repaint, and paint works from the copies alone. The toggle state is
 * separate from the node: mouseDown flips it and sends it to the channel, and the drawing does not
 * depend on it.
 */
#include "VelmoraLabel.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/TextFormatting.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace Ids = VelmoraIds;

// The initialisers read the widgetTree parameter because members are initialised in declaration
// order and widgetData is declared last, so it is not set yet while they run.
VelmoraLabel::VelmoraLabel (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , corners (getWidgetNumberProperty (widgetTree, Ids::corners))
    , fontStyle (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, Ids::fontStyle)))
    , labelText (getWidgetStringProperty (widgetTree, Ids::text))
    , colour (getWidgetStringProperty (widgetTree, Ids::colour))
    , fontColour (getWidgetStringProperty (widgetTree, Ids::fontColour))
    , align (getWidgetStringProperty (widgetTree, Ids::align))
    , fontSize (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetTree, Ids::fontSize)))
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetData, Ids::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    justification = getJustificationFromName (align);

    // Children may still take clicks when the label itself lets them through.
    setInterceptsMouseClicks (IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetData, Ids::mouseInteraction)) != 0, true);

    // Only the typeface counts here, since paint sets style and height before it draws. With no
    // host or no custom typeface the default font stays.
    if (host != nullptr)
        if (auto typeface = host->getCustomTypeface())
            font = juce::Font (typeface);
}

VelmoraLabel::~VelmoraLabel()
{
    widgetData.removeListener (this);
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraLabel::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraLabel> (widgetTree, &widgetHost);
}

void VelmoraLabel::paint (juce::Graphics& g)
{
    g.setColour (colourFromText (colour));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), corners);

    g.setColour (colourFromText (fontColour));
    font.setStyleFlags (fontStyle);

    // A label squeezed below 2 pixels still gets a text area of 1.
    const auto textArea = juce::Rectangle<int> (0, 0, getWidth() < 2 ? 1 : getWidth(), getHeight() < 2 ? 1 : getHeight());

    // Size 0 ties the font to the label: a label 40 pixels high gets a font height of 40, on one
    // line and not squeezed sideways. Another size is used as given, and text that does not fit is
    // cut without an ellipsis.
    if (fontSize == 0)
    {
        font.setHeight ((float) getHeight());
        g.setFont (font);
        g.drawFittedText (labelText, textArea, justification, 1, 1.0f);
    }
    else
    {
        font.setHeight ((float) fontSize);
        g.setFont (font);
        g.drawText (labelText, textArea, justification, false);
    }
}

void VelmoraLabel::mouseDown (const juce::MouseEvent& event)
{
    if (event.mods.isRightButtonDown())
        return;

    // The state starts at 0, so the first press sends 1 and the second sends 0.
    state = state == 0 ? 1 : 0;

    // The host writes nothing unless the document compiled; the state stays flipped either way.
    if (host != nullptr)
        host->sendValueToChannel (channel, (float) state);
}

void VelmoraLabel::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    justification = getJustificationFromName (getWidgetStringProperty (widgetData, Ids::align));
    labelText = getCurrentText (tree);

    fontStyle = IdentifierArguments::truncateToInt (getWidgetNumberProperty (widgetData, Ids::fontStyle));
    colour = getWidgetStringProperty (widgetData, Ids::colour);
    fontColour = getWidgetStringProperty (widgetData, Ids::fontColour);

    updateCommonProperties (this, widgetData, false, property);
    repaint();
}
