/*
 * Derives the program's name from its executable and uses it to find the .csd document; the
 * settings options take a name in the same way. The search builds an ordered candidate list from
 * the executable's own path and the XDG data folders, takes the first existing file and otherwise
 * hands back the last candidate, so a returned path may not exist. No state is kept here: the
 * environment is read again on each search.
 */
#include "LinuxPlatform.h"

juce::File getCurrentExecutable()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

juce::String getApplicationNameFor (const juce::File& executable)
{
    return executable.getFileNameWithoutExtension();
}

juce::String getApplicationName()
{
    return getApplicationNameFor (getCurrentExecutable());
}

juce::PropertiesFile::Options getSettingsOptions (const juce::String& applicationName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.folderName = "~/.config";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

static juce::String getEnvironment (const char* name)
{
    // An unset variable and one set to nothing both come back empty, so one test covers both when
    // a default is needed.
    return juce::SystemStats::getEnvironmentVariable (name, {});
}

juce::Array<juce::File> getXdgDataFolders()
{
    juce::Array<juce::File> folders;

    auto addFolder = [&folders] (const juce::String& path)
    {
        // isAbsolutePath also accepts paths starting with "~", hence the extra test for a slash.
        // Empty tokens, as in "/a::/b", are dropped here too.
        if (juce::File::isAbsolutePath (path) && path.startsWithChar ('/'))
            folders.add (juce::File (path));
    };

    const auto dataHome = getEnvironment ("XDG_DATA_HOME");
    // The default replaces only an empty value; a relative XDG_DATA_HOME is dropped without a
    // substitute.
    addFolder (dataHome.isNotEmpty() ? dataHome
                                     : juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                           .getChildFile (".local/share")
                                           .getFullPathName());

    auto dataDirs = getEnvironment ("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = "/usr/local/share:/usr/share";

    for (const auto& dir : juce::StringArray::fromTokens (dataDirs, ":", {}))
        addFolder (dir);

    return folders;
}

juce::Array<juce::File> getCsdCandidates (const juce::File& executable)
{
    const auto name = getApplicationNameFor (executable);
    juce::Array<juce::File> candidates{ executable.withFileExtension (".csd") };

    for (const auto& folder : getXdgDataFolders())
        candidates.add (folder.getChildFile ("Trenmar").getChildFile (name).getChildFile (name + ".csd"));

    return candidates;
}

juce::File findCsdFile (const juce::File& executable)
{
    const auto candidates = getCsdCandidates (executable);

    for (const auto& candidate : candidates)
        if (candidate.existsAsFile())
            return candidate;

    // The list holds at least the file beside the executable, so there is a last entry. For
    // /opt/Synth with the default folders it is /usr/share/Trenmar/Synth/Synth.csd.
    return candidates.getLast();
}

juce::File locateCsdFile (const juce::File& executable)
{
    const auto lastTried = findCsdFile (executable);

    if (lastTried.existsAsFile())
        return lastTried;

    juce::Logger::writeToLog ("Could not find .csd file " + lastTried.getFullPathName() + ", please make sure it's in the correct folder");
    return lastTried;
}

bool setWorkingDirectory (const juce::File& folder)
{
    return folder.isDirectory() && folder.setAsCurrentWorkingDirectory();
}
