/*
 * Exercises the opcodes that read, write, copy and list files, split paths and edit strings, by
 * running short instruments and reading back channels, messages and the disk. Each file test first
 * makes a WorkingFolder, where relative names in the instruments are found, and usually takes a
 * new OpcodeTestEngine per run so that channels of an earlier run cannot pass for results. The
 * helpers make links and FIFOs and look at the path itself, to show that an opcode left an entry
 * in place and did not swap it for a regular file.
 */
#include "OpcodeWorkingFolder.h"

#include "opcodes/InstrumentFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace
{
// Sorts a copy of the names, so a comparison does not depend on the order in which a folder is
// listed: "b.txt" and "a.wav" become "a.wav,b.txt".
juce::String joined (const juce::File& folder, const juce::StringArray& names)
{
    juce::StringArray sorted (names);
    sorted.sort (false);
    return sorted.joinIntoString (",");
}

/** What is at the path itself, a symbolic link not followed. */
struct stat entryAt (const juce::File& file)
{
    // The empty braces zero the structure. If lstat fails, for instance because nothing is there,
    // the mode stays 0 and counts neither as a link nor as a FIFO.
    struct stat info
    {
    };

    lstat (file.getFullPathName().toRawUTF8(), &info);
    return info;
}

bool isLink (const juce::File& file)
{
    return S_ISLNK (entryAt (file).st_mode);
}

// pointsTo is stored in the link as given, so a relative target is resolved from the link's own
// folder: "a.wav" in sounds/link.wav means sounds/a.wav.
juce::File makeLink (const juce::File& link, const juce::String& pointsTo)
{
    EXPECT_EQ (symlink (pointsTo.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0) << link.getFullPathName();
    return link;
}

// A FIFO stands for an entry that exists but is no regular file; a plain blocking open of one
// waits for the other end.
juce::File makeFifo (const juce::File& file)
{
    EXPECT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0) << file.getFullPathName();
    return file;
}

/** Sets an environment variable for the object's life. */
struct ScopedEnvironment
{
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not outlive the change. An unset variable is kept as nullopt, which differs from one set
    // to empty text.
    ScopedEnvironment (const char* nameToSet, const juce::String& value)
        : name (nameToSet)
        , previous (std::getenv (nameToSet) != nullptr ? std::optional<std::string> (std::getenv (nameToSet)) : std::nullopt)
    {
        setenv (name, value.toRawUTF8(), 1);
    }

    // A variable that did not exist before is removed again and not left empty. The environment
    // belongs to the whole process, so a value left behind would reach later tests.
    ~ScopedEnvironment()
    {
        if (previous)
            setenv (name, previous->c_str(), 1);
        else
            unsetenv (name);
    }

    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object, as a string literal does.
    const char* name;
    const std::optional<std::string> previous;
};
} // namespace

TEST (FileStringOpcodes, FileToStrEndsEveryLineAndRefusesWhatIsNoFile)
{
    WorkingFolder work;
    // This covers both line rules: "\r\n" becomes "\n", and the last line gets an ending it did
    // not have, so the text arrives as "a\nb\n". The empty file has no line and stays empty.
    work.write ("lines.txt", "a\r\nb");
    work.write ("empty.txt", "");
    work.folder.getChildFile ("folder").createDirectory();
    const auto fifo = work.folder.getChildFile ("fifo").getFullPathName();
    ASSERT_EQ (mkfifo (fifo.toRawUTF8(), 0600), 0);

    OpcodeTestEngine engine;
    runOnce (engine, "S1 fileToStr \"lines.txt\"\nchnset S1, \"lines\"\nS2 fileToStr \"empty.txt\"\nchnset S2, \"empty\"\nchnset 1, \"reached\"");
    EXPECT_EQ (engine.text ("lines"), "a\nb\n");
    EXPECT_EQ (engine.text ("empty"), "");
    EXPECT_EQ (engine.control ("reached"), 1.0);

    for (const auto* name : { "missing.txt", "folder", "fifo" })
    {
        OpcodeTestEngine refused;
        const auto messages = runOnce (refused, juce::String ("S1 fileToStr \"") + name + "\"\nchnset 1, \"reached\"");
        // The chnset stands after the opcode, so a 0 here means that the rest of the instrument
        // did not run.
        EXPECT_EQ (refused.control ("reached"), 0.0) << name << ": the instance fails";
        EXPECT_TRUE (messages.contains ("fileToStr could not")) << name << messages;
    }
}

TEST (FileStringOpcodes, StrToFileAppendsOrReplacesThroughATemporarySibling)
{
    WorkingFolder work;
    OpcodeTestEngine engine;
    // The third argument 1 appends, while 0 or none replaces. i1 to i4 should each yield 1, which
    // adds up to 4. i5 fails with 0, yet the chnset lines after it still run.
    runOnce (engine, "i1 strToFile \"one\", \"append.txt\", 1\ni2 strToFile \"two\", \"append.txt\", 1\n"
                     "i3 strToFile \"one\", \"replace.txt\"\ni4 strToFile \"two\", \"replace.txt\", 0\n"
                     "i5 strToFile \"x\", \"no/such/folder/file.txt\"\nchnset i1 + i2 + i3 + i4, \"written\"\nchnset i5, \"failed\"");
    EXPECT_EQ (work.folder.getChildFile ("append.txt").loadFileAsString(), "onetwo");
    EXPECT_EQ (work.folder.getChildFile ("replace.txt").loadFileAsString(), "two");
    EXPECT_EQ (engine.control ("written"), 4.0);
    EXPECT_EQ (engine.control ("failed"), 0.0);
    // The two entries are append.txt and replace.txt. Hidden names are left out of this count and
    // looked for in the next check.
    EXPECT_EQ (work.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 2)
        << "no temporary file is left behind";
    EXPECT_EQ (work.folder.findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
}

TEST (FileStringOpcodes, StrToFileAppendsToTheFileItselfWhateverItsSize)
{
    WorkingFolder work;
    const auto log = work.write ("log.txt", "start ");
    // The inode number is taken before the run: writing a new file and moving it over the old one
    // would give the same text but another inode.
    const auto inode = entryAt (log).st_ino;
    const auto target = work.write ("target.txt", "a");
    const auto link = makeLink (work.folder.getChildFile ("link.txt"), "target.txt");

    // Past the size the opcodes read: appending never reads the file.
    const auto big = work.folder.getChildFile ("big.bin");
    ASSERT_TRUE (big.create());
    // One byte past the limit is enough to make any attempt to read the whole file fail.
    const auto bigSize = InstrumentFiles::maxReadBytes + 1;
    // truncate lengthens the empty file with zero bytes, so the test need not write that much
    // data.
    ASSERT_EQ (truncate (big.getFullPathName().toRawUTF8(), (off_t) bigSize), 0);

    OpcodeTestEngine engine;
    runOnce (engine, "i1 strToFile \"more\", \"log.txt\", 1\ni2 strToFile \"+\", \"link.txt\", 1\ni3 strToFile \"tail\", \"big.bin\", 1\n"
                     "chnset i1 + i2 + i3, \"written\"");
    EXPECT_EQ (engine.control ("written"), 3.0);
    EXPECT_EQ (log.loadFileAsString(), "start more");
    EXPECT_EQ (entryAt (log).st_ino, inode) << "the file was appended to, not replaced";
    EXPECT_TRUE (isLink (link)) << "the link stays a link";
    EXPECT_EQ (target.loadFileAsString(), "a+");
    // "tail" adds exactly four bytes.
    EXPECT_EQ (big.getSize(), bigSize + 4);

    juce::FileInputStream end (big);
    // Reading starts at the old end, because readString stops at a zero byte and the file is
    // filled with them up to there.
    ASSERT_TRUE (end.openedOk() && end.setPosition (bigSize));
    EXPECT_EQ (end.readString(), "tail");
}

TEST (FileStringOpcodes, StrToFileRefusesWhatIsNoRegularFile)
{
    WorkingFolder work;
    const auto folder = work.folder.getChildFile ("folder");
    ASSERT_TRUE (folder.createDirectory());
    const auto fifo = makeFifo (work.folder.getChildFile ("fifo"));

    for (const auto* name : { "folder", "fifo" })
    {
        // Both modes are tried because replacing and appending reach the file differently: one
        // moves a new file into place, the other opens the existing one.
        for (const auto* mode : { "0", "1" })
        {
            SCOPED_TRACE (juce::String (name) + ", mode " + mode);
            OpcodeTestEngine engine;
            // Adding 1 makes a result of 0 visible as 1; a channel that was never set would read
            // 0.
            const auto messages = runOnce (engine, juce::String ("i1 strToFile \"x\", \"") + name + "\", " + mode + "\nchnset i1 + 1, \"result\"");
            EXPECT_EQ (engine.control ("result"), 1.0) << "it yields 0";
            EXPECT_TRUE (messages.contains ("strToFile could not open file for writing")) << messages;
        }
    }

    EXPECT_TRUE (folder.isDirectory());
    // Moving a new file over the FIFO would succeed without an error, so the kind of the entry is
    // checked as well as the message.
    EXPECT_TRUE (S_ISFIFO (entryAt (fifo).st_mode)) << "the FIFO is still there";
}

TEST (FileStringOpcodes, StrRemoveAndStrToArray)
{
    struct Case
    {
        const char* code;
        const char* expected;
    };

    // In the first row "ab" is found at position 1 of "aabb" and cut out, leaving "ab". The search
    // goes on at position 1, where only "b" is left, so the pair formed by the cut stays.
    // strToArray keeps empty parts at the start and in the middle but drops the one after a final
    // separator: "a,b,,c," has 4 parts.
    const Case cases[] = {
        { "Sr strRemove \"aabb\", \"ab\"", "ab" }, // the search goes on at the removal's position
        { "Sr strRemove \"xaxbx\", \"x\", 1", "axbx" },
        { "Sr strRemove \"xaxbx\", \"x\", 0", "ab" },
        { "Sr strRemove \"abc\", \"\"", "abc" },
        { "Sa[] strToArray \"a,b,,c,\", \",\"\nSr sprintf \"%d:%s|%s|%s|%s\", lenarray(Sa), Sa[0], Sa[1], Sa[2], Sa[3]", "4:a|b||c" },
        { "Sa[] strToArray \",a\", \",\"\nSr sprintf \"%d:%s|%s\", lenarray(Sa), Sa[0], Sa[1]", "2:|a" },
        { "Sa[] strToArray \"a::b\", \"::\"\nSr sprintf \"%d:%s|%s\", lenarray(Sa), Sa[0], Sa[1]", "2:a|b" },
        { "Sa[] strToArray \"abc\", \"\"\nSr sprintf \"%d:%s\", lenarray(Sa), Sa[0]", "1:abc" },
    };

    for (const auto& c : cases)
    {
        OpcodeTestEngine engine;
        // Every row leaves its answer in Sr, so the same chnset serves them all.
        runOnce (engine, juce::String (c.code) + "\nchnset Sr, \"result\"");
        EXPECT_EQ (engine.text ("result"), c.expected) << c.code;
    }

    // Empty text gives an array without elements, so this case cannot read Sa[0] as the rows above
    // do and checks only the length.
    OpcodeTestEngine empty;
    runOnce (empty, "Sa[] strToArray \"\", \",\"\nchnset lenarray(Sa), \"length\"");
    EXPECT_EQ (empty.control ("length"), 0.0);
}

TEST (FileStringOpcodes, CopyFileMakesABundleFolder)
{
    WorkingFolder work;
    work.write ("a.wav", "A");
    work.write ("b.wav", "B");
    // The folder is named without the ".bundle" suffix that the opcode is given, so the opcode has
    // to rename it and not make a second one.
    work.write ("Kit/old.txt", "kept");

    OpcodeTestEngine engine;
    // The missing file stands between two good ones, to show that it costs only a warning and
    // b.wav is still copied.
    const auto messages = runOnce (engine, "velmoraCopyFile \"Kit.bundle\", \"a.wav\", \"missing.wav\", \"b.wav\"");
    const auto bundle = work.folder.getChildFile ("Kit.bundle");
    EXPECT_TRUE (bundle.isDirectory());
    EXPECT_FALSE (work.folder.getChildFile ("Kit").exists());
    EXPECT_EQ (bundle.getChildFile ("a.wav").loadFileAsString(), "A");
    EXPECT_EQ (bundle.getChildFile ("b.wav").loadFileAsString(), "B");
    EXPECT_EQ (bundle.getChildFile ("old.txt").loadFileAsString(), "kept") << "the folder's old contents move along";
    EXPECT_TRUE (messages.contains ("velmoraCopyFile - Warning: The file '" + work.folder.getChildFile ("missing.wav").getFullPathName() + "' does not exist."));

    // Into an existing folder, replacing what is there.
    work.write ("a.wav", "A2");
    OpcodeTestEngine again;
    runOnce (again, "velmoraCopyFile \"Kit.bundle\", \"a.wav\"");
    EXPECT_EQ (bundle.getChildFile ("a.wav").loadFileAsString(), "A2");

    OpcodeTestEngine tooFew;
    // A destination without a source is an error and not a warning: the instance ends before the
    // chnset.
    const auto tooFewMessages = runOnce (tooFew, "velmoraCopyFile \"Kit.bundle\"\nchnset 1, \"reached\"");
    EXPECT_TRUE (tooFewMessages.contains ("Not enough parameters passed to velmoraCopyFile."));
    EXPECT_EQ (tooFew.control ("reached"), 0.0);
}

TEST (FileStringOpcodes, CopyFileTakesFullPathsAndNeverRewritesItsSource)
{
    WorkingFolder work;
    const auto sample = work.write ("sounds/a.wav", "A");
    const auto inode = entryAt (sample).st_ino;
    const auto link = makeLink (work.folder.getChildFile ("sounds/link.wav"), "a.wav");
    work.write ("home/b.wav", "B");
    // "~" is resolved through HOME, so it points into the working folder until the end of this
    // test and the real home folder is not touched.
    const ScopedEnvironment home ("HOME", work.folder.getChildFile ("home").getFullPathName());

    // Full paths (as velmoraFindFiles lists them) and "~" names land under their file names.
    OpcodeTestEngine engine;
    const auto messages = runOnce (engine, "velmoraCopyFile \"Kit\", \"" + sample.getFullPathName() + "\", \"" + link.getFullPathName() + "\", \"~/b.wav\"");
    const auto kit = work.folder.getChildFile ("Kit");
    EXPECT_EQ (kit.getChildFile ("a.wav").loadFileAsString(), "A") << messages;
    EXPECT_EQ (kit.getChildFile ("link.wav").loadFileAsString(), "A");
    EXPECT_FALSE (isLink (kit.getChildFile ("link.wav"))) << "a link is copied as the file it names";
    EXPECT_EQ (kit.getChildFile ("b.wav").loadFileAsString(), "B");
    EXPECT_TRUE (isLink (link));
    EXPECT_EQ (entryAt (sample).st_ino, inode);

    // A source that is where its copy would go is reported and left alone: named as it is, by a
    // relative name into its own folder, or through a link to its folder.
    makeLink (work.folder.getChildFile ("mirror"), "sounds");
    // The file is the entry that the warning must name and that must keep its content; for a link
    // this is the link's own path, not its target.
    struct Case
    {
        juce::String destination, source;
        juce::File file;
    };

    // In the last row the copy would go to mirror/a.wav, which is sounds/a.wav under another path.
    // Comparing the two path texts would miss that, and the copy would then overwrite its own
    // source.
    const Case cases[] = {
        { "sounds", sample.getFullPathName(), sample },
        { "sounds", link.getFullPathName(), link },
        { ".", "sounds/link.wav", link },
        { "mirror", sample.getFullPathName(), sample },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.destination + " <- " + c.source);
        OpcodeTestEngine onto;
        const auto warnings = runOnce (onto, "velmoraCopyFile \"" + c.destination + "\", \"" + c.source + "\"\nchnset 1, \"reached\"");
        // The warning does not end the instance, so the code after the copy still runs.
        EXPECT_EQ (onto.control ("reached"), 1.0);
        EXPECT_TRUE (warnings.contains ("velmoraCopyFile - Warning: The file '" + c.file.getFullPathName() + "' is where its copy would go")) << warnings;
        EXPECT_EQ (c.file.loadFileAsString(), "A");
    }

    EXPECT_TRUE (isLink (link)) << "the link was not turned into a copy";
    EXPECT_EQ (entryAt (sample).st_ino, inode) << "the source was not rewritten";
    // The two entries are a.wav and link.wav. Hidden files count here too, so a leftover temporary
    // file would raise the number.
    EXPECT_EQ (work.folder.getChildFile ("sounds").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2) << "nothing was left beside it";
}

TEST (FileStringOpcodes, CopyFileRefusesWhatIsNoRegularFile)
{
    WorkingFolder work;
    makeFifo (work.folder.getChildFile ("fifo"));
    work.write ("a.wav", "A");
    ASSERT_TRUE (work.folder.getChildFile ("Kit").createDirectory());
    // This FIFO has the name that the copy of a.wav would take, so the good source meets an
    // unusable destination.
    makeFifo (work.folder.getChildFile ("Kit/a.wav"));

    // Reading a FIFO would wait for a writer for ever; a FIFO in the destination is not replaced.
    OpcodeTestEngine engine;
    const auto messages = runOnce (engine, "velmoraCopyFile \"Kit\", \"fifo\", \"a.wav\"\nchnset 1, \"reached\"");
    EXPECT_EQ (engine.control ("reached"), 1.0);
    EXPECT_TRUE (messages.contains ("The file '" + work.folder.getChildFile ("fifo").getFullPathName() + "' was not copied: it is not a regular file")) << messages;
    EXPECT_TRUE (messages.contains ("The file '" + work.folder.getChildFile ("a.wav").getFullPathName() + "' was not copied")) << messages;
    // A refused source must not leave an empty file under its name either.
    EXPECT_FALSE (work.folder.getChildFile ("Kit/fifo").exists());
    EXPECT_TRUE (S_ISFIFO (entryAt (work.folder.getChildFile ("Kit/a.wav")).st_mode));
}

TEST (FileStringOpcodes, FindFilesListsByKindAndWildcard)
{
    WorkingFolder work;
    work.write ("sounds/a.wav", "");
    work.write ("sounds/b.txt", "");
    work.write ("sounds/.hidden.wav", "");
    work.folder.getChildFile ("sounds/sub").createDirectory();

    struct Case
    {
        const char* arguments;
        juce::StringArray names;
    };

    // Without a kind the opcode lists files only, so "sub" is absent from the first row. Hidden
    // files are listed, and a wildcard matches them too. A folder that does not exist gives an
    // empty array and no failure.
    const Case cases[] = {
        { "\"sounds\"", { ".hidden.wav", "a.wav", "b.txt" } },
        { "\"sounds\", \"directories\"", { "sub" } },
        { "\"sounds\", \"filesAndDirectories\"", { ".hidden.wav", "a.wav", "b.txt", "sub" } },
        { "\"sounds\", \"files\", \"*.wav\"", { ".hidden.wav", "a.wav" } },
        { "\"nowhere\"", {} },
    };

    for (const auto& c : cases)
    {
        OpcodeTestEngine engine;
        // A test can read channels but not arrays, so the instrument copies each element into its
        // own channel, f0, f1 and so on, and the count tells the loop below how many to read.
        runOnce (engine, juce::String ("Sf[] velmoraFindFiles ") + c.arguments + "\nilength = lenarray(Sf)\nchnset ilength, \"count\"\n"
                                                                                 "icount = 0\nloop:\nif icount < ilength then\nSkey sprintf \"f%d\", icount\nchnset Sf[icount], Skey\nicount += 1\nigoto loop\nendif");
        juce::StringArray names;
        for (int i = 0; i < (int) engine.control ("count"); ++i)
        {
            const juce::File found (engine.text (("f" + juce::String (i)).toRawUTF8()));
            EXPECT_EQ (found.getParentDirectory(), work.folder.getChildFile ("sounds")) << "full paths";
            names.add (found.getFileName());
        }
        // Both sides go through joined, so the order of the listing is left open.
        EXPECT_EQ (joined (work.folder, names), joined (work.folder, c.names)) << c.arguments;
    }

    // The triggered form lists when its trigger is exactly 1.
    OpcodeTestEngine triggered;
    // The array starts with one element, so a count of 1 means that nothing has been listed yet.
    // The long score event keeps the same instance alive across the perform calls, with the
    // trigger changed between them.
    ASSERT_TRUE (triggered.compile ("instr 1\nktrig chnget \"trig\"\nSf[] init 1\nSf[] velmoraFindFiles ktrig, \"sounds\", \"files\"\nchnset lenarray:k(Sf), \"count\"\nendin\n", "i 1 0 3600"));
    triggered.perform (1);
    EXPECT_EQ (triggered.control ("count"), 1.0) << "the array keeps its contents";
    triggered.setControl ("trig", 2.0);
    triggered.perform (1);
    EXPECT_EQ (triggered.control ("count"), 1.0) << "a trigger of 2 lists nothing";
    triggered.setControl ("trig", 1.0);
    triggered.perform (1);
    // The three are .hidden.wav, a.wav and b.txt, the files of the folder without "sub".
    EXPECT_EQ (triggered.control ("count"), 3.0);
}

TEST (FileStringOpcodes, PathPartsOfAbsolutePaths)
{
    struct Case
    {
        const char* opcode;
        const char* input;
        const char* expected;
    };

    // A dot at the start of a name begins no extension, so ".hidden" comes back whole. A trailing
    // slash is ignored, which makes /music the parent of "/music/kits/". The doubled backslashes
    // reach the opcode as single ones, and in an absolute path they separate names as a slash
    // does.
    const Case cases[] = {
        { "velmoraGetFileExtension", "/music/Loop.WAV", ".WAV" },
        { "velmoraGetFilename", "/music/Loop.WAV", "Loop.WAV" },
        { "velmoraGetFileNoExtension", "/music/Loop.WAV", "Loop" },
        { "velmoraGetFileNoExtension", "/music/.hidden", ".hidden" },
        { "velmoraGetFilePath", "/music/Loop.WAV", "/music" },
        { "velmoraGetFilePath", "/music/kits/", "/music" },
        { "velmoraGetFilename", "C:\\\\music\\\\Loop.wav", "kept" }, // no absolute path here
        { "velmoraGetFilename", "relative/Loop.wav", "kept" },
        { "velmoraGetFilename", "/music\\\\Loop.wav", "Loop.wav" },
    };

    for (const auto& c : cases)
    {
        OpcodeTestEngine engine;
        // Sr holds "kept" beforehand, so a path that is not absolute shows up as an output the
        // opcode left untouched.
        runOnce (engine, juce::String ("Sr init \"kept\"\nSr ") + c.opcode + " \"" + c.input + "\"\nchnset Sr, \"result\"");
        EXPECT_EQ (engine.text ("result"), c.expected) << c.opcode << " " << c.input;
    }
}
