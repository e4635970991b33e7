/*
 * Checks a mailbox that carries score lines from a posting thread to a delivering one, with one
 * waiting line per key. Each line is posted with a generation number, and a delivery hands out the
 * lines whose number matches its own. Two tests post and deliver in turn on one thread to pin down
 * replacement, dropping and refusal; the last runs both sides at once.
 */
#include <gtest/gtest.h>

#include "processor/ScoreLineMailbox.h"

#include <atomic>
#include <thread>

namespace
{
// Empties the mailbox as a side effect, so a second call shows whether anything was left. Each
// line is copied into a juce::String inside the callback, so the result does not depend on how
// long the pointer stays valid.
juce::StringArray deliveredLines (ScoreLineMailbox& mailbox, int generation)
{
    juce::StringArray lines;
    mailbox.deliver (generation, [&] (const char* line)
                     { lines.add (line); });
    return lines;
}
} // namespace

TEST (ScoreLineMailbox, KeepsTheNewestLineOfEachKeyUntilTheAudioThreadTakesIt)
{
    ScoreLineMailbox mailbox;
    EXPECT_FALSE (mailbox.hasWaitingLines());

    ASSERT_TRUE (mailbox.post (1, 7, "f 1 0 16 -7 0 16 0"));
    ASSERT_TRUE (mailbox.post (2, 7, "f 2 0 16 -7 1 16 1"));
    ASSERT_TRUE (mailbox.post (1, 7, "f 1 0 16 -7 0 16 1"));
    EXPECT_TRUE (mailbox.hasWaitingLines());

    // Three posts under two keys give two lines. They are looked up by content, because the order
    // between keys is not part of what is tested.
    const auto lines = deliveredLines (mailbox, 7);
    ASSERT_EQ (lines.size(), 2) << "an older line of a key that waited is replaced, not sent";
    EXPECT_TRUE (lines.contains ("f 1 0 16 -7 0 16 1"));
    EXPECT_TRUE (lines.contains ("f 2 0 16 -7 1 16 1"));
    EXPECT_FALSE (mailbox.hasWaitingLines());
    EXPECT_TRUE (deliveredLines (mailbox, 7).isEmpty()) << "each line goes once";
}

TEST (ScoreLineMailbox, LinesOfAnotherEngineAreDroppedAndAFullMailboxRefuses)
{
    ScoreLineMailbox mailbox;
    ASSERT_TRUE (mailbox.post (1, 1, "f 1 0 16 10 1"));
    // A delivery for generation 2 removes the line of generation 1 as well as withholding it, so
    // nothing is waiting afterwards.
    EXPECT_TRUE (deliveredLines (mailbox, 2).isEmpty()) << "the engine that line was for is gone";
    EXPECT_FALSE (mailbox.hasWaitingLines());

    // Keys 0 to numSlots - 1 occupy every slot, which makes numSlots the first key that has to be
    // refused.
    for (int key = 0; key < ScoreLineMailbox::numSlots; ++key)
        ASSERT_TRUE (mailbox.post (key, 3, "f " + juce::String (key) + " 0 16 10 1"));

    EXPECT_FALSE (mailbox.post (ScoreLineMailbox::numSlots, 3, "f 99 0 16 10 1"));
    EXPECT_TRUE (mailbox.post (0, 3, "f 0 0 32 10 1")) << "a waiting key still takes its newer line";

    mailbox.discard();
    EXPECT_FALSE (mailbox.hasWaitingLines());
    EXPECT_TRUE (mailbox.post (ScoreLineMailbox::numSlots, 3, "f 99 0 16 10 1"));
}

// A message thread posting while an audio thread delivers: each key's lines arrive in the order
// posted, the last one always arrives, and nothing is torn.
TEST (ScoreLineMailbox, LinesOfAKeyArriveInOrderWhileBothThreadsRun)
{
    ScoreLineMailbox mailbox;
    constexpr int keys = 4, linesPerKey = 5000;
    std::atomic<bool> posting{ true };
    // Only the audio thread touches these plain variables while it runs; the join makes their
    // final values visible to the checks.
    int lastSeen[keys] = { -1, -1, -1, -1 };
    bool inOrder = true, wellFormed = true;

    std::thread audio ([&]
                       {
                           auto take = [&] (const char* line)
                           {
                               const auto words = juce::StringArray::fromTokens (line, " ", "");
                               const auto key = words[0].getIntValue();
                               const auto number = words[1].getIntValue();
                               // The closing word "end" exposes a line that was cut short or mixed
                               // with another.
                               wellFormed = wellFormed && words.size() == 3 && words[2] == "end" && juce::isPositiveAndBelow (key, keys);

                               if (juce::isPositiveAndBelow (key, keys))
                               {
                                   // Gaps are allowed, since a newer line may replace a waiting
                                   // one: 3 followed by 7 passes, while 7 followed by 7 or 5
                                   // fails.
                                   inOrder = inOrder && number > lastSeen[key];
                                   lastSeen[key] = number;
                               }
                           };

                           while (posting.load())
                               mailbox.deliver (1, take);

                           // A line may be posted after the loop's last delivery and before the
                           // flag is cleared, so one more delivery is needed to collect it.
                           mailbox.deliver (1, take); });

    // A refused post is repeated until it is taken, so number 4999 of each key is certain to enter
    // the mailbox.
    for (int i = 0; i < linesPerKey; ++i)
        for (int key = 0; key < keys; ++key)
            while (! mailbox.post (key, 1, juce::String (key) + " " + juce::String (i) + " end"))
                std::this_thread::yield();

    posting = false;
    audio.join();

    EXPECT_TRUE (inOrder);
    EXPECT_TRUE (wellFormed);

    for (int key = 0; key < keys; ++key)
        EXPECT_EQ (lastSeen[key], linesPerKey - 1) << "key " << key;
}
