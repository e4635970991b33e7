/*
 * Turns the folder and path texts of documents into files, and folders into sorted lists of
 * matching entries. The file listing resolves its folder text first, then filters by wildcard,
 * then derives the short names from the sorted paths. Folder tokens are not expanded along the
 * way, so a caller expands them before it resolves or lists.
 */
#include "DocumentPaths.h"

juce::File resolveDocumentPath (const juce::String& path, const juce::File& base)
{
    const auto portable = path.replaceCharacter ('\\', '/');

    // A default-constructed base names no folder; the working directory is the sensible one.
    const auto folder = base == juce::File() ? juce::File::getCurrentWorkingDirectory() : base;

    if (portable.isEmpty())
        return folder;

    return folder.getChildFile (portable);
}

juce::StringArray listMatchingEntries (const juce::File& folder, const juce::String& wildcardPattern, int whatToLookFor, int maxEntries)
{
    // Patterns separate with ";" or "," as JUCE's own file searches read them; letters match
    // whatever their case, as the documents' authors expect from Windows.
    juce::StringArray wildcards;
    // A separator inside quotes does not split. An empty pattern leaves no wildcards, so nothing
    // matches.
    wildcards.addTokens (wildcardPattern, ";,", "\"'");
    wildcards.trim();
    wildcards.removeEmptyStrings();

    juce::StringArray paths;

    if (folder.isDirectory())
    {
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", whatToLookFor))
        {
            if (paths.size() >= maxEntries)
                break;

            const auto fileName = entry.getFile().getFileName();

            for (const auto& wildcard : wildcards)
            {
                if (fileName.matchesWildcard (wildcard, true))
                {
                    paths.add (entry.getFile().getFullPathName());
                    // One match is enough: with "*.wav;kick*" the file kick.wav is listed once.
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
    // Paths the caller already had are sorted in too and get names below, so the two arrays line
    // up only if names came in empty.
    paths.sort (true);

    for (const auto& path : paths)
    {
        const auto fileName = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
        const auto lastDot = fileName.lastIndexOfChar ('.');
        // A dot at the start belongs to the name: ".hidden" stays whole, while "kick.v2.wav" gives
        // "kick.v2".
        names.add (lastDot >= 1 ? fileName.substring (0, lastDot) : fileName);
    }

    count = paths.size();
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

    // Table order decides, not the place in the text; each occurrence of the token found is
    // replaced, other tokens stay.
    for (const auto& t : tokens)
        if (text.contains (t.token))
            return text.replace (t.token, juce::File::getSpecialLocation (t.location).getFullPathName());

    return text;
}
