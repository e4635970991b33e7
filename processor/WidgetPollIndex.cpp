#include "WidgetPollIndex.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"

#include <cstring>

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

void WidgetPollIndex::build (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    entries.clear();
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
                entry.firstValue = findControlChannel (engine, first);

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
                entry.firstValue = findControlChannel (engine, first);
                entry.secondValue = findControlChannel (engine, second);
                entry.firstProperty = values == WidgetTypes::ValueProperties::xyValues ? VelmoraIds::valueX : VelmoraIds::minValue;
                entry.secondProperty = values == WidgetTypes::ValueProperties::xyValues ? VelmoraIds::valueY : VelmoraIds::maxValue;
            }
        }

        if (entry.first.isNotEmpty() || entry.identChannel.isNotEmpty())
            entries.push_back (std::move (entry));
    }

    builtForGeneration = engineGeneration;
    dirty = false;
}

const std::vector<WidgetPollIndex::Entry>& WidgetPollIndex::getEntries (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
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
    if (changed.getParent() == tree && isIndexedProperty (property))
        dirty = true;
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
