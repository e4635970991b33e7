// The processor's host parameters and the three roads that keep widgets and channels in step:
// polled channels and identifier channels, the opcodes' widget-update queue, and host parameter
// values handed to the widget tree in "queue" mode.

#include "VelmoraPluginProcessor.h"
#include "WidgetChannelSync.h"

#include "model/ColourIdentifiers.h"
#include "model/IdentifierDispatch.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"
#include "opcodes/WidgetUpdateQueue.h"

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

namespace
{
/** Mirrors the engine's string-channel storage (csoundCore.h's STRINGDAT). */
struct EngineStringData
{
    char* data;
    int size;
};

/** Everything one host parameter is made from. */
struct ParameterDescription
{
    juce::ValueTree node;
    juce::String parameterId, channel;
    float start = 0.0f, end = 1.0f, defaultValue = 0.0f, interval = 1.0f, skew = 1.0f;
    bool automatable = false;
    juce::String prefix, postfix;
    bool isInteger = false;
};

int randomWholeNumber()
{
    return juce::Random::getSystemRandom().nextInt();
}

/** The host parameters that the widgets of the tree give, in tree order (one or two per widget). */
std::vector<ParameterDescription> describeParameters (juce::ValueTree widgetTree)
{
    std::vector<ParameterDescription> descriptions;

    for (auto child : widgetTree)
    {
        const auto shape = WidgetTypes::getTraits (getWidgetStringProperty (child, VelmoraIds::type)).hostParameter;

        if (shape == WidgetTypes::HostParameter::none)
            continue;

        ParameterDescription common;
        common.node = child;
        common.automatable = getWidgetNumberProperty (child, VelmoraIds::automatable) != 0.0f;
        common.prefix = getWidgetStringProperty (child, VelmoraIds::valuePrefix);
        common.postfix = getWidgetStringProperty (child, VelmoraIds::valuePostfix);
        common.parameterId = getWidgetStringProperty (child, VelmoraIds::name);
        common.channel = getWidgetStringProperty (child, VelmoraIds::channel);
        common.defaultValue = getWidgetNumberProperty (child, VelmoraIds::value);

        const auto name = common.parameterId;
        const auto channels = getWidgetProperty (child, VelmoraIds::channel);
        const auto number = [&child] (const juce::Identifier& id)
        { return getWidgetNumberProperty (child, id); };

        if (shape == WidgetTypes::HostParameter::xyPair)
        {
            if (arraySize (channels) < 2)
                continue;

            const auto prefixes = getWidgetProperty (child, VelmoraIds::valuePrefix);
            const auto postfixes = getWidgetProperty (child, VelmoraIds::valuePostfix);

            for (int axis = 0; axis < 2; ++axis)
            {
                auto description = common;
                description.parameterId = name + (axis == 0 ? "_x" : "_y");
                description.channel = elementText (channels, axis);
                description.start = number (axis == 0 ? VelmoraIds::minxX : VelmoraIds::minY);
                description.end = number (axis == 0 ? VelmoraIds::maxX : VelmoraIds::maxY);
                description.interval = number (VelmoraIds::increment);
                description.prefix = elementText (prefixes, axis);
                description.postfix = elementText (postfixes, axis);
                descriptions.push_back (description);
            }
        }
        else if (shape == WidgetTypes::HostParameter::minMax)
        {
            if (arraySize (channels) < 2)
                continue;

            for (int bound = 0; bound < 2; ++bound)
            {
                auto description = common;
                description.parameterId = name + (bound == 0 ? "_min" : "_max");
                description.channel = elementText (channels, bound);
                description.start = number (VelmoraIds::min);
                description.end = number (VelmoraIds::max);
                // The default keeps its fraction: a range starting at 0.25 starts there for the host too.
                description.defaultValue = number (bound == 0 ? VelmoraIds::minValue : VelmoraIds::maxValue);
                description.interval = number (VelmoraIds::increment);
                description.skew = number (VelmoraIds::sliderSkew);
                descriptions.push_back (description);
            }
        }
        else if (shape == WidgetTypes::HostParameter::list && common.channel.isNotEmpty())
        {
            auto description = common;
            description.prefix = description.postfix = {};
            description.start = number (VelmoraIds::min);

            if (getWidgetStringProperty (child, VelmoraIds::channelType) == VelmoraWords::string)
            {
                juce::StringArray paths, names;
                int count = 0;
                findFilesInDirectory (getWidgetStringProperty (child, VelmoraIds::currentDir),
                                      getWidgetStringProperty (child, VelmoraIds::fileType), paths, names, count);
                description.end = count > 0 ? (float) count : 1.0f;
            }
            else
            {
                description.end = number (VelmoraIds::comborange);
                description.isInteger = true;
            }

            descriptions.push_back (description);
        }
        else if (shape == WidgetTypes::HostParameter::slider && common.channel.isNotEmpty())
        {
            auto description = common;
            description.start = number (VelmoraIds::min);
            const auto maximum = number (VelmoraIds::max);
            description.end = maximum > description.start ? maximum : description.start + 1.0f;
            description.interval = number (VelmoraIds::increment);
            description.skew = number (VelmoraIds::sliderSkew);
            descriptions.push_back (description);
        }
        else
        {
            auto description = common;

            if (shape == WidgetTypes::HostParameter::toggle)
                description.prefix = description.postfix = {};

            if (description.channel.isNotEmpty())
                descriptions.push_back (description);
        }
    }

    return descriptions;
}

/** Opens a gesture when the holder is automatable, sets it to the channel value, and closes it.
    A caller holding the engine's storage of the holder's channel passes it, else null.
*/
void setInsideGesture (VelmoraPluginParameter& holder, double channelValue, double* channelStorage = nullptr)
{
    holder.gestureInProgress = true;

    if (holder.isAutomatable)
        holder.hostParameter->beginChangeGesture();

    holder.setValueIntoChannel (holder.hostParameter->toNormalised ((float) channelValue), channelStorage);
    holder.gestureInProgress = false;

    if (holder.isAutomatable)
        holder.hostParameter->endChangeGesture();
}

/** "255,0,0,255" from an array of numbers; empty when the value is no array. */
juce::String colourArgumentText (const juce::var& value)
{
    juce::StringArray numbers;

    if (const auto* elements = value.getArray())
        for (const auto& element : *elements)
            numbers.add (juce::String ((int) element));

    return numbers.joinIntoString (",");
}

bool readsAsOne (double channelValue)
{
    // As (int) channelValue == 1, without converting a value no int holds.
    return channelValue >= 1.0 && channelValue < 2.0;
}

/** False for a number, or an array holding a number, that is NaN or infinite: a slider given one
    never settles, and a whole number made of one is undefined.
*/
bool holdsOnlyFiniteNumbers (const juce::var& value)
{
    if (const auto* elements = value.getArray())
    {
        for (const auto& element : *elements)
            if (! holdsOnlyFiniteNumbers (element))
                return false;

        return true;
    }

    return ! (value.isDouble() || value.isInt() || value.isInt64()) || std::isfinite ((double) value);
}
} // namespace

//==============================================================================
void applyParameterValueToWidget (juce::ValueTree widgetTree, const juce::String& channel, float value)
{
    const auto values = WidgetTypes::getTraits (getWidgetStringProperty (widgetTree, VelmoraIds::type)).valueProperties;
    const auto isFirstChannel = channel == getWidgetStringProperty (widgetTree, VelmoraIds::channel);
    auto property = VelmoraIds::value;

    if (values == WidgetTypes::ValueProperties::minMax)
        property = isFirstChannel ? VelmoraIds::minValue : VelmoraIds::maxValue;
    else if (values == WidgetTypes::ValueProperties::xyValues)
        property = isFirstChannel ? VelmoraIds::valueX : VelmoraIds::valueY;

    setWidgetNumberProperty (widgetTree, property, value);
}

juce::String readStringChannel (CSOUND* csound, const juce::String& name, int maxBytes)
{
    return maxBytes > 0 ? readStringChannel (findStringChannel (csound, name), maxBytes) : juce::String();
}

StringChannelStorage findStringChannel (CSOUND* csound, const juce::String& name)
{
    if (csound == nullptr || name.isEmpty())
        return {};

    const auto* channelName = name.toRawUTF8();

    // The engine's own reader would create a missing channel and copy however much text it holds.
    if (csoundGetChannelDatasize (csound, channelName) <= 0)
        return {};

    MYFLT* storage = nullptr;

    if (csoundGetChannelPtr (csound, &storage, channelName, CSOUND_STRING_CHANNEL | CSOUND_OUTPUT_CHANNEL) != CSOUND_SUCCESS || storage == nullptr)
        return {};

    return { storage, csoundGetChannelLock (csound, channelName) };
}

juce::String readStringChannel (const StringChannelStorage& storage, int maxBytes)
{
    if (storage.text == nullptr || maxBytes <= 0)
        return {};

    auto* lock = reinterpret_cast<spin_lock_t*> (storage.lock);
    std::vector<char> text;

    if (lock != nullptr)
        csoundSpinLock (lock);

    const auto* stringData = static_cast<const EngineStringData*> (storage.text);

    if (stringData->data != nullptr && stringData->size > 0)
    {
        auto length = strnlen (stringData->data, (size_t) juce::jmin (maxBytes, stringData->size));

        // A cut never splits a character.
        if (length < strnlen (stringData->data, (size_t) stringData->size))
            while (length > 0 && (((unsigned char) stringData->data[length]) & 0xc0) == 0x80)
                --length;

        text.assign (stringData->data, stringData->data + length);
    }

    if (lock != nullptr)
        csoundSpinUnLock (lock);

    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

//==============================================================================
void VelmoraPluginProcessor::createParameters()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The host has seen its parameter list once; a second call only rebinds the holders.
    if (! pluginParameters.isEmpty())
    {
        rebindPluginParameters();
        return;
    }

    for (const auto& d : describeParameters (widgetTree))
        addPluginParameter (std::make_unique<VelmoraPluginParameter> (*this, d.node, d.channel, d.parameterId, d.start, d.end,
                                                                      d.defaultValue, d.interval, d.skew, d.automatable,
                                                                      d.prefix, d.postfix, d.isInteger));

    pollIndex.invalidate();
}

void VelmoraPluginProcessor::rebindPluginParameters()
{
    JUCE_ASSERT_MESSAGE_THREAD

    std::vector<bool> rebound ((size_t) pluginParameters.size(), false);

    // Widgets that share a name bind to the holders of that id in order, as they were created.
    for (const auto& description : describeParameters (widgetTree))
    {
        for (int i = 0; i < pluginParameters.size(); ++i)
        {
            if (! rebound[(size_t) i] && pluginParameters.getUnchecked (i)->parameterId == description.parameterId)
            {
                pluginParameters.getUnchecked (i)->hostParameter->widgetTree = description.node;
                // The widget may keep its name under a new channel; the new one is written from now on.
                pluginParameters.getUnchecked (i)->hostParameter->setChannel (description.channel);
                rebound[(size_t) i] = true;
                break;
            }
        }
    }

    for (int i = 0; i < pluginParameters.size(); ++i)
        if (! rebound[(size_t) i])
            pluginParameters.getUnchecked (i)->hostParameter->widgetTree = juce::ValueTree();

    pollIndex.invalidate();
}

void VelmoraPluginProcessor::addPluginParameter (std::unique_ptr<VelmoraPluginParameter> holder)
{
    if (holder == nullptr)
        return;

    if (holder->isAutomatable)
    {
        holder->ownedByProcessor = true;
        addParameter (holder->hostParameter);
    }

    pluginParameters.add (holder.release());
    pollIndex.invalidate();
}

VelmoraPluginParameter* VelmoraPluginProcessor::findPluginParameter (const juce::String& parameterId) const
{
    for (auto* holder : pluginParameters)
        if (holder->parameterId == parameterId)
            return holder;

    return nullptr;
}

void VelmoraPluginProcessor::setStateParameters (const juce::String& parameterId, float widgetValue)
{
    for (auto* holder : pluginParameters)
        if (holder->parameterId == parameterId)
            setInsideGesture (*holder, widgetValue);
}

//==============================================================================
void VelmoraPluginProcessor::updateValueFromChannel (WidgetPollIndex::Entry& entry, bool passToHost)
{
    WidgetPollIndex::lookUpValueProperties (entry);

    if (entry.holdsText)
    {
        setWidgetProperty (entry.node, VelmoraIds::value, readStringChannel (csound->GetCsound(), entry.first));
        return;
    }

    if (! entry.channelsFound)
        WidgetPollIndex::findControlChannels (entry, csound->GetCsound());

    const auto channelValue = readControlChannelValue (entry.firstValue);

    // The held value follows the node, so an unchanged channel costs no search of its properties.
    // A channel the instrument filled with NaN or an infinity leaves the widget where it is.
    if (channelValue == (double) entry.firstHeld || ! std::isfinite (channelValue))
        return;

    // A listener of the value may make the index build again: the entry then stays until the
    // tick ends, but the parameters it points to do not.
    const auto* parameters = entry.parameters;
    auto* channelStorage = entry.firstValue;
    const auto build = pollIndex.getBuildCount();
    pollIndex.setValueProperty (entry, false, (double) (float) channelValue);

    // The holders of this entry write the entry's own channel; once the index is to build again
    // (a parameter's channel may have changed), they look theirs up by name.
    if (passToHost && parameters != nullptr && pollIndex.getBuildCount() == build)
        for (auto* holder : *parameters)
            setInsideGesture (*holder, channelValue, pollIndex.isCurrent() ? channelStorage : nullptr);
}

void VelmoraPluginProcessor::updatePairFromChannels (WidgetPollIndex::Entry& entry)
{
    WidgetPollIndex::lookUpValueProperties (entry);

    const auto c0 = readControlChannelValue (entry.firstValue);
    const auto c1 = readControlChannelValue (entry.secondValue);

    if ((c0 == (double) entry.firstHeld && c1 == (double) entry.secondHeld) || ! std::isfinite (c0) || ! std::isfinite (c1))
        return;

    // Both are written, as a listener of either may read the other. The entry outlives a build
    // during the tick, though the index no longer follows it.
    const auto build = pollIndex.getBuildCount();
    pollIndex.setValueProperty (entry, false, (double) (float) c0);

    if (pollIndex.getBuildCount() == build)
        pollIndex.setValueProperty (entry, true, (double) (float) c1);
    else
        entry.node.setProperty (*entry.secondProperty, (double) (float) c1, nullptr);
}

void VelmoraPluginProcessor::updateWidgetsFromChannels()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (csound == nullptr)
        return;

    const auto gestures = readsAsOne (csound->GetControlChannel (VelmoraChannels::CSOUND_GESTURES.toRawUTF8()));

    // The index lists only widgets with a channel or an identChannel, with the engine's channel
    // pointers and what their nodes hold, so a tick costs one pass over them and touches only the
    // nodes whose channel changed.
    auto& entries = pollIndex.getEntries (csound->GetCsound(), getEngineGeneration(), pluginParameters);
    const auto build = pollIndex.getBuildCount();
    const WidgetPollIndex::ScopedTick tick (pollIndex);

    for (size_t i = 0; i < entries.size() && pollIndex.getBuildCount() == build; ++i)
    {
        WidgetPollIndex::prefetchAhead (entries, i, gestures);

        auto& entry = entries[i];

        if (entry.pair)
            updatePairFromChannels (entry);
        else if (entry.polled)
            updateValueFromChannel (entry, gestures);

        // A listener of the value may have changed the tree so that the index built again.
        if (! entry.hasIdentChannel || pollIndex.getBuildCount() != build)
            continue;

        // The channel's storage is found once it exists (the instrument may create it later).
        if (entry.identStorage.text == nullptr)
            entry.identStorage = findStringChannel (csound->GetCsound(), entry.identChannel);

        auto child = entry.node;
        const auto identChannel = entry.identChannel;
        const auto identifierText = readStringChannel (entry.identStorage);

        if (identifierText.isNotEmpty() && identifierText != getWidgetStringProperty (child, VelmoraIds::identChannelMessage))
        {
            applyIdentifiers (child, identifierText);

            if (identifierText.contains ("tableNumber"))
                setWidgetProperty (child, VelmoraIds::update, randomWholeNumber());
            else if (identifierText == "toFront()")
                setWidgetProperty (child, VelmoraIds::toFront, randomWholeNumber());

            csound->SetStringChannel (identChannel.toRawUTF8(), const_cast<char*> (""));
            setWidgetProperty (child, VelmoraIds::update, 0);
        }
        else if (pollIndex.updateIsOne (entry))
        {
            setWidgetProperty (child, VelmoraIds::update, 0);
        }
    }
}

void VelmoraPluginProcessor::reportDroppedWidgetUpdates (WidgetUpdateQueue& queue)
{
    const auto dropped = queue.takeDroppedCount();

    if (dropped == 0)
        return;

    const auto text = "Widget updates lost: " + juce::String (dropped) + " changes were dropped because " + juce::String (WidgetUpdateQueue::maxEntries) + " were already waiting (an instrument posting to ever new channels?)";
    juce::Logger::writeToLog (text);
    csound->Message ("%s\n", text.toRawUTF8());
}

void VelmoraPluginProcessor::applyQueuedWidgetUpdates()
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Values that host parameters were given off the message thread in "queue" mode; these need no engine.
    for (auto* holder : pluginParameters)
        holder->hostParameter->applyPendingWidgetValue();

    if (csound == nullptr)
        return;

    auto* queue = findWidgetUpdateQueue (csound->GetCsound());

    if (queue == nullptr)
        return;

    reportDroppedWidgetUpdates (*queue);

    // Where the same update polled the channels first, the channel is what a polled widget's
    // value follows: a queued value (written to the channel when posted) would only set it again,
    // or set it back when the channel has moved since, and tell the host twice.
    const bool channelsPolled = guiMode != 0;

    for (const auto& entry : takeAllWidgetUpdates (*queue))
    {
        auto node = pollIndex.findNodeOfChannel (entry.channel, csound->GetCsound(), getEngineGeneration(), pluginParameters);

        if (! node.isValid() || entry.value.isVoid() || entry.identifier.isNull() || ! holdsOnlyFiniteNumbers (entry.value))
            continue;

        if (channelsPolled && ! entry.isIdentifierText && entry.identifier == VelmoraIds::value && pollIndex.pollsValueThrough (node, entry.channel))
            continue;

        if (entry.isIdentifierText)
        {
            const auto text = entry.value.toString();
            applyIdentifiers (node, text);

            if (text.contains ("populate"))
                setWidgetProperty (node, VelmoraIds::update, randomWholeNumber());

            continue;
        }

        const auto identifierName = entry.identifier.toString();

        if (identifierName.containsIgnoreCase ("colour"))
        {
            const auto text = colourArgumentText (entry.value);

            if (identifierName.contains (":"))
                setColourProperty (text, node, identifierName);
            else
                setWidgetStringProperty (node, entry.identifier, parseColour (text).toString());
        }
        else if (entry.identifier == VelmoraIds::populate)
        {
            setWidgetProperty (node, VelmoraIds::refreshFiles, randomWholeNumber());
        }
        else if (entry.identifier == VelmoraIds::bounds)
        {
            // A malformed bounds value (no array, or fewer than four numbers) is ignored.
            if (const auto* elements = entry.value.getArray(); elements != nullptr && elements->size() >= 4)
                setWidgetBounds (node, { (int) elements->getReference (0), (int) elements->getReference (1),
                                         (int) elements->getReference (2), (int) elements->getReference (3) });
        }
        else
        {
            node.setProperty (entry.identifier, entry.value, nullptr);
        }

        if (entry.identifier != VelmoraIds::value || ! readsAsOne (csound->GetControlChannel (VelmoraChannels::CSOUND_GESTURES.toRawUTF8())))
            continue;

        const auto nodeChannels = node.getProperty (VelmoraIds::channel);

        if (arraySize (nodeChannels) == 0)
            continue;

        const auto channelName = elementText (nodeChannels, 0);

        const auto channelValue = csound->GetControlChannel (channelName.toRawUTF8());
        // Live up to version 10 wants a gesture left open until the next value arrives.
        const auto keepsGestureOpen = static_cast<int> (hostType) <= 5;

        for (auto* holder : pollIndex.getParametersOfChannel (channelName, csound->GetCsound(), getEngineGeneration(), pluginParameters))
        {
            if (keepsGestureOpen && holder->gestureInProgress)
            {
                holder->gestureInProgress = false;

                if (holder->isAutomatable)
                    holder->hostParameter->endChangeGesture();
            }

            holder->gestureInProgress = true;

            if (holder->isAutomatable)
                holder->hostParameter->beginChangeGesture();

            holder->setValue (holder->hostParameter->toNormalised ((float) channelValue));

            if (! keepsGestureOpen)
            {
                holder->gestureInProgress = false;

                if (holder->isAutomatable)
                    holder->hostParameter->endChangeGesture();
            }
        }
    }
}
