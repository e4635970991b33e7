/*
 * Draws a round lamp and dims it through alpha: a change of "value" rewrites the alpha of the
 * stored colour, and paint lays that colour over a black disc, so a lower value lets more black
 * through.
 */
#include "VelmoraLight.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>

VelmoraLight::VelmoraLight (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , lightColour (getWidgetColour (widgetTree, VelmoraIds::colour))
    , widgetData (widgetTree)
{
    widgetData.addListener (this);

    // The lamp starts with the colour's own alpha; only a change of "value" sets it.
    loadCommonProperties (this, widgetData);
}

std::unique_ptr<juce::Component> VelmoraLight::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraLight> (widgetTree, &widgetHost);
}

VelmoraLight::~VelmoraLight()
{
    widgetData.removeListener (this);
}

juce::uint8 VelmoraLight::getAlphaForValue (float lightValue)
{
    // Written as a negation so that NaN, which fails every ordered comparison, returns here
    // instead of reaching lround.
    if (! (lightValue > 0.0f))
        return 0;

    if (lightValue >= 1.0f)
        return 255;

    // A value of 0.5 gives 127.5, which lround takes to 128.
    return (juce::uint8) std::lround (lightValue * 255.0f);
}

void VelmoraLight::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == VelmoraIds::value)
        lightColour = lightColour.withAlpha (getAlphaForValue (getWidgetNumberProperty (widgetData, VelmoraIds::value)));

    updateCommonProperties (this, widgetData, false, property);
    repaint();
}

void VelmoraLight::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (0.0f, 0.0f, w, h);
    // The one-pixel inset leaves the black disc visible as a ring.
    g.setColour (lightColour);
    g.fillEllipse (1.0f, 1.0f, w - 2.0f, h - 2.0f);
}
