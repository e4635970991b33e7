/*
 * Moves text between files, strings and arrays, copies files into a folder, lists a folder and
 * takes paths apart. File names given to the file and folder opcodes go through
 * InstrumentFiles::resolve before use, and results go back through the OpcodeSupport helpers,
 * which write into storage the engine owns. Most of the work happens at init; FindFiles and PathOf
 * share one body between init and performance. PathOf alone carries state from run to run, the
 * last input it saw.
 */
#include "FileStringOpcodes.h"

#include "InstrumentFiles.h"

namespace FileStringOpcodes
{
using namespace OpcodeSupport;

namespace
{
    juce::String textArgument (const STRINGDAT& s)
    {
        return stringOf (s);
    }

    void assignStringElements (csnd::Csound* csound, ARRAYDAT* output, const juce::StringArray& texts)
    {
        // The array must have its final size before elements are written; an empty list gives an
        // array of length zero.
        sizeArray (csound, output, texts.size());

        for (int i = 0; i < texts.size(); ++i)
            assignText (csound, stringElements (output)[i], texts[i]);
    }
} // namespace

//==============================================================================
int FileToStr::init()
{
    std::string bytes;
    juce::String reason;
    const auto result = InstrumentFiles::readFile (InstrumentFiles::resolve (textArgument (inargs.str_data (0))), bytes, reason);

    if (result != InstrumentFiles::ReadResult::ok)
    {
        csound->message (result == InstrumentFiles::ReadResult::refused ? ("fileToStr could not read the file: " + reason).toStdString()
                                                                        : std::string ("fileToStr could not open file for reading"));
        return NOTOK;
    }

    // Every line, a carriage return and line feed read as one line feed, ends in a line feed.
    std::string text;
    // One extra byte leaves room for the closing line feed without another allocation.
    text.reserve (bytes.size() + 1);

    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        // Only the carriage return of a pair is dropped, and the line feed follows in the next
        // round. "a\r\nb" becomes "a\nb\n", while a lone carriage return stays.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;

        text.push_back (bytes[i]);
    }

    // An empty file stays an empty string and gains no line feed.
    if (! text.empty() && text.back() != '\n')
        text.push_back ('\n');

    assignText (csound, outargs.str_data (0), textFromBytes (text.data(), text.size()));
    return OK;
}

int StrToFile::init()
{
    // Only the value 1 appends. A missing mode counts as 0, and any other number replaces the
    // file.
    const auto mode = in_count() >= 3 ? truncated (inargs[2]) : 0;
    const auto file = InstrumentFiles::resolve (textArgument (inargs.str_data (1)));
    const std::string text (textOf (inargs.str_data (0)));
    juce::String reason;

    // Appending writes only the new text, whatever the file's size; a whole text replaces the file.
    const auto written = mode == 1 ? InstrumentFiles::appendFile (file, text, reason) : InstrumentFiles::replaceFile (file, text, &reason);

    if (! written)
        csound->message (reason.isEmpty() ? std::string ("*** strToFile could not open file for writing ***")
                                          : ("*** strToFile could not open file for writing: " + reason + " ***").toStdString());

    // A failed write is reported and gives 0, but init still succeeds, so the instrument goes on.
    outargs[0] = written ? 1.0 : 0.0;
    return OK;
}

int StrRemove::init()
{
    // Zero, a negative number or a missing count sets no limit. Removing "x" from "xaxbx" with a
    // count of 2 gives "abx".
    const int count = in_count() >= 3 ? truncated (inargs[2]) : -1;
    std::string source (textOf (inargs.str_data (0)));
    const std::string removed (textOf (inargs.str_data (1)));

    // An empty text is found at every position and erasing it changes nothing, so without this
    // test an unlimited removal would never end.
    if (! removed.empty())
    {
        int removals = 0;
        std::size_t position = source.find (removed);

        // The search goes on where the removal was, so text that a removal joins can match again.
        while (position != std::string::npos && (count <= 0 || removals < count))
        {
            source.erase (position, removed.size());
            ++removals;
            position = source.find (removed, position);
        }
    }

    assignText (csound, outargs.str_data (0), source.data(), source.size());
    return OK;
}

int StrToArray::init()
{
    const std::string source (textOf (inargs.str_data (0)));
    const std::string delimiter (textOf (inargs.str_data (1)));
    juce::StringArray pieces;

    if (delimiter.empty())
    {
        // No delimiter: the source is the one element.
        if (! source.empty())
            pieces.add (textFromBytes (source.data(), source.size()));
    }
    else
    {
        std::size_t start = 0;

        // Pieces between neighbouring delimiters are kept even when empty, but nothing is added
        // after a closing delimiter: "a,,b," split at "," gives "a", "" and "b". The start moves
        // past the whole delimiter, which may be longer than one character.
        for (auto found = source.find (delimiter); found != std::string::npos; found = source.find (delimiter, start))
        {
            pieces.add (textFromBytes (source.data() + start, found - start));
            start = found + delimiter.size();
        }

        if (start < source.size())
            pieces.add (textFromBytes (source.data() + start, source.size() - start));
    }

    assignStringElements (csound, reinterpret_cast<ARRAYDAT*> (outargs.data (0)), pieces);
    return OK;
}

//==============================================================================
int CopyFile::init()
{
    const auto count = in_count();

    // At least a destination and one file are needed; both counts are checked before any argument
    // is read.
    if (count < 2)
    {
        csound->message ("Not enough parameters passed to velmoraCopyFile.\n");
        return NOTOK;
    }

    if (count > 64)
        return csound->init_error ("velmoraCopyFile: " + std::to_string (count) + " arguments given, at most 64 are supported");

    const auto destination = InstrumentFiles::resolve (textArgument (args.str_data (0)));
    const bool existed = destination.exists();
    auto target = destination;

    // A destination that does not exist yet is filled under its name without the extension and
    // renamed once the copying is done: for "Out.bundle" the files go into "Out" first. A name
    // without an extension gives the same folder, and no rename follows.
    if (! existed)
    {
        target = destination.getParentDirectory().getChildFile (destination.getFileNameWithoutExtension());

        if (! target.isDirectory() && ! target.createDirectory())
            return csound->init_error (("velmoraCopyFile - could not create the folder " + target.getFullPathName()).toStdString());
    }
    else if (! destination.isDirectory())
    {
        return csound->init_error (("velmoraCopyFile - the destination " + destination.getFullPathName() + " is a file, not a folder").toStdString());
    }

    for (unsigned int i = 1; i < count; ++i)
    {
        const auto name = textArgument (args.str_data ((int) i));
        const auto source = InstrumentFiles::resolve (name);

        // A missing source only warns, and the remaining files are still copied.
        if (! source.existsAsFile())
        {
            csound->message (("velmoraCopyFile - Warning: The file '" + source.getFullPathName() + "' does not exist.").toStdString());
            continue;
        }

        // A full path (as velmoraFindFiles gives) lands in the folder under its file name; a
        // relative one keeps its subfolders.
        const auto copy = juce::File::isAbsolutePath (name) ? target.getChildFile (source.getFileName()) : target.getChildFile (name);
        juce::String reason;

        // Compared before the copy starts, since source and target may be one file, for example
        // when a file already in the destination folder is given by its full path.
        if (InstrumentFiles::isSameFile (source, copy))
        {
            csound->message (("velmoraCopyFile - Warning: The file '" + source.getFullPathName() + "' is where its copy would go; it is not copied onto itself.").toStdString());
            continue;
        }

        // No subfolder is made here: "a/b.wav" is copied only if "a" already stands in the target.
        // When that test fails copyFile is not called, so reason is empty and the fixed text is
        // shown instead.
        if (! copy.getParentDirectory().isDirectory() || ! InstrumentFiles::copyFile (source, copy, reason))
            csound->message (("velmoraCopyFile - Warning: The file '" + source.getFullPathName() + "' was not copied: " + (reason.isNotEmpty() ? reason : "its folder in the destination does not exist"))
                                 .toStdString());
    }

    // Files that were not copied have only caused warnings, so the rename takes place even then.
    if (! existed && destination != target)
    {
        // Replacing what is there: a folder of the destination's name goes first.
        if (destination.isDirectory())
            destination.deleteRecursively();

        if (! target.moveFileTo (destination))
            return csound->init_error (("velmoraCopyFile - could not rename " + target.getFullPathName() + " to " + destination.getFullPathName()).toStdString());
    }

    return OK;
}

template <bool triggered>
int FindFiles<triggered>::kperf()
{
    // Index of the folder argument. The trigger, when there is one, takes index 0 and shifts the
    // others by one.
    constexpr unsigned int first = triggered ? 1 : 0;

    // Without a trigger of exactly 1 the output keeps the previous listing. The test of the
    // template flag comes first, so the form without a trigger never reads its folder string as a
    // number.
    if (triggered && inargs[0] != 1.0)
        return OK;

    const auto count = in_count();
    const auto folder = InstrumentFiles::resolve (textArgument (inargs.str_data ((int) first)));
    // The count includes the trigger: in the triggered form 2 arguments give only the folder, 3
    // add the mode and 4 the wildcard. Other counts leave the wildcard at "*".
    const auto mode = count > first + 1 ? textArgument (inargs.str_data ((int) first + 1)) : juce::String ("files");
    const auto wildcard = count == first + 3 ? textArgument (inargs.str_data ((int) first + 2)) : juce::String ("*");

    // An unknown mode lists files, as does a missing one.
    int kinds = juce::File::findFiles;

    if (mode == "filesAndDirectories" || mode == "directoriesAndFiles")
        kinds = juce::File::findFilesAndDirectories;
    else if (mode == "directories")
        kinds = juce::File::findDirectories;

    juce::StringArray paths;

    // Only direct children are listed. A path that is not a folder gives an empty array, not an
    // error.
    if (folder.isDirectory())
        for (const auto& child : folder.findChildFiles (kinds, false, wildcard, juce::File::FollowSymlinks::no))
            paths.add (child.getFullPathName());

    assignStringElements (csound, reinterpret_cast<ARRAYDAT*> (outargs.data (0)), paths);
    return OK;
}

template struct FindFiles<false>;
template struct FindFiles<true>;

template <PathPart part>
int PathOf<part>::kperf()
{
    const auto& input = inargs.str_data (0);
    const char* text = textOf (input);

    // An unchanged input costs one comparison.
    if (! hasNoStorage (kept) && std::strcmp (textOf (kept), text) == 0)
        return OK;

    // Stored before the path is judged, so a relative path too costs just one comparison when it
    // is repeated.
    assignText (csound, kept, text);

    // Paths written on Windows keep working: their backslashes become slashes.
    const auto path = stringOf (input).replaceCharacter ('\\', '/');

    // juce::File expects an absolute path; for any other text the output is left unchanged.
    if (! juce::File::isAbsolutePath (path))
        return OK;

    const juce::File file (path);
    juce::String result;

    // For "/a/b.c.wav" the four parts are "b.c.wav", "/a", ".wav" with its dot, and "b.c", cut at
    // the last dot.
    if constexpr (part == PathPart::name)
        result = file.getFileName();
    else if constexpr (part == PathPart::path)
        result = file.getParentDirectory().getFullPathName();
    else if constexpr (part == PathPart::extension)
        result = file.getFileExtension();
    else
        result = file.getFileNameWithoutExtension();

    assignText (csound, outargs.str_data (0), result);
    return OK;
}

// One form for each value of PathPart, because the body of kperf is visible only in this source
// file.
template struct PathOf<PathPart::name>;
template struct PathOf<PathPart::path>;
template struct PathOf<PathPart::extension>;
template struct PathOf<PathPart::noExtension>;
} // namespace FileStringOpcodes
