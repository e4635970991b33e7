/*
 * Turns drags, wheel notches, double-clicks and typed text into changes of one number,
 * currentValue, and sends the result to the host's channel. Drag and wheel steps also move
 * rotation, which is a step counter for drawing and is never converted back into a value. A change
 * of the node's "value" takes the opposite path: it updates currentValue and the label but sends
 * nothing, so an outside change is not echoed to the channel. The appearance strings and
 * valueTextBox are shared by resized(), which picks the layout and knobBounds, and by paint(),
 * which draws inside them, so they must be read before either runs.
 */
#include "VelmoraEncoder.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/ValueEntry.h"
#include "widgets/WidgetColours.h"

#include <cmath>

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;

/** The step one wheel notch, drag step or the pointer makes on each turn. */
constexpr float rotationStep = 50.0f;
} // namespace

// Builds the control in dependency order: appearance first, then the numbers, then the labels that
// show them, and the layout last.
VelmoraEncoder::VelmoraEncoder (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    readAppearance();

    setName (getWidgetStringProperty (widgetData, Ids::name));
    widgetData.addListener (this);

    loadCommonProperties (this, widgetData);

    textLabel.setColour (juce::Label::textColourId, colourFromText (textColour));

    minimum = getWidgetNumberProperty (widgetData, Ids::min);
    maximum = getWidgetNumberProperty (widgetData, Ids::max);
    increment = getWidgetNumberProperty (widgetData, Ids::increment);
    // The bubble's decimals depend on increment, so this has to follow the line that reads it.
    decimalPlaces = getDecimalPlacesForIncrement (increment);
    currentValue = getWidgetNumberProperty (widgetData, Ids::value);

    valuePostfix = getWidgetStringProperty (widgetData, Ids::valuePostfix);
    popupPrefix = getWidgetStringProperty (widgetData, Ids::popupPrefix);
    popupPostfix = getWidgetStringProperty (widgetData, Ids::popupPostfix);
    const auto popup = getWidgetStringProperty (widgetData, Ids::popupText);
    // A popup text of "0" switches the bubble off. Otherwise one non-empty popup text or affix is
    // enough to show it, and so is a valueTextBox other than 1. With no popup text, no affixes and
    // valueTextBox 1 there is no bubble, as the label already shows the value.
    shouldShowPopup = popup != "0" && (popup.isNotEmpty() || popupPrefix.isNotEmpty() || popupPostfix.isNotEmpty() || valueTextBox != 1);

    addAndMakeVisible (textLabel);
    addAndMakeVisible (valueLabel);
    valueLabel.setText (getValueText(), juce::dontSendNotification);

    popupBubble.attachTo (host != nullptr ? host->getEditorComponent() : nullptr);

    // One click opens the label's editor and a double-click has no meaning of its own; the
    // finished text arrives in labelTextChanged().
    valueLabel.setEditable (true, false);
    valueLabel.addListener (this);

    textLabel.setColour (juce::Label::textColourId, colourFromText (textColour));
    valueLabel.setColour (juce::Label::textColourId, getWidgetColour (widgetData, Ids::fontColour));
    valueLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    valueLabel.setColour (juce::Label::outlineColourId, juce::Colour (0xfff5f5f5));

    isFlatStyle = getWidgetStringProperty (widgetData, Ids::style) == "flat";
    // Both labels were made visible above, so a layout pass is needed here to hide those that the
    // text and valueTextBox do not call for.
    resized();
}

VelmoraEncoder::~VelmoraEncoder()
{
    widgetData.removeListener (this);
    valueLabel.removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraEncoder::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraEncoder> (widgetTree, &widgetHost);
}

// Shared by the constructor and valueTreePropertyChanged(). It only fills the fields: the caller
// must set the label colours and call resized() before the new values show.
void VelmoraEncoder::readAppearance()
{
    valueTextBox = truncateToInt (getWidgetNumberProperty (widgetData, Ids::valueTextBox));
    outlineColour = getWidgetStringProperty (widgetData, Ids::outlineColour);
    colour = getWidgetStringProperty (widgetData, Ids::colour);
    trackerColour = getWidgetStringProperty (widgetData, Ids::trackerColour);
    text = getWidgetStringProperty (widgetData, Ids::text);
    textColour = getWidgetStringProperty (widgetData, Ids::textColour);
}

//==============================================================================
float VelmoraEncoder::roundToFiveDecimals (float value)
{
    // Adds half a unit away from zero before cutting: 0.123456 becomes 12345.6, then 12346.1, and
    // floor gives 0.12346. Negative values mirror this with ceil, and zero is returned as it is.
    // Working in double keeps the scaling from adding float error of its own.
    if (value > 0.0f)
        return (float) (std::floor ((double) value * 100000.0 + 0.5) / 100000.0);

    if (value < 0.0f)
        return (float) (std::ceil ((double) value * 100000.0 - 0.5) / 100000.0);

    return value;
}

int VelmoraEncoder::getDecimalPlacesForIncrement (float incrementToShow)
{
    // The whole text is counted, including the leading zero and the point, so an increment of 0.25
    // gives 4.
    return juce::String (incrementToShow).length();
}

juce::String VelmoraEncoder::getValueText() const
{
    // With a value of 1.5 and the postfix " Hz" this gives "1.500 Hz".
    return juce::String (currentValue, 3) + valuePostfix;
}

bool VelmoraEncoder::acceptsMouseSteps() const
{
    // Gates drags, wheel notches and the double-click reset, but not typing into the label. The
    // node is asked each time, so a change of "active" counts from the next event.
    return getWidgetNumberProperty (widgetData, Ids::active) == 1.0f;
}

// Common tail of the drag, wheel and reset paths. currentValue and rotation must be final before
// the call, as the repaint, the channel and the bubble all use them.
void VelmoraEncoder::publishValue()
{
    repaint();

    if (host != nullptr)
        host->sendValueToChannel (channel, currentValue);

    showPopupBubble (250);
}

void VelmoraEncoder::dragTo (int distance)
{
    if (distance == lastDragDistance)
        return;

    // Screen y grows downwards, so a smaller distance means the mouse moved up. Only the direction
    // counts, not how far it went: distances of -3, -3 and -2 after a press add one increment, do
    // nothing, then take one off.
    if (distance < lastDragDistance)
    {
        currentValue += increment;
        rotation -= rotationStep;
    }
    else
    {
        currentValue -= increment;
        rotation += rotationStep;
    }

    // Keeps repeated float additions from drifting. It comes before the limits, so a value that is
    // held back ends exactly on minimum or maximum.
    currentValue = roundToFiveDecimals (currentValue);

    // Each limit has its own switch, so a drag can be bounded at one end and endless at the other.
    if (truncateToInt (getWidgetNumberProperty (widgetData, Ids::minenabled)) == 1)
        currentValue = juce::jmax (minimum, currentValue);

    if (truncateToInt (getWidgetNumberProperty (widgetData, Ids::maxenabled)) == 1)
        currentValue = juce::jmin (maximum, currentValue);

    lastDragDistance = distance;
    valueLabel.setText (getValueText(), juce::dontSendNotification);
    publishValue();
}

//==============================================================================
void VelmoraEncoder::mouseDown (const juce::MouseEvent& event)
{
    // Each drag counts its steps from the press point, so its first step is never lost to the
    // distance where the previous drag ended.
    lastDragDistance = 0;

    if (event.getNumberOfClicks() < 2 || ! acceptsMouseSteps())
        return;

    // A double-click brings the value to resetValue and the pointer back to the top, where a
    // rotation of 0 draws it.
    currentValue = resetValue;
    rotation = 0.0f;
    publishValue();
}

void VelmoraEncoder::mouseDrag (const juce::MouseEvent& event)
{
    // Rounding to whole pixels means a movement of 0.4 pixels is still distance 0 and makes no
    // step.
    if (acceptsMouseSteps())
        dragTo (juce::roundToInt (event.position.y - event.mouseDownPosition.y));
}

void VelmoraEncoder::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! acceptsMouseSteps())
        return;

    // A notch is held at the limit it moves towards, without asking "minenabled" or "maxenabled":
    // at 0.05 with minimum 0 and increment 0.1, a notch down gives 0.
    if (wheel.deltaY < 0.0f)
    {
        currentValue = juce::jmax (minimum, currentValue - increment);
        rotation += rotationStep;
    }
    else
    {
        currentValue = juce::jmin (maximum, currentValue + increment);
        rotation -= rotationStep;
    }

    publishValue();
}

void VelmoraEncoder::labelTextChanged (juce::Label* label)
{
    if (label != &valueLabel)
        return;

    // The postfix is handed over with the text because the label's own text ends with it.
    const auto typed = readEnteredNumber (valueLabel.getText(), valuePostfix);

    // Text that is no finite number is ignored: nothing reaches the channel, and the label shows
    // the value again.
    if (! typed.has_value())
    {
        valueLabel.setText (getValueText(), juce::dontSendNotification);
        return;
    }

    // A typed number is held between minimum and maximum whatever the enable flags say: 15 with a
    // range of 0 to 10 becomes 10. The limits are applied in double, before the number is narrowed
    // to float.
    currentValue = (float) juce::jlimit ((double) minimum, (double) maximum, *typed);
    rotation = 0.0f;
    // Writes the accepted value back in the label's usual format; without a notification, so this
    // method is not called again by its own change.
    valueLabel.setText (getValueText(), juce::dontSendNotification);

    if (host != nullptr)
        host->sendValueToChannel (channel, currentValue);

    showPopupBubble (250);
}

void VelmoraEncoder::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    showPopupBubble (5000);
}

void VelmoraEncoder::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    // Asks for a 10 ms bubble in place of the 5 second one from mouseEnter(), so it does not
    // linger after the mouse has left.
    showPopupBubble (10);
    repaint();
}

void VelmoraEncoder::showPopupBubble (int milliseconds)
{
    if (! shouldShowPopup)
        return;

    popupString = formatPopupText (currentValue, decimalPlaces, channel, popupPrefix, popupPostfix);
    popupBubble.showText (*this, popupString, milliseconds);
}

//==============================================================================
void VelmoraEncoder::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Chooses among four layouts. With a text, valueTextBox 1 or more puts the text above the knob
    // and the value below it, and 0 puts the text below and hides the value. A negative
    // valueTextBox hides both, even when there is a text.
    if (text.isNotEmpty() && valueTextBox >= 0)
    {
        textLabel.setJustificationType (juce::Justification::centred);
        textLabel.setText (text, juce::dontSendNotification);
        textLabel.setVisible (true);

        if (valueTextBox >= 1)
        {
            textLabel.setBounds (0, 0, w, 20);
            valueLabel.setBounds (w / 3, h - 15, w / 3, 15);
            valueLabel.setJustificationType (juce::Justification::centred);
            valueLabel.setText (getValueText(), juce::dontSendNotification);
            valueLabel.setVisible (true);
            // A component of 100 by 100 leaves a knob area of 60 by 60 starting at (20, 20), clear
            // of the text above and the value below.
            knobBounds = { 20.0f, 20.0f, (float) w - 40.0f, (float) h - 40.0f };
        }
        else
        {
            textLabel.setBounds (0, h - 20, w, 20);
            valueLabel.setVisible (false);
            knobBounds = { 10.0f, 0.0f, (float) w - 20.0f, (float) h - 20.0f };
        }
    }
    else
    {
        textLabel.setVisible (false);

        if (valueTextBox >= 1)
        {
            valueLabel.setBounds (w / 3, h - 15, w / 3, 15);
            valueLabel.setJustificationType (juce::Justification::centred);
            valueLabel.setText (getValueText(), juce::dontSendNotification);
            valueLabel.setVisible (true);
            knobBounds = { 0.0f, 0.0f, (float) w - 20.0f, (float) h - 20.0f };
        }
        else
        {
            valueLabel.setVisible (false);
            knobBounds = getLocalBounds().toFloat();
        }
    }

    // This method also runs after property changes that leave the size alone, so it asks for the
    // redraw itself.
    repaint();
}

void VelmoraEncoder::paint (juce::Graphics& g)
{
    // Fits a circle into the shorter side with a 2 pixel margin: a 60 by 60 area gives a radius of
    // 28. Horizontally the knob is centred on the whole component, so only the width of knobBounds
    // matters here, not its x.
    const auto radius = juce::jmin (knobBounds.getWidth() / 2.0f, knobBounds.getHeight() / 2.0f) - 2.0f;
    const auto centreX = (float) getWidth() / 2.0f;
    const auto centreY = knobBounds.getY() + knobBounds.getHeight() / 2.0f;
    // One step changes rotation by 50, which makes 314 radians: about 0.16 radians short of 50
    // full turns. The pointer therefore appears to move by roughly 9 degrees per step, clockwise
    // when rotation falls, which is when the value rises. Changing either number changes this
    // visible step.
    const auto angle = rotation * 6.28f;

    // The detailed knob needs an area of more than 28 pixels on its shorter side; smaller ones get
    // the simpler drawing.
    if (radius > 12.0f)
        drawNormalKnob (g, centreX, centreY, radius, angle);
    else
        drawSmallKnob (g, centreX, centreY, radius, angle);
}

void VelmoraEncoder::drawNormalKnob (juce::Graphics& g, float centreX, float centreY, float radius, float angle)
{
    const auto diameter = radius * 2.0f;
    const auto bodyColour = colourFromText (colour).withAlpha ((juce::uint8) (isMouseOver ? 255 : 230));

    juce::Path body;

    for (int i = 0; i < 24; ++i)
    {
        // 24 corners of 15 degrees each close the full circle. Sine for x and negative cosine for
        // y put the first corner at the top and go round clockwise.
        const auto vertexAngle = (float) i * 0.2617994f;
        const juce::Point<float> vertex (centreX + std::sin (vertexAngle) * radius, centreY - std::cos (vertexAngle) * radius);

        if (i == 0)
            body.startNewSubPath (vertex);
        else
            body.lineTo (vertex);
    }

    body.closeSubPath();
    body.applyTransform (juce::AffineTransform::rotation (angle, centreX, centreY));

    // The gradient is set in component coordinates and only the path was rotated, so the highlight
    // stays at the top left while the body turns.
    if (isFlatStyle)
        g.setColour (bodyColour);
    else
        g.setGradientFill (juce::ColourGradient (juce::Colours::white, 0.0f, 0.0f, bodyColour, 0.6f * diameter, 0.4f * diameter, false));

    g.fillPath (body);

    juce::Path pointer;
    // The pointer is a ring segment a quarter radian to either side of the angle, covering the
    // outer 30 percent of the radius.
    pointer.addPieSegment (centreX - radius, centreY - radius, diameter, diameter, angle - 0.25f, angle + 0.25f, 0.7f);
    g.setColour (colourFromText (trackerColour).withAlpha ((juce::uint8) (isMouseOver ? 255 : 230)));
    g.fillPath (pointer);
}

void VelmoraEncoder::drawSmallKnob (juce::Graphics& g, float centreX, float centreY, float radius, float angle)
{
    const auto diameter = radius * 2.0f;
    // The shapes below are built around the origin, so they must be rotated first and moved to the
    // centre afterwards.
    const auto placement = juce::AffineTransform::rotation (angle).translated (centreX, centreY);

    juce::Path body;
    body.addEllipse (-0.4f * diameter, -0.4f * diameter, 0.8f * diameter, 0.8f * diameter);
    body.applyTransform (placement);
    g.setColour (colourFromText (colour).withAlpha ((juce::uint8) (isMouseOver ? 255 : 178)));
    g.fillPath (body);

    juce::Path outline;
    outline.addEllipse (-0.4f * diameter, -0.4f * diameter, 0.8f * diameter, 0.8f * diameter);
    juce::Path pointer;
    // Stroking replaces what the destination path holds, so the pointer line has to be added after
    // it. At a radius of 10 the ring follows a circle of radius 8 and the line reaches 10, just
    // past the ring.
    juce::PathStrokeType (0.1f * diameter).createStrokedPath (pointer, outline);
    pointer.addLineSegment ({ 0.0f, 0.0f, 0.0f, -radius }, 0.1f * diameter);
    pointer.applyTransform (placement);
    g.setColour (colourFromText (trackerColour).withAlpha ((juce::uint8) (isMouseOver ? 178 : 128)));
    g.fillPath (pointer);
}

//==============================================================================
void VelmoraEncoder::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Returns early because a new value needs no new layout or colours, and does not publish, as
    // the change came from the node.
    if (property == Ids::value)
    {
        currentValue = getWidgetNumberProperty (tree, Ids::value);
        valueLabel.setText (getValueText(), juce::dontSendNotification);
        repaint();
        return;
    }

    // Other properties refresh the appearance and the common properties. Within this class the
    // limits, increment, affixes and style are read by the constructor only.
    readAppearance();
    textLabel.setColour (juce::Label::textColourId, colourFromText (textColour));
    valueLabel.setColour (juce::Label::textColourId, getWidgetColour (tree, Ids::fontColour));
    updateCommonProperties (this, tree, false, property);
    // Comes last, as it applies the text and valueTextBox read above.
    resized();
}
