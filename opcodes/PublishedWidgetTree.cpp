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
    copyDeferred = false;
    const auto start = threadCpuMilliseconds();
    auto fresh = std::make_unique<juce::ValueTree> (live.createCopy());

    // A form of thousands of widgets takes tens of milliseconds to copy. Changed at every polling
    // tick, it would keep the message thread copying; so after a copy that long the next one from
    // a change waits three times as long, which leaves the window at least three quarters of it.
    // The thread's own time is what counts: a copy slowed by a busy machine is no slow copy.
    const auto took = threadCpuMilliseconds() - start;
    nextChangeCopyAt = took > slowCopyMilliseconds ? juce::Time::getMillisecondCounterHiRes() + 3.0 * took : 0.0;

    if (auto* old = current.exchange (fresh.release()))
        retired.emplace_back (old);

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
    }

    for (auto& node : nodes)
        if (live.isValid())
            live.appendChild (node, nullptr);
}

void PublishedWidgetTree::addWidget (juce::ValueTree node)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        appendHandedOverWidgets();

        if (live.isValid())
            live.appendChild (node, nullptr);

        publish();
        return;
    }

    {
        const juce::ScopedLock sl (handedOverLock);
        handedOver.add (node);
    }

    triggerAsyncUpdate();
}

bool PublishedWidgetTree::hasWidgetWithChannel (const juce::String& channel) const
{
    if (channel.isEmpty())
        return false;

    {
        const Reader reader (*this);

        for (const auto& child : reader.getTree())
            if (getWidgetStringProperty (child, VelmoraIds::channel) == channel)
                return true;
    }

    const juce::ScopedLock sl (handedOverLock);

    for (const auto& node : handedOver)
        if (getWidgetStringProperty (node, VelmoraIds::channel) == channel)
            return true;

    return false;
}

//==============================================================================
const PublishedWidgetTree& PublishedWidgetTree::Reader::publishedIfStale (const PublishedWidgetTree& owner)
{
    // Only the message thread copies; other threads never allocate here and read the last copy.
    if (owner.copyOwed.load() && juce::MessageManager::existsAndIsCurrentThread())
        const_cast<PublishedWidgetTree&> (owner).publish();

    return owner;
}

PublishedWidgetTree::Reader::Reader (const PublishedWidgetTree& ownerToRead) noexcept
    : owner (publishedIfStale (ownerToRead))
{
    owner.readers.fetch_add (1);
    tree = owner.current.load();
}

PublishedWidgetTree::Reader::~Reader()
{
    owner.readers.fetch_sub (1);
}

const juce::ValueTree& PublishedWidgetTree::Reader::getTree() const noexcept
{
    static const juce::ValueTree none;
    return tree != nullptr ? *tree : none;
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
