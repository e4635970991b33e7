#pragma once

#include <juce_graphics/juce_graphics.h>

/*  What the signal display tests share. */
namespace SignalDisplayTestSupport
{
/** The number of pixels in the rectangle that are clearly red, drawn whole or antialiased. */
inline int countReddish (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            count += (c.getRed() > 100 && c.getRed() > c.getGreen() + 50 && c.getRed() > c.getBlue() + 50) ? 1 : 0;
        }
    }

    return count;
}
} // namespace SignalDisplayTestSupport
