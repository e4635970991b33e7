#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "label" nodes: a filled, rounded rectangle with one line of text. When its node
    allows mouse interaction, each left click flips an on/off state and writes it (1 or 0) to the
    widget's control channel; it has no host parameter. Message thread only.
*/
class VelmoraLabel : public juce::Component,
                     public juce::ValueTree::Listener,
                     public VelmoraWidgetBase
{
public:
    VelmoraLabel (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraLabel() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    int getClickState() const noexcept { return state; }
    juce::Justification getTextJustification() const noexcept { return justification; }
    const juce::String& getLabelText() const noexcept { return labelText; }

    /** The font the text is drawn in: the form's typeface when it names one. */
    const juce::Font& getFont() const noexcept { return font; }

private:
    juce::Font font;
    float corners = 0.0f;
    int fontStyle = 0;
    int state = 0;
    juce::String labelText, colour, fontColour, align;
    juce::Justification justification{ juce::Justification::centred };
    int fontSize = 0;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraLabel)
};
