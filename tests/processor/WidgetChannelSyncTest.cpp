/*
 * Checks the two ways an instrument changes widgets. Polling, through updateWidgetsFromChannels,
 * compares the engine's channels with the widget tree and writes what differs; the queue holds
 * posted entries until a timer or applyQueuedWidgetUpdates applies them. Most tests load a small
 * document with LoadedWidgets, set channels or post entries, run an update and read the widget's
 * node. ChangeRecorder notes the property changes a node announces and HostRecorder what the host
 * parameter reports, so a value written again can be told from one left alone. A recorder hears
 * only what follows its construction, so where a test creates it decides which changes count.
 */
#include "WidgetSyncFixtures.h"

#include "model/ChangeRecorder.h"
#include "model/IdentifierDispatch.h"
#include "opcodes/WidgetUpdateQueue.h"
#include "processor/WidgetChannelSync.h"

#include <limits>

namespace
{
/** How often the node's listeners heard of the property. */
int countOf (const ChangeRecorder& recorder, const juce::String& property)
{
    int n = 0;

    for (const auto& change : recorder.changes)
        n += change == property ? 1 : 0;

    return n;
}

// Takes the engine's handle afresh at each call, so it reads the engine that is loaded now.
juce::String stringChannel (const LoadedWidgets& loaded, const juce::String& name)
{
    return readStringChannel (loaded.engine().GetCsound(), name);
}

// The channel is what ties an entry to its widget. The identifier is a plain name, a name with an
// index such as "colour:0", or, with isIdentifierText, the whole text to parse. The replaceable
// flag stays at its default; tests that want coalescing set it themselves.
QueuedWidgetUpdate entry (const juce::String& channel, const juce::String& identifier, const juce::var& value,
                          bool isIdentifierText = false)
{
    QueuedWidgetUpdate update;
    update.identifier = identifier;
    update.channel = channel;
    update.value = value;
    update.isIdentifierText = isIdentifierText;
    return update;
}

// Several numbers travel as one var holding an array, the form in which "bounds" and the colours
// are posted. The return converts the array into that var.
juce::var numbers (std::initializer_list<double> values)
{
    juce::Array<juce::var> elements;

    for (auto v : values)
        elements.add (v);

    return elements;
}

// With constant arguments chnset runs at the note's init pass only, so starting the note writes
// each channel once and values the test sets later stay. Each number differs from where its widget
// starts (gain from 0.2 to 0.7, the pad from 1 to 3 and 4, the band from 0.2:0.8 to 0.1 and 0.9),
// so a widget that was not polled shows up.
const char* const instrumentWritingChannels = R"(ksmps = 32
nchnls = 2
0dbfs = 1
instr 1
    chnset 0.7, "gain"
    chnset 3, "padX"
    chnset 4, "padY"
    chnset 0.1, "low"
    chnset 0.9, "high"
    chnset 5, "stepA"
    chnset 6, "stepB"
    chnset "hello", "title"
endin)";
} // namespace

// Covers each shape of polled widget: one value, two values on two channels, a range, and text.
// The note lasts 3600 seconds so that it is still playing while blocks are rendered.
TEST (WidgetChannelSync, PollingMovesWidgetsToTheChannelsAnInstrumentWrites)
{
    LoadedWidgets loaded ("form size(400, 400) guiRefresh(4)\n"
                          "rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.2)\n"
                          "xypad name(\"pad\") channel(\"padX\", \"padY\") rangeX(0, 10, 1) rangeY(0, 10, 1)\n"
                          "hrange name(\"band\") channel(\"low\", \"high\") range(0, 1, 0.2:0.8)\n"
                          "eventsequencer name(\"steps\") channel(\"stepA\", \"stepB\")\n"
                          "label name(\"title\") channel(\"title\") channelType(\"string\")",
                          instrumentWritingChannels, "i 1 0 3600");
    auto& processor = *loaded.processor;
    ASSERT_TRUE (processor.csdCompiledWithoutError());
    // The kind of value the node holds decides which kind of channel is read, so the label needs a
    // text value before the first update.
    setWidgetProperty (loaded.node ("title"), VelmoraIds::value, "old text");
    const auto gain = loaded.node ("gain");

    // The audio path asks for the update; the message thread carries it out.
    renderInBlocks (processor, 4096, 256);
    // Only gain is waited for; the checks below count on the same update having moved the other
    // widgets too.
    ASSERT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (gain, VelmoraIds::value) == 0.7f; }));

    // A widget with several channels has one node, named after its first channel, so both of the
    // pad's values are found under "padX".
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("padX"), VelmoraIds::valueX), 3.0f);
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("padX"), VelmoraIds::valueY), 4.0f);
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("low"), VelmoraIds::minValue), 0.1f);
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("low"), VelmoraIds::maxValue), 0.9f);
    EXPECT_EQ (getWidgetStringProperty (loaded.node ("title"), VelmoraIds::value), "hello") << "a text value reads the string channel";
    EXPECT_NE (getWidgetNumberProperty (loaded.node ("stepA"), VelmoraIds::value), 5.0f) << "an event sequencer is never polled";

    // A value equal to its channel's is left alone; the XY pad writes both, only the changed one notifies.
    ChangeRecorder gainChanges (gain), padChanges (loaded.node ("padX"));
    // The pad already holds 4 here. Writing the same number again is no change, because polling
    // compares values and does not look at whether a channel was written.
    loaded.setChannel ("padY", 4.0);
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (gainChanges.changes.size(), 0);
    EXPECT_EQ (padChanges.changes.size(), 0);

    // Now 6 differs from the 4 held, while padX is still 3: the list must name "valueY" alone.
    loaded.setChannel ("padY", 6.0);
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (padChanges.changes, juce::StringArray ("valueY"));
}

// The node keeps its value as a float, the channel keeps a double, and the comparison is made
// without rounding the channel first. A number that a float cannot hold exactly therefore stays
// "different" until something writes the rounded number back to the channel.
TEST (WidgetChannelSync, PollingComparesTheChannelWithTheFloatValue)
{
    LoadedWidgets loaded ("rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)");
    auto& processor = *loaded.processor;
    const auto gain = loaded.node ("gain");

    // 0.1 as a double is not 0.1 as a float, so it counts as a change at every update.
    loaded.setChannel ("gain", 0.1);
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.1f);

    // Both recorders start after the first update, when the node already holds 0.1f. The next
    // update still finds the double 0.1 different and tells the host, but the node is given what
    // it has, so it announces nothing.
    ChangeRecorder changes (gain);
    HostRecorder host (*loaded.parameter ("gain").hostParameter);
    loaded.setChannel ("CSOUND_GESTURES", 1.0);
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value 0.100", "end" }));
    EXPECT_EQ (loaded.channel ("gain"), (double) 0.1f) << "the host parameter wrote the channel again, as a float";

    // From then on the channel holds the widget's own value: nothing more to tell.
    processor.updateWidgetsFromChannels();
    // Still the three events of the update before: the channel now holds 0.1f, equal to the node,
    // so no second gesture is made.
    EXPECT_EQ (host.events.size(), 3u);
    EXPECT_EQ (changes.changes.size(), 0);

    // An "hrange" whose channels both hold 0 is set to 0 and 0.
    LoadedWidgets range ("hrange name(\"band\") channel(\"low\", \"high\") range(0, 1, 0.2:0.8)");
    range.setChannel ("low", 0.0);
    range.setChannel ("high", 0.0);
    range.processor->updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetNumberProperty (range.node ("low"), VelmoraIds::minValue), 0.0f);
    EXPECT_EQ (getWidgetNumberProperty (range.node ("low"), VelmoraIds::maxValue), 0.0f);
}

// An identChannel carries identifier text. Polling parses it into the widget's properties and then
// empties the channel, so that the same text is not applied at each update.
TEST (WidgetChannelSync, IdentifierTextThroughTheIdentChannelChangesTheWidget)
{
    const char* const orchestra = R"csd(ksmps = 32
nchnls = 2
0dbfs = 1
instr 1
    chnset "bounds(20, 30, 40, 50) visible(0)", "gainIdent"
endin)csd";
    LoadedWidgets loaded ("form size(400, 400)\n"
                          "rslider name(\"gain\") channel(\"gain\") identChannel(\"gainIdent\") bounds(0, 0, 10, 10)\n"
                          "button name(\"top\") channel(\"top\") identChannel(\"topIdent\")",
                          orchestra, "i 1 0 3600");
    auto& processor = *loaded.processor;
    const auto gain = loaded.node ("gain");
    // Nothing has been rendered in this test, so the load itself must have run the init pass.
    // Without this check, a channel that was never written would also satisfy the "emptied once
    // applied" check below.
    ASSERT_EQ (stringChannel (loaded, "gainIdent"), "bounds(20, 30, 40, 50) visible(0)") << "the instrument's init pass ran";

    ChangeRecorder changes (gain);
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetBounds (gain), juce::Rectangle<int> (20, 30, 40, 50));
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::visible), 0.0f);
    EXPECT_EQ (stringChannel (loaded, "gainIdent"), "") << "the channel is emptied once applied";
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::update), 0.0f);

    // "toFront()" brings the widget forward by changing its "toFront".
    const auto top = loaded.node ("top");
    // The engine's function takes a pointer to non-const characters, hence the cast on the
    // literal.
    loaded.engine().SetStringChannel ("topIdent", const_cast<char*> ("toFront()"));
    processor.updateWidgetsFromChannels();
    EXPECT_TRUE (top.hasProperty (VelmoraIds::toFront));
    EXPECT_EQ (stringChannel (loaded, "topIdent"), "");

    // Text equal to the widget's last message is neither applied nor emptied; "update" 1 goes back to 0.
    setWidgetProperty (gain, VelmoraIds::identChannelMessage, "visible(1)");
    setWidgetProperty (gain, VelmoraIds::update, 1);
    // The widget has been at visible 0 since the first text. Had "visible(1)" been applied, the
    // property would read 1 below, so the 0 there shows that the repeated message was skipped.
    loaded.engine().SetStringChannel ("gainIdent", const_cast<char*> ("visible(1)"));
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::visible), 0.0f);
    EXPECT_EQ (stringChannel (loaded, "gainIdent"), "visible(1)");
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::update), 0.0f);
}

// The limit counts bytes while juce::String counts characters. The first text is plain ASCII, one
// byte to a character, so the byte limit can be used directly as the end of substring.
TEST (WidgetChannelSync, StringChannelsAreReadCutAtTheirLimit)
{
    LoadedWidgets loaded ("form size(100, 100)");
    auto* csound = loaded.engine().GetCsound();

    const auto longText = juce::String::repeatedString ("abcdefgh", 1000);
    loaded.engine().SetStringChannel ("long", const_cast<char*> (longText.toRawUTF8()));
    EXPECT_EQ (readStringChannel (csound, "long"), longText.substring (0, maxStringChannelBytes));

    // A cut inside a character keeps the whole characters before it.
    const auto accented = juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 10);
    loaded.engine().SetStringChannel ("accented", const_cast<char*> (accented.toRawUTF8()));
    // Each accented character takes two bytes in UTF-8. A limit of 5 holds two of them in 4 bytes;
    // the fifth byte is half of the third character and is left out.
    EXPECT_EQ (readStringChannel (csound, "accented", 5), accented.substring (0, 2));

    EXPECT_EQ (readStringChannel (csound, "missing"), "");
    // Must come after the read above, since it checks that the read left nothing behind: a size of
    // 0 means the engine has no such channel.
    EXPECT_EQ (csoundGetChannelDatasize (csound, "missing"), 0) << "reading creates no channel";
    loaded.setChannel ("number", 3.0);
    EXPECT_EQ (readStringChannel (csound, "number"), "") << "a control channel has no text";
}

// Follows entries from posting to the widget. Posting does not judge them: malformed, unknown and
// valueless entries are queued like the others and are dropped only when the queue is applied.
TEST (WidgetChannelSync, QueuedUpdatesCoalesceAndApplyInQueueMode)
{
    LoadedWidgets loaded ("form size(400, 400) guiMode(\"queue\")\n"
                          "rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)\n"
                          "gentable name(\"table\") channel(\"table\") tableNumber(1)\n"
                          "combobox name(\"files\") channel(\"files\")");
    auto& processor = *loaded.processor;
    auto& queue = getWidgetUpdateQueue (loaded.engine().GetCsound());
    const auto gain = loaded.node ("gain");
    ChangeRecorder gainChanges (gain);

    auto value = entry ("gain", "value", 0.2);
    // Marked replaceable, the second post takes the place of the first: 0.2 and then 0.4 leave one
    // entry that holds 0.4.
    value.replaceable = true;
    postValueUpdate (queue, value);
    value.value = 0.4;
    postValueUpdate (queue, value);
    postWidgetUpdate (queue, entry ("gain", "bounds", numbers ({ 10, 20, 100, 50 })));
    // This does not take the place of the good bounds posted just before. Both are queued, and the
    // one with four numbers decides the result.
    postWidgetUpdate (queue, entry ("gain", "bounds", numbers ({ 1, 2 }))); // malformed: ignored
    postWidgetUpdate (queue, entry ("gain", "colour:0", numbers ({ 255, 0, 0, 255 })));
    postWidgetUpdate (queue, entry ("gain", "fontColour", numbers ({ 0, 0, 255, 255 })));
    postWidgetUpdate (queue, entry ("gain", "visible(0) alpha(0.5)", "visible(0) alpha(0.5)", true));
    postWidgetUpdate (queue, entry ("nowhere", "value", 1.0));
    postWidgetUpdate (queue, entry ("gain", "text", juce::var()));
    postWidgetUpdate (queue, entry ("files", "populate", 1.0));
    // One entry for the value and eight for the posts after it, the ones that will be dropped
    // included.
    ASSERT_EQ (queue.size(), 9) << "the two values are one entry";

    // Nothing happens until the queue timer runs on the message thread.
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.5f);
    ASSERT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return queue.size() == 0; }));

    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.4f);
    EXPECT_EQ (countOf (gainChanges, "value"), 1) << "the widget hears only the latest value";
    EXPECT_EQ (getWidgetBounds (gain), juce::Rectangle<int> (10, 20, 100, 50));
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::visible), 0.0f);
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::alpha), 0.5f);
    EXPECT_EQ (getWidgetStringProperty (gain, VelmoraIds::fontColour), juce::Colours::blue.toString());
    EXPECT_EQ (countOf (gainChanges, "text"), 0) << "an entry without a value is dropped";
    // "populate" is no property of its own: applying it sets "refreshFiles" on the node.
    EXPECT_TRUE (loaded.node ("files").hasProperty (VelmoraIds::refreshFiles));

    // "update" true, the table number, "update" false: applied in that order.
    const auto table = loaded.node ("table");
    ChangeRecorder tableChanges (table);
    // The two "update" entries share channel and identifier but must both survive, in their
    // places. Merging them would lose the bracket around the table number.
    postWidgetUpdate (queue, entry ("table", "update", true));
    postWidgetUpdate (queue, entry ("table", "tableNumber", 3.0));
    postWidgetUpdate (queue, entry ("table", "update", false));
    processor.applyQueuedWidgetUpdates();
    EXPECT_EQ (tableChanges.changes, juce::StringArray ({ "update", "tableNumber", "update" }));
    EXPECT_EQ ((int) table.getProperty (VelmoraIds::tableNumber), 3);
}

// An indexed colour may be stored under another property name than the one posted. The test does
// not spell out that name; it compares the node with one that took the same colour as identifier
// text.
TEST (WidgetChannelSync, QueuedColourOfAnIndexGoesThroughTheColourSetter)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\nrslider name(\"gain\") channel(\"gain\")");
    auto& queue = getWidgetUpdateQueue (loaded.engine().GetCsound());
    const auto gain = loaded.node ("gain");

    // The same colour, set by name through the declaration path, is what "colour:0" must store.
    auto reference = juce::ValueTree (gain.getType());
    // The reference is a separate node that receives copies of the properties. A second ValueTree
    // handle to gain's own node would change along with it, and the comparison would always
    // succeed.
    reference.copyPropertiesFrom (gain, nullptr);
    applyIdentifiers (reference, "colour:0(255, 0, 0, 255)");

    postWidgetUpdate (queue, entry ("gain", "colour:0", numbers ({ 255, 0, 0, 255 })));
    loaded.processor->applyQueuedWidgetUpdates();

    // Guards against an empty success: if neither road stored the colour, the two nodes would
    // still agree. At least one property of the reference must be red.
    bool sawRed = false;

    for (int i = 0; i < reference.getNumProperties(); ++i)
    {
        const auto name = reference.getPropertyName (i);

        // Reports by name and goes on, so one run lists each colour property that differs.
        if (name.toString().containsIgnoreCase ("colour") && reference.getProperty (name) != gain.getProperty (name))
            ADD_FAILURE() << name.toString();

        sawRed = sawRed || reference.getProperty (name).toString() == juce::Colours::red.toString();
    }

    EXPECT_TRUE (sawRed);
}

// The host is told only while CSOUND_GESTURES, cut to a whole number, is 1: 0.5 counts as 0 and
// 1.7 as 1, while 2 is not a request. The widget itself follows its channel in each case.
TEST (WidgetChannelSync, GesturesBracketHostParameterChangesWhenTheInstrumentAsks)
{
    LoadedWidgets loaded ("rslider name(\"gain\") channel(\"gain\") range(0, 10, 5)");
    auto& processor = *loaded.processor;
    auto& holder = loaded.parameter ("gain");
    HostRecorder host (*holder.hostParameter);

    struct Case
    {
        double gestures;
        bool hostHears;
    };

    // Grows by 1 with each case, so each one is a real change. The silent cases use 1, 2 and 3,
    // never the 5 at which the parameter starts, so its value cannot match by chance.
    double next = 1.0;

    for (const auto& c : { Case{ 0.0, false }, Case{ 2.0, false }, Case{ 0.5, false }, Case{ 1.0, true }, Case{ 1.7, true } })
    {
        host.events.clear();
        loaded.setChannel ("CSOUND_GESTURES", c.gestures);
        loaded.setChannel ("gain", next);
        processor.updateWidgetsFromChannels();
        EXPECT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value), (float) next) << c.gestures;

        if (c.hostHears)
            EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value " + juce::String (next / 10.0, 3), "end" })) << c.gestures;
        else
            EXPECT_TRUE (host.events.empty()) << c.gestures;

        EXPECT_FALSE (holder.gestureInProgress);
        // getCurrentValue is in the widget's own range, not 0..1. In the silent cases the widget
        // moves and the parameter stays behind.
        EXPECT_EQ (holder.hostParameter->getCurrentValue() == (float) next, c.hostHears) << "only the host's road sets the parameter";
        next += 1.0;
    }
}

// Polling opens and closes a gesture around each value. A queued value opens one and leaves it
// open, and the next queued value closes it before opening its own.
TEST (WidgetChannelSync, QueuedValuesKeepAGestureOpenInTheProgramsOwnWindow)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\nrslider name(\"gain\") channel(\"gain\") range(0, 10, 5)");
    auto& processor = *loaded.processor;
    // The open gesture belongs to this host type, so the test stops here if it runs as any other.
    ASSERT_EQ ((int) processor.getHostType(), 0) << "no host: the program's own window";
    auto& queue = getWidgetUpdateQueue (loaded.engine().GetCsound());
    auto& holder = loaded.parameter ("gain");
    HostRecorder host (*holder.hostParameter);
    loaded.setChannel ("CSOUND_GESTURES", 1.0);

    loaded.setChannel ("gain", 2.0);
    postValueUpdate (queue, entry ("gain", "value", 2.0));
    processor.applyQueuedWidgetUpdates();
    EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value 0.200" }));
    EXPECT_TRUE (holder.gestureInProgress) << "left open until the next value";

    loaded.setChannel ("gain", 4.0);
    postValueUpdate (queue, entry ("gain", "value", 4.0));
    processor.applyQueuedWidgetUpdates();
    // The "end" comes before the second "begin" and belongs to the gesture of the value 2; the
    // gesture of the value 4 is open again afterwards.
    EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value 0.200", "end", "begin", "value 0.400" }));
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value), 4.0f);

    // Without the instrument's request the host hears nothing.
    loaded.setChannel ("CSOUND_GESTURES", 0.0);
    // Clears the list so that the check below sees this update alone. Not even an "end" arrives
    // for the gesture still open, which is why the test closes it itself.
    host.events.clear();
    postValueUpdate (queue, entry ("gain", "value", 6.0));
    processor.applyQueuedWidgetUpdates();
    EXPECT_TRUE (host.events.empty());

    // Close the gesture the test left open.
    holder.hostParameter->endChangeGesture();
}

// Needs neither engine nor document: the node's type and the position of the channel in its list
// are enough to choose the property. Two-valued widgets map the first and second channel to
// different properties; a plain slider uses "value" even for its second channel.
TEST (WidgetChannelSync, ParameterValuesLandInThePropertyOfTheirChannel)
{
    struct Case
    {
        const char* type;
        const char* channel;
        const char* property;
    };

    for (const auto& c : { Case{ "hrange", "low", "minValue" }, Case{ "hrange", "high", "maxValue" },
                           Case{ "vrange", "high", "maxValue" }, Case{ "xypad", "low", "valueX" },
                           Case{ "xypad", "high", "valueY" }, Case{ "rslider", "high", "value" } })
    {
        juce::ValueTree node ("low");
        node.setProperty (VelmoraIds::type, c.type, nullptr);
        setWidgetProperty (node, VelmoraIds::channel, juce::Array<juce::var>{ "low", "high" });
        applyParameterValueToWidget (node, c.channel, 0.75f);
        EXPECT_EQ ((float) node.getProperty (c.property), 0.75f) << c.type << " " << c.channel;
        // The type, the channel list and the one value just written.
        EXPECT_EQ (node.getNumProperties(), 3) << "no other property is written";
    }
}

// In "polling" mode the asynchronous update applies the queue after the channels: velmoraSet moves
// widgets and brackets a table number, while a polled widget's value follows its channel alone, so
// a value the instrument sets at every period neither fights the channel nor reaches the widget twice.
TEST (WidgetChannelSync, PollingAppliesTheQueueAfterTheChannels)
{
    LoadedWidgets loaded ("form size(400, 400)\n"
                          "rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.2)\n"
                          "gentable name(\"table\") channel(\"table\") tableNumber(1)",
                          "ksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                          "instr 1\n"
                          "  kx init 0\n  kx += 1\n"
                          "  velmoraSet 1, \"gain\", \"bounds\", kx, 20, 100, 30\n"
                          "  velmoraSet 1, \"table\", \"tableNumber\", 2\n"
                          "  velmoraSetValue \"gain\", 0.1\n"
                          "endin",
                          "i 1 0 3600");
    auto& processor = *loaded.processor;
    ASSERT_TRUE (processor.csdCompiledWithoutError());
    // The form names no guiMode and so gets 1, the polling mode this test is about.
    ASSERT_EQ (processor.getGuiMode(), 1);
    const auto gain = loaded.node ("gain");
    ChangeRecorder gainChanges (gain), tableChanges (loaded.node ("table"));
    auto& queue = getWidgetUpdateQueue (loaded.engine().GetCsound());

    // Blocks of 32 samples match ksmps, so this runs exactly ten control periods. The update is
    // then called directly, which keeps the number of periods between updates known.
    renderInBlocks (processor, 32 * 10, 32);
    // One for the bounds, three for the table number with its "update" before and after, and one
    // for the value. Ten periods posted them again and again without adding more.
    EXPECT_EQ (queue.size(), 5) << "one entry per change, however many periods posted";
    processor.handleAsyncUpdate();

    EXPECT_EQ (queue.size(), 0);
    // The instrument passes its period count as the x position, so the bounds tell how many
    // periods have run up to the last post.
    const auto periodsSoFar = getWidgetBounds (gain).getX(); // the load ran the instrument too
    EXPECT_GE (periodsSoFar, 10);
    EXPECT_EQ (getWidgetBounds (gain).getY(), 20);
    EXPECT_EQ (tableChanges.changes, (juce::StringArray{ "update", "tableNumber", "update" }));
    EXPECT_EQ ((int) getWidgetNumberProperty (loaded.node ("table"), VelmoraIds::tableNumber), 2);
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.1f);

    for (int update = 0; update < 3; ++update)
    {
        renderInBlocks (processor, 32 * 10, 32);
        processor.handleAsyncUpdate();
    }

    // Three rounds of ten periods. The exact sum shows that each update applied the newest bounds
    // and not an earlier post.
    EXPECT_EQ (getWidgetBounds (gain).getX(), periodsSoFar + 30);
    EXPECT_EQ (countOf (gainChanges, "value"), 1) << "the value was set once, by polling";
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.1f);
}

// Changes that a full queue had to drop are not lost silently: the console and the log say how many.
TEST (WidgetChannelSync, ChangesAFullQueueDroppedAreReported)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\nrslider name(\"gain\") channel(\"gain\")");
    auto& processor = *loaded.processor;
    auto& queue = getWidgetUpdateQueue (loaded.engine().GetCsound());

    // Each entry names a channel of its own, so none can merge with another: the queue fills at
    // maxEntries and the last 7 are dropped. With the entry for gain below that makes the 8 in the
    // message.
    for (int i = 0; i < WidgetUpdateQueue::maxEntries + 7; ++i)
        postWidgetUpdate (queue, entry ("w" + juce::String (i), "alpha", 0.5));

    postWidgetUpdate (queue, entry ("gain", "alpha", 0.5)); // dropped too
    // Collecting takes the messages away, so this discards what loading and posting wrote. What is
    // found later must come from applying the queue.
    processor.collectConsoleMessages();
    const CapturingLogger log;
    processor.applyQueuedWidgetUpdates();

    const auto expected = "Widget updates lost: 8 changes were dropped";
    EXPECT_TRUE (processor.collectConsoleMessages().contains (expected));
    EXPECT_TRUE (log.lines.joinIntoString ("\n").contains (expected));
    // The only entry that named a real widget was among those dropped, so alpha keeps its starting
    // value.
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::alpha), 1.0f);

    // Reported once; the queue works again.
    postWidgetUpdate (queue, entry ("gain", "alpha", 0.5));
    processor.applyQueuedWidgetUpdates();
    EXPECT_FALSE (processor.collectConsoleMessages().contains ("Widget updates lost"));
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::alpha), 0.5f);
}

// Checks both roads in one load: the form is in queue mode, but the test calls the polling update
// and the queue update itself.
TEST (WidgetChannelSync, NumbersThatAreNotFiniteLeaveWidgetsAsTheyWere)
{
    LoadedWidgets loaded ("form size(400, 400) guiMode(\"queue\")\n"
                          "rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)\n"
                          "hrange name(\"band\") channel(\"low\", \"high\") range(0, 1, 0.2:0.8)");
    auto& processor = *loaded.processor;
    const auto gain = loaded.node ("gain");
    const auto band = loaded.node ("low");
    ChangeRecorder gainChanges (gain), bandChanges (band);
    HostRecorder host (*loaded.parameter ("gain").hostParameter);
    loaded.setChannel ("CSOUND_GESTURES", 1.0);

    // A slider given NaN never settles; the widget keeps its value and the host hears nothing.
    for (const auto bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity() })
    {
        // NaN is unequal to every number, itself included, so a bare comparison with the widget's
        // value would find a change at each update.
        loaded.setChannel ("gain", bad);
        loaded.setChannel ("low", bad);
        // A good number beside a bad one: the range takes both ends or neither, so maxValue must
        // stay at 0.8 and not move to 0.7.
        loaded.setChannel ("high", 0.7);
        processor.updateWidgetsFromChannels();

        EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.5f) << bad;
        EXPECT_EQ (getWidgetNumberProperty (band, VelmoraIds::minValue), 0.2f) << bad;
        EXPECT_EQ (getWidgetNumberProperty (band, VelmoraIds::maxValue), 0.8f) << bad;
    }

    EXPECT_TRUE (gainChanges.changes.isEmpty());
    EXPECT_TRUE (bandChanges.changes.isEmpty());
    EXPECT_TRUE (host.events.empty());

    // Queued changes holding such numbers are dropped; finite ones beside them still apply.
    auto& queue = getWidgetUpdateQueue (loaded.engine().GetCsound());
    auto value = entry ("gain", "value", std::numeric_limits<double>::quiet_NaN());
    value.replaceable = true;
    postValueUpdate (queue, value);
    // One infinite number among four drops the whole entry; the three finite ones are not applied
    // on their own.
    postWidgetUpdate (queue, entry ("gain", "bounds", numbers ({ 10, std::numeric_limits<double>::infinity(), 100, 50 })));
    postWidgetUpdate (queue, entry ("gain", "alpha", std::numeric_limits<double>::quiet_NaN()));
    postWidgetUpdate (queue, entry ("gain", "colour:0", numbers ({ std::numeric_limits<double>::quiet_NaN(), 0, 0, 255 })));
    postWidgetUpdate (queue, entry ("gain", "visible", 0.0));
    processor.applyQueuedWidgetUpdates();

    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.5f);
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::alpha), 1.0f);
    // Of the five entries only the last changes the node, so the bad ones before it neither
    // announced anything nor stopped the queue.
    EXPECT_EQ (gainChanges.changes, juce::StringArray ({ "visible" }));

    // Once the channel holds a number again, the widget follows.
    loaded.setChannel ("gain", 0.25);
    processor.updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetNumberProperty (gain, VelmoraIds::value), 0.25f);
}
