#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

/** The copy of the widget tree that opcodes read. The message thread owns the live tree and
    publishes a deep copy of it whenever it changes (a copy that took long is followed by a wait,
    so a large form changing all the time leaves the message thread free most of the time); the engine's thread reads the newest copy
    without waiting and without allocating (a reader count keeps a copy alive while it is read,
    and the message thread frees replaced copies once no reader holds them).

    Widgets that an opcode adds are handed over: appended at once when the opcode runs on the
    message thread, otherwise kept until the message thread appends them. Either way they count as
    widgets of the tree from then on, though no copy holds them yet; a copy is made only when
    something reads the tree, so adding many widgets copies it once, not once per widget.
*/
typedef struct CSOUND_ CSOUND;

class PublishedWidgetTree : private juce::ValueTree::Listener,
                            private juce::AsyncUpdater,
                            private juce::Timer
{
public:
    PublishedWidgetTree();
    ~PublishedWidgetTree() override;

    /** Follows the live tree from now on and publishes a copy of it, unless the published copy
        already holds the tree as it is (message thread).
    */
    void attach (juce::ValueTree liveTree);

    /** Follows the live tree from now on without copying it yet (message thread): the copy is made
        by the next attach or publish, by the first reader on the message thread, or at the message
        thread's next turn, whichever comes first. Until then other threads read the previous copy.
        A loader that attaches again once it has finished changing the tree copies it only once.
    */
    void follow (juce::ValueTree liveTree);

    /** Publishes a copy of the live tree now (message thread). */
    void publish();

private:
    struct Snapshot;

public:
    /** The newest published copy, held for as long as the reader lives. Any thread. */
    class Reader
    {
    public:
        explicit Reader (const PublishedWidgetTree& owner) noexcept;
        ~Reader();

        /** The published widget tree (invalid when nothing was published). */
        const juce::ValueTree& getTree() const noexcept;

        /** The published child whose type is the channel text, or an invalid tree. */
        juce::ValueTree findWidget (const char* channel) const;

    private:
        static const PublishedWidgetTree& publishedIfStale (const PublishedWidgetTree& owner);

        const PublishedWidgetTree& owner;
        const Snapshot* snapshot = nullptr;

        JUCE_DECLARE_NON_COPYABLE (Reader)
    };

    /** True when a published widget, or one added since the last copy, has this non-empty
        "channel" text. Any thread.
    */
    bool hasWidgetWithChannel (const juce::String& channel) const;

    /** The number of widgets, those added but not yet copied included. Any thread. */
    int countWidgets() const;

    /** Adds the node to the live tree: at once on the message thread, else on its next turn. */
    void addWidget (juce::ValueTree node);

    /** The live tree (message thread only). */
    juce::ValueTree getLiveTree() const { return live; }

private:
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { liveTreeChanged(); }
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { liveTreeChanged(); }
    void valueTreeChildRemoved (juce::ValueTree&, juce::ValueTree&, int) override { liveTreeChanged(); }
    void valueTreeChildOrderChanged (juce::ValueTree&, int, int) override { liveTreeChanged(); }
    void liveTreeChanged();
    void handleAsyncUpdate() override;
    void timerCallback() override;

    /** One published copy, with the channels of its widgets, listed when first asked for. */
    struct Snapshot
    {
        juce::ValueTree tree;
        bool hasChannel (const juce::String& channel) const;

    private:
        mutable std::mutex channelsLock;
        mutable std::unique_ptr<std::unordered_set<juce::String>> channels;
    };

    void appendHandedOverWidgets();
    void reclaim();
    void followTree (juce::ValueTree liveTree);
    void noteAdded (const juce::ValueTree& node, bool appended);

    /** Gives use the newest copy as it stands, without making one, held while use runs. */
    template <typename Use>
    auto readCurrent (Use&& use) const
    {
        readers.fetch_add (1);
        const auto result = use (static_cast<const Snapshot*> (current.load()));
        readers.fetch_sub (1);
        return result;
    }

    juce::ValueTree live;
    // Written on the message thread: stale while the published copy may differ from the live
    // tree; copyOwed from a follow until the next copy, which the first reader there makes;
    // copyDue from an added widget until the next copy, which the first reader of the tree there
    // makes (the added widgets' channels are known without it).
    bool stale = true;
    std::atomic<bool> copyOwed{ false };
    std::atomic<bool> copyDue{ false };
    // A change's copy waits until then (message-thread milliseconds) after a slow copy.
    static constexpr double slowCopyMilliseconds = 2.0;
    static constexpr int timerIntervalMilliseconds = 20;
    double nextChangeCopyAt = 0.0;
    bool copyDeferred = false;
    std::atomic<Snapshot*> current{ nullptr };
    mutable std::atomic<int> readers{ 0 };
    std::vector<std::unique_ptr<Snapshot>> retired;

    // The widgets added but not yet appended, and the channels and number of those added since
    // the last copy.
    juce::CriticalSection handedOverLock;
    juce::Array<juce::ValueTree> handedOver;
    std::unordered_set<juce::String> addedChannels;
    int appendedSinceCopy = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PublishedWidgetTree)
};

/** The name of the engine global variable that points to the processor's published widget tree. */
inline constexpr const char* widgetTreeGlobalName = "velmoraWidgetsValueTree";

/** The published widget tree the engine's global points to, or null when the engine has none. */
PublishedWidgetTree* findPublishedWidgetTree (CSOUND* csound);
