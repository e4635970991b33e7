#include "WidgetUpdateQueue.h"

WidgetUpdateQueue::WidgetUpdateQueue()
{
    // Room for a typical burst of updates, so the first posts on the audio thread need not grow it.
    entries.ensureStorageAllocated (64);
}

void WidgetUpdateQueue::post (const QueuedWidgetUpdate& entry)
{
    const juce::ScopedLock sl (entries.getLock());
    entries.add (entry);
}

static bool replacesValueOf (const QueuedWidgetUpdate& queued, const QueuedWidgetUpdate& entry) noexcept
{
    return queued.replaceable && queued.identifier == entry.identifier && queued.channel == entry.channel;
}

void WidgetUpdateQueue::postValue (const QueuedWidgetUpdate& entry, ValuePosition* position)
{
    const juce::ScopedLock sl (entries.getLock());

    // Only this call makes replaceable entries, and it appends one only when none matches, so at
    // most one entry matches; entries are never moved before the queue is taken, so a position
    // from the poster's previous post still names that entry.
    if (position != nullptr && position->generation == generation && juce::isPositiveAndBelow (position->index, entries.size()) && replacesValueOf (entries.getReference (position->index), entry))
    {
        entries.getReference (position->index).value = entry.value;
        return;
    }

    int matched = -1;

    for (int i = 0; i < entries.size(); ++i)
    {
        if (replacesValueOf (entries.getReference (i), entry))
        {
            entries.getReference (i).value = entry.value;
            matched = i;
        }
    }

    if (matched < 0)
    {
        matched = entries.size();
        entries.add (entry);
    }

    if (position != nullptr)
        *position = { matched, generation };
}

juce::Array<QueuedWidgetUpdate> WidgetUpdateQueue::takeAll()
{
    juce::Array<QueuedWidgetUpdate> taken;
    const juce::ScopedLock sl (entries.getLock());
    taken.ensureStorageAllocated (entries.size());

    for (auto& queued : entries)
        taken.add (std::move (queued));

    entries.clearQuick();
    ++generation;
    return taken;
}

int WidgetUpdateQueue::size() const
{
    return entries.size();
}

//==============================================================================
static WidgetUpdateQueue** findQueueSlot (CSOUND* csound)
{
    if (csound == nullptr)
        return nullptr;

    return static_cast<WidgetUpdateQueue**> (csoundQueryGlobalVariable (csound, widgetUpdateQueueGlobalName));
}

WidgetUpdateQueue& getWidgetUpdateQueue (CSOUND* csound)
{
    auto** slot = findQueueSlot (csound);

    if (slot == nullptr)
    {
        csoundCreateGlobalVariable (csound, widgetUpdateQueueGlobalName, sizeof (WidgetUpdateQueue*));
        slot = findQueueSlot (csound);
    }

    jassert (slot != nullptr);

    if (*slot == nullptr)
        *slot = new WidgetUpdateQueue();

    return **slot;
}

WidgetUpdateQueue* findWidgetUpdateQueue (CSOUND* csound)
{
    auto** slot = findQueueSlot (csound);
    return slot != nullptr ? *slot : nullptr;
}

void destroyWidgetUpdateQueue (CSOUND* csound)
{
    if (auto** slot = findQueueSlot (csound))
    {
        delete *slot;
        *slot = nullptr;
        csoundDestroyGlobalVariable (csound, widgetUpdateQueueGlobalName);
    }
}

void postWidgetUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry)
{
    queue.post (entry);
}

void postValueUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry, WidgetUpdateQueue::ValuePosition* position)
{
    queue.postValue (entry, position);
}

juce::Array<QueuedWidgetUpdate> takeAllWidgetUpdates (WidgetUpdateQueue& queue)
{
    return queue.takeAll();
}
