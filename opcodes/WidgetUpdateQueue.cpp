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

void WidgetUpdateQueue::postValue (const QueuedWidgetUpdate& entry)
{
    const juce::ScopedLock sl (entries.getLock());
    bool matched = false;

    for (auto& queued : entries)
    {
        if (queued.replaceable && queued.identifier == entry.identifier && queued.channel == entry.channel)
        {
            queued.value = entry.value;
            matched = true;
        }
    }

    if (! matched)
        entries.add (entry);
}

juce::Array<QueuedWidgetUpdate> WidgetUpdateQueue::takeAll()
{
    juce::Array<QueuedWidgetUpdate> taken;
    const juce::ScopedLock sl (entries.getLock());
    taken.ensureStorageAllocated (entries.size());

    for (auto& queued : entries)
        taken.add (std::move (queued));

    entries.clearQuick();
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

void postValueUpdate (WidgetUpdateQueue& queue, const QueuedWidgetUpdate& entry)
{
    queue.postValue (entry);
}

juce::Array<QueuedWidgetUpdate> takeAllWidgetUpdates (WidgetUpdateQueue& queue)
{
    return queue.takeAll();
}
