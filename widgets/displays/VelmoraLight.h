#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "light" nodes: a round lamp in a black ring, in the node's "colour" as read at
    construction, whose brightness (the colour's alpha) follows the node's "value" from 0 to 1 once
    the value changes. Writes no channel. Message thread only.
*/
class VelmoraLight : public juce::Component,
                     public juce::ValueTree::Listener,
                     public VelmoraWidgetBase
{
public:
    VelmoraLight (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraLight() override;

    void paint (juce::Graphics& g) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The lamp's alpha for a value: 0 at or below 0 (and for NaN), 255 at or above 1, otherwise
        value × 255 rounded to the nearest integer.
    */
    static juce::uint8 getAlphaForValue (float lightValue);

    juce::Colour getLightColour() const noexcept { return lightColour; }

private:
    juce::Colour lightColour;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraLight)
};
