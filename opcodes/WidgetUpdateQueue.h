#pragma once

#include <juce_core/juce_core.h>

#include <csound.h>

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
*/
class WidgetUpdateQueue
{
public:
    WidgetUpdateQueue();

    /** Appends a copy of the entry. */
    void post (const QueuedWidgetUpdate& entry);

    /** Where a poster's last value entry stands, so its next post need not search the queue. */
    struct ValuePosition
    {
        int index = -1;
        juce::uint32 generation = 0;
    };

    /** Replaces the value of every replaceable entry with the same identifier and channel;
        appends the entry when there is none, so each widget has at most one queued value.
        A position kept from the poster's previous post finds that entry without a search while
        the queue has not been taken since.
    */
    void postValue (const QueuedWidgetUpdate& entry, ValuePosition* position = nullptr);

    /** Removes and returns every entry, in posting order. */
    juce::Array<QueuedWidgetUpdate> takeAll();

    /** The number of entries waiting. */
    int size() const;

private:
    juce::Array<QueuedWidgetUpdate, juce::CriticalSection> entries;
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

/** Appends an entry to the queue. */
void postWidgetUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry);

/** Posts a widget value, coalescing with a queued value for the same widget. */
void postValueUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry, WidgetUpdateQueue::ValuePosition* position = nullptr);

/** Takes every queued entry, leaving the queue empty. */
juce::Array<QueuedWidgetUpdate> takeAllWidgetUpdates (WidgetUpdateQueue& queue);
