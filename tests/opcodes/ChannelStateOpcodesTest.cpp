/*
 * Runs the opcodes that save channels to a JSON file and recall them, and checks both the files
 * and the channels. Each test makes a WorkingFolder, in which the relative file names of the
 * opcodes are found, then fills an OpcodeTestEngine, runs a short instrument and reads the
 * outcome. An opcode's result reaches the test through a channel such as "ok", so the chnset has
 * to come after the opcode.
 */
#include "OpcodeWorkingFolder.h"

// Three of the channels are reserved and stay out of the file: MOUSE_X, HOST_BPM and Linux.
// MOUSEWHEEL_DELTA_X looks like one of them but is saved.
TEST (ChannelStateOpcodes, SaveWritesSortedChannelsByteForByte)
{
    WorkingFolder state;
    OpcodeTestEngine engine;
    engine.setControl ("q", 0.5);
    engine.setControl ("cutoff", 1000.0);
    // The channel text holds two backslashes at each separator; the saved file has one forward
    // slash for each pair.
    engine.setText ("path", "C:\\\\samples\\\\kick.wav");
    engine.setControl ("MOUSE_X", 3.0);
    engine.setControl ("HOST_BPM", 120.0);
    engine.setText ("Linux", "1");
    engine.setControl ("MOUSEWHEEL_DELTA_X", 2.0);
    runOnce (engine, "iok velmoraChannelStateSave \"state.json\"\nchnset iok, \"ok\"");

    // The order is by character code, so the upper-case name comes before "cutoff". Whole values
    // keep their ".0", which recall needs, since it leaves integer members alone.
    EXPECT_EQ (state.folder.getChildFile ("state.json").loadFileAsString(),
               "{\n    \"MOUSEWHEEL_DELTA_X\": 2.0,\n    \"cutoff\": 1000.0,\n    \"path\": \"C:/samples/kick.wav\",\n    \"q\": 0.5\n}\n");
    EXPECT_EQ (engine.control ("ok"), 1.0);
}

TEST (ChannelStateOpcodes, SaveWithOnlyReservedChannelsWritesNull)
{
    WorkingFolder state;
    OpcodeTestEngine engine;
    engine.setControl ("MOUSE_X", 3.0);
    // The result goes to a reserved channel too, so nothing but reserved channels exists.
    runOnce (engine, "iok velmoraChannelStateSave \"s.json\"\nchnset iok, \"IS_PLAYING\"");
    EXPECT_EQ (state.folder.getChildFile ("s.json").loadFileAsString(), "null\n");

    OpcodeTestEngine empty;
    // An empty name ends the instance: the chnset after it never runs and "reached" stays 0.
    const auto messages = runOnce (empty, "iok velmoraChannelStateSave \"\"\nchnset 1, \"reached\"");
    EXPECT_TRUE (messages.contains ("channelSaveState - Filename is empty"));
    EXPECT_EQ (empty.control ("reached"), 0.0);

    OpcodeTestEngine nowhere;
    // Adding 5 tells a result of 0 from a channel that was never set: a failed save gives 0 + 5 =
    // 5, and the instance goes on.
    runOnce (nowhere, "iok velmoraChannelStateSave \"no/such/folder/s.json\"\nchnset iok + 5, \"ok\"");
    EXPECT_EQ (nowhere.control ("ok"), 5.0);
}

TEST (ChannelStateOpcodes, RecallAppliesFloatsAndStringsOnly)
{
    WorkingFolder state;
    // "gain" is written as 1 and "level" as 1.0: only the form with a decimal point counts as a
    // float for recall.
    state.folder.getChildFile ("s.json").replaceWithText ("{\"gain\": 1, \"level\": 1.0, \"name\": \"kick\", \"new\": 2.5, \"flag\": true, \"label\": 3.0, \"skip\": 4.0}");

    OpcodeTestEngine engine;
    engine.setControl ("gain", 0.3);
    engine.setText ("label", "text");
    runOnce (engine, "iok velmoraChannelStateRecall \"s.json\"\nchnset iok, \"ok\"");
    EXPECT_EQ (engine.control ("gain"), 0.3) << "an integer member is left alone";
    EXPECT_EQ (engine.control ("level"), 1.0);
    EXPECT_EQ (engine.text ("name"), "kick");
    EXPECT_EQ (engine.control ("new"), 2.5) << "a missing channel is made";
    EXPECT_EQ (engine.text ("label"), "text") << "a string channel is not given a number";
    EXPECT_EQ (engine.control ("ok"), 1.0);

    OpcodeTestEngine skipping;
    // The array names the channels to leave out. "new" is not in it and must arrive, which shows
    // that the file was read and that the zeros of "skip" and "level" come from the skipping.
    ASSERT_TRUE (skipping.compile ("instr 1\nSskip[] fillarray \"skip\", \"level\"\nkok velmoraChannelStateRecall \"s.json\", Sskip\nchnset kok, \"ok\"\nendin\n", "i 1 0 0.001"));
    skipping.perform (1);
    EXPECT_EQ (skipping.control ("skip"), 0.0);
    EXPECT_EQ (skipping.control ("level"), 0.0);
    EXPECT_EQ (skipping.control ("new"), 2.5);
}

TEST (ChannelStateOpcodes, MissingBrokenAndRefusedFilesReportAndNeverCrash)
{
    WorkingFolder state;
    state.folder.getChildFile ("broken.json").replaceWithText ("{\"a\": ");
    // The folder has a .json name, so only a look at what is on disk can tell it from a state
    // file.
    state.folder.getChildFile ("folder.json").createDirectory();

    OpcodeTestEngine missing;
    const auto missingMessages = runOnce (missing, "iok init 7\niok velmoraChannelStateRecall \"missing.json\"\nchnset iok, \"ok\"");
    EXPECT_TRUE (missingMessages.contains ("Unable to open file:\nmissing.json\nPlease make sure you have the correct filenanme and extension")) << missingMessages;

    OpcodeTestEngine broken;
    const auto brokenMessages = runOnce (broken, "kok velmoraChannelStateRecall \"broken.json\"\nchnset kok, \"ok\"");
    EXPECT_TRUE (brokenMessages.contains ("Found invalid JSON data in broken.json")) << brokenMessages;
    EXPECT_EQ (broken.control ("ok"), 0.0);

    OpcodeTestEngine folder;
    const auto folderMessages = runOnce (folder, "iok velmoraChannelStateRecall \"folder.json\"");
    EXPECT_TRUE (folderMessages.contains ("it is a folder")) << folderMessages;

    // A save and a recall round trip through the file.
    OpcodeTestEngine saver;
    saver.setControl ("gain", 0.25);
    runOnce (saver, "iok velmoraChannelStateSave \"round.json\"");
    // A second engine starts without the channel, so 0.25 can only have come from the file.
    OpcodeTestEngine recaller;
    runOnce (recaller, "iok velmoraChannelStateRecall \"round.json\"");
    EXPECT_EQ (recaller.control ("gain"), 0.25);
}
