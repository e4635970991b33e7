#include "SvgDrawing.h"

#include "model/BoundedFile.h"
#include "model/XmlParsing.h"

std::unique_ptr<juce::XmlElement> parseSvgText (const juce::String& svgText)
{
    if (svgText.getNumBytesAsUTF8() > (size_t) SvgLimits::maximumBytes)
        return {};

    // Entity declarations can expand into each other without end.
    if (svgText.containsIgnoreCase ("<!ENTITY"))
        return {};

    return parseXmlText (svgText, SvgLimits::maximumNesting);
}

std::unique_ptr<juce::Drawable> createSvgDrawable (const juce::String& svgText)
{
    const auto xml = parseSvgText (svgText);

    if (xml == nullptr)
        return {};

    return juce::Drawable::createFromSVG (*xml);
}

juce::String readSvgFileText (const juce::File& file)
{
    juce::MemoryBlock data;

    if (! BoundedFile::readData (file, data, SvgLimits::maximumBytes))
        return {};

    const auto* bytes = static_cast<const char*> (data.getData());

    if (! juce::CharPointer_UTF8::isValidString (bytes, (int) data.getSize()))
        return {};

    return juce::String::fromUTF8 (bytes, (int) data.getSize());
}

void drawStretchedSvg (juce::Graphics& g, juce::Drawable& drawing, int width, int height,
                       const juce::AffineTransform& transform)
{
    drawing.setTransformToFit ({ 0.0f, 0.0f, (float) width, (float) height }, juce::RectanglePlacement::stretchToFit);
    drawing.draw (g, 1.0f, transform);
}

void drawSvgText (juce::Graphics& g, const juce::String& svgText, int, int, int width, int height,
                  const juce::AffineTransform& transform)
{
    if (auto drawing = createSvgDrawable (svgText))
        drawStretchedSvg (g, *drawing, width, height, transform);
}
