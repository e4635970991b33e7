#include "FontFiles.h"

#include "BoundedFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
/** Font files larger than this are not read: no real font comes near it, and reading
    whatever huge file a document names would exhaust memory.
*/
constexpr juce::int64 maxFontFileSize = BoundedFile::maximumBytes;

/** Whether FreeType makes a scalable face with a character map of the data. JUCE's own
    creation from memory dereferences a failed face, so anything else must not reach it.
*/
bool isUsableFontData (const juce::MemoryBlock& data)
{
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return false;

    FT_Face face = nullptr;
    bool usable = false;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), (FT_Long) data.getSize(), 0, &face) == 0)
    {
        usable = face->num_charmaps > 0 && face->charmaps != nullptr && FT_IS_SCALABLE (face) && face->ascender != face->descender;
        FT_Done_Face (face);
    }

    FT_Done_FreeType (library);
    return usable;
}
} // namespace

juce::Typeface::Ptr loadTypefaceFromFile (const juce::File& fontFile)
{
    juce::MemoryBlock data;

    if (! BoundedFile::readData (fontFile, data, maxFontFileSize) || data.getSize() == 0 || ! isUsableFontData (data))
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
