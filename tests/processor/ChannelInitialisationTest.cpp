/*
 * Checks how values reach Csound's channels: those given by a widget tree, the reserved ones that
 * describe the host and the system, and those a complete processor sets up while it loads a
 * document. The first tests call the writing functions and two text helpers on their own, the
 * writers with a started engine that performs no audio. The later ones build a
 * ChannelTestProcessor from a document on disk and follow channels, slider defaults and log lines
 * through one or more initialisations. The current directory and JUCE's current logger belong to
 * the whole process, so a change to either lasts until it is undone.
 */
#include "LoaderFixtures.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/ChannelInitialisation.h"
#include "processor/VelmoraPluginProcessor.h"

#include <vector>

namespace
{
/** A compiled and started engine without audio, for writing and reading channels. */
struct Engine
{
    // The options have to be set before the compile and Start. -n writes no audio, -d shows no
    // graphs, and a message buffer made with 0 keeps the console quiet. No control period is
    // performed, so the channels hold just what a test writes.
    Engine()
    {
        csound.CreateMessageBuffer (0);
        csound.SetOption ("-n");
        csound.SetOption ("-d");
        csound.CompileOrc ("sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin\n");
        csound.Start();
    }

    Csound csound;
};

// Searches the engine's list of channels instead of reading the channel, so that a missing one can
// be told from one that holds 0 or an empty text.
bool hasChannel (Csound& csound, const juce::String& name)
{
    controlChannelInfo_t* list = nullptr;
    // A negative count reports an error; the loop then does not run and the answer is false.
    const auto count = csoundListChannels (csound.GetCsound(), &list);
    bool found = false;

    for (int i = 0; i < count; ++i)
        found = found || name == list[i].name;

    // Csound allocates the list, so it goes back to Csound, and only after the names have been
    // compared.
    csoundDeleteChannelList (csound.GetCsound(), list);
    return found;
}

// Gives not-a-number for a missing channel. That equals nothing, not even itself, so EXPECT_EQ and
// EXPECT_NEAR fail on it, and a missing channel cannot pass for one that was set to 0.
double controlChannel (Csound& csound, const juce::String& name)
{
    return hasChannel (csound, name) ? csound.GetControlChannel (name.toRawUTF8()) : std::nan ("");
}

juce::String stringChannel (Csound& csound, const juce::String& name)
{
    // The marker differs from an empty text, which is a valid content: LAST_FILE_DROPPED is
    // expected to exist and be empty.
    if (! hasChannel (csound, name))
        return "<none>";

    const auto size = csoundGetChannelDatasize (csound.GetCsound(), name.toRawUTF8());
    // One zero byte more than the reported size ends the text and gives the buffer at least one
    // element even for size 0 or a negative result.
    std::vector<char> text ((size_t) juce::jmax (size, 0) + 1, 0);
    csoundGetStringChannel (csound.GetCsound(), name.toRawUTF8(), text.data());
    return juce::String::fromUTF8 (text.data());
}

// The node's name is random because nothing here looks a widget up by it; type, channel and the
// listed properties are what count. The list is applied last, so an entry in it may replace the
// type or the channel.
juce::ValueTree widget (const juce::String& type, const juce::String& channel, std::initializer_list<std::pair<const char*, juce::var>> properties = {})
{
    juce::ValueTree node (juce::Identifier ("w" + juce::String (juce::Random::getSystemRandom().nextInt (1 << 30))));
    node.setProperty (VelmoraIds::type, type, nullptr);
    node.setProperty (VelmoraIds::channel, channel, nullptr);

    for (const auto& [name, value] : properties)
        node.setProperty (name, value, nullptr);

    return node;
}

// Wraps the texts in an array, the form in which a widget carries several items or several channel
// names in one property.
juce::var list (const juce::StringArray& items)
{
    juce::Array<juce::var> array;

    for (const auto& item : items)
        array.add (item);

    return array;
}
} // namespace

// Puts all the kinds into one tree, writes them in a single pass and reads each channel back. The
// widgets that must write nothing still carry a value, text or file, so a missing channel comes
// from the rule for that kind and not from an empty property.
TEST (ChannelInitialisation, EveryWidgetKindWritesItsChannelsAsTheTableSays)
{
    Engine engine;
    juce::ValueTree tree ("VelmoraWidgetData");
    tree.appendChild (widget ("form", "form0", { { "latency", 64 }, { "width", 400 }, { "height", 300 } }), nullptr);
    tree.appendChild (widget ("rslider", "knob", { { "value", 0.3 } }), nullptr);
    tree.appendChild (widget ("checkbox", "box", { { "value", 1 } }), nullptr);
    tree.appendChild (widget ("xypad", "pad", { { "xChannel", "padX" }, { "yChannel", "padY" }, { "valueX", 0.25 }, { "valueY", 0.75 } }), nullptr);
    tree.appendChild (widget ("hrange", "single", { { "minValue", 0.1 }, { "maxValue", 0.9 } }), nullptr);
    // The helper takes a single name, so the pair is set afterwards as an array: the first channel
    // gets the minimum, the second the maximum. With one plain name, as on the hrange before it,
    // neither value is written.
    auto range = widget ("vrange", {}, { { "minValue", 0.2 }, { "maxValue", 0.8 } });
    range.setProperty (VelmoraIds::channel, list ({ "lo", "hi" }), nullptr);
    tree.appendChild (range, nullptr);
    tree.appendChild (widget ("cvoutput", "cv", { { "value", 5 } }), nullptr);
    tree.appendChild (widget ("texteditor", "editor", { { "channelType", "string" }, { "text", "hello" } }), nullptr);
    tree.appendChild (widget ("label", "label", { { "channelType", "string" }, { "text", "ignored" } }), nullptr);
    tree.appendChild (widget ("filebutton", "chosen", { { "channelType", "string" }, { "mode", "file" }, { "file", "/tmp/a.wav" } }), nullptr);
    // Carries a file like the button before it, but in this mode the file does not go to the
    // channel.
    tree.appendChild (widget ("filebutton", "other", { { "channelType", "string" }, { "mode", "named preset" }, { "file", "/tmp/b.wav" } }), nullptr);
    tree.appendChild (widget ("combobox", "preset", { { "channelType", "string" }, { "fileType", "*.snaps" }, { "value", "Warm" } }), nullptr);
    // zz is not among the items, so the first one is written in its place. The two widgets after
    // this write nothing: a value found in the list needs no replacement, and a list without items
    // has none to offer.
    tree.appendChild (widget ("combobox", "missingItem", { { "channelType", "string" }, { "text", list ({ "one", "two" }) }, { "value", "zz" } }), nullptr);
    tree.appendChild (widget ("listbox", "knownItem", { { "channelType", "string" }, { "text", list ({ "one", "two" }) }, { "value", "two" } }), nullptr);
    tree.appendChild (widget ("combobox", "noItems", { { "channelType", "string" }, { "text", juce::var() }, { "value", "zz" } }), nullptr);

    // Handed over by reference: the form's latency of 64 replaces this 32.
    int latency = 32;
    writeWidgetChannels (engine.csound, tree, true, latency);

    EXPECT_EQ (latency, 64);
    EXPECT_EQ (controlChannel (engine.csound, "SCREEN_WIDTH"), 400.0);
    EXPECT_EQ (controlChannel (engine.csound, "SCREEN_HEIGHT"), 300.0);
    // The value passes through a float on its way, so the expected number is 0.3f widened to
    // double; a plain 0.3 would differ. 0.25 and 0.75 are exact in both types and need no cast.
    EXPECT_EQ (controlChannel (engine.csound, "knob"), (double) 0.3f);
    EXPECT_EQ (controlChannel (engine.csound, "box"), 1.0);
    EXPECT_EQ (controlChannel (engine.csound, "padX"), 0.25);
    EXPECT_EQ (controlChannel (engine.csound, "padY"), 0.75);
    EXPECT_FALSE (hasChannel (engine.csound, "pad"));
    EXPECT_FALSE (hasChannel (engine.csound, "single"));
    EXPECT_EQ (controlChannel (engine.csound, "lo"), (double) 0.2f);
    EXPECT_EQ (controlChannel (engine.csound, "hi"), (double) 0.8f);
    EXPECT_FALSE (hasChannel (engine.csound, "cv"));
    EXPECT_EQ (stringChannel (engine.csound, "editor"), "hello");
    EXPECT_FALSE (hasChannel (engine.csound, "label"));
    EXPECT_EQ (stringChannel (engine.csound, "chosen"), "/tmp/a.wav");
    EXPECT_FALSE (hasChannel (engine.csound, "other"));
    EXPECT_EQ (stringChannel (engine.csound, "preset"), "Warm");
    EXPECT_EQ (stringChannel (engine.csound, "missingItem"), "one");
    EXPECT_FALSE (hasChannel (engine.csound, "knownItem"));
    EXPECT_FALSE (hasChannel (engine.csound, "noItems"));
}

// The third argument of writeWidgetChannels marks the first pass. Only then does the rslider's
// defaultValue take on its value, and the nslider's stays at 0 even then.
TEST (ChannelInitialisation, SliderDefaultsFollowOnlyAtTheFirstPass)
{
    Engine engine;
    juce::ValueTree tree ("VelmoraWidgetData");
    auto knob = widget ("rslider", "knob", { { "value", 0.3 }, { "defaultValue", 0.0 } });
    auto number = widget ("nslider", "number", { { "value", 0.4 }, { "defaultValue", 0.0 } });
    tree.appendChild (knob, nullptr);
    tree.appendChild (number, nullptr);
    int latency = 0;

    writeWidgetChannels (engine.csound, tree, true, latency);
    EXPECT_EQ (getWidgetNumberProperty (knob, VelmoraIds::defaultValue), 0.3f);
    EXPECT_EQ (getWidgetNumberProperty (number, VelmoraIds::defaultValue), 0.0f);

    // knob shares its data with the child in the tree, so the next pass sees this change without
    // the node being added again.
    knob.setProperty (VelmoraIds::value, 0.7, nullptr);
    writeWidgetChannels (engine.csound, tree, false, latency);
    EXPECT_EQ (getWidgetNumberProperty (knob, VelmoraIds::defaultValue), 0.3f);
    EXPECT_EQ (controlChannel (engine.csound, "knob"), (double) 0.7f);
}

// The value may name a file with or without its extension, and the channel receives the full path
// of the match. A value that matches nothing, such as zz, gives the first match of the pattern,
// a.wav; notes.txt lies outside the pattern.
TEST (ChannelInitialisation, FolderFilledListWritesTheMatchedFilesOwnPath)
{
    const TestFolder folder;

    for (const auto* name : { "a.wav", "b.wav", "c.wav", "notes.txt" })
        folder.write (name, "x");

    struct Case
    {
        const char* value;
        const char* expectedFile;
    };

    for (const auto& c : { Case{ "b", "b.wav" }, Case{ "b.wav", "b.wav" }, Case{ "c", "c.wav" }, Case{ "zz", "a.wav" } })
    {
        SCOPED_TRACE (c.value);
        // A new engine for each case keeps a path written by the case before from passing for this
        // one's.
        Engine engine;
        juce::ValueTree tree ("VelmoraWidgetData");
        tree.appendChild (widget ("combobox", "sample", { { "channelType", "string" }, { "currentDir", folder.folder.getFullPathName() }, { "fileType", "*.wav" }, { "value", c.value } }), nullptr);
        int latency = 0;
        writeWidgetChannels (engine.csound, tree, true, latency);

        EXPECT_EQ (stringChannel (engine.csound, "sample"), folder.getFile (c.expectedFile).getFullPathName());
    }
}

TEST (ChannelInitialisation, ReservedChannelsDescribeThisSystem)
{
    const TestFolder folder;
    const auto documentFolder = folder.folder.getChildFile ("patches");
    // The folder has to exist, because writeReservedChannels makes it the current directory.
    documentFolder.createDirectory();
    // Noted before the call and put back straight after the check. That check is an EXPECT and not
    // an ASSERT, so the directory is restored even when it fails.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();

    Engine engine;
    writeReservedChannels (engine.csound, documentFolder, 16);

    EXPECT_EQ (juce::File::getCurrentWorkingDirectory(), documentFolder);
    previousDirectory.setAsCurrentWorkingDirectory();

    // CSD_PATH is the parent of the folder passed in: for patches inside the test folder it is the
    // test folder itself.
    EXPECT_EQ (stringChannel (engine.csound, "CSD_PATH"), folder.folder.getFullPathName());
    EXPECT_EQ (stringChannel (engine.csound, "USER_HOME_DIRECTORY"), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName());
    EXPECT_EQ (stringChannel (engine.csound, "USER_APPLICATION_DIRECTORY"), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName());
    EXPECT_EQ (stringChannel (engine.csound, "LAST_FILE_DROPPED"), "");
    EXPECT_EQ (controlChannel (engine.csound, "HOST_BUFFER_SIZE"), 16.0);
    // Five seconds of room, since the clock may move on between the write and this reading.
    EXPECT_NEAR (controlChannel (engine.csound, "SECONDS_SINCE_EPOCH"), (double) std::time (nullptr), 5.0);
    EXPECT_EQ (controlChannel (engine.csound, "HOME_FOLDER_UID"), (double) juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFileIdentifier());
    // These expectations hold on Linux only: its name is written in two spellings, and the names
    // of the other systems must not exist at all, not merely hold 0.
    EXPECT_EQ (controlChannel (engine.csound, "LINUX"), 1.0);
    EXPECT_EQ (controlChannel (engine.csound, "Linux"), 1.0);
    EXPECT_EQ (controlChannel (engine.csound, "IS_A_PLUGIN"), 1.0);

    for (const auto* other : { "WINDOWS", "Windows", "MAC", "Macos", "MACOS" })
        EXPECT_FALSE (hasChannel (engine.csound, other)) << other;

    const auto dateTime = stringChannel (engine.csound, "CURRENT_DATE_TIME");
    // The 25 characters of the ctime form, its own newline included, and one more newline.
    EXPECT_EQ (dateTime.length(), 26);
    EXPECT_TRUE (dateTime.endsWith ("\n\n"));
}

TEST (ChannelInitialisation, DateTextHasTheFixedCtimeForm)
{
    // Both texts are made from this one time, so a second that passes between them cannot make
    // them differ.
    const auto now = std::time (nullptr);
    const auto text = formatCtimeText (now);
    char expected[64]{};
    std::tm local{};
    localtime_r (&now, &local);
    // %e pads a one-digit day with a space, which keeps the length fixed: weekday 3, month 3, day
    // 2, time 8, year 4, four spaces and a newline make 25.
    std::strftime (expected, sizeof (expected), "%a %b %e %H:%M:%S %Y\n", &local);

    EXPECT_EQ (text, juce::String (expected));
    EXPECT_EQ (text.length(), 25);
}

// Only the last extension is cut off, so Pad.v2.csd becomes Pad.v2_Log.txt, and the dot in the
// folder name my.patches plays no part. A name without an extension just gets the suffix.
TEST (ChannelInitialisation, LogFileIsTheDocumentsSibling)
{
    EXPECT_EQ (getLogFileForDocument (juce::File ("/music/patches/Pad.csd")), juce::File ("/music/patches/Pad_Log.txt"));
    EXPECT_EQ (getLogFileForDocument (juce::File ("/music/patches/Pad")), juce::File ("/music/patches/Pad_Log.txt"));
    EXPECT_EQ (getLogFileForDocument (juce::File ("/music/my.patches/Pad.v2.csd")), juce::File ("/music/my.patches/Pad.v2_Log.txt"));
}

//==============================================================================
namespace
{
// The instrument reports on itself: gainSeenAtInit keeps the gain its init pass read, cycles
// counts the control periods it has run, and MOUSE_DOWN_LEFT is set to 1 so that a 0 found later
// proves the reset. ksmps = 16 is also the HOST_BUFFER_SIZE the test expects.
const char* const channelDocument = R"(<CsoundSynthesizer>
<Velmora>
form caption("Channels") size(400, 300) preCycles(3)
rslider bounds(10, 10, 60, 60) channel("gain") range(0, 1, 0.3)
nslider bounds(80, 10, 60, 30) channel("steps") range(0, 10, 4)
</Velmora>
<CsOptions>
</CsOptions>
<CsInstruments>
ksmps = 16
nchnls = 2
0dbfs = 1

instr 1
  iGain chnget "gain"
  chnset iGain, "gainSeenAtInit"
  kCycles init 0
  kCycles += 1
  chnset kCycles, "cycles"
  chnset 1, "MOUSE_DOWN_LEFT"
endin
</CsInstruments>
<CsScore>
i 1 0 3600
</CsScore>
</CsoundSynthesizer>
)";

/** The framework processor with its channel state open to the tests. */
struct ChannelTestProcessor : public VelmoraPluginProcessor
{
    // One stereo output and no input, in step with nchnls = 2 in the document.
    explicit ChannelTestProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }

    /** Loads the document and puts back the process's current folder, which loading changes. */
    static std::unique_ptr<ChannelTestProcessor> load (const juce::File& document)
    {
        // Has to be read before the processor is built, because the document is loaded during
        // construction.
        const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
        auto processor = std::make_unique<ChannelTestProcessor> (document);
        previousDirectory.setAsCurrentWorkingDirectory();
        return processor;
    }

    using CsoundPluginProcessor::firstChannelInitialisation;
    using CsoundPluginProcessor::preCycles;
};
} // namespace

// Looks at the processor straight after load, with no prepareToPlay or processBlock, so what it
// finds was done while loading. A second initialisation then shows which steps are repeated and
// which happen once.
TEST (ChannelInitialisation, ProcessorWritesEveryChannelBeforeTheFirstBlock)
{
    const TestFolder folder;
    const auto loaded = ChannelTestProcessor::load (folder.write ("patches/Channels.csd", channelDocument));
    auto& processor = *loaded;

    auto* csound = processor.getCsound();
    ASSERT_NE (csound, nullptr);
    ASSERT_TRUE (processor.csdCompiledWithoutError());

    const auto gain = findWidgetTree (processor.getWidgetTree(), "gain", true);
    const auto steps = findWidgetTree (processor.getWidgetTree(), "steps", true);
    ASSERT_EQ (getWidgetStringProperty (gain, VelmoraIds::type), "rslider");

    // The instrument's init pass already saw the widget's value.
    EXPECT_EQ (controlChannel (*csound, "gain"), (double) getWidgetNumberProperty (gain, VelmoraIds::value));
    EXPECT_EQ (controlChannel (*csound, "gainSeenAtInit"), (double) 0.3f);
    EXPECT_EQ (controlChannel (*csound, "steps"), 4.0);

    // One control period plus preCycles, and the mouse buttons reset after them.
    EXPECT_EQ (processor.preCycles, 3);
    EXPECT_EQ (controlChannel (*csound, "cycles"), 4.0);
    EXPECT_EQ (controlChannel (*csound, "MOUSE_DOWN_LEFT"), 0.0);

    EXPECT_EQ (stringChannel (*csound, "CSD_PATH"), folder.folder.getFullPathName());
    EXPECT_EQ (controlChannel (*csound, "HOST_BUFFER_SIZE"), 16.0);
    EXPECT_EQ (controlChannel (*csound, "SCREEN_WIDTH"), 400.0);
    EXPECT_EQ (controlChannel (*csound, "LINUX"), 1.0);

    // Defaults follow the values only at the first pass, and only for the three slider kinds.
    EXPECT_FALSE (processor.firstChannelInitialisation);
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::defaultValue), 0.3f);
    // Changes the value alone; the next initialisation carries 0.9 to the channel but leaves the
    // default at 0.3.
    setWidgetNumberProperty (gain, VelmoraIds::value, 0.9f);
    processor.initAllCsoundChannels (processor.getWidgetTree());
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::defaultValue), 0.3f);
    EXPECT_EQ (controlChannel (*csound, "gain"), (double) 0.9f);
    // The second initialisation ran 1 + 3 periods again. 4 + 4 = 8 also shows that the same
    // instrument instance went on counting, since a restarted one would stand at 4.
    EXPECT_EQ (controlChannel (*csound, "cycles"), 8.0);
    (void) steps;
}

// The new sample rate makes prepareToPlay set the engine up a second time. The logger has to stay
// installed through that, or the line written afterwards would not reach the file.
TEST (ChannelInitialisation, LoggerKeepsItsFileAcrossEngineSetUps)
{
    const TestFolder folder;
    // Switches the logger on by editing the form's line. The text to replace must match the
    // document letter for letter, otherwise nothing changes and no log is written.
    const auto document = folder.write ("Logged.csd", juce::String (channelDocument).replace ("preCycles(3)", "preCycles(0) logger(1)"));
    // The constructor is called directly here and not through load, so the test notes the
    // directory itself and restores it once the processor is gone.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();

    {
        // The inner scope destroys the processor before the log is read, so the test sees the file
        // as it was left at the end.
        ChannelTestProcessor processor (document);
        processor.prepareToPlay (48000.0, 256);
        juce::Logger::writeToLog ("after the second set-up");
    }

    previousDirectory.setAsCurrentWorkingDirectory();
    const auto log = folder.getFile ("Logged_Log.txt").loadFileAsString();

    EXPECT_TRUE (log.contains ("Velmora Log.."));
    EXPECT_TRUE (log.contains ("initAllCsoundChannels (ValueTree velmoraData) - done"));
    EXPECT_TRUE (log.contains ("after the second set-up"));
}

namespace
{
/** Collects the log lines written while it is the current logger. */
struct CapturedLog : public juce::Logger
{
    // JUCE keeps a plain pointer to the current logger and does not own it, so the object must
    // take itself out before it dies. It leaves no logger behind rather than the previous one, so
    // two of these must not overlap.
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }

    // addLines splits a message at its line breaks, so each entry is a single line and
    // addressAfter can test how it starts.
    void logMessage (const juce::String& message) override { lines.addLines (message); }

    /** The address the line that starts with the label writes, or "absent" / "malformed". */
    juce::String addressAfter (const juce::String& label) const
    {
        // Only the first line that starts with the label is judged; later ones are not looked at.
        for (const auto& line : lines)
        {
            if (! line.startsWith (label))
                continue;

            // What follows the label and one 0x must be lower-case hexadecimal. "csound = 0x7f10"
            // gives 7f10, but "csound = 0x0x7f10" leaves 0x7f10, whose x makes it malformed.
            // Without the prefix nothing is left, which counts as malformed too.
            const auto digits = line.fromFirstOccurrenceOf (label + "0x", false, false);
            return digits.isNotEmpty() && digits.containsOnly ("0123456789abcdef") ? digits : juce::String ("malformed: " + line);
        }

        return "absent";
    }

    juce::StringArray lines;
};

juce::String hexOf (const void* address)
{
    // Lower-case digits without a prefix or padding, the same form that addressAfter returns, so
    // the two strings can be compared directly.
    return juce::String::toHexString ((juce::pointer_sized_uint) address);
}
} // namespace

// Two addresses are logged, that of the C++ Csound object and that of the engine handle it wraps.
// Each step has a CapturedLog of its own, so a line from the first cannot satisfy the check of the
// second.
TEST (ChannelInitialisation, LogLinesWriteEachAddressOnceInHexadecimal)
{
    const TestFolder folder;
    const auto processor = ChannelTestProcessor::load (folder.write ("Addresses.csd", channelDocument));
    auto* engine = processor->getCsound();
    ASSERT_NE (engine, nullptr);

    {
        const CapturedLog log;
        processor->initAllCsoundChannels (processor->getWidgetTree());
        EXPECT_EQ (log.addressAfter ("csound = "), hexOf (engine)) << log.lines.joinIntoString ("\n");
        EXPECT_EQ (log.addressAfter ("handle = "), hexOf (engine->GetCsound())) << log.lines.joinIntoString ("\n");
    }

    {
        // A new rate sets the engine up again; the line names the engine being replaced.
        const CapturedLog log;
        // From here on engine serves only as a number to compare with: the object it pointed to is
        // being replaced, so it must not be dereferenced any more.
        processor->prepareToPlay (48000.0, 256);
        EXPECT_TRUE (log.lines.contains ("Resetting csound ...")) << log.lines.joinIntoString ("\n");
        EXPECT_EQ (log.addressAfter ("csound = "), hexOf (engine)) << log.lines.joinIntoString ("\n");
    }
}
