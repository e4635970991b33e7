/*
 * Builds a one-value slider from a JUCE slider, a caption, a separate value label and an optional
 * image thumb, configured from one value tree node. Construction copies the node into fields and
 * slider properties, resized() picks a layout from the kind string, and paint() draws a film strip
 * frame or a background image behind the children. User gestures on the inner slider or the image
 * thumb change the value with notification, so onValueChange refreshes the thumb and label. A
 * change of the node's value is applied silently and refreshes both itself, which keeps it from
 * echoing back to listeners. The strip has to be set up before images, text box and layout,
 * because these branch on usesFilmStrip.
 */
#include "VelmoraSlider.h"

#include "lookandfeel/DrawingProperties.h"
#include "lookandfeel/ImageDecoding.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"
#include "model/WidgetFiles.h"
#include "widgets/WidgetImages.h"
#include "widgets/WidgetText.h"
#include "widgets/ValueEntry.h"

#include <cmath>
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

namespace
{
namespace Ids = VelmoraIds;
namespace Keys = DrawingPropertyNames;

constexpr float pi = 3.1415927f;

/** The rotary angle of a tracker position: 0 is straight down, 0.5 straight up. */
float rotaryAngle (float trackerPosition)
{
    // Position 0 gives pi, 0.5 gives 2 pi and 1 gives 3 pi, so the whole range is one clockwise
    // turn and the end angle stays above the start as long as the positions are in order.
    return (2.0f * trackerPosition + 1.0f) * pi;
}

// Together with isHorizontalStyle() this splits sliders three ways: a rotary one answers false to
// both, and the thumb code then leaves its position alone.
bool isVerticalStyle (const juce::Slider& slider)
{
    return slider.getSliderStyle() == juce::Slider::LinearVertical;
}

bool isHorizontalStyle (const juce::Slider& slider)
{
    return slider.getSliderStyle() == juce::Slider::LinearHorizontal;
}

// Each number is cut on its own, so neighbouring areas may leave a gap: a height of 33 split into
// 6.6 and 26.4 gives 6 and 26, one pixel short.
juce::Rectangle<int> truncated (float x, float y, float w, float h)
{
    return { truncateToInt (x), truncateToInt (y), truncateToInt (w), truncateToInt (h) };
}
} // namespace

//==============================================================================
SliderThumb::SliderThumb (VelmoraSlider* ownerSlider)
    : owner (ownerSlider)
{
}

SliderThumb::~SliderThumb() = default;

void SliderThumb::paint (juce::Graphics& g)
{
    if (image.isValid())
        g.drawImageAt (image, 0, 0);
}

// Maps the value onto the thumb's free travel, which is the widget's length less the thumb's, so
// the thumb stays inside at both ends. A vertical track is reversed because y grows downwards: a
// widget 100 high with a thumb of 20 and a proportion of 0.75 puts the top edge at 80 * 0.25 = 20.
void SliderThumb::setPositionFromValue (double value)
{
    if (! isEnabled() || owner == nullptr)
        return;

    const auto& slider = owner->slider;
    const auto proportion = getSafeProportionOfLength (slider, value);

    if (isVerticalStyle (slider))
        setTopLeftPosition (getX(), truncateToInt ((owner->getHeight() - getHeight()) * (1.0 - proportion)));
    else if (isHorizontalStyle (slider))
        setTopLeftPosition (truncateToInt ((owner->getWidth() - getWidth()) * proportion), getY());
}

void SliderThumb::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled() || owner == nullptr)
        return;

    // The position is taken in the owner's coordinates because the thumb moves during the drag;
    // measured against the thumb itself, the origin would shift with each step.
    const auto mouse = event.getEventRelativeTo (owner).getPosition();

    // The offset from pointer to thumb edge is kept for dragThumbTo(), so the thumb does not jump
    // under the pointer. A thumb at 40 grabbed at 50 stores -10, and dragging to 70 then asks for
    // 60.
    if (isVerticalStyle (owner->slider))
        dragOffsetY = getY() - mouse.y;
    else if (isHorizontalStyle (owner->slider))
        dragOffsetX = getX() - mouse.x;

    // The inner slider does not see this press and so starts no drag of its own; the host is told
    // here, and mouseUp() closes the gesture.
    if (owner->host != nullptr)
        owner->host->beginSliderDrag (owner->slider);
}

void SliderThumb::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || owner == nullptr)
        return;

    owner->dragThumbTo (event.getEventRelativeTo (owner).getPosition());

    if (owner->shouldShowPopup)
        owner->showPopupBubble (500);
}

void SliderThumb::mouseUp (const juce::MouseEvent&)
{
    // Unlike the press, the release does not ask for isEnabled(), so a drag that began before the
    // thumb was disabled is still ended.
    if (owner != nullptr && owner->host != nullptr)
        owner->host->endSliderDrag (owner->slider);
}

void SliderThumb::mouseEnter (const juce::MouseEvent&)
{
    if (isEnabled() && owner != nullptr && owner->shouldShowPopup)
        owner->showPopupBubble (500);
}

void SliderThumb::mouseMove (const juce::MouseEvent& event)
{
    // Moving asks for the bubble again for another 500 ms, so it does not depend on the moment of
    // entry alone.
    mouseEnter (event);
}

//==============================================================================
VelmoraSlider::VelmoraSlider (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
    , thumb (this)
{
    const auto name = getWidgetStringProperty (widgetData, Ids::name);
    setName (name);
    // JUCE registers the listener on this ValueTree object, not on the data it shares with others,
    // so the destructor has to remove it from the same member.
    widgetData.addListener (this);

    addAndMakeVisible (textLabel);
    addAndMakeVisible (slider);
    // Added after the slider, so the thumb lies above it and gets the mouse first where the two
    // overlap.
    addAndMakeVisible (thumb);
    slider.setName (name);

    copyDrawingProperties();

    // A single click opens the editor. The label is not a child yet: the linear layouts add it
    // when a film strip needs it.
    valueLabel.setEditable (true, false);
    valueLabel.setJustificationType (juce::Justification::centred);

    valuePostfix = getWidgetStringProperty (widgetData, Ids::valuePostfix);
    // Both popup strings must be read before initialiseSlider(), whose call of decideOnPopup()
    // tests them.
    popupPrefix = getWidgetStringProperty (widgetData, Ids::popupPrefix);
    popupPostfix = getWidgetStringProperty (widgetData, Ids::popupPostfix);

    initialiseSlider();
    initialiseFilmStrip();
    sliderBounds = getWidgetProperty (widgetData, Ids::sliderBounds);

    // A film strip takes the place of both images; the thumb then has no image and paints nothing.
    if (! usesFilmStrip)
    {
        thumbImage = loadWidgetImage (widgetData, Ids::imgslider);
        thumb.image = thumbImage;
        backgroundImage = loadWidgetImage (widgetData, Ids::imgsliderbg);
    }

    applyColours();
    // The widget still has no size here, so a text box asked for now gets a width of 0; resized()
    // sets it up again with the real width.
    setValueTextBox (kind, truncateToInt (valueTextBox));

    // The flat look needs both image names to be empty, so one image is enough to keep the
    // inherited look and feel.
    if (getWidgetStringProperty (widgetData, Ids::style) == "flat" && getWidgetStringProperty (widgetData, Ids::imgslider).isEmpty() && getWidgetStringProperty (widgetData, Ids::imgsliderbg).isEmpty())
    {
        if (host != nullptr)
            flatLookAndFeel.customFont = host->getCustomFont();

        slider.setLookAndFeel (&flatLookAndFeel);
        textLabel.setLookAndFeel (&flatLookAndFeel);
    }

    // JUCE appends this suffix in getTextFromValue(), so the value label and the text box show it
    // alike, and the label's callback passes it on when it reads a typed number.
    slider.setTextValueSuffix (valuePostfix);

    slider.onValueChange = [this]
    {
        // The strip is drawn by the widget and not by the inner slider, so the slider's own
        // repaint would not change the frame.
        if (usesFilmStrip || thumbImage.isValid())
            repaint();

        thumb.setPositionFromValue (slider.getValue());
        updateValueLabel (slider.getValue());
    };

    valueLabel.onTextChange = [this]
    {
        const auto typed = readEnteredNumber (valueLabel.getText(), slider.getTextValueSuffix());

        // Text that is no finite number is ignored: the label shows the value again.
        if (! typed.has_value())
        {
            updateValueLabel (slider.getValue());
            return;
        }

        // Typed values are clamped first: 150 in a range of 0 to 100 becomes 100. The notification
        // is asynchronous, so onValueChange rewrites the label after the label's own callback has
        // returned.
        slider.setValue ((float) juce::jlimit (slider.getMinimum(), slider.getMaximum(), *typed), juce::sendNotificationAsync);
    };
    acceptOnlyNumbersInValueBox (slider);

    // Undoes the visibility that initialiseSlider() may have set; resized() shows the caption
    // again once it has bounds to give it.
    textLabel.setVisible (false);
    loadCommonProperties (this, widgetData);

    popupBubble.attachTo (host != nullptr ? host->getEditorComponent() : nullptr);
}

VelmoraSlider::~VelmoraSlider()
{
    widgetData.removeListener (this);
    // Pairs with addMouseListener() in initialiseSlider().
    slider.removeMouseListener (this);
    // The flat look and feel is a member of this widget, and JUCE asserts if one is destroyed
    // while a component still points to it, so both users let go first.
    slider.setLookAndFeel (nullptr);
    textLabel.setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraSlider::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    auto widget = std::make_unique<VelmoraSlider> (widgetTree, &widgetHost);
    // The host gets the slider after construction, when range, skew and first value are already
    // set. The slider lives inside the widget, so the reference is good for as long as the
    // returned pointer keeps the widget alive.
    widgetHost.attachSlider (widget->slider, widgetTree);
    return widget;
}

//==============================================================================
void VelmoraSlider::copyTrackerProperties()
{
    // Component properties carry the numbers to the drawing code without a reference to this
    // widget. valueTreePropertyChanged() calls this again, so thickness and radii follow later
    // changes of the node.
    auto& sliderProperties = slider.getProperties();
    sliderProperties.set (Keys::trackerthickness, (double) getWidgetNumberProperty (widgetData, Ids::trackerThickness));
    sliderProperties.set (Keys::trackerinnerradius, (double) getWidgetNumberProperty (widgetData, Ids::trackerInsideRadius));
    sliderProperties.set (Keys::trackerouterradius, (double) getWidgetNumberProperty (widgetData, Ids::trackerOutsideRadius));
}

// Runs once, from the constructor. Marker thickness, start and end, gap markers and tracker
// background keep the values read then, while tracker sizes, marker colour and image files are
// written again by later changes.
void VelmoraSlider::copyDrawingProperties()
{
    copyTrackerProperties();

    auto& sliderProperties = slider.getProperties();
    const auto number = [this] (const juce::Identifier& identifier)
    { return (double) getWidgetNumberProperty (widgetData, identifier); };

    sliderProperties.set (Keys::trackerbgcolour, getWidgetStringProperty (widgetData, Ids::trackerBackgroundColour));
    sliderProperties.set (Keys::markercolour, getWidgetStringProperty (widgetData, Ids::markerColour));
    sliderProperties.set (Keys::markerthickness, number (Ids::markerThickness));
    sliderProperties.set (Keys::markerstart, number (Ids::markerStart));
    sliderProperties.set (Keys::markerend, number (Ids::markerEnd));
    sliderProperties.set (Keys::gapmarkers, number (Ids::gapMarkers));
    sliderProperties.set (Keys::trackerCentre, number (Ids::trackerCentre));

    setImageFileProperties (&slider, widgetData, "slider");
    setImageFileProperties (&slider, widgetData, "sliderbg");
}

void VelmoraSlider::initialiseSlider()
{
    const auto number = [this] (const juce::Identifier& identifier)
    { return getWidgetNumberProperty (widgetData, identifier); };

    removeFrom1 = number (Ids::filmStripRemoveFrom1);
    removeFrom2 = number (Ids::filmStripRemoveFrom2);
    decimalPlaces = truncateToInt (number (Ids::decimalplaces));
    increment = number (Ids::increment);
    skew = number (Ids::sliderSkew);
    minimum = number (Ids::min);
    maximum = number (Ids::max);
    initialValue = number (Ids::value);
    valueTextBox = number (Ids::valueTextBox);
    trackerThickness = number (Ids::trackerThickness);
    trackerInsideRadius = number (Ids::trackerInsideRadius);
    trackerOutsideRadius = number (Ids::trackerOutsideRadius);
    kind = getWidgetStringProperty (widgetData, Ids::kind);
    copyTrackerProperties();
    slider.getProperties().set (Keys::trackerCentre, (double) number (Ids::trackerCentre));

    // JUCE's range needs a positive skew, a non-negative step and an end above its start; a
    // declaration that breaks one of these leaves the slider as it stands, rather than dividing by
    // an empty range everywhere a proportion is taken.
    if (std::isfinite (skew) && skew > 0.0f)
        slider.setSkewFactor (skew, false);

    // JUCE takes a step of 0 as continuous, so a missing, negative or non-finite increment means
    // no snapping.
    const auto step = std::isfinite (increment) && increment > 0.0f ? (double) increment : 0.0;

    // With 5 for both ends the call is skipped and the existing range stays, to which the value
    // set next is then clamped.
    if (std::isfinite (minimum) && std::isfinite (maximum) && maximum > minimum)
        slider.setRange (minimum, maximum, step);

    // Must follow setRange(), since setValue() clamps to the range in force. It is silent because
    // this is set-up, not a change made by the user.
    slider.setValue (initialValue, juce::dontSendNotification);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);

    // Reads valueTextBox, so it has to come after the numbers above.
    decideOnPopup();
    textLabel.setVisible (getCurrentText (widgetData).isNotEmpty());

    // JUCE resets to this value on a double click, and also on a single click with alt held.
    slider.setDoubleClickReturnValue (true, getWidgetNumberProperty (widgetData, Ids::defaultValue), juce::ModifierKeys::altModifier);

    // A velocity of zero, below zero or not finite selects plain dragging. In velocity mode,
    // holding ctrl, alt or command swaps to the other way of dragging for the time being.
    if (velocity = number (Ids::velocity); std::isfinite (velocity) && velocity > 0.0f)
    {
        slider.setVelocityBasedMode (true);
        slider.setVelocityModeParameters (velocity, 1, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    }
    else
    {
        slider.setVelocityBasedMode (false);
    }

    // The inner slider covers much of the widget and takes its mouse events, so the widget listens
    // in to run the value bubble. Passing false leaves out the slider's own children, such as its
    // text box.
    slider.addMouseListener (this, false);

    // Positions 0.1 and 0.9 become 1.2 pi and 2.8 pi: from lower left, clockwise over the top, to
    // lower right.
    const auto start = rotaryAngle (number (Ids::trackerStart));
    const auto end = rotaryAngle (number (Ids::trackerEnd));
    slider.setRotaryParameters (start, end, false);

    // The words are searched in this order, so a kind holding two of them counts as the first. A
    // kind with none keeps the style it has, and resized() lays it out as horizontal.
    if (kind.contains ("rotary"))
    {
        slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
        slider.setRotaryParameters (start, end, true);
    }
    else if (kind.contains ("vertical"))
    {
        slider.setSliderStyle (juce::Slider::LinearVertical);
    }
    else if (kind.contains ("horizontal"))
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
    }

    valueLabel.setText (slider.getTextFromValue (initialValue), juce::dontSendNotification);
}

void VelmoraSlider::initialiseFilmStrip()
{
    const auto frames = truncateToInt (getWidgetNumberProperty (widgetData, Ids::filmStripFrames));
    const auto stripName = getWidgetStringProperty (widgetData, Ids::filmStripImage);

    // A strip of no frames has no frame height; such a declaration leaves the slider without a strip.
    if (frames < 1 || stripName.isEmpty())
        return;

    const auto stripFile = getWidgetFile (widgetData, stripName);

    if (! isUsableWidgetFile (stripFile))
        return;

    // Set before the image is loaded, so a file that passes the check but does not decode still
    // selects the strip layout; paint() then draws nothing for it.
    numFrames = frames;
    usesFilmStrip = true;

    // Shared through the image cache; a damaged or oversized file gives no filmstrip.
    filmStrip = loadImageFileWithinLimits (stripFile);

    if (filmStrip.isValid())
    {
        slider.getProperties().set (Keys::filmstrip, true);
        frameWidth = filmStrip.getWidth();
        // Frames are stacked vertically with equal whole heights. A strip 1000 high with 64 frames
        // gives 15 per frame and leaves the last 40 rows unused; more frames than rows gives 0,
        // which paint() rejects.
        frameHeight = filmStrip.getHeight() / numFrames;
    }
}

void VelmoraSlider::applyColours()
{
    const auto colour = [this] (const juce::Identifier& identifier)
    { return getWidgetColour (widgetData, identifier); };
    const juce::Colour labelShade (0xff050f14);

    slider.setColour (juce::Slider::thumbColourId, colour (Ids::colour));
    slider.setColour (juce::Slider::backgroundColourId, colour (Ids::backgroundColour));
    slider.setColour (juce::Slider::trackColourId, colour (Ids::trackerColour));
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, colour (Ids::outlineColour));
    textLabel.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    slider.setColour (juce::TextEditor::textColourId, colour (Ids::fontColour));
    textLabel.setColour (juce::Label::textColourId, colour (Ids::textColour));
    slider.setColour (juce::Slider::textBoxTextColourId, colour (Ids::fontColour));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, colour (Ids::textBoxColour));
    // Derived from the box colour rather than read from the node, so the highlight stands out
    // against whatever box colour is declared.
    slider.setColour (juce::Slider::textBoxHighlightColourId, colour (Ids::textBoxColour).contrasting (1.0f));
    slider.setColour (juce::Slider::textBoxOutlineColourId, colour (Ids::textBoxOutlineColour));
    slider.setColour (juce::Label::textColourId, colour (Ids::fontColour));
    slider.setColour (juce::Label::backgroundColourId, labelShade);
    valueLabel.setColour (juce::Label::textColourId, colour (Ids::fontColour));
    valueLabel.setColour (juce::Label::backgroundColourId, colour (Ids::textBoxColour));
    // Kept as text in the properties, next to the other marker settings, because JUCE has no
    // slider colour id for a marker.
    slider.getProperties().set (Keys::markercolour, getWidgetStringProperty (widgetData, Ids::markerColour));
    slider.setColour (juce::Label::outlineColourId, labelShade);

    // JUCE's slider rebuilds its text box on this call, which is how the new box colours reach it.
    slider.sendLookAndFeelChange();
}

void VelmoraSlider::decideOnPopup()
{
    const auto popup = getWidgetStringProperty (widgetData, Ids::popupText);
    // The text "0" switches the bubble off whatever else is set. Otherwise a popup text, prefix or
    // postfix switches it on, and so does a missing text box: with no texts, valueTextBox 0 shows
    // a bubble and 1 does not.
    shouldShowPopup = popup != "0" && (popup.isNotEmpty() || popupPrefix.isNotEmpty() || popupPostfix.isNotEmpty() || valueTextBox != 1.0f);
}

void VelmoraSlider::updateValueLabel (double newValue)
{
    valueLabel.setFont (juce::Font (25.0f, juce::Font::plain));
    // Silent, because a notification would run onTextChange and treat the displayed number as
    // typed input.
    valueLabel.setText (slider.getTextFromValue (newValue), juce::dontSendNotification);
}

//==============================================================================
void VelmoraSlider::setValueTextBox (const juce::String& sliderKind, int valueTextBoxToShow)
{
    juce::ignoreUnused (sliderKind);

    // Just the value 1 shows the box; 0 and 2 both remove it.
    if (valueTextBoxToShow == 1)
        showValueTextBox();
    else
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

void VelmoraSlider::showValueTextBox()
{
    // Explicit bounds are handed over as a property for the look and feel to use; without an array
    // the property is left as it was.
    if (const auto boxBounds = getWidgetProperty (widgetData, Ids::valueTextBoxBounds); boxBounds.isArray())
        slider.getProperties().set (Keys::valueTextBoxBounds, boxBounds);

    // The box takes 65 % of the widget's width up to 55 pixels: a widget 60 wide gets 39, one 100
    // wide gets 55. This is why resized() has to call here again.
    const auto width = truncateToInt (juce::jmin (55.0f, (float) getWidth() * 0.65f));
    const auto height = 15;

    // Linear film strip sliders get no JUCE box, since their layouts show valueLabel in its place.
    if (usesFilmStrip)
        slider.setTextBoxStyle (kind.contains ("rotary") ? juce::Slider::TextBoxBelow : juce::Slider::NoTextBox,
                                false, width, height);
    else
        slider.setTextBoxStyle (kind.contains ("horizontal") ? juce::Slider::TextBoxRight : juce::Slider::TextBoxBelow,
                                false, width, height);

    // Setting a property does not by itself make the slider lay itself out again, so the rebuild
    // is asked for.
    slider.sendLookAndFeelChange();
}

void VelmoraSlider::showPopupBubble (int milliseconds)
{
    // The text is made afresh from the current value on each call, so repeated calls during a drag
    // keep the bubble up to date.
    popupString = formatPopupText (slider.getValue(), decimalPlaces, channel, popupPrefix, popupPostfix);
    popupBubble.showText (slider, popupString, milliseconds);
}

//==============================================================================
void VelmoraSlider::mouseEnter (const juce::MouseEvent&)
{
    // Also reached for events on the inner slider, through the mouse listener added in
    // initialiseSlider().
    if (shouldShowPopup)
        showPopupBubble (100);
}

void VelmoraSlider::mouseMove (const juce::MouseEvent&)
{
    if (shouldShowPopup)
        showPopupBubble (100);
}

void VelmoraSlider::mouseDown (const juce::MouseEvent&)
{
    if (shouldShowPopup)
        showPopupBubble (1000);
}

void VelmoraSlider::mouseDrag (const juce::MouseEvent&)
{
    if (shouldShowPopup)
        showPopupBubble (10);
}

void VelmoraSlider::mouseExit (const juce::MouseEvent&)
{
    if (shouldShowPopup)
        popupBubble.hideNow();
}

void VelmoraSlider::mouseUp (const juce::MouseEvent&)
{
    // Releasing hides the bubble even with the pointer still over the slider; the next move brings
    // it back.
    if (shouldShowPopup)
        popupBubble.hideNow();
}

//==============================================================================
void VelmoraSlider::dragThumbTo (juce::Point<int> mouseInWidget)
{
    const auto vertical = isVerticalStyle (slider);

    if (! vertical && ! isHorizontalStyle (slider))
        return;

    const auto span = vertical ? getHeight() - thumb.getHeight() : getWidth() - thumb.getWidth();

    // A thumb as large as the widget has no room to move in.
    if (span <= 0)
        return;

    // Adding the offset stored at the press turns the pointer position into the wanted top or left
    // edge of the thumb.
    const auto mouse = vertical ? mouseInWidget.y + thumb.dragOffsetY : mouseInWidget.x + thumb.dragOffsetX;
    auto position = (float) juce::jlimit (0, span, mouse);

    // The thumb moves on the pixel grid of the increment; without a usable step (no increment, or
    // one larger than any pixel step can hold) it moves freely.
    const auto start = slider.getMinimum();
    const auto rangeLength = juce::jmax (slider.getMaximum(), start) - start;
    // The increment expressed in pixels: an interval of 1 in a range of 0 to 10 over a span of 80
    // gives 8. An empty range gives 0 instead of a division by zero.
    const auto step = rangeLength > 0.0 ? (float) (slider.getInterval() / rangeLength * span) : 0.0f;

    // Takes off the remainder, so the edge drops to the grid line below. With a step of 8,
    // position 37 has remainder 5 and becomes 32.
    if (std::isfinite (step) && step > 0.0f)
        position = (float) truncateToInt (position + step - (float) truncateToInt (std::fmod (position, step)) - step);

    // Clamped once more because the sum runs through float, where a very large step can swallow
    // the pixels.
    const auto pixel = juce::jlimit (0, span, truncateToInt (position));

    if (vertical)
        thumb.setTopLeftPosition (thumb.getX(), pixel);
    else
        thumb.setTopLeftPosition (pixel, thumb.getY());

    const auto proportion = (double) pixel / (double) span;
    // Vertical tracks are reversed, as y grows downwards: pixel 32 of 80 is proportion 0.4, so 0.6
    // of the way up. The conversion applies the slider's skew. The notification is synchronous, so
    // when the value changes, onValueChange has already moved the thumb to the accepted value
    // before the drag handler goes on.
    slider.setValue (slider.proportionOfLengthToValue (vertical ? 1.0 - proportion : proportion),
                     juce::sendNotificationSync);
}

//==============================================================================
int VelmoraSlider::getFilmStripFrameIndex() const
{
    const auto proportion = (float) getSafeProportionOfLength (slider, slider.getValue());
    // The last frame is reached at the full proportion alone: 64 frames at 0.5 give 63 * 0.5 =
    // 31.5, so frame 31. The inner jmax keeps the limits in order when there are no frames.
    return juce::jlimit (0, juce::jmax (0, numFrames - 1), truncateToInt ((float) (numFrames - 1) * proportion));
}

// Explicit bounds move the drawn strip but not the inner slider, so the area that takes the mouse
// still follows the layout.
juce::Rectangle<int> VelmoraSlider::getFilmStripDestination() const
{
    // "sliderBounds" comes from instrument text: fewer than four numbers fall back to the layout.
    if (const auto* numbers = sliderBounds.getArray(); numbers != nullptr && numbers->size() >= 4)
        return { truncateToInt ((double) numbers->getReference (0)), truncateToInt ((double) numbers->getReference (1)),
                 truncateToInt ((double) numbers->getReference (2)), truncateToInt ((double) numbers->getReference (3)) };

    return truncated (filmStripBounds.getX(), filmStripBounds.getY(), filmStripBounds.getWidth(), filmStripBounds.getHeight());
}

void VelmoraSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x00ffffff));

    if (usesFilmStrip)
    {
        // The strip's layout has no other picture to fall back on, so without a usable frame the
        // background stays empty.
        if (! filmStrip.isValid() || frameHeight <= 0)
            return;

        const auto destination = getFilmStripDestination();
        // The source starts at index times frame height, so frame 31 of height 40 begins at row
        // 1240, and the frame is scaled to the destination.
        g.drawImage (filmStrip, destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                     0, getFilmStripFrameIndex() * frameHeight, frameWidth, frameHeight);
        return;
    }

    if (! backgroundImage.isValid())
        return;

    const auto iw = backgroundImage.getWidth();
    const auto ih = backgroundImage.getHeight();

    // The vertical image keeps its width, is centred and stretches to the slider's height; the
    // horizontal one keeps its height and spans 95 % of the slider's width. A rotary kind matches
    // neither and draws no background.
    if (kind.contains ("vertical"))
        g.drawImage (backgroundImage, slider.getWidth() / 2 - iw / 2, slider.getY(), iw, slider.getHeight(), 0, 0, iw, ih);
    else if (kind.contains ("horizontal"))
        g.drawImage (backgroundImage, thumbImage.isValid() ? thumbImage.getWidth() / 2 : 0,
                     truncateToInt (slider.getHeight() * 0.5 - ih * 0.5), truncateToInt (slider.getWidth() * 0.95), ih,
                     0, 0, iw, ih);
}

//==============================================================================
void VelmoraSlider::resized()
{
    const auto caption = expandLineBreaks (getCurrentText (widgetData));

    if (caption.isNotEmpty())
    {
        textLabel.setText (caption, juce::dontSendNotification);
        textLabel.setVisible (true);
    }

    if (kind.contains ("rotary"))
        layoutRotary (caption);
    else if (kind.contains ("vertical"))
        layoutVertical (caption);
    else
        layoutHorizontal (caption);

    if (truncateToInt (valueTextBox) == 1)
        showValueTextBox();

    // The node's value, not the slider's current one, is what a layout leaves in place. It is
    // applied silently.
    const auto nodeValue = getWidgetNumberProperty (widgetData, Ids::value);
    slider.setValue (nodeValue, juce::dontSendNotification);
    // Uses the slider's value and not nodeValue, because setValue() may have clamped or snapped
    // it.
    updateValueLabel (slider.getValue());

    // The free travel depends on the sizes of widget and thumb, so this must follow the layout.
    if (thumbImage.isValid())
        thumb.setPositionFromValue (slider.getValue());

    // Comes after the positioning because setPositionFromValue() does nothing for a disabled
    // thumb; this way the first layout can still place one that is about to be disabled.
    thumb.setEnabled (active != 0);
}

void VelmoraSlider::layoutRotary (const juce::String& caption)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto v = truncateToInt (valueTextBox);
    textLabel.setJustificationType (juce::Justification::centred);

    if (caption.isNotEmpty())
    {
        // With a text box, which sits below, the caption goes on top: at 100 by 100 it takes rows
        // 0 to 20 and the slider the 80 beneath. Otherwise the caption starts at row 80 and the
        // slider is 85 high, so the two overlap by 5.
        if (v == 1)
        {
            textLabel.setBounds (truncated (0, 0, w, 0.2f * h));
            slider.setBounds (truncated (0, (float) truncateToInt (0.2f * h), w, h - 0.2f * h));
            filmStripBounds = { 0.2f * w, 0.2f * h, 0.6f * w, 0.6f * h };
        }
        else
        {
            textLabel.setBounds (truncated (0, h - 0.2f * h, w, 0.2f * h));
            slider.setBounds (truncated (0, 0, w, h - 0.15f * h));
            filmStripBounds = { 0.09f * w, 0.0f, w - 0.175f * w, h - 0.175f * h };
        }
    }
    else
    {
        slider.setBounds (getLocalBounds());
        filmStripBounds = v == 0 ? juce::Rectangle<float>{ 0.09f * w, 0.05f * h, w - 0.15f * w, h - 0.15f * h }
                                 : juce::Rectangle<float>{ 0.1f * w, 0.0f, w - 0.195f * w, h - 0.195f * h };
    }
}

void VelmoraSlider::layoutVertical (const juce::String& caption)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto v = truncateToInt (valueTextBox);
    const auto captionHeight = 0.1f * h;
    // The first fraction moves the top down and the second shortens the height, both measured on
    // the whole widget. At height 200, 0.1 and 0.2 give a top of 20 and a height of 160, ending at
    // 180.
    const auto stripSlider = truncated (0, h * removeFrom1, w, h - h * removeFrom2);
    const auto showValueLabel = [this, w, h]
    {
        addAndMakeVisible (valueLabel);
        valueLabel.setBounds (truncated (0, h - 20.0f, w, 20.0f));
    };

    textLabel.setJustificationType (juce::Justification::centred);

    if (caption.isNotEmpty())
    {
        if (v == 1)
            textLabel.setBounds (truncated (0, 1, w, captionHeight));
        else
            textLabel.setBounds (truncated (0, h - captionHeight, w, captionHeight));

        if (usesFilmStrip)
        {
            if (v == 1)
                showValueLabel();

            filmStripBounds = v == 1 ? juce::Rectangle<float>{ 0.0f, 0.1f * h, w, h - 0.15f * h }
                                     : juce::Rectangle<float>{ 0.0f, 0.0f, w, 0.9f * h };
            slider.setBounds (stripSlider);
        }
        else
        {
            slider.setBounds (v == 1 ? truncated (0, (float) truncateToInt (captionHeight), w, h - captionHeight)
                                     : truncated (0, 0, w, h - captionHeight));
        }
    }
    else if (usesFilmStrip)
    {
        // Without a caption a non-zero setting is enough for the label; the captioned branch above
        // asks for exactly 1.
        if (v != 0)
            showValueLabel();

        filmStripBounds = v == 0 ? juce::Rectangle<float>{ 0.0f, 0.0f, w, h } : juce::Rectangle<float>{ 0.0f, 0.0f, w, 0.9f * h };
        slider.setBounds (stripSlider);
    }
    else if (thumbImage.isValid())
    {
        const auto iw = thumbImage.getWidth();
        const auto ih = thumbImage.getHeight();
        // The track is inset by about a third of the thumb at each end, while the thumb travels
        // the full widget. For a height of 200 and a thumb of 30 the slider starts at 10 and is
        // 180 high.
        slider.setBounds (truncated (0, (float) (ih / 3), w, h - 0.66f * (float) ih));
        // Keeps the current y, since resized() sets it from the value afterwards; only the size
        // and the centring across the track are settled here.
        thumb.setBounds (getWidth() / 2 - iw / 2, thumb.getY(), iw, ih);
    }
    else
    {
        slider.setBounds (getLocalBounds());
    }
}

void VelmoraSlider::layoutHorizontal (const juce::String& caption)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto v = truncateToInt (valueTextBox);
    const auto showValueLabel = [this, w, h]
    {
        addAndMakeVisible (valueLabel);
        valueLabel.setBounds (truncated (w - 50.0f, 0.5f * h - 12.5f, 50.0f, 25.0f));
    };

    if (caption.isNotEmpty())
    {
        // The caption gets its own text width plus 10, and what follows starts at that width less
        // 3.
        const auto f = textLabel.getFont().getStringWidthFloat (caption) + 10.0f;
        textLabel.setBounds (truncated (0, 0, f, h));

        if (usesFilmStrip)
        {
            if (v == 1)
                showValueLabel();

            filmStripBounds = v == 1 ? juce::Rectangle<float>{ f - 3.0f, 0.0f, w - 90.0f, h }
                                     : juce::Rectangle<float>{ f - 3.0f, 0.0f, w - (f - 4.0f), h };
            // The fractions refer to the whole width, not to what the caption leaves. With w 200,
            // f 50 and fractions 0.1 and 0.2 the slider starts at 67 and is 114 wide.
            slider.setBounds (truncated (w * removeFrom1 + f - 3.0f, 0, w - (f - 4.0f) - w * removeFrom2, h));
        }
        else
        {
            slider.setBounds (truncated (f - 3.0f, 0, w - (f - 4.0f), h));
        }
    }
    else if (usesFilmStrip)
    {
        if (v != 0)
            showValueLabel();

        filmStripBounds = v == 0 ? juce::Rectangle<float>{ 0.0f, 0.0f, w, h } : juce::Rectangle<float>{ 0.0f, 0.0f, w - 50.0f, h };
        slider.setBounds (truncated (w * removeFrom1, 0, w - w * removeFrom2, h));
    }
    else if (thumbImage.isValid())
    {
        const auto iw = thumbImage.getWidth();
        const auto ih = thumbImage.getHeight();
        slider.setBounds (truncated (0.33f * (float) iw, 0, w - 0.66f * (float) iw, h));
        // As in the vertical case, the coordinate along the track is kept for
        // setPositionFromValue() to fill in.
        thumb.setBounds (thumb.getX(), getHeight() / 2 - ih / 2, iw, ih);
    }
    else
    {
        slider.setBounds (getLocalBounds());
    }
}

//==============================================================================
void VelmoraSlider::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        // Silent, so onValueChange does not run; the label, the thumb and the repaint it would
        // have handled are done by hand below.
        slider.setValue (getWidgetNumberProperty (widgetData, Ids::value), juce::dontSendNotification);
        updateValueLabel (slider.getValue());

        if (thumbImage.isValid())
            thumb.setPositionFromValue (slider.getValue());

        repaint();
        return;
    }

    if (property == Ids::defaultValue)
    {
        slider.setDoubleClickReturnValue (true, getWidgetNumberProperty (widgetData, Ids::defaultValue),
                                          juce::ModifierKeys::altModifier);
        return;
    }

    if (property == Ids::imgslider)
    {
        setImageFileProperties (&slider, widgetData, "slider");
        setImageFileProperties (&slider, widgetData, "sliderbg");
        repaint();
        return;
    }

    const auto caption = getCurrentText (widgetData);
    textLabel.setText (expandLineBreaks (caption), juce::dontSendNotification);
    textLabel.setVisible (caption.isNotEmpty());

    // Has to be read before decideOnPopup() below, which compares it with 1.
    valueTextBox = getWidgetNumberProperty (widgetData, Ids::valueTextBox);
    setValueTextBox (kind, truncateToInt (valueTextBox));
    copyTrackerProperties();
    updateCommonProperties (this, widgetData, false, property);
    applyColours();

    decideOnPopup();
    // The tooltip follows the same switch as the bubble; an empty string removes it.
    slider.setTooltip (shouldShowPopup ? expandLineBreaks (getCurrentPopupText (widgetData)) : juce::String());
}
