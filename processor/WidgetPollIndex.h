#pragma once

#include "VelmoraPluginParameter.h"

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
    /** One widget as polling reads it. */
    struct Entry
    {
        juce::ValueTree node;
        bool pair = false;           // two channels into a value pair (XY pad, range)
        juce::String first, second;  // channel names
        MYFLT* firstValue = nullptr; // the engine's control channels, null when it has none of the name
        MYFLT* secondValue = nullptr;
        bool channelsFound = false;                     // looked up; a widget holding text creates no control channel
        juce::Identifier firstProperty, secondProperty; // "value" for a single channel
        juce::String identChannel;
        const std::vector<VelmoraPluginParameter*>* parameters = nullptr; // the first channel's holders

        // What the node's value properties hold now, kept up to date by the index's listener.
        bool holdsText = false; // a single value that is text
        float firstHeld = 0.0f, secondHeld = 0.0f;
    };

    explicit WidgetPollIndex (juce::ValueTree widgetTree);
    ~WidgetPollIndex() override;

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

    /** Sets one of the entry's value properties; the entry then holds what the node holds. */
    void setValueProperty (Entry& entry, const juce::Identifier& property, double value);

    /** Looks up the entry's control channels, once per build (creating them, as the engine's own
        reader does).
    */
    static void findControlChannels (Entry& entry, CSOUND* engine);

    /** The holders whose host parameter writes the channel, in list order. */
    const std::vector<VelmoraPluginParameter*>& getParametersOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration,
                                                                        const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** The first child whose tree type is the channel name (the widget of that channel), or an invalid tree. */
    juce::ValueTree findNodeOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** A control channel's value as the engine's own reader takes it (atomically). */
    static double readControlValue (const MYFLT* value) noexcept;

private:
    static void readHeldValues (Entry& entry);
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
    Entry* entryBeingSet = nullptr; // the entry whose node polling sets, found without a search
    std::vector<Entry> entries;
    std::unordered_multimap<const void*, size_t> entriesByTreeType; // by the pooled text of the node's type
    std::unordered_map<juce::String, juce::ValueTree> nodesByChannel;
    std::unordered_map<juce::String, std::vector<VelmoraPluginParameter*>> parametersByChannel;
    const std::vector<VelmoraPluginParameter*> noParameters;

    JUCE_DECLARE_NON_COPYABLE (WidgetPollIndex)
};
