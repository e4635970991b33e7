#include <gtest/gtest.h>

#include "opcodes/PublishedWidgetTree.h"

#include <atomic>
#include <thread>

namespace
{
/** A form of thousands of widgets, which takes milliseconds to copy. */
juce::ValueTree makeLargeTree()
{
    juce::ValueTree live ("VelmoraWidgetData");

    for (int i = 0; i < 10000; ++i)
    {
        juce::ValueTree widget ("w" + juce::String (i));

        for (int p = 0; p < 60; ++p)
            widget.setProperty ("p" + juce::String (p), p, nullptr);

        live.appendChild (widget, nullptr);
    }

    return live;
}
} // namespace

// A reader on another thread always sees a whole published copy, while the message thread keeps
// changing the live tree and publishing; replaced copies are freed once no reader holds them.
TEST (PublishedWidgetTree, ReadersSeeWholeCopiesWhileTheTreeChanges)
{
    juce::ValueTree live ("VelmoraWidgetData");
    juce::ValueTree widget ("gain");
    widget.setProperty ("left", 0, nullptr);
    widget.setProperty ("right", 0, nullptr);
    live.appendChild (widget, nullptr);

    PublishedWidgetTree published;
    published.attach (live);

    std::atomic<bool> stop{ false };
    std::atomic<int> torn{ 0 }, reads{ 0 };

    std::thread reader ([&]
                        {
                            while (! stop.load())
                            {
                                const PublishedWidgetTree::Reader read (published);
                                const auto node = read.findWidget ("gain");
                                if (node.isValid() && (int) node.getProperty ("left") != (int) node.getProperty ("right"))
                                    ++torn;
                                ++reads;
                            } });

    for (int i = 1; i <= 2000; ++i)
    {
        // Both properties change together on the live tree, then the copy is published.
        widget.setProperty ("left", i, nullptr);
        widget.setProperty ("right", i, nullptr);
        published.publish();
    }

    while (reads.load() < 1000)
        std::this_thread::yield();

    stop = true;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
    const PublishedWidgetTree::Reader last (published);
    EXPECT_EQ ((int) last.findWidget ("gain").getProperty ("left"), 2000);
    EXPECT_FALSE (last.findWidget ("other").isValid());
}

// A change of the live tree is published on the message thread's next turn without being asked.
TEST (PublishedWidgetTree, ChangesArePublishedByTheMessageThread)
{
    juce::ValueTree live ("VelmoraWidgetData");
    PublishedWidgetTree published;
    published.attach (live);

    live.appendChild (juce::ValueTree ("late"), nullptr);
    EXPECT_FALSE (PublishedWidgetTree::Reader (published).findWidget ("late").isValid());

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (PublishedWidgetTree::Reader (published).findWidget ("late").isValid());
}

// Many changes before the message thread's turn are published together; changes after that
// publication are published again at the next turn.
TEST (PublishedWidgetTree, ChangesAfterAPublicationArePublishedAgain)
{
    juce::ValueTree live ("VelmoraWidgetData");
    live.appendChild (juce::ValueTree ("gain"), nullptr);
    PublishedWidgetTree published;
    published.attach (live);
    auto gain = live.getChild (0);

    for (int round = 1; round <= 3; ++round)
    {
        for (int i = 0; i <= round * 100; ++i)
            gain.setProperty ("value", i, nullptr);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ ((int) PublishedWidgetTree::Reader (published).findWidget ("gain").getProperty ("value"), round * 100) << round;
    }
}

// A form of thousands of widgets takes milliseconds to copy. Changed at every turn, as polling
// changes it while an instrument moves its values, it must not be copied at every turn (with turns
// shorter than a copy the window would do little else); and its last change must still be published.
TEST (PublishedWidgetTree, ALargeTreeChangedAtEveryTurnLeavesTheMessageThreadFreeAndEndsPublished)
{
    auto live = makeLargeTree();

    const auto copyStart = juce::Time::getMillisecondCounterHiRes();
    juce::ignoreUnused (live.createCopy());
    ASSERT_GT (juce::Time::getMillisecondCounterHiRes() - copyStart, 2.0) << "the tree is too small to show the wait";

    PublishedWidgetTree published;
    published.attach (live);
    auto first = live.getChild (0);
    const auto publishedValue = [&]
    { return (int) PublishedWidgetTree::Reader (published).findWidget ("w0").getProperty ("value", -1); };

    constexpr int rounds = 30;
    int publishedInItsTurn = 0;

    for (int round = 1; round <= rounds; ++round)
    {
        first.setProperty ("value", round, nullptr);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        if (publishedValue() == round)
            ++publishedInItsTurn;
    }

    // Copied at every turn, each round would see its own change published.
    EXPECT_LE (publishedInItsTurn, rounds / 2);

    for (int wait = 0; wait < 100 && publishedValue() != rounds; ++wait)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_EQ (publishedValue(), rounds);
}

namespace
{
juce::ValueTree widgetWithChannel (const juce::String& channel)
{
    juce::ValueTree widget (channel);
    widget.setProperty ("channel", juce::Array<juce::var>{ channel }, nullptr);
    return widget;
}

/** What another thread, which never copies, sees of the tree. */
struct SeenElsewhere
{
    SeenElsewhere (const PublishedWidgetTree& published, const juce::String& channel)
    {
        std::thread ([&]
                     {
                         const PublishedWidgetTree::Reader reader (published);
                         copied = reader.getTree().getNumChildren();
                         inCopy = reader.findWidget (channel.toRawUTF8()).isValid();
                         known = published.hasWidgetWithChannel (channel);
                         counted = published.countWidgets(); })
            .join();
    }

    int copied = 0, counted = 0;
    bool inCopy = false, known = false;
};
} // namespace

// Widgets added one after another on the message thread (an instrument's init pass making its
// widgets) are not copied once each: the copy is made once, by the first reader of the tree there;
// until then every thread knows the added widgets by their channels and counts them.
TEST (PublishedWidgetTree, WidgetsAddedOnTheMessageThreadAreCopiedOnce)
{
    juce::ValueTree live ("VelmoraWidgetData");
    live.appendChild (widgetWithChannel ("gain"), nullptr);
    PublishedWidgetTree published;
    published.attach (live);

    for (int i = 0; i < 100; ++i)
        published.addWidget (widgetWithChannel ("made" + juce::String (i)));

    EXPECT_EQ (live.getNumChildren(), 101);
    EXPECT_EQ (published.countWidgets(), 101);

    const SeenElsewhere elsewhere (published, "made99");
    EXPECT_EQ (elsewhere.copied, 1) << "no copy per added widget";
    EXPECT_TRUE (elsewhere.known);
    EXPECT_EQ (elsewhere.counted, 101);
    EXPECT_FALSE (SeenElsewhere (published, "other").known);

    EXPECT_EQ (PublishedWidgetTree::Reader (published).getTree().getNumChildren(), 101) << "a reader here copies first";
    EXPECT_TRUE (SeenElsewhere (published, "made0").inCopy);
}

// A widget handed over from the engine's thread counts as a widget from then on: also once the
// message thread has appended it while the copy that would hold it waits (after a slow copy).
TEST (PublishedWidgetTree, AHandedOverWidgetCountsWhileItsCopyWaits)
{
    auto live = makeLargeTree();

    PublishedWidgetTree published;
    published.attach (live); // a slow copy: the next one waits
    bool sawTheWait = false;

    // A busy machine may make the wait pass before the message thread's turn; then the copy comes
    // at once and the case is tried again (that copy is slow too).
    for (int attempt = 0; attempt < 10 && ! sawTheWait; ++attempt)
    {
        const auto channel = "late" + juce::String (attempt);
        std::thread ([&]
                     { published.addWidget (widgetWithChannel (channel)); })
            .join();
        EXPECT_TRUE (SeenElsewhere (published, channel).known) << "handed over";

        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        if (! live.getChildWithName (channel).isValid())
            continue;

        const SeenElsewhere elsewhere (published, channel);

        if (elsewhere.inCopy)
            continue;

        sawTheWait = true;
        EXPECT_TRUE (elsewhere.known) << "appended, not yet copied";
        EXPECT_EQ (elsewhere.counted, live.getNumChildren());
    }

    EXPECT_TRUE (sawTheWait) << "the copy never waited";

    for (int wait = 0; wait < 100 && ! SeenElsewhere (published, "late0").inCopy; ++wait)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    EXPECT_TRUE (SeenElsewhere (published, "late0").inCopy) << "copied in the end";
}
