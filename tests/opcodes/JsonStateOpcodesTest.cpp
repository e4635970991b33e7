/*
 * Runs small instruments against a JSON text held in an engine global and checks what the state
 * opcodes store, return and report. Each StateRun builds its own engine, places the text, compiles
 * and performs in its constructor, so no state passes from one case to the next. Results come back
 * by three paths: the state text itself, the channels an instrument fills with chnset, and the
 * messages the engine printed.
 */
#include "OpcodeTestEngine.h"

namespace
{
/** Runs the instrument's code once (init and one control period) on a state text. */
struct StateRun
{
    // With withGlobal false the initial text is ignored and the engine starts without the state
    // global, which is a different case from a global holding empty text.
    StateRun (const std::string& initialText, const juce::String& code, bool withGlobal = true)
    {
        if (withGlobal)
            engine.createStateText (initialText);

        // At 44100 Hz and 10 samples a period, 0.0025 seconds is about 11 periods, so the four
        // performed below all fall inside the note.
        compiled = engine.compile ("instr 1\n" + code + "\nendin\n", "i 1 0 0.0025");
        engine.perform (4);
        // Reading the messages empties the engine's buffer, so they are kept here; a second call
        // on the engine would not return them again.
        messages = engine.messages();
    }

    OpcodeTestEngine engine;
    // The constructor performs even when compiling failed, so a test that relies on channel values
    // should check this first.
    bool compiled = false;
    juce::String messages;
};
} // namespace

TEST (JsonStateOpcodes, SettersKeepOneCompactObjectInKeyOrder)
{
    StateRun run ("", "velmoraSetStateValue \"gain\", 0.5\nvelmoraSetStateValue \"attack\", 2");
    ASSERT_TRUE (run.compiled) << run.messages;
    // "gain" is set first but "attack" is written first, and the 2 is stored as 2.0. That form
    // matters, because the number getters do not find a member written as an integer.
    EXPECT_EQ (run.engine.stateText(), "{\"attack\":2.0,\"gain\":0.5}");

    // Orchestra text is UTF-8, as the document's is.
    StateRun arrays ("{}", juce::String (juce::CharPointer_UTF8 ("iValues[] fillarray 1, 2.5\nSNames[] fillarray \"a\", \"\\\\u00e9\"\n"
                                                                 "velmoraSetStateValue \"numbers\", iValues\nvelmoraSetStateValue \"names\", SNames\n"
                                                                 "velmoraSetStateValue \"text\", \"caf\xc3\xa9\"")));
    // The orchestra's escaped backslash reaches the opcode as one backslash before u00e9, and JSON
    // doubles it again. It stays literal text, while the two UTF-8 bytes in "text" pass through
    // unchanged.
    EXPECT_EQ (arrays.engine.stateText(), "{\"names\":[\"a\",\"\\\\u00e9\"],\"numbers\":[1.0,2.5],\"text\":\"caf\xc3\xa9\"}");
}

TEST (JsonStateOpcodes, FirstSetterMakesTheStateWhenTheEngineHasNone)
{
    StateRun run ("", "velmoraSetStateValue \"x\", 1.25", false);
    EXPECT_TRUE (run.messages.contains ("Creating new internal state object..."));
    EXPECT_EQ (run.engine.stateText(), "{\"x\":1.25}");
}

TEST (JsonStateOpcodes, WriteStateDataMergesOrReplaces)
{
    // A first argument of 1 merges the new members into the stored object; 0 replaces the whole
    // text.
    StateRun merge ("{\"a\":{\"x\":1}}", "velmoraWriteStateData 1, \"{\\\"b\\\":1}\"");
    EXPECT_EQ (merge.engine.stateText(), "{\"a\":{\"x\":1},\"b\":1}");

    StateRun replace ("{\"a\":{\"x\":1}}", "velmoraWriteStateData 0, \"{\\\"b\\\":1}\"");
    EXPECT_EQ (replace.engine.stateText(), "{\"b\":1}");

    // Even in replace mode, empty input leaves the old state in place.
    StateRun empty ("{\"a\":1}", "velmoraWriteStateData 0, \"\"");
    EXPECT_TRUE (empty.messages.contains ("JSON string is empty:"));
    EXPECT_TRUE (empty.messages.contains ("Invalid JSON data:"));
    EXPECT_EQ (empty.engine.stateText(), "{\"a\":1}");

    // Merging something that is no object cannot lose the stored members.
    StateRun notAnObject ("{\"a\":1}", "velmoraWriteStateData 1, \"[1,2]\"");
    EXPECT_EQ (notAnObject.engine.stateText(), "{\"a\":1}");

    // Unlike the value setter, which makes a missing global, this opcode reports it.
    StateRun missing ("", "velmoraWriteStateData 0, \"{}\"", false);
    EXPECT_TRUE (missing.messages.contains ("Internal JSON global var is not valid."));
}

TEST (JsonStateOpcodes, ReadStateDataReturnsTheTextAtInit)
{
    StateRun run ("{\"a\":1}", "Sstate velmoraReadStateData\nchnset Sstate, \"state\"");
    EXPECT_EQ (run.engine.text ("state"), "{\"a\":1}");

    StateRun empty ("", "Sstate velmoraReadStateData\nchnset Sstate, \"state\"");
    EXPECT_TRUE (empty.messages.contains ("No data, temporary or persistent, has been written to internal state..."));
    EXPECT_EQ (empty.engine.text ("state"), "");

    StateRun none ("", "Sstate velmoraReadStateData", false);
    EXPECT_TRUE (none.messages.contains ("There was a problem reading internal state data"));
}

TEST (JsonStateOpcodes, GettersReadOnlyTheirOwnKindOfValue)
{
    // An integer member leaves the output untouched, so kInt keeps its 7. The string array keeps
    // the source length of 3 but packs its strings to the front: "a", "b", then an empty element
    // where the skipped 1 left room.
    StateRun run ("{\"float\":1.0,\"int\":1,\"s\":\"abc\",\"mixed\":[\"a\",1,\"b\"],\"nums\":[1,2.5,3]}",
                  "kInt init 7\nkInt velmoraGetStateValue \"int\"\nkFloat velmoraGetStateValue \"float\"\n"
                  "chnset kInt, \"int\"\nchnset kFloat, \"float\"\n"
                  "Ss velmoraGetStateValue \"s\"\nchnset Ss, \"s\"\n"
                  "Smixed[] velmoraGetStateValue \"mixed\"\nchnset Smixed[0], \"m0\"\nchnset Smixed[1], \"m1\"\nchnset Smixed[2], \"m2\"\n"
                  "klength lenarray Smixed\nchnset klength, \"mixedLength\"\n"
                  "iNums[] velmoraGetStateValue \"nums\"\nchnset iNums[1], \"n1\"\nchnset lenarray(iNums), \"numsLength\"");
    ASSERT_TRUE (run.compiled) << run.messages;
    EXPECT_EQ (run.engine.control ("int"), 7.0) << "an integer member is not found";
    EXPECT_EQ (run.engine.control ("float"), 1.0);
    EXPECT_EQ (run.engine.text ("s"), "\"abc\"") << "strings come back in their JSON form";
    EXPECT_EQ (run.engine.control ("mixedLength"), 3.0);
    EXPECT_EQ (run.engine.text ("m0"), "\"a\"");
    EXPECT_EQ (run.engine.text ("m1"), "\"b\"");
    EXPECT_EQ (run.engine.text ("m2"), "");
    EXPECT_EQ (run.engine.control ("numsLength"), 3.0);
    EXPECT_EQ (run.engine.control ("n1"), 2.5);
}

TEST (JsonStateOpcodes, BrokenStateTextGivesTheDocumentedFallbacks)
{
    StateRun run ("{broken", "kv velmoraGetStateValue \"a\"\nchnset kv, \"number\"\n"
                             "kArr[] velmoraGetStateValue \"a\"\nchnset kArr[0], \"arrayFirst\"\n"
                             "Ss velmoraGetStateValue \"a\"\nchnset Ss, \"text\"\n"
                             "velmoraSetStateValue \"b\", 1");
    ASSERT_TRUE (run.compiled) << run.messages;
    // Unreadable text gives -1, unlike an integer member in valid text, which leaves the output
    // alone.
    EXPECT_EQ (run.engine.control ("number"), -1.0);
    EXPECT_EQ (run.engine.control ("arrayFirst"), -1.0);
    EXPECT_EQ (run.engine.text ("text"), "");
    EXPECT_TRUE (run.messages.contains ("Invalid JSON data:{broken"));
    // A setter never replaces text it cannot read.
    EXPECT_EQ (run.engine.stateText(), "{broken");
}

TEST (JsonStateOpcodes, EmptyKeysAreReportedAndDeepNestingIsRefused)
{
    StateRun run ("{}", "velmoraSetStateValue \"\", 1");
    EXPECT_TRUE (run.messages.contains ("JSON key is empty:"));

    StateRun getter ("{}", "iv velmoraGetStateValue \"\"");
    EXPECT_TRUE (getter.messages.contains ("Key is empty"));

    // Nesting the writer could not follow is refused as invalid, never a crash.
    const std::string deep = std::string (100000, '[') + std::string (100000, ']');
    // The brackets balance, so only the depth makes this text invalid, and the getter falls back
    // to -1 as it does for broken text.
    StateRun nested (deep, "kv velmoraGetStateValue \"a\"\nchnset kv, \"number\"");
    EXPECT_EQ (nested.engine.control ("number"), -1.0);
}
