#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/*  Small stateless helpers shared across the program: header values
    of a Csound orchestra, the message window, file listings, typefaces from font files, value
    texts, folder tokens, text justification and the resolution of paths written in documents.
*/

/** Reads a header value such as "nchnls = 2" from the orchestra of a Csound document's text.
    Gives 2 for "nchnls" and -1 for any other name when the document does not set it.
*/
int getOrchestraHeaderValue (const juce::String& documentText, const juce::String& name);

/** Shows a modal alert titled "Velmora Message" with one "Ok" button, drawn with lookAndFeel
    (which may be null), and returns once it is closed. Without a display, or off the message
    thread, the message goes to the log instead.
*/
void showMessageWindow (const juce::String& message, juce::LookAndFeel* lookAndFeel);

/** The full paths of the folder's entries of the kind asked for (juce::File::TypesOfFileToFind)
    whose names match one of the ";"- or ","-separated wildcards, ignoring letter case; sorted
    ignoring case. Empty for a folder that does not exist.
*/
juce::StringArray listMatchingEntries (const juce::File& folder, const juce::String& wildcardPattern, int whatToLookFor);

/** Lists the files of one folder (relative names resolve against the current working directory)
    that match the wildcard pattern, ignoring letter case. Appends full paths sorted without regard
    to case, then the names without extension in the same order, and sets count to the number of
    paths.
*/
void findFilesInDirectory (const juce::String& folderName, const juce::String& wildcardPattern,
                           juce::StringArray& paths, juce::StringArray& names, int& count);

/** Creates a typeface from a font file, or null when the file holds no usable font. */
juce::Typeface::Ptr loadTypefaceFromFile (const juce::File& fontFile);

/** prefix + value + postfix; the value with exactly decimalPlaces decimals when that is above 0
    (at most maxFormattedDecimalPlaces), else in the shortest general form. Always a "." as the
    decimal point.
*/
juce::String formatValueText (double value, int decimalPlaces, const juce::String& prefix, const juce::String& postfix);

/** The most decimals formatValueText writes: enough for any double, and a bound on the text. */
inline constexpr int maxFormattedDecimalPlaces = 20;

/** Replaces the first of the folder tokens "#USER_HOME_DIRECTORY", "#USER_DESKTOP_DIRECTORY",
    "#USER_MUSIC_DIRECTORY", "#USER_APPLICATION_DATA_DIRECTORY" and "#USER_DOCUMENTS_DIRECTORY"
    that the text holds by the user's folder.
*/
juce::String expandUserDirectoryTokens (const juce::String& text);

/** "centre", "left" and "top" by name; anything else is right-justified. */
juce::Justification getJustificationFromName (const juce::String& name);

/** The file that a path written in a document names: backslashes count as separators (documents
    written on Windows), a relative path is taken from base, an absolute one stands for itself,
    and an empty path gives base. A default-constructed base stands for the working directory.
*/
juce::File resolveDocumentPath (const juce::String& path, const juce::File& base);

/** Text from bytes that should be UTF-8 (from the engine or a file): decoded as UTF-8 when they
    are valid, otherwise byte by byte as Latin-1, so that no byte sequence is ever misread.
*/
juce::String textFromUncheckedBytes (const char* bytes, size_t numBytes);
