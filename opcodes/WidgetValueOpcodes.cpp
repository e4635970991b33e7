/*
 * Carries values between Csound channels and widgets. The set forms pass the gate in acts, write
 * the channel, then hand the same value to the widget update queue through postValue. The get
 * forms and Changed read channels; those with change triggers compare with values or texts kept in
 * the opcode instance, and the text ones share textChanged. The array forms size their outputs
 * before they write elements.
 */
#include "WidgetValueOpcodes.h"

#include "EngineChannels.h"
#include "WidgetUpdateQueue.h"
#include "model/VelmoraIdentifiers.h"

namespace WidgetValueOpcodes
{
using namespace OpcodeSupport;

namespace
{
    // Init forms pass no position, since they keep no queue entry to come back to; performance
    // forms pass the one in their Kept record.
    void postValue (csnd::Csound* csound, const juce::String& channel, juce::var value, WidgetUpdateQueue::ValuePosition* position = nullptr)
    {
        QueuedWidgetUpdate entry;
        entry.identifier = VelmoraIds::value;
        entry.channel = channel;
        entry.value = std::move (value);
        entry.replaceable = true;
        postValueUpdate (getWidgetUpdateQueue (engineOf (csound)), entry, position);
    }

    /** Steps shared by the set forms: false when the form stops before writing anything. */
    bool acts (csnd::Csound* csound, const STRINGDAT& channel, bool triggered, MYFLT trigger)
    {
        if (hasNoStorage (channel))
            return false;

        // Init forms have no trigger and count as 1. A trigger of 0 stops before the queue is
        // touched; 2 or -1 go on to make the queue but still return false below.
        const int truncatedTrigger = triggered ? truncated (trigger) : 1;

        if (truncatedTrigger == 0)
            return false;

        // The queue is made even on runs that then post nothing.
        getWidgetUpdateQueue (engineOf (csound));
        return truncatedTrigger == 1;
    }

    /** Text change rule: true when the channel's text differs from the stored copy (which follows it). */
    bool textChanged (csnd::Csound* csound, const char* name, STRINGDAT& stored, bool& isString)
    {
        // The first read fills the stored copy, so the comparison below normally finds equal text
        // and the first sight of a channel is not reported as a change. When the read fails,
        // isString tells the caller to keep its outputs.
        if (hasNoStorage (stored))
        {
            if (! readStringChannel (csound, name, stored))
            {
                isString = false;
                return false;
            }
        }

        // Equal text and the wrong kind of channel both end here with false; callers read isString
        // to tell them apart.
        if (stringChannelEquals (csound, name, stored, isString) || ! isString)
            return false;

        readStringChannel (csound, name, stored);
        return true;
    }
} // namespace

//==============================================================================
int SetNumber::run (bool triggered)
{
    // The init form carries just a channel and a value, so args[2] may be read only when triggered
    // is set.
    const auto& channel = args.str_data (0);

    // "SkP" without a trigger argument reads 1.
    if (! acts (csound, channel, triggered, triggered ? args[2] : 1.0))
        return OK;

    const char* name = textOf (channel);

    // The post below happens even when no control channel comes back for this name.
    if (auto* storage = controlChannel (csound, name, CSOUND_INPUT_CHANNEL))
        *storage = args[1];

    // Performance forms keep the channel's juce::String, so a steady post allocates nothing.
    if (triggered)
    {
        auto& k = instanceData<Kept, SetNumber, &SetNumber::kept> (csound, *this);
        postValue (csound, k.channel.get (name), (double) args[1], &k.position);
    }
    else
        postValue (csound, stringOf (channel), (double) args[1]);

    return OK;
}

int SetText::run (bool triggered)
{
    const auto& channel = args.str_data (0);

    if (! acts (csound, channel, triggered, triggered ? args[2] : 1.0))
        return OK;

    const char* name = textOf (channel);
    const char* text = textOf (args.str_data (1));
    // The engine's own service takes the channel's lock and grows its storage; a control channel
    // of that name is left alone.
    if (isStringChannel (csound, name))
        EngineChannels::setStringChannel (engineOf (csound), name, text);

    // Performance forms keep their texts, so a steady post of the same text allocates nothing.
    if (triggered)
    {
        auto& k = instanceData<Kept, SetText, &SetText::kept> (csound, *this);
        postValue (csound, k.channel.get (name), k.text.get (text), &k.position);
    }
    else
        postValue (csound, stringOf (channel), stringOf (args.str_data (1)));

    return OK;
}

//==============================================================================
int GetNumber::kperf()
{
    // When no control channel is available, the output keeps the value it had.
    if (auto* storage = controlChannel (csound, textOf (inargs.str_data (0)), CSOUND_OUTPUT_CHANNEL))
        outargs[0] = *storage;

    return OK;
}

int GetNumbers::kperf()
{
    auto* names = reinterpret_cast<ARRAYDAT*> (inargs.data (0));
    auto* values = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    const int count = elementCount (names);
    sizeArray (csound, values, count);

    for (int i = 0; i < count; ++i)
        if (auto* storage = controlChannel (csound, textOf (stringElements (names)[i]), CSOUND_OUTPUT_CHANNEL))
            values->data[i] = *storage;

    return OK;
}

int GetNumberChange::kperf()
{
    auto* storage = controlChannel (csound, textOf (inargs.str_data (0)), CSOUND_OUTPUT_CHANNEL);

    if (storage == nullptr)
        return OK;

    const MYFLT current = *storage;
    const bool changed = differs (current, previous);

    if (changed)
        previous = current;

    outargs[1] = changed ? 1.0 : 0.0;
    // The remembered value goes out, so the output moves only on passes that raise the trigger.
    // With 0.2 remembered, reading 0.7 gives 0.7 and 1; a second 0.7 gives 0.7 and 0.
    outargs[0] = previous;
    return OK;
}

int GetNumberChanges::kperf()
{
    auto* names = reinterpret_cast<ARRAYDAT*> (inargs.data (0));
    auto* values = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    auto* triggers = reinterpret_cast<ARRAYDAT*> (outargs.data (1));
    const int count = elementCount (names);

    // One remembered value per name, however many names the array holds.
    growEngineList (csound, previous, previousCount, count);
    sizeArray (csound, values, count);
    sizeArray (csound, triggers, count);

    for (int i = 0; i < count; ++i)
    {
        auto* storage = controlChannel (csound, textOf (stringElements (names)[i]), CSOUND_OUTPUT_CHANNEL);

        if (storage == nullptr)
            continue;

        // Memory belongs to position i, not to a name: after a reordering of the names, values of
        // different channels are compared.
        const bool changed = differs (*storage, previous[i]);

        if (changed)
            previous[i] = *storage;

        triggers->data[i] = changed ? 1.0 : 0.0;
        values->data[i] = previous[i];
    }

    return OK;
}

//==============================================================================
int GetText::kperf()
{
    readStringChannel (csound, textOf (inargs.str_data (0)), outargs.str_data (0));
    return OK;
}

int GetTexts::kperf()
{
    auto* names = reinterpret_cast<ARRAYDAT*> (inargs.data (0));
    auto* texts = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    const int count = elementCount (names);
    sizeArray (csound, texts, count);

    for (int i = 0; i < count; ++i)
        readStringChannel (csound, textOf (stringElements (names)[i]), stringElements (texts)[i]);

    return OK;
}

int GetTextChange::kperf()
{
    bool isString = false;
    const bool changed = textChanged (csound, textOf (inargs.str_data (0)), stored, isString);

    if (! isString)
        return OK;

    outargs[1] = changed ? 1.0 : 0.0;
    assignText (csound, outargs.str_data (0), textOf (stored));
    return OK;
}

int GetTextChanges::init()
{
    // Makes the list for the names known at init; kperf asks again, because the array may hold
    // more names later.
    growEngineList (csound, stored, storedCount, elementCount (reinterpret_cast<ARRAYDAT*> (inargs.data (0))));
    return OK;
}

int GetTextChanges::kperf()
{
    auto* names = reinterpret_cast<ARRAYDAT*> (inargs.data (0));
    auto* texts = reinterpret_cast<ARRAYDAT*> (outargs.data (0));
    auto* triggers = reinterpret_cast<ARRAYDAT*> (outargs.data (1));
    const int count = elementCount (names);

    growEngineList (csound, stored, storedCount, count);
    sizeArray (csound, texts, count);
    sizeArray (csound, triggers, count);

    for (int i = 0; i < count; ++i)
    {
        bool isString = false;
        const bool changed = textChanged (csound, textOf (stringElements (names)[i]), stored[i], isString);

        if (! isString)
            continue;

        triggers->data[i] = changed ? 1.0 : 0.0;
        assignText (csound, stringElements (texts)[i], textOf (stored[i]));
    }

    return OK;
}

//==============================================================================
template <bool reportsName>
int Changed<reportsName>::init()
{
    const int count = elementCount (reinterpret_cast<ARRAYDAT*> (inargs.data (0)));
    // The two lists share one length field. The old count is copied first because growing stored
    // updates storedCount, while previous must still grow from its own old length: going from 2 to
    // 5 names, it has to be told 2.
    int previousCount = storedCount;
    growEngineList (csound, stored, storedCount, count);
    growEngineList (csound, previous, previousCount, count);
    return OK;
}

template <bool reportsName>
int Changed<reportsName>::kperf()
{
    auto* names = reinterpret_cast<ARRAYDAT*> (inargs.data (0));
    const int count = elementCount (names);

    if (count > storedCount || stored == nullptr)
        init();

    const auto inputs = in_count();
    // With one input, any difference reports. A second input adds a threshold and reports
    // crossings both ways, as mode 2; a third picks 0 for rising, 1 for falling or 2 for both.
    const int mode = inputs == 3 ? truncated (inargs[2]) : 2;
    const MYFLT threshold = inputs >= 2 ? inargs[1] : 0.0;
    bool trigger = false;
    int reported = -1;

    for (int i = 0; i < count; ++i)
    {
        const char* name = textOf (stringElements (names)[i]);
        bool report = false;

        if (auto* storage = controlChannel (csound, name, CSOUND_OUTPUT_CHANNEL))
        {
            // Equality with the threshold counts on the earlier side only. With threshold 0.5, a
            // step from 0.5 to 0.6 is a rise, but 0.4 to 0.5 is not yet one.
            const MYFLT current = *storage, before = previous[i];

            if (inputs == 1)
                report = differs (current, before);
            else if (mode == 0)
                report = before <= threshold && threshold < current;
            else if (mode == 1)
                report = before >= threshold && threshold > current;
            else if (mode == 2)
                report = (before <= threshold && threshold < current) || (before >= threshold && threshold > current);

            // Stored on each pass, reported or not, so a crossing is judged against the pass just
            // before.
            previous[i] = current;
        }
        else
        {
            bool isString = false;
            report = textChanged (csound, name, stored[i], isString);
        }

        if (report)
        {
            trigger = true;
            // A later index replaces an earlier one: if channels 1 and 3 both report, 3 goes out.
            reported = i;
        }
    }

    // On a quiet pass the first output keeps the last reported name or index while the trigger
    // drops to 0.
    if (reported >= 0)
    {
        if constexpr (reportsName)
            assignText (csound, outargs.str_data (0), textOf (stringElements (names)[reported]));
        else
            outargs[0] = reported;
    }

    outargs[1] = trigger ? 1.0 : 0.0;
    return OK;
}

// The member bodies live in this source file, so both versions are instantiated here for other
// translation units to link against.
template struct Changed<true>;
template struct Changed<false>;
} // namespace WidgetValueOpcodes
