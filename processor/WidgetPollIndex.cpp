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

/** A hint that never faults, whatever the address; none for null, which costs a page walk.
    GCC drops __builtin_prefetch in the loop it is meant for, so on x86 the instruction is written out.
*/
void prefetchAddress (const void* address) noexcept
{
    if (address == nullptr)
        return;

#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 (%0)"
                 :
                 : "r"(address));
#else
    __builtin_prefetch (address);
#endif
}

/** Whether a tick may set the entry's node: its channel differs from what the node holds, or the
    entry does not know that yet.
*/
bool mayChange (const WidgetPollIndex::Entry& entry) noexcept
{
    if (! entry.polled)
        return false;

    if (entry.needsLookup || ! entry.channelsFound || entry.holdsText)
        return true;

    return readControlChannelValue (entry.firstValue) != (double) entry.firstHeld || (entry.pair && readControlChannelValue (entry.secondValue) != (double) entry.secondHeld);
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

void WidgetPollIndex::prefetchAhead (const std::vector<Entry>& entries, size_t index, bool withParameters) noexcept
{
    constexpr size_t channelDistance = 16, nodeDistance = 8, cacheLine = 64;

    if (index + channelDistance < entries.size())
    {
        prefetchAddress (entries[index + channelDistance].firstValue);
        prefetchAddress (entries[index + channelDistance].secondValue);
    }

    if (index + nodeDistance >= entries.size() || ! mayChange (entries[index + nodeDistance]))
        return;

    const auto& entry = entries[index + nodeDistance];
    prefetchAddress (entry.firstVar);
    prefetchAddress (entry.secondVar);

    for (size_t offset = 0; offset < 2 * cacheLine; offset += cacheLine)
        prefetchAddress (static_cast<const char*> (entry.nodeAddress) + offset);

    if (! withParameters || entry.parameters == nullptr)
        return;

    prefetchAddress (entry.parameters);

    for (size_t offset = 0; offset < sizeof (VelmoraPluginParameter::VelmoraHostParameter); offset += cacheLine)
        prefetchAddress (static_cast<const char*> (entry.parameterAddress) + offset);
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

void WidgetPollIndex::findValueProperties (Entry& entry)
{
    // Written through only by setValueProperty, which announces each write as setProperty would.
    const auto find = [&entry] (const juce::Identifier* property)
    { return property != nullptr ? const_cast<juce::var*> (entry.node.getPropertyPointer (*property)) : nullptr; };

    entry.firstVar = find (entry.firstProperty);
    entry.secondVar = entry.pair ? find (entry.secondProperty) : nullptr;
    entry.firstHeld = entry.firstVar != nullptr ? widgetNumberOf (*entry.firstVar) : 0.0f;
    entry.secondHeld = entry.secondVar != nullptr ? widgetNumberOf (*entry.secondVar) : 0.0f;
    entry.holdsText = ! entry.pair && entry.firstVar != nullptr && entry.firstVar->isString();
    entry.updateVar = entry.hasIdentChannel ? entry.node.getPropertyPointer (VelmoraIds::update) : nullptr;
    entry.needsLookup = false;
}

bool WidgetPollIndex::updateIsOne (Entry& entry) const
{
    if (dirty)
        return getWidgetNumberProperty (entry.node, VelmoraIds::update) == 1.0f;

    lookUpValueProperties (entry);
    return entry.updateVar != nullptr && widgetNumberOf (*entry.updateVar) == 1.0f;
}

WidgetPollIndex::ScopedTick::ScopedTick (WidgetPollIndex& indexToHold) noexcept
    : index (indexToHold)
{
    ++index.ticksInProgress;
}

WidgetPollIndex::ScopedTick::~ScopedTick()
{
    if (--index.ticksInProgress == 0)
        index.replacedDuringTick.clear();
}

void WidgetPollIndex::setValueProperty (Entry& entry, bool second, double value)
{
    jassert (ticksInProgress > 0);
    auto& node = entry.node;
    const auto& property = *(second ? entry.secondProperty : entry.firstProperty);
    const auto build = buildCount;

    // While the index waits to build again it hears no changes, so it trusts no place it found.
    if (dirty)
        entry.needsLookup = true;

    lookUpValueProperties (entry);
    auto* target = second ? entry.secondVar : entry.firstVar;

    if (target == nullptr)
    {
        // A new property: the node's list grows, so it is set the ordinary way and found again.
        node.setProperty (property, value, nullptr);

        if (build == buildCount)
            entry.needsLookup = true;

        return;
    }

    // juce::ValueTree::setProperty's own rule: an equal value of the same kind is no change.
    juce::var newValue (value);

    if (target->equalsWithSameType (newValue))
        return;

    *target = std::move (newValue);
    (second ? entry.secondHeld : entry.firstHeld) = (float) value;

    auto* previousEntry = std::exchange (entryBeingSet, &entry);
    const auto previousNotifications = std::exchange (notificationsOfSetNode, 0);
    node.sendPropertyChangeMessage (property);

    if (build != buildCount)
        return; // the entry is gone; the new ones were read afresh

    // Heard once: polling's own change, so the properties are where they were. Any other change
    // of the node meanwhile (a listener setting the value again, adding or removing a property)
    // makes the entry find them again; if none was heard, the node left the tree.
    if (notificationsOfSetNode != 1)
        entry.needsLookup = true;

    entryBeingSet = previousEntry;
    notificationsOfSetNode = previousNotifications;
}

void WidgetPollIndex::build (CSOUND* engine, int engineGeneration, const juce::OwnedArray<VelmoraPluginParameter>& parameters)
{
    ++buildCount;
    entryBeingSet = nullptr;

    // A tick may still hold entries (a listener of a value it set made the index build again).
    if (ticksInProgress > 0)
        replacedDuringTick.push_back (std::move (entries));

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
        entry.hasIdentChannel = entry.identChannel.isNotEmpty();

        // The handle's first word is the address of the node's shared data in this JUCE; it is
        // only ever handed to prefetch, which never faults, so another layout costs speed alone.
        static_assert (sizeof (juce::ValueTree) >= sizeof (void*));
        std::memcpy (&entry.nodeAddress, &entry.node, sizeof (entry.nodeAddress));

        const auto channels = child.getProperty (VelmoraIds::channel);
        const auto channelCount = arraySize (channels);
        const auto first = channelCount > 0 ? elementText (channels, 0) : channels.toString();

        if (arraySize (child.getProperty (VelmoraIds::widgetArray)) > 0 || channelCount == 1)
        {
            if (first.isNotEmpty())
            {
                entry.first = first;
                entry.firstProperty = &VelmoraIds::value;

                if (const auto found = parametersByChannel.find (first); found != parametersByChannel.end())
                {
                    entry.parameters = &found->second;
                    entry.parameterAddress = found->second.front()->hostParameter;
                }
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
                entry.firstProperty = values == WidgetTypes::ValueProperties::xyValues ? &VelmoraIds::valueX : &VelmoraIds::minValue;
                entry.secondProperty = values == WidgetTypes::ValueProperties::xyValues ? &VelmoraIds::valueY : &VelmoraIds::maxValue;
            }
        }

        if (entry.first.isEmpty() && entry.identChannel.isEmpty())
            continue;

        entry.polled = entry.first.isNotEmpty();

        if (entry.polled)
        {
            findValueProperties (entry);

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

bool WidgetPollIndex::pollsValueThrough (const juce::ValueTree& node, const juce::String& channel) const
{
    const auto [first, last] = entriesByTreeType.equal_range (treeTypeKey (node));

    for (auto found = first; found != last; ++found)
    {
        const auto& entry = entries[found->second];

        if (entry.node == node)
            return entry.polled && ! entry.pair && entry.first == channel;
    }

    return false;
}

void WidgetPollIndex::valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& property)
{
    if (isIndexedProperty (property))
    {
        if (changed.getParent() == tree)
            dirty = true;

        return;
    }

    // A build finds every property afresh.
    if (dirty)
        return;

    if (entryBeingSet != nullptr && entryBeingSet->node == changed)
    {
        ++notificationsOfSetNode;
        return;
    }

    // Any change may have added or removed a property, and so moved the node's list.
    markChangedNode (changed);
}

void WidgetPollIndex::markChangedNode (const juce::ValueTree& changed)
{
    const auto [first, last] = entriesByTreeType.equal_range (treeTypeKey (changed));

    for (auto found = first; found != last; ++found)
        if (auto& entry = entries[found->second]; entry.node == changed)
            entry.needsLookup = true;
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
