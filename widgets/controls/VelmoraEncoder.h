#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "widgets/ValueBubble.h"

class WidgetHost;

/** The widget of "encoder" nodes: an endless rotary control that draws its own knob and changes
    its value by one increment per drag step or wheel notch, so the value is not tied to an angle
    and runs past "min" and "max" unless "minenabled" or "maxenabled" say otherwise. It writes its
    value to its channel itself (no host parameter), shows it in an editable label under the knob
    and pops up a value bubble while the mouse is over it. Message thread only.
*/
class VelmoraEncoder : public juce::Component,
                       public juce::ValueTree::Listener,
                       public VelmoraWidgetBase,
                       public juce::Label::Listener
{
public:
    VelmoraEncoder (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraEncoder() override;

    /** The factory row's entry (the encoder writes its channel itself). */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void labelTextChanged (juce::Label* label) override;

    /** Pops the bubble up with the popup text, or the value with its affixes or channel label. */
    void showPopupBubble (int milliseconds);

    /** One drag step to the rounded vertical distance d from the press point: up adds an increment,
        down takes one off; the same distance as the last step does nothing.
    */
    void dragTo (int distance);

    /** The value rounded to 5 decimals, half away from zero. */
    static float roundToFiveDecimals (float value);

    /** The decimals of the bubble text: the length of the increment's default number text. */
    static int getDecimalPlacesForIncrement (float increment);

    /** The value label's text: the value with 3 decimals, then the postfix. */
    juce::String getValueText() const;

    //==============================================================================
    bool isMouseOver = false;
    bool shouldShowPopup = true;
    juce::Rectangle<float> knobBounds;
    juce::Label textLabel;
    juce::Label valueLabel;
    float increment = 0.0f;
    float resetValue = 0.0f;
    float rotation = 0.0f;
    float currentValue = 0.0f;
    float maximum = 0.0f, minimum = 0.0f;
    int lastDragDistance = 0;
    int valueTextBox = 0;
    int decimalPlaces = 0;
    juce::String outlineColour, colour, trackerColour, text, textColour;
    juce::String popupString;
    ValueBubble popupBubble;
    bool isFlatStyle = false;
    juce::String valuePostfix, popupPrefix, popupPostfix;
    juce::ValueTree widgetData;

private:
    void readAppearance();
    bool acceptsMouseSteps() const;
    void publishValue();
    void drawNormalKnob (juce::Graphics& g, float centreX, float centreY, float radius, float angle);
    void drawSmallKnob (juce::Graphics& g, float centreX, float centreY, float radius, float angle);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraEncoder)
};
