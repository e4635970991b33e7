#pragma once

#include <juce_core/juce_core.h>

#include <csound.h>

#include <vector>

/** One widget change requested by an opcode: the property to change (or, for identifier text,
    the whole text as an Identifier), the channel that names the widget, and the new value.
*/
struct QueuedWidgetUpdate
{
    juce::Identifier identifier;
    juce::String channel;
    bool isIdentifierText = false;
    juce::var value;
    bool replaceable = false;
};

/** The changes that an engine's opcodes ask for, in posting order, until the processor takes them
    on the message thread. Every access holds the queue's own lock; producers run on whichever
    thread performs the engine.

    The queue holds at most one entry per widget and change: a later post replaces the entry it
    overrides entirely, so an instrument that posts at every control period keeps a bounded queue
    whenever the processor takes it. Entries live in storage the queue keeps and reuses, arrays
    included, so once the queue has held its largest load a post allocates nothing. A queue that
    reaches maxEntries drops further posts and counts them for the processor to report.
*/
class WidgetUpdateQueue
{
public:
    /** The most entries held between two takes. */
    static constexpr int maxEntries = 16384;

    WidgetUpdateQueue();
    ~WidgetUpdateQueue();

    /** Posts a change (velmoraSet). A queued change that this one overrides entirely leaves its
        place, and this one is appended after every other, so changes are applied in the order of
        their latest posts. It overrides: a property entry for the same widget and property (an
        "update" entry only one of the same value, so "update" true and false around a table number
        stay a bracket; a void value or a "bounds" of fewer than four numbers, which change nothing,
        only another such); an identifier text for the same widget that sets the same identifiers
        with as many arguments each. A replaceable entry is posted as postValue posts it.
        An array value is copied into the queue's own storage. False when the entry was dropped.
    */
    bool post (const QueuedWidgetUpdate& entry);

    /** Posts an array value whose elements element (int index) -> juce::var gives, straight into
        the queue's storage: a poster that keeps its texts allocates nothing. As post otherwise.
    */
    template <typename Element>
    bool postArray (const juce::Identifier& identifier, const juce::String& channel, int count, Element&& element)
    {
        const juce::ScopedLock sl (lock);
        scratch.clearQuick();

        for (int i = 0; i < count; ++i)
            scratch.add (element (i));

        return postScratch (identifier, channel);
    }

    /** Where a poster's last value entry stands, so its next post need not look it up. */
    struct ValuePosition
    {
        int index = -1;
        juce::uint32 generation = 0;
    };

    /** Replaces the value of the replaceable entry with the same identifier and channel in its
        place; appends the entry when there is none, so each widget has at most one queued value.
        A position kept from the poster's previous post finds that entry at once while the queue
        has not been taken since. False when the entry was dropped.
    */
    bool postValue (const QueuedWidgetUpdate& entry, ValuePosition* position = nullptr);

    /** Removes and returns every entry, in posting order. An identifier text posted without its
        Identifier gets it here, on the taking thread.
    */
    juce::Array<QueuedWidgetUpdate> takeAll();

    /** The queue's lock: posts made while holding it reach one take together. */
    const juce::CriticalSection& getLock() const noexcept { return lock; }

    /** The number of posts dropped because the queue was full, since the last call. */
    int takeDroppedCount();

    /** The number of entries waiting. */
    int size() const;

private:
    /** How an entry is matched with the one it overrides. */
    enum class Kind : juce::uint8
    {
        value,    // replaceable, replaced in place
        property, // by identifier
        text,     // by the identifiers an identifier text sets
        wholeText // identifier text of too many identifiers to tell apart: by the whole text
    };

    struct Key
    {
        Kind kind = Kind::property;
        bool overrides = true;
        juce::uint64 hash = 0;
        juce::uint64 signature = 0;
    };

    struct Slot
    {
        QueuedWidgetUpdate update;
        juce::var spareArray; // an array that a later array value fills, kept while the slot holds none
        Key key;
        int previous = -1, next = -1; // posting order while in use; next links the free slots
        bool inUse = false;
    };

    // Every one of these runs under the lock. valueInScratch: the entry's value is the array in scratch.
    Key keyOf (const QueuedWidgetUpdate& entry, bool valueInScratch, bool asValue) const noexcept;
    bool matches (const Slot& slot, const Key& key, const QueuedWidgetUpdate& entry, bool valueInScratch) const noexcept;
    int find (const Key& key, const QueuedWidgetUpdate& entry, bool valueInScratch) const noexcept;
    int acquireSlot();
    void unlink (int index) noexcept;
    void appendLink (int index) noexcept;
    void insertIntoTable (int index) noexcept;
    void grow (int capacity);
    void setValue (Slot& slot, const QueuedWidgetUpdate& entry, bool valueInScratch);
    bool postLocked (const QueuedWidgetUpdate& entry, bool valueInScratch, bool asValue, ValuePosition* position);
    bool postEntry (const QueuedWidgetUpdate& entry, bool asValue, ValuePosition* position); // takes the lock
    bool postScratch (const juce::Identifier& identifier, const juce::String& channel);

    juce::CriticalSection lock;
    std::vector<Slot> slots;
    std::vector<int> table; // open addressing over the slots in use, -1 for none
    juce::Array<juce::var> scratch;
    int head = -1, tail = -1, freeList = -1;
    int used = 0, peak = 0, dropped = 0;
    int largestArray = 0;        // elements of the longest array posted, for the spares a take makes
    juce::uint32 generation = 1; // advanced by every take, which invalidates kept positions

    JUCE_DECLARE_NON_COPYABLE (WidgetUpdateQueue)
};

/** The name of the engine global variable that holds the engine's queue. */
inline constexpr const char* widgetUpdateQueueGlobalName = "velmoraWidgetData";

/** The queue of this engine instance, made (with its global variable) on first use. */
WidgetUpdateQueue& getWidgetUpdateQueue (CSOUND* csound);

/** The queue of this engine instance, or null when none has been made. */
WidgetUpdateQueue* findWidgetUpdateQueue (CSOUND* csound);

/** Deletes the engine's queue, if any, and destroys its global variable. */
void destroyWidgetUpdateQueue (CSOUND* csound);

/** Posts an entry, replacing a queued one that it overrides (see WidgetUpdateQueue::post). */
void postWidgetUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry);

/** Posts a widget value, coalescing with a queued value for the same widget. */
void postValueUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry, WidgetUpdateQueue::ValuePosition* position = nullptr);

/** Takes every queued entry, leaving the queue empty. */
juce::Array<QueuedWidgetUpdate> takeAllWidgetUpdates (WidgetUpdateQueue& queue);
