#include "OpcodeTestEngine.h"

#include <csound.hpp>

#include <thread>

using Strings = juce::StringArray;

/** A list as one text, so that a failure shows its lines. */
std::string joined (const juce::StringArray& lines)
{
    return lines.joinIntoString (" | ").toStdString();
}

namespace
{
QueuedWidgetUpdate valueUpdate (const juce::String& channel, const juce::var& value)
{
    return { juce::Identifier ("value"), channel, false, value, true };
}

QueuedWidgetUpdate propertyUpdate (const juce::String& identifier, const juce::String& channel, const juce::var& value)
{
    return { juce::Identifier (identifier), channel, false, value, false };
}

QueuedWidgetUpdate textUpdate (const juce::String& channel, const juce::String& text)
{
    return { juce::Identifier(), channel, true, text, false };
}

QueuedWidgetUpdate numbersUpdate (const juce::String& identifier, const juce::String& channel, std::initializer_list<double> numbers)
{
    juce::Array<juce::var> elements;
    for (auto n : numbers)
        elements.add (n);
    return propertyUpdate (identifier, channel, elements);
}

juce::String describeValue (const juce::var& value)
{
    if (const auto* elements = value.getArray())
    {
        juce::StringArray texts;
        for (const auto& element : *elements)
            texts.add (element.isDouble() && (double) (int) element == (double) element ? juce::String ((int) element) : element.toString());
        return "[" + texts.joinIntoString (",") + "]";
    }

    return value.toString();
}

juce::StringArray describe (const juce::Array<QueuedWidgetUpdate>& entries)
{
    juce::StringArray lines;
    for (const auto& entry : entries)
        lines.add (entry.channel + "." + entry.identifier.toString() + "=" + describeValue (entry.value));
    return lines;
}
} // namespace

TEST (WidgetUpdateQueue, ValuesForOneWidgetCoalesceAtTheFirstPosition)
{
    WidgetUpdateQueue queue;
    postValueUpdate (queue, valueUpdate ("gain", 0.1));
    postWidgetUpdate (queue, { juce::Identifier ("bounds(1, 2, 3, 4)"), "gain", true, "bounds(1, 2, 3, 4)", false });
    postValueUpdate (queue, valueUpdate ("Gain", 0.5));
    postValueUpdate (queue, valueUpdate ("gain", 0.9));

    EXPECT_EQ (describe (takeAllWidgetUpdates (queue)),
               (juce::StringArray{ "gain.value=0.9", "gain.bounds(1, 2, 3, 4)=bounds(1, 2, 3, 4)", "Gain.value=0.5" }));
    EXPECT_EQ (queue.size(), 0);
    EXPECT_TRUE (takeAllWidgetUpdates (queue).isEmpty());
}

// A value post replaces only value posts; a later plain post for the same property replaces the
// earlier one and stands after what was posted in between.
TEST (WidgetUpdateQueue, PlainPostsReplaceOnlyPlainPostsOfTheSameProperty)
{
    WidgetUpdateQueue queue;
    postWidgetUpdate (queue, propertyUpdate ("value", "gain", 0.2));
    postValueUpdate (queue, valueUpdate ("gain", 0.4));
    postValueUpdate (queue, valueUpdate ("gain", 0.6));
    postWidgetUpdate (queue, propertyUpdate ("value", "gain", 0.8));

    EXPECT_EQ (describe (takeAllWidgetUpdates (queue)),
               (juce::StringArray{ "gain.value=0.6", "gain.value=0.8" }));
}

TEST (WidgetUpdateQueue, EngineGlobalHoldsOneQueuePerEngine)
{
    Csound engine;
    auto* handle = engine.GetCsound();
    EXPECT_EQ (findWidgetUpdateQueue (handle), nullptr);

    // A global that exists without a queue gets one on first use.
    engine.CreateGlobalVariable (widgetUpdateQueueGlobalName, sizeof (void*));
    auto& queue = getWidgetUpdateQueue (handle);
    EXPECT_EQ (&getWidgetUpdateQueue (handle), &queue);
    EXPECT_EQ (findWidgetUpdateQueue (handle), &queue);

    postValueUpdate (queue, valueUpdate ("gain", 1.0));
    destroyWidgetUpdateQueue (handle);
    EXPECT_EQ (engine.QueryGlobalVariable (widgetUpdateQueueGlobalName), nullptr);
    EXPECT_EQ (findWidgetUpdateQueue (handle), nullptr);
    EXPECT_EQ (getWidgetUpdateQueue (handle).size(), 0) << "a new queue starts empty";
    destroyWidgetUpdateQueue (handle);
}

TEST (WidgetUpdateQueue, ProducersOnAnotherThreadLoseNothing)
{
    WidgetUpdateQueue queue;
    constexpr int posts = 2000;
    juce::Array<QueuedWidgetUpdate> taken;

    std::thread producer ([&queue]
                          {
        for (int i = 0; i < posts; ++i)
            postWidgetUpdate (queue, propertyUpdate ("tableNumber", "table" + juce::String (i), i)); });

    while (taken.size() < posts)
        taken.addArray (takeAllWidgetUpdates (queue));

    producer.join();

    for (int i = 0; i < posts; ++i)
        ASSERT_EQ ((int) taken[i].value, i) << "posting order is kept";
}

// A poster's kept position finds its entry without a search, but never an entry of another
// widget once the queue has been taken and refilled.
TEST (WidgetUpdateQueue, KeptPositionsNeverOutliveATake)
{
    WidgetUpdateQueue queue;
    WidgetUpdateQueue::ValuePosition gainPosition, cutPosition;
    postValueUpdate (queue, valueUpdate ("gain", 0.1), &gainPosition);
    postValueUpdate (queue, valueUpdate ("cut", 0.2), &cutPosition);
    postValueUpdate (queue, valueUpdate ("gain", 0.3), &gainPosition);
    EXPECT_EQ (describe (takeAllWidgetUpdates (queue)), (juce::StringArray{ "gain.value=0.3", "cut.value=0.2" }));

    postValueUpdate (queue, valueUpdate ("cut", 0.4), &cutPosition);
    postValueUpdate (queue, valueUpdate ("gain", 0.5), &gainPosition);
    postValueUpdate (queue, valueUpdate ("gain", 0.6), &gainPosition);
    EXPECT_EQ (describe (takeAllWidgetUpdates (queue)), (juce::StringArray{ "cut.value=0.4", "gain.value=0.6" }));
}

// Posted again and again, a table number keeps its bracket: "update" entries are told apart by
// their value, so true and false stay two, around the latest number, for each table.
TEST (WidgetUpdateQueue, TableNumbersKeepTheirBracketWhenPostedAgain)
{
    WidgetUpdateQueue queue;
    const auto bracket = [&queue] (const juce::String& table, double number)
    {
        postWidgetUpdate (queue, propertyUpdate ("update", table, true));
        postWidgetUpdate (queue, numbersUpdate ("tableNumber", table, { number }));
        postWidgetUpdate (queue, propertyUpdate ("update", table, false));
    };

    for (int period = 1; period <= 50; ++period)
    {
        bracket ("table1", period);
        bracket ("table2", 100 + period);
    }

    EXPECT_EQ (joined (describe (takeAllWidgetUpdates (queue))), joined (Strings{ "table1.update=1", "table1.tableNumber=[50]", "table1.update=0",
                                                                                  "table2.update=1", "table2.tableNumber=[150]", "table2.update=0" }));

    // An instrument's own "update" numbers are not the bracket's.
    bracket ("table1", 7);
    postWidgetUpdate (queue, numbersUpdate ("update", "table1", { 1 }));
    postWidgetUpdate (queue, numbersUpdate ("update", "table1", { 0 }));
    postWidgetUpdate (queue, numbersUpdate ("update", "table1", { 1 }));
    EXPECT_EQ (joined (describe (takeAllWidgetUpdates (queue))), joined (Strings{ "table1.update=1", "table1.tableNumber=[7]", "table1.update=0", "table1.update=[0]", "table1.update=[1]" }));
}

// Identifier text replaces earlier text for the widget that sets the same identifiers with as many
// arguments, whatever their order and numbers, and keeps text that sets more or other ones.
TEST (WidgetUpdateQueue, IdentifierTextsReplaceTextsOfTheSameIdentifiers)
{
    struct Case
    {
        const char* name;
        Strings posts, expected;
    };

    const Case cases[] = {
        { "moving numbers", { "bounds(1, 2, 3, 4)", "bounds(5, 6, 7, 8)", "bounds(9, 10, 11, 12)" }, { "bounds(9, 10, 11, 12)" } },
        { "another order", { "bounds(1, 2, 3, 4) visible(1)", "visible(0), bounds(5, 6, 7, 8)" }, { "visible(0), bounds(5, 6, 7, 8)" } },
        { "a repeated identifier", { "alpha(0.5) alpha(0.7)", "alpha(0.2)" }, { "alpha(0.2)" } },
        { "more identifiers", { "bounds(1, 2, 3, 4) colour(255, 0, 0)", "bounds(5, 6, 7, 8)" }, { "bounds(1, 2, 3, 4) colour(255, 0, 0)", "bounds(5, 6, 7, 8)" } },
        { "other arguments", { "text(\"a\")", "text(\"a\", \"b\")", "text(\"c\")" }, { "text(\"a\", \"b\")", "text(\"c\")" } },
        { "quoted parentheses", { "text(\"(x)\") alpha(1)", "alpha(0) text(\"y\")" }, { "alpha(0) text(\"y\")" } },
        { "spaces in the name", { "visi ble(1)", "visible(0)" }, { "visible(0)" } },
        { "a blank piece", { " , bounds(1, 2, 3, 4)", "bounds(5, 6, 7, 8) trailing" }, { "bounds(5, 6, 7, 8) trailing" } },
    };

    for (const auto& c : cases)
    {
        WidgetUpdateQueue queue;

        for (const auto& text : c.posts)
            postWidgetUpdate (queue, textUpdate ("gain", text));

        // Other widgets' texts are other widgets' changes.
        postWidgetUpdate (queue, textUpdate ("cut", c.posts[0]));

        Strings expected;
        for (const auto& text : c.expected)
            expected.add ("gain." + text + "=" + text);
        expected.add ("cut." + c.posts[0] + "=" + c.posts[0]);

        EXPECT_EQ (joined (describe (takeAllWidgetUpdates (queue))), joined (expected)) << c.name;
    }
}

// Changes are applied in the order of their latest posts, so a property set by a text and by a
// property post ends as the instrument set it last.
TEST (WidgetUpdateQueue, ReplacedChangesFollowWhatWasPostedBeforeThem)
{
    WidgetUpdateQueue queue;
    postWidgetUpdate (queue, numbersUpdate ("visible", "gain", { 0 }));
    postWidgetUpdate (queue, textUpdate ("gain", "visible(1)"));
    postWidgetUpdate (queue, numbersUpdate ("alpha", "gain", { 0.5 }));
    postWidgetUpdate (queue, numbersUpdate ("visible", "gain", { 0 }));

    const auto taken = takeAllWidgetUpdates (queue);
    EXPECT_EQ (joined (describe (taken)), joined (Strings{ "gain.visible(1)=visible(1)", "gain.alpha=[0.5]", "gain.visible=[0]" }));
    EXPECT_EQ (taken[0].identifier, juce::Identifier ("visible(1)")) << "text gets its Identifier when taken";
}

// Changes that change nothing (no value, a bounds of too few numbers) never replace one that does.
TEST (WidgetUpdateQueue, EmptyChangesReplaceOnlyEmptyChanges)
{
    WidgetUpdateQueue queue;
    postWidgetUpdate (queue, numbersUpdate ("bounds", "gain", { 10, 20, 100, 50 }));
    postWidgetUpdate (queue, numbersUpdate ("bounds", "gain", { 1, 2 }));
    postWidgetUpdate (queue, numbersUpdate ("bounds", "gain", { 3 }));
    postWidgetUpdate (queue, propertyUpdate ("text", "gain", "a"));
    postWidgetUpdate (queue, propertyUpdate ("text", "gain", juce::var()));
    EXPECT_EQ (joined (describe (takeAllWidgetUpdates (queue))), joined (Strings{ "gain.bounds=[10,20,100,50]", "gain.bounds=[3]", "gain.text=a", "gain.text=" }));

    postWidgetUpdate (queue, numbersUpdate ("bounds", "gain", { 1, 2 }));
    postWidgetUpdate (queue, numbersUpdate ("bounds", "gain", { 10, 20, 100, 50 }));
    postWidgetUpdate (queue, numbersUpdate ("bounds", "gain", { 11, 21, 101, 51 }));
    EXPECT_EQ (joined (describe (takeAllWidgetUpdates (queue))), joined (Strings{ "gain.bounds=[1,2]", "gain.bounds=[11,21,101,51]" }));
}

// The queue keeps arrays of its own: a poster that changes its array afterwards changes nothing
// queued, and what is taken is no array the queue goes on filling.
TEST (WidgetUpdateQueue, ArraysAreTheQueuesOwn)
{
    WidgetUpdateQueue queue;
    juce::var numbers (juce::Array<juce::var>{ 1.0, 2.0 });
    postWidgetUpdate (queue, propertyUpdate ("range", "gain", numbers));
    numbers[0] = 9.0;

    const auto first = takeAllWidgetUpdates (queue);
    ASSERT_EQ (first.size(), 1);
    EXPECT_EQ (describeValue (first[0].value).toStdString(), "[1,2]");

    // Posted through the queue's own storage, again and again, across takes.
    for (int round = 0; round < 3; ++round)
        queue.postArray (juce::Identifier ("range"), "gain", 3, [round] (int i)
                         { return juce::var (round * 10 + i); });

    const auto second = takeAllWidgetUpdates (queue);
    queue.postArray (juce::Identifier ("range"), "gain", 1, [] (int)
                     { return juce::var (-1); });
    EXPECT_EQ (describeValue (second[0].value).toStdString(), "[20,21,22]");
    EXPECT_EQ (describeValue (first[0].value).toStdString(), "[1,2]");
    EXPECT_EQ (joined (describe (takeAllWidgetUpdates (queue))), joined (Strings{ "gain.range=[-1]" }));
}

// An instrument that keeps posting to new channels fills the queue up to its bound; what does
// not fit is counted, once, and the queue takes posts again after a take.
TEST (WidgetUpdateQueue, AFullQueueDropsAndCountsWhatDoesNotFit)
{
    WidgetUpdateQueue queue;
    constexpr int surplus = 100;

    for (int i = 0; i < WidgetUpdateQueue::maxEntries + surplus; ++i)
        postWidgetUpdate (queue, numbersUpdate ("bounds", "w" + juce::String (i), { (double) i, 0, 10, 10 }));

    EXPECT_EQ (queue.size(), WidgetUpdateQueue::maxEntries);
    EXPECT_FALSE (queue.post (numbersUpdate ("bounds", "another", { 1, 2, 3, 4 })));
    EXPECT_TRUE (queue.post (numbersUpdate ("bounds", "w0", { 5, 6, 7, 8 }))) << "a queued change is still replaced";
    EXPECT_EQ (queue.takeDroppedCount(), surplus + 1);
    EXPECT_EQ (queue.takeDroppedCount(), 0);

    const auto taken = takeAllWidgetUpdates (queue);
    ASSERT_EQ (taken.size(), WidgetUpdateQueue::maxEntries);
    EXPECT_EQ (taken.getLast().channel, "w0");
    EXPECT_TRUE (queue.post (numbersUpdate ("bounds", "another", { 1, 2, 3, 4 })));
    EXPECT_EQ (queue.size(), 1);
}
