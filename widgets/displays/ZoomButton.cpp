/*
 * Draws a translucent disc with a black bar, all scaled to the component's size, and tells its
 * change listeners about a press.
 */
#include "ZoomButton.h"

ZoomButton::ZoomButton (const juce::String& name)
    : juce::Component (name)
{
}

void ZoomButton::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void ZoomButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0xcc));
    g.fillEllipse (0.0f, 0.0f, w, h);

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (w * 0.18f, h * 0.4f, w * 0.65f, h * 0.25f, 2.0f);

    // The upright bar crosses the flat one to make the plus.
    if (getName() == "zoomIn")
        g.fillRoundedRectangle (w * 0.38f, h * 0.2f, w * 0.25f, h * 0.65f, 2.0f);
}
