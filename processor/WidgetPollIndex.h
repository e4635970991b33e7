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
        juce::Identifier firstProperty, secondProperty;
        juce::String identChannel;
        const std::vector<VelmoraPluginParameter*>* parameters = nullptr; // the first channel's holders
    };

    explicit WidgetPollIndex (juce::ValueTree widgetTree);
    ~WidgetPollIndex() override;

    /** Forgets everything; the next use builds again (new parameters, a new load). */
    void invalidate() noexcept { dirty = true; }

    /** The widgets that polling reads, in tree order, for this engine and these parameters. The
        generation tells engines apart (a new engine may take the address of a deleted one).
    */
    const std::vector<Entry>& getEntries (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** The holders whose host parameter writes the channel, in list order. */
    const std::vector<VelmoraPluginParameter*>& getParametersOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration,
                                                                        const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** The first child whose tree type is the channel name (the widget of that channel), or an invalid tree. */
    juce::ValueTree findNodeOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters);

    /** A control channel's value as the engine's own reader takes it (atomically). */
    static double readControlValue (const MYFLT* value) noexcept;

private:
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
    std::vector<Entry> entries;
    std::unordered_map<juce::String, juce::ValueTree> nodesByChannel;
    std::unordered_map<juce::String, std::vector<VelmoraPluginParameter*>> parametersByChannel;
    const std::vector<VelmoraPluginParameter*> noParameters;

    JUCE_DECLARE_NON_COPYABLE (WidgetPollIndex)
};
