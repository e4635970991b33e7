#include "WidgetPollIndex.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"

#include <cstring>
#include <utility>

namespace
{
MYFLT* findControlChannel (CSOUND* engine, const juce::String& name)
{
    MYFLT* value = nullptr;

    if (engine == nullptr || name.isEmpty() || csoundGetChannelPtr (engine, &value, name.toRawUTF8(), CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL | CSOUND_OUTPUT_CHANNEL) != CSOUND_SUCCESS)
        return nullptr;

    return value;
}

bool isIndexedProperty (const juce::Identifier& property)
{
    return property == VelmoraIds::channel || property == VelmoraIds::widgetArray || property == VelmoraIds::identChannel || property == VelmoraIds::type;
}

bool isValueProperty (const juce::Identifier& property)
{
    return property == VelmoraIds::value || property == VelmoraIds::valueX || property == VelmoraIds::valueY || property == VelmoraIds::minValue || property == VelmoraIds::maxValue;
}

const void* treeTypeKey (const juce::ValueTree& node)
{
    return node.getType().getCharPointer().getAddress();
}
} // namespace

juce::String elementText (const juce::var& value, int index)
{
    if (const auto* elements = value.getArray())
        if (juce::isPositiveAndBelow (index, elements->size()))
            return elements->getReference (index).toString();

    return {};
}

int arraySize (const juce::var& value)
{
    const auto* elements = value.getArray();
    return elements != nullptr ? elements->size() : 0;
}

WidgetPollIndex::WidgetPollIndex (juce::ValueTree widgetTree)
    : tree (widgetTree)
{
    tree.addListener (this);
}

WidgetPollIndex::~WidgetPollIndex()
{
    tree.removeListener (this);
}

double WidgetPollIndex::readControlValue (const MYFLT* value) noexcept
{
    static_assert (sizeof (MYFLT) == sizeof (juce::int64), "control channels hold doubles");
    const auto bits = __atomic_load_n (reinterpret_cast<const juce::int64*> (value), __ATOMIC_SEQ_CST);
    double result = 0.0;
    std::memcpy (&result, &bits, sizeof (result));
    return result;
}

void WidgetPollIndex::ensureBuilt (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    if (dirty || engineGeneration != builtForGeneration)
        build (engine, engineGeneration, parameters);
}

void WidgetPollIndex::findControlChannels (Entry& entry, CSOUND* engine)
{
    entry.firstValue = findControlChannel (engine, entry.first);
    entry.secondValue = entry.pair ? findControlChannel (engine, entry.second) : nullptr;
    entry.channelsFound = true;
}

void WidgetPollIndex::readHeldValues (Entry& entry)
{
    if (entry.pair)
    {
        entry.firstHeld = getWidgetNumberProperty (entry.node, entry.firstProperty);
        entry.secondHeld = getWidgetNumberProperty (entry.node, entry.secondProperty);
        return;
    }

    const auto& current = entry.node.getProperty (VelmoraIds::value);
    entry.holdsText = current.isString();
    entry.firstHeld = (float) current;
}

void WidgetPollIndex::setValueProperty (Entry& entry, const juce::Identifier& property, double value)
{
    // Copies: a listener may make the index build again, which replaces the entry.
    auto node = entry.node;
    const auto build = buildCount;
    auto* previous = std::exchange (entryBeingSet, &entry);
    node.setProperty (property, value, nullptr);
    entryBeingSet = build == buildCount ? previous : nullptr;
}

void WidgetPollIndex::build (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    ++buildCount;
    entryBeingSet = nullptr;
    entries.clear();
    entriesByTreeType.clear();
    nodesByChannel.clear();
    parametersByChannel.clear();

    for (auto* holder : parameters)
        parametersByChannel[holder->hostParameter->getChannel()].push_back (holder);

    entries.reserve ((size_t) tree.getNumChildren());

    for (const auto& child : tree)
    {
        nodesByChannel.emplace (child.getType().toString(), child);

        Entry entry;
        entry.node = child;
        entry.identChannel = getWidgetStringProperty (child, VelmoraIds::identChannel);

        const auto channels = child.getProperty (VelmoraIds::channel);
        const auto channelCount = arraySize (channels);
        const auto first = channelCount > 0 ? elementText (channels, 0) : channels.toString();

        if (arraySize (child.getProperty (VelmoraIds::widgetArray)) > 0 || channelCount == 1)
        {
            if (first.isNotEmpty())
            {
                entry.first = first;
                entry.firstProperty = VelmoraIds::value;

                if (const auto found = parametersByChannel.find (first); found != parametersByChannel.end())
                    entry.parameters = &found->second;
            }
        }
        else if (channelCount == 2)
        {
            const auto values = WidgetTypes::getTraits (getWidgetStringProperty (child, VelmoraIds::type)).valueProperties;
            const auto second = elementText (channels, 1);

            if (first.isNotEmpty() && second.isNotEmpty() && (values == WidgetTypes::ValueProperties::xyValues || values == WidgetTypes::ValueProperties::minMax))
            {
                entry.pair = true;
                entry.first = first;
                entry.second = second;
                entry.firstProperty = values == WidgetTypes::ValueProperties::xyValues ? VelmoraIds::valueX : VelmoraIds::minValue;
                entry.secondProperty = values == WidgetTypes::ValueProperties::xyValues ? VelmoraIds::valueY : VelmoraIds::maxValue;
            }
        }

        if (entry.first.isEmpty() && entry.identChannel.isEmpty())
            continue;

        if (entry.first.isNotEmpty())
        {
            readHeldValues (entry);

            // A widget that holds text reads its string channel: a control channel of the same
            // name would make the engine refuse the string the widget or the instrument writes.
            if (! entry.holdsText)
                findControlChannels (entry, engine);
        }

        entriesByTreeType.emplace (treeTypeKey (child), entries.size());
        entries.push_back (std::move (entry));
    }

    builtForGeneration = engineGeneration;
    dirty = false;
}

std::vector<WidgetPollIndex::Entry>& WidgetPollIndex::getEntries (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    ensureBuilt (engine, engineGeneration, parameters);
    return entries;
}

const std::vector<VelmoraPluginParameter*>& WidgetPollIndex::getParametersOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration,
                                                                                     const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    ensureBuilt (engine, engineGeneration, parameters);
    const auto found = parametersByChannel.find (channel);
    return found != parametersByChannel.end() ? found->second : noParameters;
}

juce::ValueTree WidgetPollIndex::findNodeOfChannel (const juce::String& channel, CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    if (channel.isEmpty())
        return {};

    ensureBuilt (engine, engineGeneration, parameters);
    const auto found = nodesByChannel.find (channel);
    return found != nodesByChannel.end() ? found->second : juce::ValueTree();
}

void WidgetPollIndex::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    if (isIndexedProperty (property))
    {
        if (changed.getParent() == tree)
            dirty = true;

        return;
    }

    // A build reads every value afresh; until then what the entries hold follows the nodes, read
    // at the moment of each change (a listener may have changed the value again meanwhile).
    if (dirty || ! isValueProperty (property))
        return;

    if (entryBeingSet != nullptr && entryBeingSet->node == changed)
    {
        readHeldValues (*entryBeingSet);
        return;
    }

    const auto [first, last] = entriesByTreeType.equal_range (treeTypeKey (changed));

    for (auto found = first; found != last; ++found)
    {
        auto& entry = entries[found->second];

        if (entry.node == changed && entry.first.isNotEmpty() && (property == entry.firstProperty || property == entry.secondProperty))
            readHeldValues (entry);
    }
}

void WidgetPollIndex::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (parent == tree)
        dirty = true;
}

void WidgetPollIndex::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (parent == tree)
        dirty = true;
}

void WidgetPollIndex::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (parent == tree)
        dirty = true;
}
