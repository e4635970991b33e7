#include <gtest/gtest.h>

#include "opcodes/WidgetUpdateQueue.h"

#include <csound.hpp>

#include <thread>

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

juce::StringArray describe (const juce::Array<QueuedWidgetUpdate>& entries)
{
    juce::StringArray lines;
    for (const auto& entry : entries)
        lines.add (entry.channel + "." + entry.identifier.toString() + "=" + entry.value.toString());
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

TEST (WidgetUpdateQueue, PlainPostsAreNeverReplaced)
{
    WidgetUpdateQueue queue;
    postWidgetUpdate (queue, propertyUpdate ("value", "gain", 0.2));
    postValueUpdate (queue, valueUpdate ("gain", 0.4));
    postValueUpdate (queue, valueUpdate ("gain", 0.6));
    postWidgetUpdate (queue, propertyUpdate ("value", "gain", 0.8));

    EXPECT_EQ (describe (takeAllWidgetUpdates (queue)),
               (juce::StringArray{ "gain.value=0.2", "gain.value=0.6", "gain.value=0.8" }));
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
