/*
 * Turns the place of a ball on a pad into two values, and values back into a place. Mouse presses
 * and drags go from position to value and end in setValues, which updates two sliders and two
 * labels; the sliders carry the values to the host. A drag with the right button ends in a throw,
 * after which motion messages move the ball through changeListenerCallback. Inside, y is counted
 * downwards as yDown, while the node, the y slider and the label use the upward value maxY + minY
 * - yDown.
 */
#include "VelmoraXYPad.h"

#include "editor/WidgetHost.h"
#include "model/TextFormatting.h"
#include "model/VelmoraIdentifiers.h"
#include "model/XYPadMotion.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>
#include <optional>

namespace
{
namespace Ids = VelmoraIds;
// The mouse methods and paint use half of this as a literal 10, so the size and those offsets have
// to change together.
constexpr float ballSize = 20.0f;

/** limit + range * offset / travel, or nothing when the travel or the result is not usable. */
std::optional<float> mapToValue (float start, float end, float offset, float travel)
{
    // An axis can have no travel when the pad is exactly as small as the ball and its margin.
    // Dividing by it is avoided, and the caller falls back to its last value.
    if (travel == 0.0f || ! std::isfinite (travel))
        return std::nullopt;

    // With limits 0 and 100, an offset of 50 on a travel of 200 gives 25. Reversed limits work as
    // well, because end - start is then negative.
    const auto value = start + (end - start) * offset / travel;

    if (! std::isfinite (value))
        return std::nullopt;

    // The ball may stand a few pixels past the travel, so the value is held at the limits. They
    // are sorted first, since jlimit needs the lower one in front.
    return juce::jlimit (juce::jmin (start, end), juce::jmax (start, end), value);
}

/** A slider range from the limits; equal or reversed limits give the smallest usable range. */
void setSliderRange (juce::Slider& slider, float start, float end)
{
    const auto low = (double) juce::jmin (start, end);
    const auto high = (double) juce::jmax (start, end);
    // Limits 10 and 0 give the range 0 to 10. Equal limits 5 and 5 give 5 to 6, because a slider
    // needs a maximum above its minimum.
    slider.setRange (low, high > low ? high : low + 1.0, 0.0);
}

/** The proportion of value between start and end, or nothing for equal limits. */
std::optional<float> proportion (float value, float start, float end)
{
    if (start == end)
        return std::nullopt;

    // Not limited to 0 to 1: 12 between 0 and 10 gives 1.2, which lets a bouncing ball be placed
    // outside the limits.
    const auto p = (value - start) / (end - start);
    return std::isfinite (p) ? std::optional<float> (p) : std::nullopt;
}
} // namespace

VelmoraXYPad::XYBall::XYBall()
{
    setSize ((int) ballSize, (int) ballSize);
    // Presses on the ball pass through to the pad, which handles the dragging itself.
    setInterceptsMouseClicks (false, false);
}

void VelmoraXYPad::XYBall::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.fillEllipse (0.0f, 0.0f, ballSize, ballSize);
}

//==============================================================================
VelmoraXYPad::VelmoraXYPad (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    readColours();

    minX = getWidgetNumberProperty (widgetData, Ids::minxX);
    maxX = getWidgetNumberProperty (widgetData, Ids::maxX);
    minY = getWidgetNumberProperty (widgetData, Ids::minY);
    maxY = getWidgetNumberProperty (widgetData, Ids::maxY);
    valueX = getWidgetNumberProperty (widgetData, Ids::valueX);
    valueY = getWidgetNumberProperty (widgetData, Ids::valueY);
    lastX = valueX;
    // Mirrors the upward value: with limits 0 and 10, a value of 3 is stored as 7. Both last
    // values are the fallback for an axis that cannot be mapped.
    lastYDown = maxY + minY - valueY;

    setName (getWidgetStringProperty (widgetData, Ids::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    // Needs the limits read above as well as padArea, which resized sets.
    moveBallToNodeValues();
    addAndMakeVisible (ball);

    // The ranges come before the values, because a slider limits a value to the range it has at
    // that moment.
    setSliderRange (xSlider, minX, maxX);
    setSliderRange (ySlider, minY, maxY);
    xSlider.setName (getName() + "_x");
    ySlider.setName (getName() + "_y");

    // The sliders hold the values the channels start with, so that a first move to any other value,
    // an axis's minimum too, reaches the host parameters and the channels.
    xSlider.setValue (valueX, juce::dontSendNotification);
    ySlider.setValue (valueY, juce::dontSendNotification);

    ball.colour = ballColour;
    ball.repaint();

    const auto readAffixes = [this] (const juce::Identifier& id, juce::String& forX, juce::String& forY)
    {
        const auto affixes = getWidgetProperty (widgetData, id);

        // The first entry belongs to x and the second to y. With one entry y keeps an empty affix,
        // and a value that is not a list changes neither.
        if (! affixes.isArray())
            return;

        if (affixes.size() > 0)
            forX = affixes[0].toString();

        if (affixes.size() > 1)
            forY = affixes[1].toString();
    };

    readAffixes (Ids::valuePrefix, xPrefix, yPrefix);
    readAffixes (Ids::valuePostfix, xPostfix, yPostfix);

    for (auto* label : { &xValueLabel, &yValueLabel })
    {
        label->setColour (juce::Label::textColourId, fontColour);
        label->setJustificationType (juce::Justification::centred);
        label->setFont (juce::Font (12.0f, juce::Font::bold));
    }

    xValueLabel.setText (formatValueText (valueX, 3, xPrefix, xPostfix), juce::dontSendNotification);
    yValueLabel.setText (formatValueText (valueY, 3, yPrefix, yPostfix), juce::dontSendNotification);
    addAndMakeVisible (xValueLabel);
    addAndMakeVisible (yValueLabel);
}

std::unique_ptr<juce::Component> VelmoraXYPad::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    auto pad = std::make_unique<VelmoraXYPad> (widgetTree, &widgetHost);
    // The host gets the sliders once the pad is complete, when they already carry their names,
    // ranges and starting values.
    widgetHost.attachSlider (pad->xSlider, widgetTree);
    widgetHost.attachSlider (pad->ySlider, widgetTree);
    widgetHost.addXYAutomator (*pad, widgetTree);
    return pad;
}

VelmoraXYPad::~VelmoraXYPad()
{
    widgetData.removeListener (this);
}

void VelmoraXYPad::readColours()
{
    fontColour = getWidgetColour (widgetData, Ids::fontColour);
    textColour = getWidgetColour (widgetData, Ids::textColour);
    padColour = getWidgetColour (widgetData, Ids::colour);
    backgroundColour = getWidgetColour (widgetData, Ids::backgroundColour);
    ballColour = getWidgetColour (widgetData, Ids::ballColour);
}

// Limits the ball's top left corner so that the whole ball stays in the pad. A widget of 200 by
// 200 has a pad at 4, 4 of 192 by 166, so the corner may go from 4 to 176 across and from 4 to 150
// down.
juce::Rectangle<int> VelmoraXYPad::getClampBox() const
{
    // A pad narrower than the ball has a box of one point at the area's corner.
    return { (int) padArea.getX(), (int) padArea.getY(), (int) juce::jmax (0.0f, padArea.getWidth() - ballSize),
             (int) juce::jmax (0.0f, padArea.getHeight() - ballSize) };
}

// The inverse of the mapping in getValueFromPosition. Both have to use the same travel, or a ball
// placed for a value would report another one. The result is not held inside the pad; a caller
// that wants that uses getClampBox.
juce::Point<int> VelmoraXYPad::getBallPositionForValues (float x, float yDown) const
{
    // For a pad 192 wide at x 4 the travel is 192 - 20 - 4 = 168, so the maximum puts the ball at
    // 172.
    const auto travelX = padArea.getWidth() - ballSize - padArea.getX();
    const auto travelY = padArea.getHeight() - ballSize - padArea.getY();
    auto position = ball.getPosition();

    // With equal limits there is no proportion, and the ball keeps its present coordinate on that
    // axis.
    if (const auto nx = proportion (x, minX, maxX))
        position.x = (int) (padArea.getX() + travelX * *nx);

    if (const auto ny = proportion (yDown, minY, maxY))
        position.y = (int) (padArea.getY() + travelY * *ny);

    return position;
}

// Both dragging and a thrown ball's motion pass through here, which keeps sliders, labels and the
// last values in step.
void VelmoraXYPad::setValues (float x, float yDown)
{
    lastX = x;
    lastYDown = yDown;
    // Turns the downward value back into the upward one: with limits 0 and 10, 7 becomes 3.
    const auto reportedY = maxY - yDown + minY;
    // The slider limits the value to its range, while the label below shows it as given, so the
    // two can differ during a bounce.
    xSlider.setValue (x, juce::sendNotification);
    ySlider.setValue (reportedY, juce::sendNotification);
    xValueLabel.setText (formatValueText (x, 3, xPrefix, xPostfix), juce::dontSendNotification);
    yValueLabel.setText (formatValueText (reportedY, 3, yPrefix, yPostfix), juce::dontSendNotification);
}

// More than a query: the values found are also published through setValues. An axis with no usable
// mapping gives its last value again.
juce::Point<float> VelmoraXYPad::getValueFromPosition (juce::Point<float> topLeft)
{
    const auto x = mapToValue (minX, maxX, topLeft.x - padArea.getX(), padArea.getWidth() - ballSize - padArea.getX());
    const auto yDown = mapToValue (minY, maxY, topLeft.y - padArea.getY(), padArea.getHeight() - ballSize - padArea.getY());
    const juce::Point<float> values (x.value_or (lastX), yDown.value_or (lastYDown));
    setValues (values.x, values.y);
    return values;
}

void VelmoraXYPad::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // The pad takes 96 percent of the width and 83 percent of the height; the strip below it is
    // left for the value labels and the caption.
    padArea = { 0.02f * w, 0.02f * h, juce::jmax (0.0f, 0.96f * w), juce::jmax (0.0f, 0.83f * h) };
    // In a widget 200 pixels high the pad is 166 high and the labels start at 176.
    xValueLabel.setBounds (0, (int) (padArea.getHeight() + 10.0f), getWidth() / 2, 20);
    yValueLabel.setBounds ((int) (w * 0.5f), (int) (padArea.getHeight() + 10.0f), getWidth() / 2, 20);
}

void VelmoraXYPad::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // A value written to the node only moves the ball. It bypasses setValues, so nothing is sent
    // back through the sliders.
    if (property == Ids::valueX || property == Ids::valueY)
    {
        moveBallToNodeValues();
        repaint();
        return;
    }

    updateCommonProperties (this, widgetData, false, property);
    readColours();
    xValueLabel.setColour (juce::Label::textColourId, fontColour);
    yValueLabel.setColour (juce::Label::textColourId, fontColour);
    ball.colour = ballColour;
    ball.repaint();
    repaint();
}

void VelmoraXYPad::moveBallToNodeValues()
{
    // The node's "valueY" is an upward value.
    const auto x = getWidgetNumberProperty (widgetData, Ids::valueX);
    const auto y = getWidgetNumberProperty (widgetData, Ids::valueY);
    // With limits 0 and 10 an upward value of 3 becomes 7, which places the ball 70 percent of the
    // way down.
    const auto position = getBallPositionForValues (x, maxY + minY - y);
    // Node values beyond the limits are held at the pad's edge, unlike the steps of a throw.
    ball.setBounds (juce::Rectangle<int> ((int) ballSize, (int) ballSize).withPosition (getClampBox().getConstrainedPoint (position)));
}

void VelmoraXYPad::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages from other kinds of broadcasters are ignored.
    auto* motion = dynamic_cast<XYPadMotion*> (source);

    if (motion == nullptr)
        return;

    // Values beyond the limits at a bounce are shown for that one step, as the automator gives them.
    const auto x = (float) motion->xValue;
    // The motion's y is already a downward value and is not mirrored here.
    const auto yDown = (float) motion->yValue;
    ball.setTopLeftPosition (getBallPositionForValues (x, yDown));
    setValues (x, yDown);

    if (motion->repaintRequested)
    {
        repaint();
        // The flag is cleared once it has been served, so one request causes one repaint of the
        // pad. The ball redraws itself when it moves.
        motion->repaintRequested = false;
    }
}

void VelmoraXYPad::mouseDown (const juce::MouseEvent& e)
{
    if (host != nullptr)
    {
        // The drag is opened before the first value changes, so the host can take the values up to
        // the release as one gesture. mouseUp closes it.
        host->beginSliderDrag (xSlider);
        host->beginSliderDrag (ySlider);
    }

    // Any press stops a throw.
    if (host != nullptr)
        host->enableXYAutomator (getName(), false, { 0.0f, 0.0f, 1.0f, 1.0f });

    // The ball is centred on the pointer, with 10 being half its size.
    ball.setTopLeftPosition (e.getPosition() - juce::Point<int> (10, 10));
    dragStartCentre = ball.getPosition().toFloat() + juce::Point<float> (10.0f, 10.0f);
    setPositionAsValue (ball.getPosition().toFloat());
    // Brings back the guide lines, which paint leaves out after a throw.
    thrown = false;
    repaint();
}

void VelmoraXYPad::mouseDrag (const juce::MouseEvent& e)
{
    // Movements too small to count as a drag are ignored, so a click does not shift the ball.
    if (! e.mouseWasDraggedSinceMouseDown())
        return;

    // The place is worked out from the press and the whole distance since, not from the previous
    // step. Rounding does not add up, and a pointer that returns from outside the pad meets the
    // ball again.
    const auto centre = dragStartCentre + juce::Point<float> ((float) juce::roundToInt (e.getDistanceFromDragStartX()),
                                                              (float) juce::roundToInt (e.getDistanceFromDragStartY()));
    const auto topLeft = (centre - juce::Point<float> (10.0f, 10.0f)).toInt();
    // The value is read after the ball has been held inside the pad, so ball and value agree.
    ball.setTopLeftPosition (getClampBox().getConstrainedPoint (topLeft));
    setPositionAsValue (ball.getPosition().toFloat());
    repaint();
    lastDragPosition = ball.getPosition().toFloat();

    if (e.mods.isRightButtonDown())
        rightDragging = true;
}

void VelmoraXYPad::mouseUp (const juce::MouseEvent& e)
{
    // In a release event the modifiers still include the button being released, which is how a
    // right drag is recognised here.
    if (e.mods.isRightButtonDown())
    {
        rightDragging = false;
        // Both calls publish what they find, so the sliders end on the value of the release point.
        // The line is in values with y downwards, not in pixels.
        const auto start = getValueFromPosition (dragStartCentre);
        const auto end = getValueFromPosition (e.position);
        throwLine = { start, end };

        if (host != nullptr)
            host->enableXYAutomator (getName(), true, throwLine);

        thrown = true;
    }

    if (host != nullptr)
    {
        // Closed after the last values of the release have been set, so they still belong to the
        // gesture.
        host->endSliderDrag (xSlider);
        host->endSliderDrag (ySlider);
    }
}

void VelmoraXYPad::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto aw = padArea.getWidth();
    const auto ah = padArea.getHeight();

    // The opaque base covers the corners that the rounded panel leaves open.
    g.fillAll (juce::Colour (0xff1e1e1e));
    g.setColour (padColour);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (juce::Colour (0xffa0a0a0).withMultipliedAlpha (0.2f));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 5.0f, 1.0f);

    auto font = host != nullptr ? host->getCustomFont() : juce::Font (1000.0f);

    // A height above 900 stands for no custom font; the 1000 used without a host takes the same
    // route to the default.
    if (font.getHeight() > 900.0f)
        font = juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.5f, juce::Font::bold);

    // The node's text may hold a backslash followed by the letter n, which becomes a real line
    // break.
    const auto caption = text.replace ("\\n", "\n");
    const auto captionWidth = font.getStringWidthFloat (caption);
    g.setColour (textColour);
    g.setFont (font);
    // The caption ends 10 pixels before the right edge: 50 pixels of text in a width of 200 start
    // at 140.
    g.drawText (caption, (int) (w - captionWidth - 10.0f), (int) (h - (font.getHeight() + 3.0f)), (int) captionWidth,
                (int) font.getHeight(), juce::Justification::left, false);

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (padArea, 5.0f);

    // Transparent at both ends and visible in the middle, so the centre lines fade out towards the
    // edges.
    const auto crossGradient = [] (juce::Point<float> from, juce::Point<float> to)
    {
        juce::ColourGradient gradient (juce::Colour (0), from, juce::Colour (0), to, false);
        gradient.addColour (0.5, juce::Colour (0x644b555a));
        return gradient;
    };

    g.setGradientFill (crossGradient ({ 0.0f, 0.0f }, { 0.0f, h }));
    g.drawLine (aw / 2.0f, 0.0f, aw / 2.0f, ah, 1.0f);
    g.setGradientFill (crossGradient ({ 0.0f, 0.0f }, { aw, 0.0f }));
    g.drawLine (0.0f, ah / 2.0f, aw, ah / 2.0f, 1.0f);

    if (rightDragging)
    {
        g.setColour (fontColour);
        // lastDragPosition is the ball's corner, so half the ball is added to end the line at its
        // centre.
        g.drawLine ({ dragStartCentre, lastDragPosition + juce::Point<float> (10.0f, 10.0f) }, 1.0f);
    }

    if (! thrown)
    {
        const auto cx = (float) ball.getX() + 10.0f;
        const auto cy = (float) ball.getY() + 10.0f;
        const auto guide = [this] (juce::Point<float> to, float at)
        {
            juce::ColourGradient gradient (juce::Colour (0), {}, juce::Colour (0), to, false);
            // The ball may be outside the pad after an unclamped press, and a gradient takes stops
            // from 0 to 1 only, so the place is limited.
            gradient.addColour (std::isfinite (at) ? juce::jlimit (0.0, 1.0, (double) at) : 0.0, ballColour);
            return gradient;
        };

        // A pad without height or width would divide by zero, so the stop then goes to the start.
        g.setGradientFill (guide ({ 0.0f, h }, ah > 0.0f ? cy / ah : 0.0f));
        g.drawLine (cx, 0.0f, cx, ah, 1.0f);
        g.setGradientFill (guide ({ w, 0.0f }, aw > 0.0f ? cx / aw : 0.0f));
        g.drawLine (0.0f, cy, aw, cy, 1.0f);
    }
}
