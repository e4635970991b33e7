/*
 * Paints one SVG drawing over the widget's whole area. The drawing is parsed in the constructor
 * and kept; changes in the widget's tree update the common properties and repaint, without parsing
 * again.
 */
#include "SvgDecorationWidget.h"

#include "lookandfeel/SvgDrawing.h"

SvgDecorationWidget::SvgDecorationWidget (juce::ValueTree widgetTree, WidgetHost* widgetHost,
                                          const juce::String& drawing)
    : VelmoraWidgetBase (widgetHost)
    , widgetData (widgetTree)
    , svgText (drawing)
    , drawable (createSvgDrawable (drawing))
{
    widgetData.addListener (this);
    setWantsKeyboardFocus (false);
    loadCommonProperties (this, widgetData);
}

SvgDecorationWidget::~SvgDecorationWidget()
{
    widgetData.removeListener (this);
}

juce::String SvgDecorationWidget::getResourceText (const char* data, int size)
{
    // The bytes are checked first because fromUTF8 expects valid UTF-8; anything else gives an
    // empty string.
    return juce::CharPointer_UTF8::isValidString (data, size) ? juce::String::fromUTF8 (data, size) : juce::String();
}

void SvgDecorationWidget::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    updateCommonProperties (this, widgetData, false, property);
    repaint();
}

void SvgDecorationWidget::paint (juce::Graphics& g)
{
    if (drawable != nullptr)
        drawStretchedSvg (g, *drawable, getWidth(), getHeight(), {});
}
