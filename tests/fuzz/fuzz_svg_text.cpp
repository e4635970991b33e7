// Feeds arbitrary text to the SVG parsing that drawings of documents and widget texts go through:
// it may refuse the text, but must never crash, hang or expand it without bound.

#include "lookandfeel/SvgDrawing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);

    if (! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (size)))
        return 0;

    const auto text = juce::String::fromUTF8 (bytes, static_cast<int> (size));

    if (auto drawing = createSvgDrawable (text))
    {
        juce::Image image (juce::Image::ARGB, 16, 16, true);
        juce::Graphics g (image);
        drawStretchedSvg (g, *drawing, 16, 16, {});
    }

    return 0;
}
