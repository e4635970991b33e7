/*
 * Draws a slider with two thumbs and lets the stretch between them be dragged as one piece.
 * RangeSlider handles the mouse: mouseDown decides between a thumb and the whole range, mouseDrag
 * follows that decision, and both ask the owning widget to show its popup bubble.
 * VelmoraRangeSlider surrounds it with a caption, colours and the link to the node. Numbers pass
 * from the node through readNumbers into members and from there through applyRangeAndValues into
 * the slider; later changes of the two values also go out to the host's channels.
 */
#include "VelmoraRangeSlider.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"
#include "widgets/WidgetText.h"

#include <cmath>

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;
} // namespace

// The owner is stored and not used here, because VelmoraRangeSlider passes itself while it is
// still being constructed.
RangeSlider::RangeSlider (VelmoraRangeSlider* ownerWidget)
    : owner (ownerWidget)
{
}

RangeSlider::~RangeSlider() = default;

bool RangeSlider::isVerticalTrack() const
{
    return getSliderStyle() == juce::Slider::TwoValueVertical;
}

float RangeSlider::getTrackLength() const
{
    return (float) (isVerticalTrack() ? getHeight() : getWidth());
}

// Positions are pixels from the minimum end of the track, and the result is the moved pair as
// fractions of its length. On a track of 200 with thumbs at 50 and 120, a distance of 100 is held
// to 80, which gives 0.65 and 1.0. A vertical track negates the distance, since y grows downwards:
// -30 moves the pair up to 0.4 and 0.75. The track length must be above zero, which mouseDrag
// checks.
juce::Range<double> RangeSlider::getDraggedProportions (float minimumPosition, float maximumPosition, int distance,
                                                        float trackLength, bool vertical)
{
    // The range keeps its width and stops exactly where one of its ends meets the track's end.
    auto shift = (float) (vertical ? -distance : distance);
    // The inner jmin and jmax keep the lower limit at or below zero and the upper one at or above
    // it, so the limits stay in order even if a position lies outside the track.
    shift = juce::jlimit (juce::jmin (0.0f, -minimumPosition), juce::jmax (0.0f, trackLength - maximumPosition), shift);

    const auto proportion = [&] (float position)
    { return juce::jlimit (0.0, 1.0, (double) ((position + shift) / trackLength)); };

    return { proportion (minimumPosition), proportion (maximumPosition) };
}

void RangeSlider::mouseEnter (const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->showPopupBubble (5000);
}

void RangeSlider::mouseExit (const juce::MouseEvent&)
{
    // Shown again for 10 milliseconds, the bubble goes away almost at once after the pointer
    // leaves.
    if (owner != nullptr)
        owner->showPopupBubble (10);
}

void RangeSlider::mouseDown (const juce::MouseEvent& event)
{
    const auto vertical = isVerticalTrack();
    const auto length = getTrackLength();
    // A vertical track has its minimum at the bottom, so the position is counted upwards from
    // there, in the same direction as the two thumb positions below.
    const auto position = (float) (vertical ? getHeight() - event.getPosition().y : event.getPosition().x);
    const auto minimumPosition = (float) valueToProportionOfLength (getMinValue()) * length;
    const auto maximumPosition = (float) valueToProportionOfLength (getMaxValue()) * length;

    // The positions at the press are kept for the whole drag, as mouseDrag applies the total
    // distance to them.
    if (vertical)
    {
        verticalMinimumPosition = minimumPosition;
        verticalMaximumPosition = maximumPosition;
    }
    else
    {
        horizontalMinimumPosition = minimumPosition;
        horizontalMaximumPosition = maximumPosition;
    }

    const auto thumbRadius = (float) getLookAndFeel().getSliderThumbRadius (*this);
    // The press takes the whole range when it falls strictly between the thumbs, clear of both by
    // a radius. With thumbs at 50 and 120 and a radius of 8, that is above 58 and below 112.
    // Thumbs no more than two radii apart leave no such place, so the press goes to JUCE's own
    // thumb handling.
    isDraggingRange = minimumPosition + thumbRadius < position && position < maximumPosition - thumbRadius;

    if (! isDraggingRange)
        juce::Slider::mouseDown (event);

    if (owner != nullptr)
        owner->showPopupBubble (1000);
}

void RangeSlider::mouseDrag (const juce::MouseEvent& event)
{
    const auto vertical = isVerticalTrack();

    // JUCE's mouseDrag relies on its mouseDown having run, so it is called just for the presses
    // that were passed on there.
    if (! isDraggingRange)
    {
        if (isEnabled())
            juce::Slider::mouseDrag (event);
    }
    else if (const auto length = getTrackLength(); length > 0.0f)
    {
        // The distance is measured from the press, not from the previous event, so rounding does
        // not add up. A pointer that overshoots the track's end and comes back finds the range in
        // the matching place again.
        const auto distance = juce::roundToInt (vertical ? event.position.y - event.mouseDownPosition.y
                                                         : event.position.x - event.mouseDownPosition.x);
        const auto proportions = vertical ? getDraggedProportions (verticalMinimumPosition, verticalMaximumPosition, distance, length, true)
                                          : getDraggedProportions (horizontalMinimumPosition, horizontalMaximumPosition, distance, length, false);
        // The range keeps its width in pixels, not in values: with a skew, the same width covers a
        // different span of values elsewhere on the track. JUCE also snaps each end to the
        // increment.
        setMinAndMaxValues (proportionOfLengthToValue (proportions.getStart()), proportionOfLengthToValue (proportions.getEnd()),
                            juce::sendNotificationAsync);
    }

    if (owner != nullptr)
        owner->showPopupBubble (1000);
}

//==============================================================================
VelmoraRangeSlider::VelmoraRangeSlider (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , slider (this)
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetData, Ids::name));
    widgetData.addListener (this);

    // The first layout (run by the bounds) reads the style, the caption and the popup settings, so
    // they are all set before it.
    isVertical = getWidgetStringProperty (widgetData, Ids::kind) != "horizontal";
    slider.setSliderStyle (isVertical ? juce::Slider::TwoValueVertical : juce::Slider::TwoValueHorizontal);
    slider.setName (getName());
    addAndMakeVisible (slider);
    // The label starts hidden, and resized shows it once there is a caption.
    addChildComponent (textLabel);

    loadCommonProperties (this, widgetData);

    readNumbers (widgetData);
    // The asynchronous notification is delivered later by the message loop, so listeners added
    // right after construction are told of these first values too.
    applyRangeAndValues (juce::sendNotificationAsync);

    setColours (widgetData);
    popupBubble.attachTo (host != nullptr ? host->getEditorComponent() : nullptr);

    if (host == nullptr || host->getFormStyle() != "legacy")
    {
        if (getWidgetStringProperty (widgetData, Ids::style) == "flat")
            slider.setLookAndFeel (&flatLookAndFeel);

        popupPrefix = getWidgetStringProperty (widgetData, Ids::popupPrefix);
        popupPostfix = getWidgetStringProperty (widgetData, Ids::popupPostfix);
        const auto popup = getWidgetStringProperty (widgetData, Ids::popupText);
        // A popup text of "0" switches the bubble off even when a prefix or postfix is given. An
        // empty one still allows it if either of those is set, as showPopupBubble can then compose
        // its own text.
        shouldShowPopup = popup != "0" && (popup.isNotEmpty() || popupPrefix.isNotEmpty() || popupPostfix.isNotEmpty());
    }

    // Lay out again in every style, now that everything the layout reads is set.
    resized();
}

VelmoraRangeSlider::~VelmoraRangeSlider()
{
    widgetData.removeListener (this);
    // The flat look is a member of this widget, so the slider is detached from it before the
    // members are destroyed.
    slider.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraRangeSlider::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    auto widget = std::make_unique<VelmoraRangeSlider> (widgetTree, &widgetHost);
    widgetHost.attachSlider (widget->slider, widgetTree);
    return widget;
}

// Copies the numbers unchecked; applyRangeAndValues tests them before they reach the range or the
// skew.
void VelmoraRangeSlider::readNumbers (juce::ValueTree tree)
{
    minValue = getWidgetNumberProperty (tree, Ids::minValue);
    maxValue = getWidgetNumberProperty (tree, Ids::maxValue);
    min = getWidgetNumberProperty (tree, Ids::min);
    max = getWidgetNumberProperty (tree, Ids::max);
    increment = getWidgetNumberProperty (tree, Ids::increment);
    sliderSkew = getWidgetNumberProperty (tree, Ids::sliderSkew);
}

// The range goes in before the values because JUCE limits the values to the range in force. A min
// of 0, max of 10 and increment of -1 give a range of 0 to 10 without steps, while equal ends
// leave the previous range in place.
void VelmoraRangeSlider::applyRangeAndValues (juce::NotificationType notification)
{
    // JUCE's range needs an end above its start, a non-negative step and a positive skew; numbers
    // that break one of these leave that part as it stands.
    if (std::isfinite (min) && std::isfinite (max) && max > min)
        slider.setRange (min, max, std::isfinite (increment) && increment > 0.0f ? (double) increment : 0.0);

    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    if (std::isfinite (sliderSkew) && sliderSkew > 0.0f)
        slider.setSkewFactor (sliderSkew, false);

    // Both at once: one at a time, the minimum would be held below the old maximum.
    slider.setMinAndMaxValues (minValue, maxValue, notification);
}

void VelmoraRangeSlider::setRangeAndValues (juce::ValueTree tree)
{
    readNumbers (tree);
    // The slider's listeners are not told, as these numbers come from the node. The channels are
    // written directly below instead.
    applyRangeAndValues (juce::dontSendNotification);

    if (host != nullptr)
    {
        // The channels get the node's numbers, not the slider's: with a min of 0 and an increment
        // of 1, a minValue of 2.4 puts the thumb at 2 and sends 2.4.
        host->sendValueToChannel (channels[0], minValue);
        host->sendValueToChannel (channels[1], maxValue);
    }
}

void VelmoraRangeSlider::setColours (juce::ValueTree tree)
{
    const auto colour = [&tree] (const juce::Identifier& identifier)
    { return getWidgetColour (tree, identifier); };
    const juce::Colour shade (0xff050f14);

    textLabel.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
    slider.setColour (juce::Slider::thumbColourId, colour (Ids::colour));
    slider.setColour (juce::Slider::backgroundColourId, colour (Ids::trackerBackgroundColour));
    slider.setColour (juce::Slider::trackColourId, colour (Ids::trackerColour));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, colour (Ids::outlineColour));
    slider.setColour (juce::TextEditor::textColourId, colour (Ids::fontColour));
    textLabel.setColour (juce::Label::textColourId, colour (Ids::textColour));
    slider.setColour (juce::Slider::textBoxTextColourId, colour (Ids::fontColour));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff000000));
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffffffff));
    slider.setColour (juce::Label::textColourId, colour (Ids::fontColour));
    slider.setColour (juce::Label::backgroundColourId, shade);
    slider.setColour (juce::Label::outlineColourId, shade);
    // Called directly so that the slider takes up the colours set above.
    slider.lookAndFeelChanged();
}

void VelmoraRangeSlider::resized()
{
    const auto caption = expandLineBreaks (text);

    // The label is left alone here. It is still hidden from the constructor, or
    // valueTreePropertyChanged hides it when the node's text becomes empty.
    if (caption.isEmpty())
    {
        slider.setBounds (0, 0, getWidth(), getHeight());
        return;
    }

    if (isVertical)
    {
        textLabel.setBounds (0, getHeight() - 20, getWidth(), 20);
        textLabel.setJustificationType (juce::Justification::centred);
        textLabel.setText (caption, juce::dontSendNotification);
        textLabel.setVisible (true);
        slider.setBounds (0, 4, getWidth(), getHeight() - 20);
        return;
    }

    // The label is as wide as its text plus 10. For a text of 60 in a widget of 300, the slider
    // starts at 70 and is 300 - 77 = 223 wide, which leaves 7 free at the right. A caption too
    // long for the widget makes the width negative, which JUCE takes as zero.
    const auto labelWidth = textLabel.getFont().getStringWidthFloat (caption) + 10.0f;
    textLabel.setBounds (0, 0, truncateToInt (labelWidth), getHeight());
    textLabel.setText (caption, juce::dontSendNotification);
    textLabel.setVisible (true);
    slider.setBounds (truncateToInt (labelWidth), 0, truncateToInt ((float) getWidth() - labelWidth * 1.1f), getHeight());
}

void VelmoraRangeSlider::showPopupBubble (int milliseconds)
{
    if (! shouldShowPopup)
        return;

    auto bubbleText = expandLineBreaks (getCurrentPopupText (widgetData));

    // Without a popup text the bubble lists both ends by channel name, with two decimals. Channels
    // "lo" and "hi" at 0.25 and 0.75 with the postfix " Hz" give "lo: 0.25 Hz" and "hi: 0.75 Hz"
    // on two lines.
    if (bubbleText.isEmpty())
        bubbleText = channels[0] + ": " + popupPrefix + juce::String (slider.getMinValue(), 2) + popupPostfix + "\n" + channels[1] + ": " + popupPrefix + juce::String (slider.getMaxValue(), 2) + popupPostfix;

    popupBubble.showText (slider, bubbleText, milliseconds);
}

void VelmoraRangeSlider::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // Either value makes setRangeAndValues read all the numbers again and send both channels, so
    // the pair stays together even when one of them changed.
    if (property == Ids::minValue || property == Ids::maxValue)
    {
        setRangeAndValues (tree);
        return;
    }

    const auto caption = getCurrentText (tree);
    textLabel.setText (caption, juce::dontSendNotification);
    textLabel.setVisible (caption.isNotEmpty());
    slider.setTooltip (getCurrentPopupText (tree));
    updateCommonProperties (this, tree, false, property);
    setColours (tree);
}
