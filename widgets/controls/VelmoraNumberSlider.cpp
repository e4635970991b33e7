/*
 * Builds a number box from a widget node and keeps it matched to that node. The constructor reads
 * the node, listens to it and lays the parts out; create then hands the inner slider to the host
 * for attachment. From there on the node drives the widget: a new "value" moves the slider
 * silently, while a change of another property renews the colours, tooltip, label, font height and
 * layout. resized divides the area between caption and box according to the text and align.
 */
#include "VelmoraNumberSlider.h"

#include "editor/WidgetHost.h"
#include "lookandfeel/DrawingProperties.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"
#include "widgets/ValueEntry.h"
#include "widgets/WidgetText.h"

#include <cmath>

namespace
{
namespace Ids = VelmoraIds;
using IdentifierArguments::truncateToInt;
namespace Keys = DrawingPropertyNames;
} // namespace

VelmoraNumberSlider::VelmoraNumberSlider (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
{
    // The text and align are read before loadCommonProperties, because the layout that runs inside
    // it reaches resized, which reads both. Further down, that first layout would see an empty
    // text and give the slider the whole widget.
    const auto name = getWidgetStringProperty (widgetData, Ids::name);
    slider.setName (name);
    text = getWidgetStringProperty (widgetData, Ids::text);
    align = getWidgetStringProperty (widgetData, Ids::align);

    setName (name);
    // JUCE registers a listener with this ValueTree object, not with the data it refers to, so
    // widgetData has to stay a member for as long as the callbacks are wanted.
    widgetData.addListener (this);

    loadCommonProperties (this, widgetData);

    // The font colour and height go into the look before the slider gets it, because
    // setLookAndFeel makes the slider rebuild itself with that look at once.
    sliderLookAndFeel.fontColour = getWidgetColour (widgetData, Ids::fontColour);
    applyFontSize (widgetData);
    slider.setLookAndFeel (&sliderLookAndFeel);

    textLabel.setText (text, juce::dontSendNotification);
    textLabel.setJustificationType (juce::Justification::centred);
    textLabel.setColour (juce::Label::textColourId, getWidgetColour (widgetData, Ids::textColour));

    addAndMakeVisible (textLabel);
    addAndMakeVisible (slider);
    slider.setSliderStyle (juce::Slider::LinearBarVertical);

    applyColours (widgetData);

    const auto minimum = getWidgetNumberProperty (widgetData, Ids::min);
    const auto maximum = getWidgetNumberProperty (widgetData, Ids::max);
    const auto increment = getWidgetNumberProperty (widgetData, Ids::increment);
    const auto skew = getWidgetNumberProperty (widgetData, Ids::sliderSkew);
    slider.getProperties().set (Keys::corners, (double) getWidgetNumberProperty (widgetData, Ids::corners));

    // JUCE's range needs a positive skew, a non-negative step and an end above its start; a
    // declaration that breaks one of these leaves that part as JUCE has it.
    if (std::isfinite (skew) && skew > 0.0f)
        slider.setSkewFactor (skew, false);

    // The range comes before the value, since JUCE holds a value inside the range in force at that
    // moment: with a range of 0 to 100, a value of 50 set first would be cut to 10, the top of
    // JUCE's default range. The skew set above survives, as this form of setRange keeps it. An
    // increment that is zero, negative or not finite becomes 0.0, which means no steps.
    if (std::isfinite (minimum) && std::isfinite (maximum) && maximum > minimum)
        slider.setRange (minimum, maximum, std::isfinite (increment) && increment > 0.0f ? (double) increment : 0.0);

    slider.setValue (getWidgetNumberProperty (widgetData, Ids::value), juce::sendNotification);
    slider.setTooltip (getWidgetStringProperty (widgetData, Ids::popupText));

    // A velocity of exactly 1 starts the slider in velocity mode, and other numbers start it in
    // plain dragging. The same number is also passed as the sensitivity. Holding ctrl, alt or
    // command swaps to the other mode.
    const auto velocity = getWidgetNumberProperty (widgetData, Ids::velocity);
    slider.setVelocityBasedMode (velocity == 1.0f);
    slider.setVelocityModeParameters (velocity, 1, 0.0, true, juce::ModifierKeys::ctrlAltCommandModifiers);
    // A press leaves the value where it is, and the drag then moves it from there.
    slider.setSliderSnapsToMousePosition (false);

    valuePostfix = getWidgetStringProperty (widgetData, Ids::valuePostfix);
    slider.setTextValueSuffix (valuePostfix);
    acceptOnlyNumbersInValueBox (slider);

    // The first layout ran inside loadCommonProperties, before the caption had its text.
    resized();
}

VelmoraNumberSlider::~VelmoraNumberSlider()
{
    widgetData.removeListener (this);
    // slider is declared before sliderLookAndFeel, so the look is destroyed first. Clearing it
    // here keeps the slider from pointing at a dead look while its own destructor runs.
    slider.setLookAndFeel (nullptr);
}

std::unique_ptr<juce::Component> VelmoraNumberSlider::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    auto widget = std::make_unique<VelmoraNumberSlider> (widgetTree, &widgetHost);
    widgetHost.attachSlider (widget->slider, widgetTree);
    return widget;
}

void VelmoraNumberSlider::applyFontSize (juce::ValueTree tree)
{
    // A fontSize of -1 asks for a height derived from the widget: a node height of 30 gives 20.
    // Fractions are cut off, so 14.8 becomes 14.
    const auto fontSize = getWidgetNumberProperty (tree, Ids::fontSize);
    sliderLookAndFeel.fontHeight = fontSize != -1.0f ? truncateToInt (fontSize)
                                                     : truncateToInt (getWidgetNumberProperty (tree, Ids::height) - 10.0f);
}

void VelmoraNumberSlider::applyColours (juce::ValueTree tree)
{
    slider.setColour (juce::Slider::trackColourId, getWidgetColour (tree, Ids::colour));
    slider.setColour (juce::Slider::thumbColourId, getWidgetColour (tree, Ids::colour));
    slider.setColour (juce::Slider::textBoxHighlightColourId, slider.findColour (juce::Slider::textBoxBackgroundColourId));
    slider.setColour (juce::Slider::textBoxTextColourId, getWidgetColour (tree, Ids::fontColour));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, getWidgetColour (tree, Ids::colour));
    slider.setColour (juce::Slider::textBoxOutlineColourId, getWidgetColour (tree, Ids::outlineColour));
    // Makes the slider rebuild its value box, so that the new text box colours reach the box
    // already on screen.
    slider.sendLookAndFeelChange();
}

void VelmoraNumberSlider::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // An empty text, or an "align" that names no side, gives the box the whole widget.
    if (text.isEmpty())
    {
        slider.setBounds (0, 0, w, h);
        return;
    }

    if (align == "above")
    {
        // Integer halves: at a height of 41 the caption covers 0 to 18, a gap of 2 follows, and
        // the box takes 20 to 41, including the odd pixel.
        textLabel.setBounds (0, 0, w, h / 2 - 2);
        slider.setBounds (0, h / 2, w, h - h / 2);
    }
    else if (align == "below")
    {
        textLabel.setBounds (0, h / 2, w, h - h / 2);
        slider.setBounds (0, 0, w, h / 2 - 2);
    }
    else if (align == "left")
    {
        // Both parts are w / 2 wide, so an odd width leaves its last column free: 101 gives 50 and
        // 50.
        textLabel.setBounds (0, 0, w / 2, h);
        slider.setBounds (w / 2, 0, w / 2, h);
    }
    else if (align == "right")
    {
        textLabel.setBounds (w / 2, 0, w / 2, h);
        slider.setBounds (0, 0, w / 2, h);
    }
    else
    {
        textLabel.setBounds ({});
        slider.setBounds (0, 0, w, h);
    }
}

void VelmoraNumberSlider::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Ids::value)
    {
        // No notification is sent, so a value that arrives through the node is not reported back
        // to the slider's listeners.
        slider.setValue (getWidgetNumberProperty (tree, Ids::value), juce::dontSendNotification);
        return;
    }

    slider.setTooltip (getWidgetStringProperty (tree, Ids::popupText));
    slider.setColour (juce::Slider::trackColourId, getWidgetColour (tree, Ids::colour));
    slider.setColour (juce::Slider::thumbColourId, getWidgetColour (tree, Ids::colour));
    textLabel.setColour (juce::Label::textColourId, getWidgetColour (tree, Ids::textColour));
    slider.setColour (juce::Slider::textBoxHighlightColourId, slider.findColour (juce::Slider::textBoxBackgroundColourId));
    slider.setColour (juce::Slider::textBoxBackgroundColourId, getWidgetColour (tree, Ids::colour));
    slider.setColour (juce::Slider::textBoxOutlineColourId, getWidgetColour (tree, Ids::outlineColour));
    slider.setColour (juce::Slider::textBoxTextColourId, getWidgetColour (tree, Ids::fontColour));
    updateCommonProperties (this, tree, false, property);
    // The new side has to be in align before resized runs at the end, or the layout would still
    // follow the old one.
    align = getWidgetStringProperty (tree, Ids::align);
    textLabel.setText (expandLineBreaks (VelmoraWidgetBase::text), juce::dontSendNotification);
    applyFontSize (tree);
    slider.sendLookAndFeelChange();
    resized();
}
