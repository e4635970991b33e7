// Feeds arbitrary bytes to the preset-file reader: nothing may crash or hang, and whatever reads
// as presets is written and read back unchanged.

#include "state/PresetFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    nlohmann::ordered_json presets;

    if (PresetFile::parse (reinterpret_cast<const char*> (data), size, presets, "fuzz").failed() || presets.is_null())
        return 0;

    const auto text = PresetFile::toText (presets);
    nlohmann::ordered_json again;

    if (PresetFile::parse (text.data(), text.size(), again, "again").failed() || again != presets)
        __builtin_trap();

    return 0;
}
