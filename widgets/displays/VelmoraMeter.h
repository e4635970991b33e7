#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/VelmoraWidgetBase.h"

/** The widget of "hmeter" and "vmeter" nodes: a level meter whose inner area shows a colour
    gradient of the node's "meterColour" list, fixed at the construction size. An overlay in the
    "overlayColour" covers the gradient beyond the node's "value" (0 to 1, not limited), so the lit
    part grows from the bottom (vertical) or from the left (horizontal) as the value rises. The
    instrument drives it through its channel or identifier strings; it writes no channel. Message
    thread only.
*/
class VelmoraMeter : public juce::Component,
                     public juce::ValueTree::Listener,
                     public VelmoraWidgetBase
{
public:
    /** The child that covers the unlit part of the gradient with one colour. */
    class Overlay : public juce::Component
    {
    public:
        explicit Overlay (juce::Colour overlayColour);

        void paint (juce::Graphics& g) override;

        juce::Colour colour;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Overlay)
    };

    VelmoraMeter (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraMeter() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Places the overlay for the node's current "value". */
    void updateOverlay (juce::ValueTree widgetTree);

    /** Where the overlay goes in a meter of width × height with the outline thickness: vertical
        meters are covered from the top down to the value, horizontal ones from the value to the
        right end; each number truncated, negative sizes made 0.
    */
    static juce::Rectangle<int> getOverlayBounds (double meterValue, float thickness, int width, int height,
                                                  bool vertical);

    /** The gradient over the colours: vertical meters from the top-left to the bottom-right corner,
        horizontal ones along the bottom edge; the first and last colours at the ends and colour i
        of n at i / n.
    */
    static juce::ColourGradient makeGradient (const juce::Array<juce::Colour>& colours, int width, int height,
                                              bool vertical);

    const Overlay& getOverlay() const noexcept { return overlay; }
    const juce::ColourGradient& getGradient() const noexcept { return gradient; }

private:
    juce::Array<juce::Colour> meterColours;
    juce::ColourGradient gradient;
    juce::Colour outlineColour;
    float outlineThickness = 0.0f;
    int corners = 0;
    bool isVertical = false;
    Overlay overlay;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraMeter)
};
