#pragma once

#include <juce_core/juce_core.h>

#include <limits>

/*  Paths written in documents, the folder tokens they may hold, and the folder listings that
    file-filled widgets and opcodes show.
*/

/** The full paths of the folder's entries of the kind asked for (juce::File::TypesOfFileToFind)
    whose names match one of the ";"- or ","-separated wildcards, ignoring letter case; sorted
    ignoring case. At most maxEntries of them: the first the folder gives. Empty for a folder that
    does not exist.
*/
juce::StringArray listMatchingEntries (const juce::File& folder, const juce::String& wildcardPattern, int whatToLookFor,
                                       int maxEntries = std::numeric_limits<int>::max());

/** Lists the files of one folder (relative names resolve against the current working directory)
    that match the wildcard pattern, ignoring letter case. Appends full paths sorted without regard
    to case, then the names without extension in the same order, and sets count to the number of
    paths.
*/
void findFilesInDirectory (const juce::String& folderName, const juce::String& wildcardPattern,
                           juce::StringArray& paths, juce::StringArray& names, int& count);

/** Replaces the first of the folder tokens "#USER_HOME_DIRECTORY", "#USER_DESKTOP_DIRECTORY",
    "#USER_MUSIC_DIRECTORY", "#USER_APPLICATION_DATA_DIRECTORY" and "#USER_DOCUMENTS_DIRECTORY"
    that the text holds by the user's folder.
*/
juce::String expandUserDirectoryTokens (const juce::String& text);

/** The file that a path written in a document names: backslashes count as separators (documents
    written on Windows), a relative path is taken from base, an absolute one stands for itself,
    and an empty path gives base. A default-constructed base stands for the working directory.
*/
juce::File resolveDocumentPath (const juce::String& path, const juce::File& base);
