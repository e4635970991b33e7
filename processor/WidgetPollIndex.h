#pragma once

#include "ControlChannelValue.h"
#include "VelmoraPluginParameter.h"
#include "WidgetChannelSync.h"

#include <juce_data_structures/juce_data_structures.h>

#include <csound.h>

#include <unordered_map>
#include <vector>

/** The text of element index of an array property; empty when it is no array or too short. */
juce::String elementText (const juce::var& value, int index);

/** The number of elements of an array property; 0 when it is no array. */
int arraySize (const juce::var& value);

/** What keeping widgets and channels in step needs of the widget tree, built once per load instead
    of found by scanning the tree for every widget: each widget's channels with the engine's pointers
    to them, the widgets by channel and the host parameters by channel. It follows the tree: a child
    added or removed, or a channel changed, makes it build again at the next use; so does a new engine.
    It also keeps what each widget's value properties hold, so that a tick compares the channels
    with those and touches only the widgets whose channel changed.
*/
class WidgetPollIndex : private juce::ValueTree::Listener
{
public:
    /** One widget as polling reads it. What every tick reads comes first. */
    struct Entry
    {
        MYFLT* firstValue = nullptr; // the engine's control channels, null when it has none of the name
        MYFLT* secondValue = nullptr;

        // The node's value properties, where its property list keeps them; valid while ! needsLookup,
        // null when the node has no such property.
        juce::var* firstVar = nullptr;
        juce::var* secondVar = nullptr;

        // What the node's value properties hold, as numbers (valid while ! needsLookup).
        float firstHeld = 0.0f, secondHeld = 0.0f;

        bool polled = false;        // has a channel that polling reads
        bool pair = false;          // two channels into a value pair (XY pad, range)
        bool holdsText = false;     // a single value that is text
        bool channelsFound = false; // looked up; a widget holding text creates no control channel
        bool needsLookup = true;    // the node's properties changed since they were found
        bool hasIdentChannel = false;

        // Where the node's shared data and the first host parameter lie: hints for prefetch only.
        const void* nodeAddress = nullptr;
        const void* parameterAddress = nullptr;

        const juce::Identifier* firstProperty = nullptr; // "value" for a single channel
        const juce::Identifier* secondProperty = nullptr;
        const std::vector<VelmoraPluginParameter*>* parameters = nullptr; // the first channel's holders

        const juce::var* updateVar = nullptr; // the node's "update", for a widget with an identChannel
        StringChannelStorage identStorage;    // empty until the engine has the channel

        juce::ValueTree node;
        juce::String first, second; // channel names
        juce::String identChannel;
    };

    explicit WidgetPollIndex (juce::ValueTree widgetTree);
    ~WidgetPollIndex() override;

    /** Marks a polling tick: entries that a build replaces meanwhile are kept until the last
        tick ends, so that the tick may go on holding them.
    */
    class ScopedTick
    {
    public:
        explicit ScopedTick (WidgetPollIndex& indexToHold) noexcept;
        ~ScopedTick();

    private:
        WidgetPollIndex& index;
        JUCE_DECLARE_NON_COPYABLE (ScopedTick)
    };

    /** Forgets everything; the next use builds again (new parameters, a new load). */
    void invalidate() noexcept { dirty = true; }

    /** The widgets that polling reads, in tree order, for this engine and these parameters. The
        generation tells engines apart (a new engine may take the address of a deleted one).
    */
    std::vector<Entry>& getEntries (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** Counts the builds: a tick that sees it change while it sets properties stops there, as its
        entries were replaced.
    */
    int getBuildCount() const noexcept { return buildCount; }

    /** Finds the entry's value properties in its node and reads what they hold, when a change of
        the node's properties may have moved them since.
    */
    static void lookUpValueProperties (Entry& entry)
    {
        if (entry.needsLookup)
            findValueProperties (entry);
    }

    /** Asks the processor's caches for what a tick will read and write of the entries after the
        one at index: the channels some entries ahead, and the nodes (with their host parameters
        when gestures pass values on) of those a little nearer whose channel differs from what
        their nodes hold. A tick's widgets lie scattered in memory; so the waits overlap.
    */
    static void prefetchAhead (const std::vector<Entry>& entries, size_t index, bool withParameters) noexcept;

    /** Sets one of the entry's value properties (first or second) as juce::ValueTree::setProperty
        does, with the same notification, but without searching the node's properties when the
        entry knows where they are. The entry then holds what the node holds. Only inside a
        ScopedTick, which keeps the entry alive if a listener makes the index build again.
    */
    void setValueProperty (Entry& entry, bool second, double value);

    /** Looks up the entry's control channels, once per build (creating them, as the engine's own
        reader does).
    */
    static void findControlChannels (Entry& entry, CSOUND* engine);

    /** The holders whose host parameter writes the channel, in list order. */
    const std::vector<VelmoraPluginParameter*>& getParametersOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration,
                                                                        const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** The first child whose tree type is the channel name (the widget of that channel), or an invalid tree. */
    juce::ValueTree findNodeOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** Whether polling carries the node's "value" from the channel of that name (a widget of one
        channel, or of a widget array). Only after findNodeOfChannel, which builds the index.
    */
    bool pollsValueThrough (const juce::ValueTree& node, const juce::String& channel) const;

    /** Whether the entry's node holds 1 in "update", read where the node keeps it while the
        index follows the node.
    */
    bool updateIsOne (Entry& entry) const;

    /** False from a change that makes the index build again until it has: what it found may then
        be stale.
    */
    bool isCurrent() const noexcept { return ! dirty; }

private:
    static void findValueProperties (Entry& entry);
    void markChangedNode (const juce::ValueTree& changed);
    void build (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);
    void ensureBuilt (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
    void valueTreeRedirected (juce::ValueTree&) override { dirty = true; }

    juce::ValueTree tree;
    bool dirty = true;
    int builtForGeneration = -1;
    int buildCount = 0;
    Entry* entryBeingSet = nullptr; // the entry whose node polling announces a change of
    int notificationsOfSetNode = 0; // changes heard of that node meanwhile: one is polling's own
    std::vector<Entry> entries;
    int ticksInProgress = 0;
    std::vector<std::vector<Entry>> replacedDuringTick;
    std::unordered_multimap<const void*, size_t> entriesByTreeType; // by the pooled text of the node's type
    std::unordered_map<juce::String, juce::ValueTree> nodesByChannel;
    std::unordered_map<juce::String, std::vector<VelmoraPluginParameter*>> parametersByChannel;
    const std::vector<VelmoraPluginParameter*> noParameters;

    JUCE_DECLARE_NON_COPYABLE (WidgetPollIndex)
};
