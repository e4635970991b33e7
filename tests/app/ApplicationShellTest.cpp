/*
 * Checks how the program sets itself up from its place on disk: where it searches for the
 * instrument document, which buses the orchestra header yields, and what the application and its
 * settings file are called. The installation tests share a fixture that builds a temporary tree
 * around a fake executable and points two XDG variables into it, so the search runs over folders
 * the test controls. The bus tests write a small document for each header and read the layout back
 * through busNames. The environment is process-wide, so it has to be put back after each
 * installation test.
 */
#include "app/VelmoraPluginFactory.h"
#include "TestFolders.h"
#include "processor/LinuxPlatform.h"
#include "processor/ProcessorTestHelpers.h"
#include "processor/VelmoraPluginProcessor.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
/** A temporary folder with a fake executable in it and the XDG variables pointing into it. */
class InstallationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = createUniqueTestFolder ("velmora-app-test");
        // createUniqueTestFolder gives an empty File when the folder cannot be made; the fatal
        // check then keeps the test body from running on paths without a root.
        ASSERT_TRUE (root.isDirectory());
        executable = root.getChildFile ("bin/Organ");
        executable.create();
        dataHome = root.getChildFile ("data-home");
        systemData = root.getChildFile ("system-data");

        // Both values are kept before either is overwritten, since TearDown has no other source
        // for them.
        saveEnvironment ("XDG_DATA_HOME", savedDataHome);
        saveEnvironment ("XDG_DATA_DIRS", savedDataDirs);
        setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
        // Three kinds of entry in one list: a relative one that the search has to drop, a folder
        // inside the fixture, and an absolute one that does not exist, so the last candidate is
        // known to be missing.
        setenv ("XDG_DATA_DIRS", ("relative/ignored:" + systemData.getFullPathName() + ":/nonexistent-velmora").toRawUTF8(), 1);
    }

    void TearDown() override
    {
        restoreEnvironment ("XDG_DATA_HOME", savedDataHome);
        restoreEnvironment ("XDG_DATA_DIRS", savedDataDirs);
        root.deleteRecursively();
    }

    static juce::File installedIn (const juce::File& dataFolder) { return dataFolder.getChildFile ("Trenmar/Organ/Organ.csd"); }

    // Leaves the optional empty when the variable is not set, which restoreEnvironment needs to
    // tell "unset" from "set to an empty string".
    static void saveEnvironment (const char* name, std::optional<std::string>& saved)
    {
        if (const char* value = std::getenv (name))
            saved = value;
    }

    static void restoreEnvironment (const char* name, const std::optional<std::string>& saved)
    {
        if (saved)
            setenv (name, saved->c_str(), 1);
        else
            unsetenv (name);
    }

    juce::File root, executable, dataHome, systemData;
    std::optional<std::string> savedDataHome, savedDataDirs;
};

// Returns the names in bus order and checks on the way that each bus is stereo and active. The
// checks are EXPECT ones because gtest's fatal ASSERT macros cannot be used in a function that
// returns a value.
juce::StringArray busNames (const CsoundPluginProcessor::BusesProperties& buses, bool inputs)
{
    juce::StringArray names;
    for (const auto& bus : inputs ? buses.inputLayouts : buses.outputLayouts)
    {
        EXPECT_EQ (bus.defaultLayout, juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus.isActivatedByDefault);
        names.add (bus.busName);
    }
    return names;
}

// Both channels carry a constant 0.5 at a full scale of 1, so a sample taken while the note sounds
// is 0.5 wherever it lies. The note starts at 0 and lasts 10 seconds, far longer than the one
// block a test renders.
const juce::String playableCsd = "<Velmora>\nform size(320, 200)\n</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-d\n</CsOptions>\n"
                                 "<CsInstruments>\nnchnls = 2\n0dbfs = 1\ninstr 1\nouts a(0.5), a(0.5)\nendin\n</CsInstruments>\n"
                                 "<CsScore>\ni 1 0 10\n</CsScore>\n</CsoundSynthesizer>\n";
} // namespace

TEST_F (InstallationFixture, DocumentIsFoundBesideTheExecutableFirst)
{
    const auto beside = root.getChildFile ("bin/Organ.csd");
    // All three places are filled first, so each deletion below uncovers the next place in the
    // search order.
    for (const auto& file : { beside, installedIn (dataHome), installedIn (systemData) })
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("x");
    }

    EXPECT_EQ (locateCsdFile (executable), beside);
    beside.deleteFile();
    EXPECT_EQ (locateCsdFile (executable), installedIn (dataHome));
    installedIn (dataHome).deleteFile();
    EXPECT_EQ (locateCsdFile (executable), installedIn (systemData));

    // A folder of that name is no document.
    installedIn (systemData).deleteFile();
    installedIn (systemData).createDirectory();
    // With no document anywhere the search still returns a path, the last candidate, rather than
    // an empty File.
    EXPECT_EQ (locateCsdFile (executable), juce::File ("/nonexistent-velmora/Trenmar/Organ/Organ.csd"));
}

TEST_F (InstallationFixture, SearchOrderFollowsTheXdgVariablesAndTheirDefaults)
{
    auto candidates = getCsdCandidates (executable);
    // One path beside the executable, one in the data home and two absolute entries of
    // XDG_DATA_DIRS make four; the relative entry would have made five.
    ASSERT_EQ (candidates.size(), 4) << "the relative entry of XDG_DATA_DIRS is ignored";
    EXPECT_EQ (candidates[0], root.getChildFile ("bin/Organ.csd"));
    EXPECT_EQ (candidates[1], installedIn (dataHome));
    EXPECT_EQ (candidates[2], installedIn (systemData));
    EXPECT_EQ (candidates[3], juce::File ("/nonexistent-velmora/Trenmar/Organ/Organ.csd"));

    // Without the variables the standard defaults step in. The count stays at four because the
    // default system list also has two folders.
    unsetenv ("XDG_DATA_HOME");
    unsetenv ("XDG_DATA_DIRS");
    candidates = getCsdCandidates (executable);
    ASSERT_EQ (candidates.size(), 4);
    // juce::File expands the leading "~" to the home folder of the user running the test.
    EXPECT_EQ (candidates[1], installedIn (juce::File ("~/.local/share")));
    EXPECT_EQ (candidates[2], juce::File ("/usr/local/share/Trenmar/Organ/Organ.csd"));
    EXPECT_EQ (candidates[3], juce::File ("/usr/share/Trenmar/Organ/Organ.csd"));
}

TEST_F (InstallationFixture, MissingDocumentIsLoggedWithTheLastPathTried)
{
    struct CapturingLogger : juce::Logger
    {
        void logMessage (const juce::String& message) override { lines.add (message); }
        juce::StringArray lines;
    } logger;

    juce::Logger::setCurrentLogger (&logger);
    const auto chosen = locateCsdFile (executable);
    // The logger is a local that JUCE only points to, so it is taken out before the checks, where
    // a failing ASSERT would leave the function and destroy it.
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_EQ (chosen, juce::File ("/nonexistent-velmora/Trenmar/Organ/Organ.csd"));
    // One line for the whole search, not one for each of the four candidates.
    ASSERT_EQ (logger.lines.size(), 1);
    EXPECT_EQ (logger.lines[0], "Could not find .csd file /nonexistent-velmora/Trenmar/Organ/Organ.csd, please make sure it's in the correct folder");
}

TEST_F (InstallationFixture, FactoryPlaysTheDocumentBesideTheExecutable)
{
    root.getChildFile ("bin/Organ.csd").replaceWithText (playableCsd);
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilterFor (executable));
    auto* velmora = dynamic_cast<VelmoraPluginProcessor*> (processor.get());
    ASSERT_NE (velmora, nullptr);
    EXPECT_TRUE (velmora->csdCompiledWithoutError());
    EXPECT_EQ (velmora->getTotalNumOutputChannels(), 2);

    processor->prepareToPlay (44100.0, 128);
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    // Looks at the second channel in the middle of the block, so a processor that filled only the
    // first channel or only the start would fail.
    EXPECT_NEAR (buffer.getSample (1, 64), 0.5f, 1.0e-6f);
}

// A missing document still has to give the host a usable object: no engine and no widgets, but a
// running timer and a block that renders silence.
TEST_F (InstallationFixture, FactoryWithoutDocumentMakesASilentProcessor)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilterFor (executable));
    auto* velmora = dynamic_cast<VelmoraPluginProcessor*> (processor.get());
    ASSERT_NE (velmora, nullptr);
    EXPECT_EQ (velmora->getCsound(), nullptr);
    EXPECT_EQ (velmora->getWidgetTree().getNumChildren(), 0);
    EXPECT_TRUE (velmora->isTimerRunning());

    processor->prepareToPlay (44100.0, 64);
    EXPECT_TRUE (processesToSilence (*processor));
}

TEST (BusLayout, FollowsTheOrchestraHeader)
{
    struct Case
    {
        juce::String header;
        juce::StringArray outputs, inputs;
    };

    // Buses are stereo pairs and an odd count rounds up: 3 channels give 2 buses, 1 channel gives
    // 1. Without nchnls the count is 2. Inputs follow nchnls unless nchnls_i is above zero, so 6
    // with nchnls_i = 0 gives 3 input buses, while 2 with nchnls_i = 4 gives 1 output and 2 input
    // buses.
    const Case cases[] = {
        { "", { "Output #1" }, { "n'Input #1" } },
        { "nchnls = 2\n", { "Output #1" }, { "n'Input #1" } },
        { "nchnls = 1\n", { "Output #1" }, { "n'Input #1" } },
        { "nchnls = 3\n", { "Output #1", "Output #2" }, { "n'Input #1", "n'Input #2" } },
        { "nchnls = 6\nnchnls_i = 0\n", { "Output #1", "Output #2", "Output #3" }, { "n'Input #1", "n'Input #2", "n'Input #3" } },
        { "nchnls = 2\nnchnls_i = 4\n", { "Output #1" }, { "n'Input #1", "n'Input #2" } },
        { "nchnls = 0\n", {}, {} },
    };

    const auto file = createUniqueTestFile ("velmora-buses", ".csd");

    for (const auto& c : cases)
    {
        file.replaceWithText ("<CsoundSynthesizer>\n<CsInstruments>\n" + c.header + "instr 1\nendin\n</CsInstruments>\n</CsoundSynthesizer>\n");
        const auto buses = createBusesLayout (file);
        EXPECT_EQ (busNames (buses, false), c.outputs) << c.header;
        EXPECT_EQ (busNames (buses, true), c.inputs) << c.header;
    }

    file.deleteFile();
    EXPECT_EQ (busNames (createBusesLayout (file), false), juce::StringArray{ "Output #1" }) << "a missing document has nchnls 2";
    // createUniqueTestFile makes a folder of its own for the file, so the folder has to go too.
    file.getParentDirectory().deleteRecursively();
}

TEST (BusLayout, HugeChannelCountsStayBounded)
{
    const auto file = createUniqueTestFile ("velmora-buses", ".csd");
    // The first number does not fit 32 bits; the second is the largest 32-bit int, where rounding
    // up to a pair by adding one would overflow.
    file.replaceWithText ("<CsInstruments>\nnchnls = 99999999999\nnchnls_i = 2147483647\n</CsInstruments>\n");
    const auto buses = createBusesLayout (file);
    EXPECT_LE (buses.outputLayouts.size(), 128);
    EXPECT_LE (buses.inputLayouts.size(), 128);
    file.getParentDirectory().deleteRecursively();
}

TEST (ApplicationName, FollowsTheExecutableFileName)
{
    EXPECT_EQ (getApplicationNameFor (juce::File ("/opt/synths/Organ")), "Organ");
    EXPECT_EQ (getApplicationNameFor (juce::File ("/opt/synths/Organ.exe")), "Organ");
    // The dot in the folder name must not be taken for the start of an extension; only the last
    // path component counts.
    EXPECT_EQ (getApplicationNameFor (juce::File ("/opt/my.synths/Pad")), "Pad");
    EXPECT_EQ (getApplicationName(), getCurrentExecutable().getFileNameWithoutExtension());
}

TEST (ApplicationName, SettingsFileIsNamedAfterTheApplication)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The name given is the whole base name of the file, so two instruments keep separate settings
    // in the same folder.
    EXPECT_EQ (getSettingsOptions ("Organ").getDefaultFile(), home.getChildFile (".config/Organ.settings"));
    EXPECT_EQ (getSettingsOptions ("Pad").getDefaultFile(), home.getChildFile (".config/Pad.settings"));

    const auto options = getSettingsOptions ("Organ");
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.commonToAllUsers);
}
