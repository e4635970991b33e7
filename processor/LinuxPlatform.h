#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  The few places where the program depends on the operating system: its name taken from the
    executable, where its settings live and where its instrument document may be installed.
*/

/** The running program's executable file. */
juce::File getCurrentExecutable();

/** The application name for an executable: its file name without extension. */
juce::String getApplicationNameFor (const juce::File& executable);

/** The application name of the running program. */
juce::String getApplicationName();

/** The standalone settings options for an application name; the file is
    ~/.config/<name>.settings, as JUCE's own standalone keeps it on Linux.
*/
juce::PropertiesFile::Options getSettingsOptions (const juce::String& applicationName);

/** The XDG data folders in search order: $XDG_DATA_HOME (default ~/.local/share), then each folder
    of $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative entries are ignored, as the
    XDG rules ask.
*/
juce::Array<juce::File> getXdgDataFolders();

/** The places where the document of an executable is looked for, in order: beside the executable
    under its name with ".csd", then in each XDG data folder under "Trenmar/<name>/<name>.csd".
*/
juce::Array<juce::File> getCsdCandidates (const juce::File& executable);

/** The first candidate that is an existing file, else the last candidate; logs nothing. */
juce::File findCsdFile (const juce::File& executable);

/** The first candidate that is an existing file. When there is none, logs which path was tried
    last and returns it, so the program starts without an instrument.
*/
juce::File locateCsdFile (const juce::File& executable);

/** Makes the folder the process's current working directory; false when that failed. */
bool setWorkingDirectory (const juce::File& folder);
