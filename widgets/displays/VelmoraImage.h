#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "ImageSource.h"
#include "PopupWindowFollower.h"
#include "editor/VelmoraWidgetBase.h"

/** The widget of "image" and "line" nodes.

    An image shows, by precedence, an SVG file, a bitmap (from a file or from Base64 text in "file",
    optionally cropped), or a filled and outlined shape ("shape", "colour", "outlineColour",
    "outlineThickness", "corners"); an inline SVG element ("svgElement") is drawn over any of them.
    A "file" that exists but is not an image, is too large or is a broken SVG draws nothing (and is
    logged once). A line draws a thin lit edge along its right and bottom sides.

    With "isparent" the image is a panel whose children scale with its size. In a popup window the
    window follows the node's "visible". With "mouseInteraction" each mouse press writes the
    current toggle state (0 first, then 1, ...) to the widget's channel and flips it. Message thread
    only.
*/
class VelmoraImage : public juce::Component,
                     public juce::ValueTree::Listener,
                     public VelmoraWidgetBase,
                     public juce::ChangeListener
{
public:
    VelmoraImage (juce::ValueTree widgetTree, WidgetHost* widgetHost, bool drawAsLine);

    /** The widget table's entries for "image" and "line" nodes. */
    static std::unique_ptr<juce::Component> createImage (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    static std::unique_ptr<juce::Component> createLine (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraImage() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Takes the node's "file" (see ImageSource). */
    void loadImage (juce::ValueTree widgetTree);

    /** With both "width" and "height" at least 30, scales every child by the change from the last
        size applied; smaller sizes change nothing.
    */
    void scaleChildren (juce::ValueTree widgetTree);

    /** The SVG document that wraps the node's "svgElement" in a view box of the node's size; empty
        when there is no element.
    */
    juce::String makeSvgFromElement (juce::ValueTree widgetTree);

    /** The source rectangle of a bitmap of the image size: the crop values truncated, where a crop
        width or height of 0 stands for the image's own.
    */
    static juce::Rectangle<int> getCropArea (float x, float y, float width, float height, juce::Point<int> imageSize);

    const ImageSource& getSource() const noexcept { return source; }
    bool getToggleState() const noexcept { return toggleState; }
    const juce::String& getSvgText() const noexcept { return svgText; }

private:
    void readDrawingProperties();
    void readCrop();
    void setSvgText (const juce::String& newText);
    void paintShape (juce::Graphics& g);

    juce::String shape;
    juce::String svgText;
    juce::String svgHeader;
    float corners = 0.0f, cropX = 0.0f, cropY = 0.0f, cropWidth = 0.0f, cropHeight = 0.0f;
    int outlineThickness = 0;
    juce::ValueTree widgetData;
    juce::Colour outlineColour, colour;
    bool isLine = false, isParent = false, toggleState = false;
    ImageSource source;
    bool hasSvgElement = false;
    double lastWidth = 0.0, lastHeight = 0.0;
    std::unique_ptr<juce::Drawable> svgElementDrawing;
    PopupWindowFollower popupWindow{ *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraImage)
};
