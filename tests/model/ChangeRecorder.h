#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Records the names of the properties of a node that change, in the order in which its listeners
    hear of them; attached for its own lifetime.
*/
struct ChangeRecorder : juce::ValueTree::Listener
{
    explicit ChangeRecorder (juce::ValueTree nodeToWatch)
        : node (nodeToWatch)
    {
        node.addListener (this);
    }
    ~ChangeRecorder() override { node.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        changes.add (property.toString());
    }

    juce::ValueTree node;
    juce::StringArray changes;
};
