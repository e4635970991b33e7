#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"

/** A decoration drawn from one built-in SVG drawing stretched over its bounds (the port and the
    screw): it follows its node's common properties, takes no keyboard focus and writes no
    channel. The drawing is parsed once; one that does not parse draws nothing. Message thread only.
*/
class SvgDecorationWidget : public juce::Component,
                            public juce::ValueTree::Listener,
                            public VelmoraWidgetBase
{
public:
    SvgDecorationWidget (juce::ValueTree widgetTree, WidgetHost* widgetHost, const juce::String& drawing);
    ~SvgDecorationWidget() override;

    void paint (juce::Graphics& g) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The SVG text of the drawing. */
    const juce::String& getSvgText() const noexcept { return svgText; }

    /** A built-in drawing's text. */
    static juce::String getResourceText (const char* data, int size);

private:
    juce::ValueTree widgetData;
    juce::String svgText;
    std::unique_ptr<juce::Drawable> drawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgDecorationWidget)
};
