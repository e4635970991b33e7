#include "PublishedWidgetTree.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"

#include <csound.h>

#include <ctime>

namespace
{
double threadCpuMilliseconds() noexcept
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
} // namespace

PublishedWidgetTree::PublishedWidgetTree() = default;

PublishedWidgetTree::~PublishedWidgetTree()
{
    live.removeListener (this);
    cancelPendingUpdate();
    stopTimer();
    delete current.exchange (nullptr);
    retired.clear();
}

void PublishedWidgetTree::followTree (juce::ValueTree liveTree)
{
    if (live != liveTree)
    {
        live.removeListener (this);
        live = liveTree;
        live.addListener (this);
        stale = true;
    }
}

void PublishedWidgetTree::attach (juce::ValueTree liveTree)
{
    followTree (liveTree);

    // Every change of the live tree marks it stale, so an unmarked tree is the published copy.
    if (stale || current.load() == nullptr)
        publish();
}

void PublishedWidgetTree::follow (juce::ValueTree liveTree)
{
    followTree (liveTree);
    stale = true;
    copyOwed = true;
    triggerAsyncUpdate();
}

void PublishedWidgetTree::liveTreeChanged()
{
    stale = true;

    // A tick may change thousands of values: once an update is pending, the rest cost a plain
    // read instead of an atomic exchange each (the live tree changes on the message thread alone,
    // which is also where the update is delivered).
    if (! isUpdatePending())
        triggerAsyncUpdate();
}

void PublishedWidgetTree::publish()
{
    stale = false;
    copyOwed = false;
    copyDue = false;
    copyDeferred = false;
    const auto start = threadCpuMilliseconds();
    auto fresh = std::make_unique<Snapshot>();
    fresh->tree = live.createCopy();

    // A form of thousands of widgets takes tens of milliseconds to copy. Changed at every polling
    // tick, it would keep the message thread copying; so after a copy that long the next one from
    // a change waits three times as long, which leaves the window at least three quarters of it.
    // The thread's own time is what counts: a copy slowed by a busy machine is no slow copy.
    const auto took = threadCpuMilliseconds() - start;
    nextChangeCopyAt = took > slowCopyMilliseconds ? juce::Time::getMillisecondCounterHiRes() + 3.0 * took : 0.0;

    if (auto* old = current.exchange (fresh.release()))
        retired.emplace_back (old);

    // The copy holds every appended widget now; only those still to be appended stay listed.
    // (Forgotten after the exchange, so a reader that looks at the list and then at the copy
    // always finds them in one of the two.)
    {
        const juce::ScopedLock sl (handedOverLock);
        addedChannels.clear();
        appendedSinceCopy = 0;

        for (const auto& node : handedOver)
            if (const auto channel = getWidgetStringProperty (node, VelmoraIds::channel); channel.isNotEmpty())
                addedChannels.insert (channel);
    }

    reclaim();
}

void PublishedWidgetTree::reclaim()
{
    // A reader that counted itself before the exchange may still hold a replaced copy; one that
    // counts itself later sees the new one, so a count of 0 means no replaced copy is in use.
    if (readers.load() == 0)
        retired.clear();

    if (retired.empty() && ! copyDeferred)
        stopTimer();
    else if (! isTimerRunning())
        startTimer (timerIntervalMilliseconds);
}

void PublishedWidgetTree::timerCallback()
{
    if (copyDeferred && juce::Time::getMillisecondCounterHiRes() >= nextChangeCopyAt)
        publish(); // reclaims too
    else
        reclaim();
}

void PublishedWidgetTree::handleAsyncUpdate()
{
    appendHandedOverWidgets();

    // A tree published since the change (a loader's last attach) is not copied again.
    if (! stale)
        return;

    if (juce::Time::getMillisecondCounterHiRes() >= nextChangeCopyAt)
    {
        publish();
        return;
    }

    copyDeferred = true; // the timer copies it once the wait is over

    if (! isTimerRunning())
        startTimer (timerIntervalMilliseconds);
}

void PublishedWidgetTree::appendHandedOverWidgets()
{
    juce::Array<juce::ValueTree> nodes;

    {
        const juce::ScopedLock sl (handedOverLock);
        nodes.swapWith (handedOver);

        // Their channels stay listed until a copy holds them.
        if (live.isValid())
            appendedSinceCopy += nodes.size();
    }

    for (auto& node : nodes)
        if (live.isValid())
            live.appendChild (node, nullptr);
}

void PublishedWidgetTree::noteAdded (const juce::ValueTree& node, bool appended)
{
    if (appended && ! live.isValid())
        return; // there was no tree to append it to

    const auto channel = getWidgetStringProperty (node, VelmoraIds::channel);
    const juce::ScopedLock sl (handedOverLock);

    if (channel.isNotEmpty())
        addedChannels.insert (channel);

    if (appended)
        ++appendedSinceCopy;
    else
        handedOver.add (node);
}

void PublishedWidgetTree::addWidget (juce::ValueTree node)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        appendHandedOverWidgets();

        if (live.isValid())
            live.appendChild (node, nullptr);

        // No copy yet: the next reader of the tree on this thread makes it, or the next turn does,
        // so widgets added one after another are copied once.
        noteAdded (node, true);
        copyDue = true;
        return;
    }

    noteAdded (node, false);
    triggerAsyncUpdate();
}

bool PublishedWidgetTree::hasWidgetWithChannel (const juce::String& channel) const
{
    if (channel.isEmpty())
        return false;

    // A copy of another tree (before a follow's copy) says nothing about this one.
    if (copyOwed.load() && juce::MessageManager::existsAndIsCurrentThread())
        const_cast<PublishedWidgetTree&> (*this).publish();

    // The list before the copy: a widget leaves the list only once a copy holds it.
    {
        const juce::ScopedLock sl (handedOverLock);

        if (addedChannels.count (channel) > 0)
            return true;
    }

    return readCurrent ([&channel] (const Snapshot* snapshot)
                        { return snapshot != nullptr && snapshot->hasChannel (channel); });
}

int PublishedWidgetTree::countWidgets() const
{
    const juce::ScopedLock sl (handedOverLock);

    if (juce::MessageManager::existsAndIsCurrentThread() && ! copyOwed.load())
        return live.getNumChildren() + handedOver.size();

    const auto published = readCurrent ([] (const Snapshot* snapshot)
                                        { return snapshot != nullptr ? snapshot->tree.getNumChildren() : 0; });
    return published + appendedSinceCopy + handedOver.size();
}

bool PublishedWidgetTree::Snapshot::hasChannel (const juce::String& channel) const
{
    const std::lock_guard<std::mutex> guard (channelsLock);

    if (channels == nullptr)
    {
        channels = std::make_unique<std::unordered_set<juce::String>>();

        for (const auto& child : tree)
            if (auto text = getWidgetStringProperty (child, VelmoraIds::channel); text.isNotEmpty())
                channels->insert (std::move (text));
    }

    return channels->count (channel) > 0;
}

//==============================================================================
const PublishedWidgetTree& PublishedWidgetTree::Reader::publishedIfStale (const PublishedWidgetTree& owner)
{
    // Only the message thread copies; other threads never allocate here and read the last copy.
    if ((owner.copyOwed.load() || owner.copyDue.load()) && juce::MessageManager::existsAndIsCurrentThread())
        const_cast<PublishedWidgetTree&> (owner).publish();

    return owner;
}

PublishedWidgetTree::Reader::Reader (const PublishedWidgetTree& ownerToRead) noexcept
    : owner (publishedIfStale (ownerToRead))
{
    owner.readers.fetch_add (1);
    snapshot = owner.current.load();
}

PublishedWidgetTree::Reader::~Reader()
{
    owner.readers.fetch_sub (1);
}

const juce::ValueTree& PublishedWidgetTree::Reader::getTree() const noexcept
{
    static const juce::ValueTree none;
    return snapshot != nullptr ? snapshot->tree : none;
}

juce::ValueTree PublishedWidgetTree::Reader::findWidget (const char* channel) const
{
    if (channel == nullptr || *channel == 0)
        return {};

    // Compared as text, so no Identifier is made on the engine's thread.
    for (const auto& child : getTree())
        if (child.getType().toString() == channel)
            return child;

    return {};
}

PublishedWidgetTree* findPublishedWidgetTree (CSOUND* csound)
{
    if (csound == nullptr)
        return nullptr;

    auto* slot = static_cast<PublishedWidgetTree**> (csoundQueryGlobalVariable (csound, widgetTreeGlobalName));
    return slot != nullptr ? *slot : nullptr;
}
