#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/*  SVG documents from files, built-in drawings and widget texts, parsed within limits: documents
    name any text there, and JUCE's XML reader recurses through nested elements and expands entity
    declarations without bound.
*/
namespace SvgLimits
{
/** A larger SVG text is not parsed. */
inline constexpr int maximumBytes = 4 * 1024 * 1024;

/** Elements nested deeper than this make a text that is not parsed. */
inline constexpr int maximumNesting = 200;
} // namespace SvgLimits

/** The parsed SVG text; null when it is larger than the limit, declares entities, nests elements
    too deeply or does not parse as XML.
*/
std::unique_ptr<juce::XmlElement> parseSvgText (const juce::String& svgText);

/** The drawing an SVG text describes; null for a text that parseSvgText refuses or that is not SVG. */
std::unique_ptr<juce::Drawable> createSvgDrawable (const juce::String& svgText);

/** The whole file as text when it is an existing file of at most maximumBytes holding valid UTF-8;
    an empty text otherwise.
*/
juce::String readSvgFileText (const juce::File& file);

/** Draws an SVG document given as text stretched over (0, 0, width, height), then transformed; x
    and y are not used. Nothing for a text that does not give a drawing.
*/
void drawSvgText (juce::Graphics& g, const juce::String& svgText, int x, int y, int width, int height,
                  const juce::AffineTransform& transform);

/** Draws a drawing stretched over (0, 0, width, height), then transformed. */
void drawStretchedSvg (juce::Graphics& g, juce::Drawable& drawing, int width, int height,
                       const juce::AffineTransform& transform);
