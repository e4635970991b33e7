// Feeds arbitrary bytes to the bitmap decoding that image files and Base64 data of documents go
// through: it may refuse them, but must never crash, hang or decode beyond its limits.

#include "lookandfeel/ImageDecoding.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto claimed = readImageSize (data, size);
    juce::String failure;
    const auto image = decodeImageWithinLimits (data, size, failure);

    if (image.isValid())
    {
        // A decoded bitmap has the size its header gave, within the limits.
        if (image.getWidth() != claimed.x || image.getHeight() != claimed.y || image.getWidth() > ImageLimits::maximumSide || image.getHeight() > ImageLimits::maximumSide)
            __builtin_trap();
    }
    else if (failure.isEmpty())
    {
        __builtin_trap();
    }

    return 0;
}
