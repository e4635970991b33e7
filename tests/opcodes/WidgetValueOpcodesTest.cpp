/*
 * Runs short Csound instruments to check how velmoraSetValue, velmoraGetValue and velmoraChanged
 * handle channel values and report changes. The host sets channels, performs a few control periods
 * and reads back what the instrument wrote to other channels; for velmoraSetValue it also takes
 * the update queue. A change trigger lasts for one period, so tests of triggers step period by
 * period and read the result before the next one overwrites it. Where a channel must hold a value
 * or be a string channel before the instrument starts, the test uses the engine directly and sets
 * the channel before compiling.
 */
#include "OpcodeTestEngine.h"

namespace
{
/** An always-on instrument around the code, compiled; ksmps 10. */
struct Instrument
{
    // The note lasts an hour, so the instrument is still on in each period a test performs. A
    // failed compile is reported but does not end the test, as this is a constructor.
    explicit Instrument (const juce::String& code, const juce::String& header = {})
    {
        compiled = engine.compile (header + "instr 1\n" + code + "\nendin\n", "i 1 0 3600");
        EXPECT_TRUE (compiled) << engine.messages();
    }

    OpcodeTestEngine engine;
    bool compiled = false;
};
} // namespace

TEST (WidgetValueOpcodes, SetValueActsOnlyOnATriggerThatTruncatesToOne)
{
    // The trigger is cut to a whole number first: 1.9 becomes 1 and posts, 0.5 becomes 0 and does
    // nothing at all. 2 and -1 are neither 0 nor 1, so they make the queue but post nothing.
    struct Case
    {
        const char* trigger;
        bool posts, makesQueue;
    };

    for (const auto& c : { Case{ "", true, true }, Case{ ", 1", true, true }, Case{ ", 1.9", true, true }, Case{ ", 0.5", false, false },
                           Case{ ", 2", false, true }, Case{ ", -1", false, true } })
    {
        // The case's text brings its own comma, so the empty one compiles the form that has no
        // trigger argument.
        Instrument instrument (juce::String ("kv init 0.25\nvelmoraSetValue \"gain\", kv") + c.trigger);
        instrument.engine.perform (3);
        // Three periods post three times, yet one entry is expected, because value posts for the
        // same channel share an entry. Taking the queue must not create one, or the check for a
        // missing queue below would fail.
        EXPECT_EQ (instrument.engine.takeQueue(), c.posts ? juce::StringArray{ "gain.value=0.25 (replaceable)" } : juce::StringArray()) << c.trigger;
        EXPECT_EQ (instrument.engine.control ("gain"), c.posts ? 0.25 : 0.0) << c.trigger;
        // The queue is made by every run whose trigger is not 0, also one that then posts nothing.
        EXPECT_EQ (findWidgetUpdateQueue (instrument.engine.engine.GetCsound()) != nullptr, c.makesQueue) << c.trigger;
    }
}

TEST (WidgetValueOpcodes, SetValueCoalescesAndLeavesChannelsOfTheOtherKind)
{
    // The first line makes "label" a string channel before velmoraSetValue gives it a number. The
    // number is still posted to the widget, but the channel keeps its text.
    Instrument instrument ("chnset \"text\", \"label\"\n"
                           "kcount init 0\nkcount += 1\n"
                           "velmoraSetValue \"gain\", kcount\n"
                           "velmoraSetValue \"label\", 5\n"
                           "velmoraSetValue \"caption\", \"hello\"");
    instrument.engine.perform (20);
    // The init forms posted first; the performance form's twenty posts share one entry.
    EXPECT_EQ (instrument.engine.takeQueue(), (juce::StringArray{ "label.value=5.0 (replaceable)", "caption.value='hello' (replaceable)", "gain.value=20.0 (replaceable)" }));
    EXPECT_EQ (instrument.engine.text ("label"), "text") << "a string channel is not written by the number form";
    EXPECT_EQ (instrument.engine.text ("caption"), "hello");
    EXPECT_EQ (instrument.engine.control ("gain"), 20.0);
}

// "held" gets its value before the compile and "zero" is never set. The first period triggers for
// 5 but not for 0, as if the last value had started at 0. NaN is unequal even to itself, so it
// counts as changed in each period.
TEST (WidgetValueOpcodes, NumericChangeTriggerFollowsTheChannel)
{
    OpcodeTestEngine engine;
    engine.setControl ("held", 5.0);
    ASSERT_TRUE (engine.compile ("instr 1\n"
                                 "kv, kt velmoraGetValue \"held\"\nchnset kt, \"heldTrigger\"\nchnset kv, \"heldValue\"\n"
                                 "kz, kzt velmoraGetValue \"zero\"\nchnset kzt, \"zeroTrigger\"\n"
                                 "kn, knt velmoraGetValue \"nan\"\nchnset knt, \"nanTrigger\"\n"
                                 "endin\n",
                                 "i 1 0 3600"));
    engine.setControl ("nan", std::nan (""));

    juce::StringArray triggers;
    for (int period = 0; period < 3; ++period)
    {
        engine.perform();
        // One digit for each trigger, in the order held, zero, nan: "101" means that held and nan
        // triggered.
        triggers.add (juce::String (engine.control ("heldTrigger")) + juce::String (engine.control ("zeroTrigger")) + juce::String (engine.control ("nanTrigger")));
    }

    // held triggers once, zero never, NaN every period.
    EXPECT_EQ (triggers, (juce::StringArray{ "101", "001", "001" }));
    EXPECT_EQ (engine.control ("heldValue"), 5.0);
}

TEST (WidgetValueOpcodes, ArrayFormsReadEveryNameAndTrackChangesPerElement)
{
    // Covers the form that gives values only and the one that adds a trigger array, both fed with
    // the same names. Element i of each output belongs to name i.
    Instrument instrument ("Snames[] fillarray \"a\", \"b\", \"c\"\n"
                           "kvalues[] velmoraGetValue Snames\nchnset kvalues[1], \"bSeen\"\n"
                           "kv[], kt[] velmoraGetValue Snames\n"
                           "chnset kt[0], \"aTrigger\"\nchnset kt[2], \"cTrigger\"\nchnset kv[2], \"cSeen\"");
    instrument.engine.setControl ("b", 3.0);
    // The change of "b" is read in these periods, so that afterwards the change of "c" is the only
    // new one.
    instrument.engine.perform (2);
    EXPECT_EQ (instrument.engine.control ("bSeen"), 3.0);
    instrument.engine.setControl ("c", 7.0);
    instrument.engine.perform();
    EXPECT_EQ (instrument.engine.control ("cTrigger"), 1.0);
    EXPECT_EQ (instrument.engine.control ("aTrigger"), 0.0);
    EXPECT_EQ (instrument.engine.control ("cSeen"), 7.0);
    // A period without a change must set the trigger back to 0.
    instrument.engine.perform();
    EXPECT_EQ (instrument.engine.control ("cTrigger"), 0.0);
}

TEST (WidgetValueOpcodes, TextReadsAndTextChangeTriggers)
{
    OpcodeTestEngine engine;
    // Set before the compile, so that "file" is already a string channel when the opcodes start.
    engine.setText ("file", "one");
    ASSERT_TRUE (engine.compile ("instr 1\n"
                                 "Sv velmoraGetValue \"file\"\nchnset Sv, \"copy\"\n"
                                 "Sc, kt velmoraGetValue \"file\"\nchnset kt, \"trigger\"\nchnset Sc, \"seen\"\n"
                                 "Snames[] fillarray \"file\", \"other\"\n"
                                 "Sa[], ka[] velmoraGetValue Snames\nchnset ka[0], \"arrayTrigger\"\n"
                                 "kmissing velmoraGetValue \"created\"\n"
                                 "endin\n",
                                 "i 1 0 3600"));
    engine.perform();
    EXPECT_EQ (engine.text ("copy"), "one");
    // This differs from the number form, which triggers in its first period when the channel is
    // not 0.
    EXPECT_EQ (engine.control ("trigger"), 0.0) << "an unchanged text never triggers, also at init";
    EXPECT_EQ (engine.control ("arrayTrigger"), 0.0);
    EXPECT_EQ (engine.control ("created"), 0.0) << "a missing channel is made as a control channel";

    // Both the single and the array form hold the three letters of "one" by now, so this text does
    // not fit where the old one did.
    engine.setText ("file", "a much longer text than the first one, so the copies must grow");
    engine.perform();
    EXPECT_EQ (engine.control ("trigger"), 1.0);
    EXPECT_EQ (engine.control ("arrayTrigger"), 1.0);
    EXPECT_EQ (engine.text ("seen"), "a much longer text than the first one, so the copies must grow");
    engine.perform();
    EXPECT_EQ (engine.control ("trigger"), 0.0);
}

TEST (WidgetValueOpcodes, ChangedReportsCrossingsByMode)
{
    // The values run 0.2, 0.7, 0.2, 0.5, 0.6. Mode 0 reports rising above the threshold, at 0.7
    // and again at 0.6, since 0.5 itself still counts as not above. Mode 1 reports falling below
    // it, at the second 0.2. Mode 2, also used when only a threshold is given, reports both.
    // Without a threshold each change counts, and an unknown mode such as 7 reports nothing.
    struct Case
    {
        const char* arguments;
        juce::StringArray expected; // "index trigger" after a = 0.2, 0.7, 0.2, 0.5, 0.6
    };

    const Case cases[] = {
        { "", { "0 1", "0 1", "0 1", "0 1", "0 1" } },
        { ", 0.5, 0", { "-1 0", "0 1", "0 0", "0 0", "0 1" } }, // reaching the threshold does not cross it
        { ", 0.5, 1", { "-1 0", "-1 0", "0 1", "0 0", "0 0" } },
        { ", 0.5, 2", { "-1 0", "0 1", "0 1", "0 0", "0 1" } },
        { ", 0.5", { "-1 0", "0 1", "0 1", "0 0", "0 1" } },
        { ", 0.5, 7", { "-1 0", "-1 0", "-1 0", "-1 0", "-1 0" } },
    };

    for (const auto& c : cases)
    {
        // kindex starts at -1, which is no valid index, so "-1 0" shows that the opcode has not
        // yet written its output.
        Instrument instrument (juce::String ("Snames[] fillarray \"a\", \"b\"\nkindex init -1\nkindex, kt velmoraChanged Snames") + c.arguments + "\nchnset kindex, \"index\"\nchnset kt, \"trigger\"");
        juce::StringArray seen;

        for (const double value : { 0.2, 0.7, 0.2, 0.5, 0.6 })
        {
            instrument.engine.setControl ("a", value);
            instrument.engine.perform();
            seen.add (juce::String (instrument.engine.control ("index")) + " " + juce::String (instrument.engine.control ("trigger")));
        }

        EXPECT_EQ (seen, c.expected) << c.arguments;
    }
}

TEST (WidgetValueOpcodes, ChangedGivesTheLastReportedChannelAndWatchesManyNames)
{
    juce::StringArray names;
    for (int i = 0; i < 1500; ++i)
        names.add ("\"n" + juce::String (i) + "\"");

    // Two opcodes watch the same 1500 names, one giving an index and the other a name. Both must
    // report the same change, so neither may use it up for the other.
    Instrument instrument ("Snames[] fillarray " + names.joinIntoString (", ") + "\n"
                                                                                 "Sname init \"\"\nkindex, kt velmoraChanged Snames\nSname, kt2 velmoraChanged Snames\n"
                                                                                 "chnset kindex, \"index\"\nchnset kt, \"trigger\"\nchnset Sname, \"name\"");
    instrument.engine.perform();
    EXPECT_EQ (instrument.engine.control ("trigger"), 0.0);

    // Three channels change before one period. There is a single trigger, and the outputs name the
    // last of them in array order, n1499.
    instrument.engine.setControl ("n1", 1.0);
    instrument.engine.setControl ("n3", 1.0);
    instrument.engine.setControl ("n1499", 4.0);
    instrument.engine.perform();
    EXPECT_EQ (instrument.engine.control ("index"), 1499.0);
    EXPECT_EQ (instrument.engine.control ("trigger"), 1.0);
    EXPECT_EQ (instrument.engine.text ("name"), "n1499");

    // Only n3 changes now, so the index goes back from 1499 to 3: it follows the latest report,
    // not the highest index.
    instrument.engine.setControl ("n3", 2.0);
    instrument.engine.perform();
    EXPECT_EQ (instrument.engine.control ("index"), 3.0);
    instrument.engine.perform();
    EXPECT_EQ (instrument.engine.control ("trigger"), 0.0);
    EXPECT_EQ (instrument.engine.control ("index"), 3.0) << "the output keeps its value when nothing changes";
}

TEST (WidgetValueOpcodes, ChangedFollowsStringChannelsByText)
{
    OpcodeTestEngine engine;
    engine.setText ("file", "a");
    // The threshold of 0.5 and mode 0 have no bearing on a string channel: going from "a" to "b"
    // triggers because the text differs. "file" stands second in the array, hence index 1.
    ASSERT_TRUE (engine.compile ("instr 1\nSnames[] fillarray \"gain\", \"file\"\nkindex, kt velmoraChanged Snames, 0.5, 0\n"
                                 "chnset kindex, \"index\"\nchnset kt, \"trigger\"\nendin\n",
                                 "i 1 0 3600"));
    // The text that is there at the start is not a change, so the first two periods stay without a
    // trigger.
    engine.perform (2);
    EXPECT_EQ (engine.control ("trigger"), 0.0);
    engine.setText ("file", "b");
    engine.perform();
    EXPECT_EQ (engine.control ("trigger"), 1.0);
    EXPECT_EQ (engine.control ("index"), 1.0);
}
