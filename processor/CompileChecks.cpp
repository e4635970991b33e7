/*
 * Looks through an orchestra document for things the program will not accept and returns a message
 * for each one found. findCompileRefusals checks two channel counts from the header, then follows
 * the include lines recursively, with one visited set and one list of refusals shared by all
 * levels. An empty list means nothing was refused.
 */
#include "CompileChecks.h"

#include "model/BoundedFile.h"
#include "model/OrchestraHeader.h"

#include <set>

namespace
{
constexpr int maximumIncludeDepth = 16;

void checkChannelCount (const juce::String& documentText, const char* name, juce::StringArray& refusals)
{
    const int count = getOrchestraHeaderValue (documentText, name);

    if (count > maximumEngineChannels)
        refusals.add (juce::String (name) + " = " + juce::String (count) + " asks for more than the " + juce::String (maximumEngineChannels) + " channels the program can play");
}

/** The file an include name stands for: the first candidate that exists, else the first candidate. */
juce::File resolveInclude (const juce::String& name, const juce::Array<juce::File>& folders)
{
    // Absolute names skip the folders; for others the order of the folders decides.
    if (juce::File::isAbsolutePath (name))
        return juce::File (name);

    for (const auto& folder : folders)
    {
        const auto candidate = folder.getChildFile (name);

        if (BoundedFile::checkFile (candidate) != BoundedFile::Check::missing)
            return candidate;
    }

    return {};
}

void checkIncludes (const juce::String& text, const juce::Array<juce::File>& folders, int depth,
                    std::set<juce::String>& visited, juce::StringArray& refusals)
{
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        const auto name = getIncludedName (line);

        if (name.isEmpty())
            continue;

        const auto file = resolveInclude (name, folders);
        juce::String refusal;

        // A missing include is the engine's own error to report.
        if (BoundedFile::checkFile (file, &refusal) == BoundedFile::Check::refused)
        {
            refusals.add ("#include " + name + ": " + refusal);
            continue;
        }

        // The visited set ends circular includes: a file that includes itself is read once. The
        // document's own lines are depth 0, so files are opened at depths 0 to 15; at 16 they are
        // checked but not opened.
        if (file == juce::File() || depth >= maximumIncludeDepth || ! visited.insert (file.getFullPathName()).second)
            continue;

        auto nestedFolders = folders;
        // The file's own folder is searched first for its includes; working on a copy keeps it out
        // of the search for sibling includes.
        nestedFolders.insert (0, file.getParentDirectory());
        checkIncludes (BoundedFile::readText (file), nestedFolders, depth + 1, visited, refusals);
    }
}
} // namespace

juce::String getIncludedName (const juce::String& line)
{
    const auto trimmed = line.trimStart();

    if (! trimmed.startsWith ("#include"))
        return {};

    const auto rest = trimmed.substring (8).trimStart();

    // "#includestr" and the like are other directives; the name stands between two equal delimiters.
    if (rest.isEmpty() || juce::CharacterFunctions::isLetterOrDigit (rest[0]) || trimmed.substring (8, 9).containsOnly ("abcdefghijklmnopqrstuvwxyz_"))
        return {};

    const auto delimiter = rest[0];
    // For "a.inc" in quotes, end is 6 and the name is characters 1 to 5. An empty pair gives 1 and
    // a missing closing delimiter -1, and both yield no name.
    const auto end = rest.indexOfChar (1, delimiter);
    return end > 1 ? rest.substring (1, end) : juce::String();
}

juce::StringArray findCompileRefusals (const juce::String& documentText, const juce::Array<juce::File>& includeFolders)
{
    juce::StringArray refusals;
    checkChannelCount (documentText, "nchnls", refusals);
    checkChannelCount (documentText, "nchnls_i", refusals);

    std::set<juce::String> visited;
    checkIncludes (documentText, includeFolders, 0, visited, refusals);
    return refusals;
}
