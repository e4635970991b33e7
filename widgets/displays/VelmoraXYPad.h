#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "xypad" nodes: a ball inside a rounded pad whose position gives an x value between
    "minxX" and "maxX" and a y value between "minY" and "maxY" (maxY at the top). The values leave the
    pad through two hidden sliders named after the pad with "_x" and "_y", which the host attaches to
    the host parameters of those names. A right-button drag throws the ball; the host's automator
    keeps it moving until the next press. Inside the pad y runs downward (yDown); everything that
    leaves it carries maxY + minY - yDown. Message thread only.
*/
class VelmoraXYPad : public juce::Component,
                     public juce::ValueTree::Listener,
                     public VelmoraWidgetBase,
                     public juce::ChangeListener
{
public:
    /** The ball: a 20 x 20 disc that lets every mouse event through to the pad. */
    class XYBall : public juce::Component
    {
    public:
        XYBall();
        ~XYBall() override = default;
        void paint (juce::Graphics& g) override;

        juce::Colour colour;
    };

    VelmoraXYPad (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry: also attaches both sliders and hands the pad to its automator. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraXYPad() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** One automator step: the ball follows the automator's values and the pad reports them. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Reports x and yDown through the sliders (upward y) and shows them in the labels. */
    void setValues (float x, float yDown);

    /** Reads the point as the ball's top-left corner, reports the clamped values and returns them.
        With a travel of zero size along an axis, that axis keeps its last value.
    */
    juce::Point<float> getValueFromPosition (juce::Point<float> topLeft);
    void setPositionAsValue (juce::Point<float> topLeft) { getValueFromPosition (topLeft); }

    /** The ball's top-left for x and yDown, truncated and not clamped; the current place along an
        axis whose limits are equal.
    */
    juce::Point<int> getBallPositionForValues (float x, float yDown) const;

    juce::Rectangle<float> getPadArea() const noexcept { return padArea; }
    XYBall& getBall() noexcept { return ball; }
    juce::Slider& getXSlider() noexcept { return xSlider; }
    juce::Slider& getYSlider() noexcept { return ySlider; }
    juce::Label& getXValueLabel() noexcept { return xValueLabel; }
    juce::Label& getYValueLabel() noexcept { return yValueLabel; }
    bool isThrown() const noexcept { return thrown; }
    juce::Line<float> getThrowLine() const noexcept { return throwLine; }

private:
    void readColours();
    void moveBallToNodeValues();
    juce::Rectangle<int> getClampBox() const;

    juce::Colour fontColour, textColour, padColour, backgroundColour, ballColour;
    juce::Rectangle<float> padArea;
    juce::Line<float> throwLine;
    bool thrown = false;
    juce::Label xValueLabel, yValueLabel;
    juce::Slider xSlider, ySlider;
    float minX = 0.0f, maxX = 1.0f, minY = 0.0f, maxY = 1.0f;
    float valueX = 0.0f, valueY = 0.0f;
    float lastX = 0.0f, lastYDown = 0.0f;
    bool rightDragging = false;
    juce::Point<float> lastDragPosition, dragStartCentre;
    juce::String xPrefix, xPostfix, yPrefix, yPostfix;
    XYBall ball;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraXYPad)
};
