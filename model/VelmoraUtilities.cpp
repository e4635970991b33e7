#include "VelmoraUtilities.h"

#include "BoundedFile.h"
#include "IdentifierArguments.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace
{
/** Beyond this many block comments the rest are stripped in one forward pass: the exact
    rule rescans the remaining text for every comment, which a machine-made document with
    tens of thousands of comments would turn into minutes of work.
*/
constexpr int maxCommentsRemovedOneByOne = 1024;

void removeRemainingBlockComments (std::string& text, size_t from)
{
    std::string result (text, 0, from);
    auto position = from;

    // Each marker is searched for again only once the position has passed it, so the pass stays
    // linear however many stray closers there are.
    auto open = text.find ("/*", position);
    auto close = text.find ("*/", position);

    while (open != std::string::npos && close != std::string::npos)
    {
        result.append (text, position, (close < open ? close : open) - position);
        position = close + 2;

        if (open < position)
            open = text.find ("/*", position);

        close = text.find ("*/", position);
    }

    result.append (text, position, std::string::npos);
    text.swap (result);
}

void removeAllOccurrences (std::string& text, const std::string& stretch, size_t from)
{
    std::string result (text, 0, from);
    auto position = from;

    for (auto found = text.find (stretch, position); found != std::string::npos; found = text.find (stretch, position))
    {
        result.append (text, position, found - position);
        position = found + stretch.size();
    }

    result.append (text, position, std::string::npos);
    text.swap (result);
}

// While the text holds both markers: a comment closer standing before the first opener is
// dropped, otherwise the first comment is cut out wherever its exact text occurs. A removal can
// only form a new marker with the character before it, so each search starts one character
// before the last removal: the text ahead of that holds no marker.
juce::String removeBlockComments (const juce::String& documentText)
{
    auto text = documentText.toStdString();
    size_t from = 0;

    for (int removed = 0;; ++removed)
    {
        const auto open = text.find ("/*", from);
        const auto close = text.find ("*/", from);

        if (open == std::string::npos || close == std::string::npos)
            break;

        if (removed >= maxCommentsRemovedOneByOne)
        {
            removeRemainingBlockComments (text, from);
            break;
        }

        if (close < open)
        {
            text.erase (close, 2);
            from = close > 0 ? close - 1 : 0;
        }
        else
        {
            removeAllOccurrences (text, text.substr (open, close + 2 - open), open);
            from = open > 0 ? open - 1 : 0;
        }
    }

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

constexpr int headerValueEndIndex = 100;
} // namespace

int getOrchestraHeaderValue (const juce::String& documentText, const juce::String& name)
{
    const auto wanted = name.trim();
    const auto defaultValue = (name == "nchnls") ? 2 : -1;

    // An empty name would otherwise match any line whose "=" stands first.
    if (wanted.isEmpty())
        return defaultValue;

    const auto lines = juce::StringArray::fromLines (removeBlockComments (documentText));
    // The engine reads its orchestra from an indented tag line too, so the header must be read there.
    int marker = 0;

    while (marker < lines.size() && lines[marker].trim() != "<CsInstruments>")
        ++marker;

    if (marker >= lines.size())
        return defaultValue;

    for (int i = marker; i < lines.size(); ++i)
    {
        auto line = lines[i].upToFirstOccurrenceOf (";", false, false).removeCharacters ("\t").trimStart();
        const auto equals = line.indexOfChar ('=');

        // The whole text before the "=" must be the name, so "nchnls" does not read "nchnls_i = 4".
        if (equals < 0 || line.substring (0, equals).trim() != wanted)
            continue;

        return IdentifierArguments::saturatingAtoi (line.substring (equals + 1, headerValueEndIndex).trim());
    }

    return defaultValue;
}

//==============================================================================
void showMessageWindow (const juce::String& message, juce::LookAndFeel* lookAndFeel)
{
    const auto title = juce::String ("Velmora Message");

    // A modal window needs the message thread and a screen; without them the message still
    // reaches the log rather than being lost or crashing a headless run.
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread() || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        juce::Logger::writeToLog (title + ": " + message);
        return;
    }

    juce::AlertWindow window (title, message, juce::MessageBoxIconType::WarningIcon, nullptr);
    window.setLookAndFeel (lookAndFeel);
    window.addButton ("Ok", 1, juce::KeyPress(), juce::KeyPress());
    window.runModalLoop();
    window.setLookAndFeel (nullptr);
}

//==============================================================================
juce::File resolveDocumentPath (const juce::String& path, const juce::File& base)
{
    const auto portable = path.replaceCharacter ('\\', '/');

    // A default-constructed base names no folder; the working directory is the sensible one.
    const auto folder = base == juce::File() ? juce::File::getCurrentWorkingDirectory() : base;

    if (portable.isEmpty())
        return folder;

    return folder.getChildFile (portable);
}

juce::StringArray listMatchingEntries (const juce::File& folder, const juce::String& wildcardPattern, int whatToLookFor)
{
    // Patterns separate with ";" or "," as JUCE's own file searches read them; letters match
    // whatever their case, as the documents' authors expect from Windows.
    juce::StringArray wildcards;
    wildcards.addTokens (wildcardPattern, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();

    juce::StringArray paths;

    if (folder.isDirectory())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", whatToLookFor))
        {
            const auto fileName = entry.getFile().getFileName();

            for (const auto& wildcard : wildcards)
            {
                if (fileName.matchesWildcard (wildcard, true))
                {
                    paths.add (entry.getFile().getFullPathName());
                    break;
                }
            }
        }
    }

    paths.sort (true);
    return paths;
}

void findFilesInDirectory (const juce::String& folderName, const juce::String& wildcardPattern,
                           juce::StringArray& paths, juce::StringArray& names, int& count)
{
    const auto folder = resolveDocumentPath (folderName, juce::File::getCurrentWorkingDirectory());
    paths.addArray (listMatchingEntries (folder, wildcardPattern, juce::File::findFiles));
    paths.sort (true);

    for (const auto& path : paths)
    {
        const auto fileName = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
        const auto lastDot = fileName.lastIndexOfChar ('.');
        names.add (lastDot >= 1 ? fileName.substring (0, lastDot) : fileName);
    }

    count = paths.size();
}

//==============================================================================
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

//==============================================================================
juce::String formatValueText (double value, int decimalPlaces, const juce::String& prefix, const juce::String& postfix)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());

    if (decimalPlaces > 0)
        stream << std::fixed << std::setprecision (juce::jmin (decimalPlaces, maxFormattedDecimalPlaces)) << value;
    else
        stream << value;

    return prefix + juce::String (stream.str()) + postfix;
}

juce::String expandUserDirectoryTokens (const juce::String& text)
{
    struct FolderToken
    {
        const char* token;
        juce::File::SpecialLocationType location;
    };

    static constexpr FolderToken tokens[] = {
        { "#USER_HOME_DIRECTORY", juce::File::userHomeDirectory },
        { "#USER_DESKTOP_DIRECTORY", juce::File::userDesktopDirectory },
        { "#USER_MUSIC_DIRECTORY", juce::File::userMusicDirectory },
        { "#USER_APPLICATION_DATA_DIRECTORY", juce::File::userApplicationDataDirectory },
        { "#USER_DOCUMENTS_DIRECTORY", juce::File::userDocumentsDirectory },
    };

    for (const auto& t : tokens)
        if (text.contains (t.token))
            return text.replace (t.token, juce::File::getSpecialLocation (t.location).getFullPathName());

    return text;
}

juce::Justification getJustificationFromName (const juce::String& name)
{
    if (name == "centre")
        return juce::Justification::centred;

    if (name == "left")
        return juce::Justification::left;

    if (name == "top")
        return juce::Justification::centredTop;

    return juce::Justification::right;
}

juce::String textFromUncheckedBytes (const char* bytes, size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    const auto size = (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max());

    if (juce::CharPointer_UTF8::isValidString (bytes, size))
        return juce::String::fromUTF8 (bytes, size);

    juce::String text;
    text.preallocateBytes ((size_t) size * 2);

    for (int i = 0; i < size && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) bytes[i]);

    return text;
}
