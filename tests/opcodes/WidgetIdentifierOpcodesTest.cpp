/*
 * Runs short Csound instruments that call velmoraSet, velmoraGet, velmoraGetWidgetChannels and
 * velmoraCreate, and checks what they leave behind. Declaration lines are parsed into a widget
 * tree, which is published to the engine before the instrument is compiled; performing it then
 * shows results in the update queue, in channels or in the tree itself. The tree a test holds is
 * the live one, while opcodes read a published state of it, so a change to the live tree shows in
 * the opcodes only after publishing. The test's own thread serves as the message thread, and a
 * std::thread stands for the audio thread where the difference matters.
 */
#include "OpcodeTestEngine.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

#include <thread>

namespace
{
/** A widget node as the widget-section parse makes it: typed by its channel. */
juce::ValueTree widgetFromLine (const juce::String& line, int index)
{
    // The type of a ValueTree is fixed when it is made, but the channel is known only after the
    // parse. So the line is parsed into a throwaway node first, and its properties are then copied
    // into a node of the right type: the "gain" line ends as a node of type "gain".
    juce::ValueTree parsed ("temp");
    parseWidgetDeclaration (parsed, line, index);
    juce::ValueTree node (juce::Identifier (getWidgetStringProperty (parsed, VelmoraIds::channel)));
    node.copyPropertiesFrom (parsed, nullptr);
    return node;
}

// Children keep the order of the lines, and each line is parsed with its position, counted from 0,
// as its index. Tests rely on that order when they fetch a widget by number.
juce::ValueTree makeWidgets (std::initializer_list<const char*> lines)
{
    juce::ValueTree tree ("VelmoraWidgetData");
    int index = 0;
    for (const auto* line : lines)
        tree.appendChild (widgetFromLine (line, index++), nullptr);
    return tree;
}

// Wraps the code as instr 1. The default score keeps the note on for an hour, so performance code
// runs in as many periods as a test asks for; tests that want little more than the init pass give
// a very short note instead.
struct WidgetInstrument
{
    WidgetInstrument (juce::ValueTree tree, const juce::String& code, const juce::String& score = "i 1 0 3600")
    {
        // The tree has to be published before the note starts, because velmoraGet and
        // velmoraCreate already look at it in the init pass.
        engine.publishWidgets (tree);
        compiled = engine.compile ("instr 1\n" + code + "\nendin\n", score);
        // The fatal ASSERT_ macros return from the function and cannot be used in a constructor,
        // so a failed compile is reported here with the engine's messages and the test goes on.
        EXPECT_TRUE (compiled) << engine.messages();
    }

    OpcodeTestEngine engine;
    bool compiled = false;
};

// Three widgets but four channels, since the xypad has two. Tests count on both numbers, on "gain"
// being child 0 and on the exact bounds, range and colour, so a change here means changing their
// expectations too.
const std::initializer_list<const char*> standardWidgets = {
    "rslider bounds(10, 20, 100, 30), channel(\"gain\"), range(0, 1, 0.25, 0.5, 0.01), fontColour(17, 34, 51, 255)",
    "combobox bounds(0, 0, 80, 20), channel(\"choice\"), text(\"one\", \"two\", \"three\")",
    "xypad bounds(0, 40, 100, 100), channel(\"x\", \"y\")",
};
} // namespace

TEST (WidgetIdentifierOpcodes, SetPostsPropertyAndIdentifierTextUpdates)
{
    // Covers the identifier text, number, string, array and table number forms in one run. "label"
    // and "table1" name no widget in the published tree; their changes are posted all the same.
    WidgetInstrument instrument (makeWidgets (standardWidgets),
                                 "velmoraSet \"gain\", \"bounds(1, 2, 3, 4)\"\n"
                                 "velmoraSet \"gain\", \"value\", 0.5\n"
                                 "velmoraSet \"label\", \"text\", \"a\", \"b\"\n"
                                 "kArray[] fillarray 0.25, 0.75\n"
                                 "velmoraSet 1, \"x\", \"value\", kArray\n"
                                 "velmoraSet 1, \"table1\", \"tableNumber\", 3\n",
                                 "i 1 0 0.001");
    // Five velmoraSet lines give seven entries, because the table number is enclosed by an
    // "update" true and an "update" false.
    instrument.engine.perform (1);

    EXPECT_EQ (instrument.engine.takeQueue(), (juce::StringArray{ "gain.text:bounds(1, 2, 3, 4)='bounds(1, 2, 3, 4)'", "gain.value=[0.5]", "label.text=['a','b']",
                                                                  "x.value=[0.25,0.75]", "table1.update=true", "table1.tableNumber=[3.0]", "table1.update=false" }));
    // Setting "value" does two things: it posts the change and writes the number into the channel.
    EXPECT_EQ (instrument.engine.control ("gain"), 0.5);
    EXPECT_EQ (instrument.engine.control ("x"), 0.25) << "the array form writes its first element into the channel";
}

TEST (WidgetIdentifierOpcodes, TriggerRulesDifferBetweenForms)
{
    // Each case holds one trigger value and how many posts the text form and the number form
    // should make from it. A trigger of 0.9 fires neither form, so it counts as 0 and is not
    // rounded up to 1.
    struct Case
    {
        const char* trigger;
        int textPosts, numberPosts;
    };

    // "kSS" fires on any trigger that is not 0; "kSSM" only on 1.
    for (const auto& c : { Case{ "1", 1, 1 }, Case{ "-1", 1, 0 }, Case{ "2", 1, 0 }, Case{ "0", 0, 0 }, Case{ "0.9", 0, 0 } })
    {
        // The trigger is pasted into the orchestra as text, and both forms read the same ktrig, so
        // a difference in the counts comes from the forms alone.
        WidgetInstrument instrument (makeWidgets (standardWidgets),
                                     juce::String ("ktrig init ") + c.trigger + "\nvelmoraSet ktrig, \"gain\", \"visible(0)\"\nvelmoraSet ktrig, \"gain\", \"alpha\", 0.5",
                                     "i 1 0 0.001");
        instrument.engine.perform (1);
        const auto queue = instrument.engine.takeQueue();
        int texts = 0, numbers = 0;
        // An identifier text is listed as "gain.text:visible(0)=..." and a property as
        // "gain.alpha=[0.5]", so "text:" tells them apart. The conditional yields one of the two
        // counters itself, which is then incremented.
        for (const auto& line : queue)
            (line.contains ("text:") ? texts : numbers)++;
        EXPECT_EQ (texts, c.textPosts) << c.trigger;
        EXPECT_EQ (numbers, c.numberPosts) << c.trigger;
    }
}

TEST (WidgetIdentifierOpcodes, TooManyArgumentsGiveAnErrorNotACrash)
{
    // With the channel and the property name in front, 100 strings make the 102 arguments named in
    // the expected message.
    juce::StringArray strings;
    for (int i = 0; i < 100; ++i)
        strings.add ("\"s" + juce::String (i) + "\"");

    WidgetInstrument instrument (makeWidgets (standardWidgets), "velmoraSet \"gain\", \"text\", " + strings.joinIntoString (", ") + "\nchnset 1, \"after\"", "i 1 0 0.01");
    instrument.engine.perform (3);
    const auto messages = instrument.engine.messages();
    EXPECT_TRUE (messages.contains ("INIT ERROR")) << messages;
    EXPECT_TRUE (messages.contains ("velmoraSet: 102 arguments given, at most 65 are supported")) << messages;
    // The error comes before anything is posted, so no shortened change is left in the queue.
    EXPECT_TRUE (instrument.engine.takeQueue().isEmpty());

    // The most the body takes still works.
    strings.removeRange (63, 100);
    // 63 strings remain, as removeRange limits its count to what stands after index 63. Together
    // with the channel and the property name that is exactly 65 arguments.
    WidgetInstrument most (makeWidgets (standardWidgets), "velmoraSet \"gain\", \"text\", " + strings.joinIntoString (", "), "i 1 0 0.01");
    most.engine.perform (1);
    EXPECT_EQ (most.engine.takeQueue().size(), 1);
}

TEST (WidgetIdentifierOpcodes, GetReadsThePublishedTree)
{
    // The host sees an instrument's results only through channels, so each read is written to one,
    // with arrays first flattened to text by sprintf. iText starts with length 1 to show whether
    // the numeric read of a text property resizes it. The tripled backslashes leave \" in the
    // orchestra, so the filter that reaches the opcode is type("rslider").
    WidgetInstrument instrument (makeWidgets (standardWidgets),
                                 "iBounds[] velmoraGet \"gain\", \"bounds\"\n"
                                 "iRange[] velmoraGet \"gain\", \"range\"\n"
                                 "iColour[] velmoraGet \"gain\", \"fontColour\"\n"
                                 "iText[] init 1\niText[] velmoraGet \"gain\", \"text\"\n"
                                 "Sitems[] velmoraGet \"choice\", \"text\"\n"
                                 "iLeft velmoraGet \"gain\", \"left\"\n"
                                 "iMissing velmoraGet \"nobody\", \"left\"\n"
                                 "Stype velmoraGet \"gain\", \"type\"\n"
                                 "Snone velmoraGet \"nobody\", \"type\"\n"
                                 "Schannels[] velmoraGetWidgetChannels\n"
                                 "Ssliders[] velmoraGetWidgetChannels \"type(\\\"rslider\\\")\"\n"
                                 "Sbounds sprintf \"%d %d %d %d\", iBounds[0], iBounds[1], iBounds[2], iBounds[3]\nchnset Sbounds, \"bounds\"\n"
                                 "Srange sprintf \"%g %g %g %g %g\", iRange[0], iRange[1], iRange[2], iRange[3], iRange[4]\nchnset Srange, \"range\"\n"
                                 "Scolour sprintf \"%d %d %d %d\", iColour[0], iColour[1], iColour[2], iColour[3]\nchnset Scolour, \"colour\"\n"
                                 "chnset lenarray(iText), \"textLength\"\n"
                                 "Sitem sprintf \"%d %s %s\", lenarray(Sitems), Sitems[0], Sitems[2]\nchnset Sitem, \"items\"\n"
                                 "chnset iLeft, \"left\"\nchnset iMissing, \"missing\"\nchnset Stype, \"type\"\nchnset Snone, \"none\"\n"
                                 "Sall sprintf \"%d %s %s %s %s\", lenarray(Schannels), Schannels[0], Schannels[1], Schannels[2], Schannels[3]\nchnset Sall, \"channels\"\n"
                                 "Sfiltered sprintf \"%d %s\", lenarray(Ssliders), Ssliders[0]\nchnset Sfiltered, \"filtered\"\n",
                                 "i 1 0 0.001");
    instrument.engine.perform (1);
    auto& e = instrument.engine;
    EXPECT_EQ (e.text ("bounds"), "10 20 100 30");
    EXPECT_EQ (e.text ("range"), "0 1 0.25 0.5 0.01");
    EXPECT_EQ (e.text ("colour"), "17 34 51 255");
    EXPECT_EQ (e.control ("textLength"), 1.0) << "a numeric read of \"text\" leaves the array alone";
    EXPECT_EQ (e.text ("items"), "3 one three");
    // "left" is not declared by name: it is the first number of bounds(10, 20, 100, 30).
    EXPECT_EQ (e.control ("left"), 10.0);
    EXPECT_EQ (e.control ("missing"), 0.0);
    EXPECT_EQ (e.text ("type"), "rslider");
    EXPECT_EQ (e.text ("none"), "");
    // Channels come in tree order, and the xypad gives both of its own, so three widgets list four
    // names.
    EXPECT_EQ (e.text ("channels"), "4 gain choice x y");
    EXPECT_EQ (e.text ("filtered"), "1 gain");
}

TEST (WidgetIdentifierOpcodes, PerformanceReadsFollowRepublishedChanges)
{
    // ValueTree objects are handles to shared data. Keeping this one lets the test change the same
    // tree that the engine was given.
    auto widgets = makeWidgets (standardWidgets);
    WidgetInstrument instrument (widgets, "kLeft velmoraGet \"gain\", \"left\"\nchnset kLeft, \"left\"\n"
                                          "kv, kt velmoraGet \"gain\"\nchnset kt, \"trigger\"\n");
    instrument.engine.perform (1);
    EXPECT_EQ (instrument.engine.control ("left"), 10.0);

    // The live tree changes on the message thread; the opcodes see it once it is published.
    setWidgetNumberProperty (widgets.getChild (0), VelmoraIds::left, 55.0f);
    // A further period without publishing must still read 10, which shows that the opcode does not
    // look at the live tree.
    instrument.engine.perform (1);
    EXPECT_EQ (instrument.engine.control ("left"), 10.0);
    instrument.engine.republish();
    instrument.engine.perform (1);
    EXPECT_EQ (instrument.engine.control ("left"), 55.0);
}

TEST (WidgetIdentifierOpcodes, CreateAddsAWidgetOnceAndWritesItsValue)
{
    auto widgets = makeWidgets (standardWidgets);
    // The second line repeats the channel "cut" with other bounds and another value and must
    // change nothing. The label names no channel and gets a default one.
    WidgetInstrument instrument (widgets,
                                 "velmoraCreate \"rslider\", \"bounds(0, 0, 50, 50), channel(\\\"cut\\\"), range(0, 10, 4)\"\n"
                                 "velmoraCreate \"rslider\", \"bounds(9, 9, 9, 9), channel(\\\"cut\\\"), range(0, 10, 8)\"\n"
                                 "velmoraCreate \"label\", \"bounds(0, 0, 5, 5)\"\n"
                                 "Schannels[] velmoraGetWidgetChannels\nchnset lenarray(Schannels), \"count\"\n",
                                 "i 1 0 0.001");
    instrument.engine.perform (1);

    // Run at init on the message thread, so appended at once.
    ASSERT_EQ (widgets.getNumChildren(), 5);
    // New widgets are appended, so the first one created follows the three standard ones at index
    // 3. Its value is the third number of its range, 4; an 8 would mean that the repeated create
    // had overwritten it.
    const auto cut = widgets.getChild (3);
    EXPECT_EQ (cut.getType().toString(), "cut");
    EXPECT_EQ (getWidgetNumberProperty (cut, VelmoraIds::value), 4.0f);
    EXPECT_EQ (instrument.engine.control ("cut"), 4.0);
    // Four standard channels, "cut" and the label's default channel make six, counted in the same
    // init pass that created the last two.
    EXPECT_EQ (instrument.engine.control ("count"), 6.0);

    // Empty texts fail the instance: its init pass ends there.
    WidgetInstrument empty (makeWidgets (standardWidgets), "velmoraCreate \"\", \"bounds(0, 0, 5, 5)\"\nchnset 1, \"after\"", "i 1 0 0.001");
    empty.engine.perform (1);
    EXPECT_EQ (empty.engine.control ("after"), 0.0);
}

TEST (WidgetIdentifierOpcodes, CreateOffTheMessageThreadHandsTheWidgetOver)
{
    auto widgets = makeWidgets (standardWidgets);
    // The score has only an f 0 statement, which keeps the performance going without starting a
    // note. No widget is created until instr 2 is added below.
    WidgetInstrument instrument (widgets, "", "f 0 3600");
    const char* orchestra = "instr 2\nvelmoraCreate \"rslider\", \"channel(\\\"late\\\")\"\nvelmoraCreate \"rslider\", \"channel(\\\"late\\\")\"\nendin\n";
    ASSERT_EQ (instrument.engine.engine.CompileOrc (orchestra), 0);
    // This only schedules the note. Its init pass, and with it both creates, runs inside the next
    // perform, which is called on the audio thread.
    instrument.engine.engine.ReadScore ("i 2 0 0.001");

    std::thread audio ([&]
                       { instrument.engine.perform (3); });
    // The join comes before the tree is looked at, so the two threads never use it at the same
    // time.
    audio.join();
    EXPECT_EQ (widgets.getNumChildren(), 3) << "the audio thread never touches the live tree";

    // The handed-over widget is appended by the message thread, which needs a running dispatch
    // loop to do so; 200 is the time in milliseconds.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    ASSERT_EQ (widgets.getNumChildren(), 4) << "the second create saw the first one's handed-over node";
    EXPECT_EQ (widgets.getChild (3).getType().toString(), "late");
}

// Posted at every control period, every form keeps one entry per change: the latest numbers,
// the latest text, one bracket around the latest table number. A value keeps its first place.
TEST (WidgetIdentifierOpcodes, PostsAtEveryControlPeriodKeepOneEntryPerChange)
{
    // kx counts the periods, so the number in each entry tells which period's post survived. Plain
    // posts move to the end when replaced, but as all are posted again in code order each period,
    // they finish in that order.
    WidgetInstrument instrument (makeWidgets (standardWidgets),
                                 "kx init 0\nkx += 1\n"
                                 "velmoraSetValue \"gain\", kx\n"
                                 "velmoraSet 1, \"gain\", \"bounds\", kx, 2, 3, 4\n"
                                 "kArray[] init 2\nkArray[0] = kx\nkArray[1] = -kx\n"
                                 "velmoraSet 1, \"x\", \"range\", kArray\n"
                                 "Stext sprintfk \"bounds(%d, 0, 10, 10)\", kx\n"
                                 "velmoraSet 1, \"choice\", Stext\n"
                                 "velmoraSet 1, \"table1\", \"tableNumber\", kx\n"
                                 "velmoraSet 1, \"choice\", \"text\", \"one\", \"two\"\n");
    ASSERT_TRUE (instrument.engine.perform (100));

    EXPECT_EQ (instrument.engine.takeQueue(), (juce::StringArray{ "gain.value=100.0 (replaceable)", "gain.bounds=[100.0,2.0,3.0,4.0]", "x.range=[100.0,-100.0]",
                                                                  "choice.text:bounds(100, 0, 10, 10)='bounds(100, 0, 10, 10)'",
                                                                  "table1.update=true", "table1.tableNumber=[100.0]", "table1.update=false", "choice.text=['one','two']" }));

    // Six opcodes leave eight entries, the table number taking three of them. Another three
    // periods must give eight again, not 24.
    ASSERT_TRUE (instrument.engine.perform (3));
    EXPECT_EQ (instrument.engine.takeQueue().size(), 8) << "after a take the queue fills again";
}

// Widgets made at init on the message thread are copied for other threads once, afterwards, not
// once each; each counts at once, so widgets without a channel get default channels of their own.
TEST (WidgetIdentifierOpcodes, CreatingManyWidgetsAtInitCopiesTheTreeOnce)
{
    // Three standard widgets and 50 created ones make the 53 expected below, both as children and
    // as distinct channels.
    auto widgets = makeWidgets (standardWidgets);
    WidgetInstrument instrument (widgets,
                                 "icount = 0\nwhile icount < 50 do\n"
                                 "  velmoraCreate \"rslider\", \"bounds(0, 0, 10, 10)\"\n"
                                 "  icount += 1\nod\n",
                                 "i 1 0 0.001");
    instrument.engine.perform (1);

    ASSERT_EQ (widgets.getNumChildren(), 53);
    // Repeated names are not added, so the size reaches 53 only if no two widgets share a channel.
    juce::StringArray channels;
    for (const auto& child : widgets)
        channels.addIfNotAlreadyThere (getWidgetStringProperty (child, VelmoraIds::channel));
    EXPECT_EQ (channels.size(), 53) << channels.joinIntoString (" ");

    // What the engine's thread reads, which never makes a copy.
    const auto copied = [&instrument]
    {
        int children = 0;
        // The thread is joined within the same statement, so children is written before it is
        // returned and the captured reference stays valid.
        std::thread ([&]
                     { children = PublishedWidgetTree::Reader (instrument.engine.published).getTree().getNumChildren(); })
            .join();
        return children;
    };

    // The live tree already has 53 children here, while the other thread still gets the copy with
    // the three published at the start.
    EXPECT_EQ (copied(), 3) << "no copy was made per widget";
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (copied(), 53) << "the message thread's next turn copies them all";
}
