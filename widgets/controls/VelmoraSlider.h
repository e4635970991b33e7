#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "editor/WidgetHost.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "widgets/ValueBubble.h"

class VelmoraSlider;

/** The image thumb of a linear slider with an "imgslider" image: the user drags the image itself,
    and the thumb steps along the slider's increment and sets the slider's value.
*/
class SliderThumb : public juce::Component
{
public:
    explicit SliderThumb (VelmoraSlider* ownerSlider);
    ~SliderThumb() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Moves the thumb to where the value lies along the owner's linear slider (nothing while the
        thumb is disabled or for a rotary slider).
    */
    void setPositionFromValue (double value);

    int dragOffsetY = 0, dragOffsetX = 0;
    VelmoraSlider* owner = nullptr;
    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderThumb)
};

//==============================================================================
/** The widget of "rslider", "hslider" and "vslider" nodes: a juce::Slider (rotary, vertical or
    horizontal by the node's "kind") with a caption from "text", a value bubble, an optional image
    thumb and background, an optional filmstrip drawn one frame per value with an editable value
    label, and an optional value box.

    The inner slider carries the node's "name" as its component name; it is attached to the host,
    which moves the host parameter of that name, so the widget itself writes no channel. Changes of the
    node's "value" move the slider without notification, so nothing goes back to the engine.
    Message thread only.
*/
class VelmoraSlider : public juce::Component,
                      public juce::ValueTree::Listener,
                      public VelmoraWidgetBase
{
public:
    VelmoraSlider (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraSlider() override;

    /** The factory entry: the widget, with its inner slider attached to the host. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics&) override {}
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Shows the value box when valueTextBoxToShow is 1, else removes it. */
    void setValueTextBox (const juce::String& sliderKind, int valueTextBoxToShow);

    /** Sets up the slider's value box beside or below the slider, as the kind and filmstrip want. */
    void showValueTextBox();

    /** Pops the bubble up with the popup text, or the value with its affixes or channel label. */
    void showPopupBubble (int milliseconds);

    /** The frame of the filmstrip that the slider's current value shows. */
    int getFilmStripFrameIndex() const;

    /** Where the filmstrip frame is drawn: the four numbers of "sliderBounds" when it holds them,
        else the rectangle of the layout.
    */
    juce::Rectangle<int> getFilmStripDestination() const;

    /** Sets the slider from a thumb position; the thumb steps on the increment's pixel grid. */
    void dragThumbTo (juce::Point<int> mouseInWidget);

    //==============================================================================
    juce::ValueTree widgetData;
    juce::Label textLabel;
    float velocity = 0.0f;
    float increment = 0.0f, skew = 1.0f, minimum = 0.0f, maximum = 1.0f;
    float initialValue = 0.0f;
    float valueTextBox = 0.0f;
    float trackerInsideRadius = 0.0f, trackerOutsideRadius = 0.0f, trackerThickness = 0.0f;
    int decimalPlaces = 0;
    float removeFrom1 = 0.0f, removeFrom2 = 0.0f;
    juce::String kind;
    juce::String popupString;
    juce::var sliderBounds;
    juce::Slider slider;
    ValueBubble popupBubble;
    juce::Image thumbImage;
    juce::Image backgroundImage;
    juce::String valuePostfix, popupPrefix, popupPostfix;
    bool usesFilmStrip = false;
    FlatButtonLookAndFeel flatLookAndFeel;
    int numFrames = 31;
    juce::Image filmStrip;
    int frameWidth = 32, frameHeight = 32;
    juce::Rectangle<float> filmStripBounds{ 0.0f, 0.0f, 80.0f, 80.0f };
    juce::Label valueLabel;
    SliderThumb thumb;
    bool shouldShowPopup = true;

private:
    void copyDrawingProperties();
    void copyTrackerProperties();
    void initialiseSlider();
    void initialiseFilmStrip();
    void applyColours();
    void decideOnPopup();
    void updateValueLabel (double newValue);

    void layoutRotary (const juce::String& caption);
    void layoutVertical (const juce::String& caption);
    void layoutHorizontal (const juce::String& caption);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraSlider)
};
