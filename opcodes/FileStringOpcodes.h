#pragma once

#include "OpcodeSupport.h"

/*  Text between strings, arrays and files; copying files into a folder, listing a folder and the
    parts of a path. Relative names are taken from the working folder (the document's).
*/
namespace FileStringOpcodes
{
/** "fileToStr": the file's text, every line ending in a line feed. */
struct FileToStr : csnd::Plugin<1, 1>
{
    int init();
};

/** "strToFile": text, file name, mode (1 appends); 1 when written. */
struct StrToFile : csnd::Plugin<1, 3>
{
    int init();
};

/** "strRemove": source, text to remove, count (0 or less: all). */
struct StrRemove : csnd::Plugin<1, 3>
{
    int init();
};

/** "strToArray": source split at the delimiter. */
struct StrToArray : csnd::Plugin<1, 2>
{
    int init();
};

/** "velmoraCopyFile": destination folder, then the files to copy into it. */
struct CopyFile : csnd::InPlug<OpcodeSupport::maxEngineArguments>
{
    int init();
};

/** "velmoraFindFiles": folder, optional mode and wildcard ("SW"); with a leading trigger ("kSW"). */
template <bool triggered>
struct FindFiles : csnd::Plugin<1, OpcodeSupport::maxEngineArguments>
{
    int init() { return kperf(); }
    int kperf();
};

/** The four path opcodes; the mode picks the part. */
enum class PathPart
{
    name,
    path,
    extension,
    noExtension
};

template <PathPart part>
struct PathOf : csnd::Plugin<1, 1>
{
    int init() { return kperf(); }
    int kperf();

    STRINGDAT kept;
};
} // namespace FileStringOpcodes
