// Feeds arbitrary bytes as a document to the enciphered-block reader: nothing may crash, hang or
// allocate beyond what the text itself can describe.

#include "processor/EncipheredBlocks.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    const std::string key ("0123456789abcdef");

    for (const auto* kind : { "orc", "sco" })
    {
        const auto payload = EncipheredBlocks::getPayload (text, kind);
        std::string bytes;

        if (EncipheredBlocks::decipherPayload (payload, key, bytes) && bytes.size() > payload.size() * 6 / 8 + 8)
            __builtin_trap();
    }

    // A bare payload, as the reader meets it after the markers.
    std::string bytes;
    if (EncipheredBlocks::decipherPayload (text, key, bytes) && bytes.size() > text.size() * 6 / 8 + 8)
        __builtin_trap();

    return 0;
}
