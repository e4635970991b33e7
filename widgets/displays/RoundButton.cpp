/*
 * Draws a round button and counts its presses. The name picks the drawing: names containing "zoom"
 * get a light disc with bars, others a coloured disc with their text. A press leads to a change
 * message, and listeners then read the count and may set the mode that the next paint uses.
 */
#include "RoundButton.h"

RoundButton::RoundButton (const juce::String& name, juce::Colour buttonColour)
    : juce::Component (name)
    , colour (buttonColour)
{
}

void RoundButton::mouseDown (const juce::MouseEvent&)
{
    // The message is delivered later from the message loop, so although it is requested first,
    // listeners see the count as changed on the next line.
    sendChangeMessage();
    clickCount = clickCount == 1 ? 0 : clickCount + 1;
}

void RoundButton::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (juce::Colour (0xff050f14));
    g.fillEllipse (0.0f, 0.0f, w, h);

    if (getName().contains ("zoom"))
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 204));
        g.fillEllipse (1.0f, 1.0f, w - 2.0f, h - 2.0f);
        g.setColour (juce::Colours::black);
        // The horizontal bar is shared by both zoom buttons; at 20 by 20 pixels it starts at x
        // 3.6, y 8 and measures 13 by 5. Only "zoomIn" adds the upright bar.
        g.fillRoundedRectangle (0.18f * w, 0.4f * h, 0.65f * w, 0.25f * h, 2.0f);

        if (getName() == "zoomIn")
            g.fillRoundedRectangle (0.38f * w, 0.2f * h, 0.25f * w, 0.65f * h, 2.0f);

        return;
    }

    // Alpha 76 of 255 is about 30 percent, so the dark disc shows through in each mode other than
    // "foreground".
    g.setColour (buttonMode == "foreground" ? colour : colour.withAlpha ((juce::uint8) 76));
    g.fillEllipse (1.0f, 1.0f, w - 2.0f, h - 2.0f);

    const auto contrast = colour.contrasting (1.0f);
    g.setColour (contrast);
    g.drawFittedText (getName(), getLocalBounds(), juce::Justification::centred, 1);

    if (buttonMode == "off")
    {
        g.drawLine (0.0f, 0.0f, w, h, 2.0f);
        g.drawLine (0.0f, h, w, 0.0f, 2.0f);
    }
}
