#pragma once

#include <juce_core/juce_core.h>

/** The temporary copy of the document that is compiled when the document imports files.

    Copies are written into a private folder of this object's own (mode 0700, made with mkdtemp in
    the system temporary folder), each created exclusively with mode 0600, so no other local user can
    put a file of their own in its place between writing and compiling. Writing a new copy removes the
    one it supersedes; the destructor removes the last copy and the folder.
*/
class TemporaryDocumentCopy
{
public:
    TemporaryDocumentCopy() = default;
    ~TemporaryDocumentCopy();

    /** Writes the text as a new copy named "temp_" + a random hexadecimal number + "." + suffix, in
        UTF-8 without a byte-order mark; returns the copy, or a default File when it could not be written.
    */
    juce::File write (const juce::String& text, const juce::String& suffix);

    /** The copy written last, or a default File. */
    juce::File getCurrentCopy() const { return currentCopy; }

    /** The private folder, or a default File before the first copy. */
    juce::File getFolder() const { return folder; }

private:
    bool createFolder();
    void removeCurrentCopy();

    juce::File folder, currentCopy;

    JUCE_DECLARE_NON_COPYABLE (TemporaryDocumentCopy)
};
