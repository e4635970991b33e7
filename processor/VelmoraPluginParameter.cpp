/*
 * Keeps one widget's value in step between the host, the Csound channel and the widget tree. A
 * value arrives normalised, is converted to the widget's range, stored in currentValue, posted to
 * the widget in GUI mode 0 and written to the channel; getValue converts it back on demand. Widget
 * posts are numbered through latestPost, so one that has been overtaken is dropped when its turn
 * comes. The outer class forwards to the host parameter and adds the notification of listeners.
 */
#include "VelmoraPluginParameter.h"

#include "VelmoraPluginProcessor.h"
#include "WidgetChannelSync.h"
#include "WidgetPollIndex.h"
#include "model/TextFormatting.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
/** The widget's range, made safe for the conversions: a range that is empty or reversed is
    widened to start + 1 (the slider's own rule), a skew that is not positive counts as 1, so no
    document value makes a conversion divide by zero or yield NaN.
*/
juce::NormalisableRange<float> makeSafeRange (float start, float end, float interval, float skew)
{
    // start is settled first because the fallbacks for end are computed from it.
    if (! std::isfinite (start))
        start = 0.0f;

    // The negated comparison also catches equality: start 5 and end 5 give the range 5 to 6.
    if (! std::isfinite (end) || ! (end > start))
        end = start + 1.0f;

    // A float start of 16777216 plus 1 rounds back to 16777216, so the next representable float,
    // 16777218, becomes the end.
    if (! (end > start)) // start + 1 is start itself for very large starts
        end = std::nextafter (start, std::numeric_limits<float>::infinity());

    if (! std::isfinite (interval) || interval < 0.0f)
        interval = 0.0f;

    if (! std::isfinite (skew) || skew <= 0.0f)
        skew = 1.0f;

    return { start, end, interval, skew, false };
}

/** The nearest whole number; a value exactly halfway goes to the even neighbour. */
float roundHalfToEven (float value)
{
    // floor goes downwards for negatives too, so fraction is never negative: -2.5 gives lower -3
    // and fraction 0.5.
    const auto lower = std::floor (value);
    const auto fraction = value - lower;

    if (fraction < 0.5f)
        return lower;

    if (fraction > 0.5f)
        return lower + 1.0f;

    // Only exact halves get here: 2.5 has the even lower 2 and stays 2, 3.5 has the odd lower 3
    // and becomes 4, and -2.5 becomes -2.
    return std::fmod (lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Copying the bytes keeps the exact bit pattern, which a numeric cast would not; floatOf reverses
// it after the trip through the packed slot.
juce::uint32 bitsOf (float value) noexcept
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

float floatOf (juce::uint32 bits) noexcept
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}
} // namespace

//==============================================================================
VelmoraPluginParameter::VelmoraHostParameter::VelmoraHostParameter (VelmoraPluginProcessor& owner, juce::ValueTree widgetNode,
                                                                    const juce::String& channelName, const juce::String& parameterIdentifier,
                                                                    float start, float end, float defaultValue, float interval,
                                                                    float skew, const juce::String& valuePrefix,
                                                                    const juce::String& valuePostfix, bool roundsToIntegers)
    : juce::AudioParameterFloat (juce::ParameterID{ parameterIdentifier },
                                 channelName,
                                 makeSafeRange (start, end, interval, skew),
                                 defaultValue,
                                 juce::AudioParameterFloatAttributes().withCategory (juce::AudioProcessorParameter::genericParameter))
    , prefix (valuePrefix)
    , postfix (valuePostfix)
    , currentValue (defaultValue)
    , isInteger (roundsToIntegers)
    , processor (owner)
    , widgetTree (widgetNode)
    , channel (channelName)
{
}

VelmoraPluginParameter::VelmoraHostParameter::~VelmoraHostParameter() = default;

float VelmoraPluginParameter::VelmoraHostParameter::getValue() const
{
    // currentValue is the value that counts: setValue here replaces the base class's version and
    // does not update the value the base class keeps for itself.
    return toNormalised (currentValue.load());
}

float VelmoraPluginParameter::VelmoraHostParameter::toNormalised (float widgetValue) const noexcept
{
    if (std::isnan (widgetValue))
        return 0.0f;

    // Clamped here already, so out-of-range values are no fault of the range.
    const auto& widgetRange = getNormalisableRange();
    return widgetRange.convertTo0to1 (juce::jlimit (widgetRange.start, widgetRange.end, widgetValue));
}

float VelmoraPluginParameter::VelmoraHostParameter::toWidgetValue (float normalisedValue) const noexcept
{
    // A host may hand over anything; NaN would otherwise reach the instrument's channel.
    if (std::isnan (normalisedValue))
        normalisedValue = 0.0f;

    const auto widgetValue = getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue));
    // Rounding happens in the widget's range, not in 0..1. For an integer range of 0 to 5 without
    // skew, 0.5 becomes 2.5 and then 2, so getValue afterwards reports 0.4.
    return isInteger ? roundHalfToEven (widgetValue) : widgetValue;
}

void VelmoraPluginParameter::VelmoraHostParameter::setValue (float normalisedValue)
{
    setValueIntoChannel (normalisedValue, nullptr);
}

void VelmoraPluginParameter::VelmoraHostParameter::setValueIntoChannel (float normalisedValue, double* channelValue)
{
    const auto widgetValue = toWidgetValue (normalisedValue);
    // Stored before the widget and the channel are served, so whoever reacts to either already
    // reads the new value.
    currentValue.store (widgetValue);

    if (processor.getGuiMode() == 0)
        postToWidget (widgetValue);

    // A caller's pointer takes precedence and avoids the lookup by name. With neither a pointer
    // nor an engine, the value is only kept in currentValue.
    if (channelValue != nullptr)
        writeControlChannelValue (channelValue, (double) widgetValue);
    else if (auto* engine = processor.getCsound())
        engine->SetControlChannel (getChannel().toRawUTF8(), (double) widgetValue);
}

juce::String VelmoraPluginParameter::VelmoraHostParameter::getChannel() const
{
    // Returning a copy keeps the text alive for the caller, even if setChannel swaps the member
    // straight afterwards.
    const juce::SpinLock::ScopedLockType sl (channelLock);
    return channel;
}

void VelmoraPluginParameter::VelmoraHostParameter::setChannel (const juce::String& newChannel)
{
    // Must be declared before the lock: locals are destroyed in reverse order, so the old text,
    // swapped into here, outlives the lock.
    auto replaced = newChannel;

    // The old text is released after the lock, so no reader waits for a deallocation.
    const juce::SpinLock::ScopedLockType sl (channelLock);
    std::swap (channel, replaced);
}

void VelmoraPluginParameter::VelmoraHostParameter::postToWidget (float widgetValue)
{
    // fetch_add returns the old count, so adding 1 gives this post's own number, and every earlier
    // post is outdated from here on.
    auto post = latestPost->fetch_add (1) + 1;

    // After 4294967295 the count wraps to 0. Post 0 carrying the value 0.0 would pack to 0 and
    // look like an empty slot, so the next number is taken.
    if (post == 0) // 0 marks an empty slot
        post = latestPost->fetch_add (1) + 1;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Captures copies and the shared counter instead of this, so the function can still run
        // after the parameter is deleted.
        juce::MessageManager::callAsync ([node = widgetTree, channelName = getChannel(), widgetValue, post, latest = latestPost]
                                         {
                                             // A later value, posted either way, supersedes this one.
                                             if (latest->load() == post)
                                                 applyParameterValueToWidget (node, channelName, widgetValue); });
        return;
    }

    // Off the message thread nothing is allocated and the tree is not touched: the processor's queue
    // timer picks the value up.
    pendingWidgetValue.store (((juce::uint64) post << 32) | bitsOf (widgetValue));
}

void VelmoraPluginParameter::VelmoraHostParameter::applyPendingWidgetValue()
{
    // Reading and emptying the slot in one step means a value stored by another thread in between
    // is not wiped out.
    const auto packed = pendingWidgetValue.exchange (0);

    // Post 3 with the value 1.0 is packed as 0x000000033f800000. It is applied only while
    // latestPost is still 3; a later post on the message thread makes it stale.
    if (packed == 0 || (juce::uint32) (packed >> 32) != latestPost->load())
        return;

    applyParameterValueToWidget (widgetTree, getChannel(), floatOf ((juce::uint32) (packed & 0xffffffffu)));
}

juce::String VelmoraPluginParameter::VelmoraHostParameter::getText (float normalisedValue, int maximumStringLength) const
{
    if (std::isnan (normalisedValue))
        normalisedValue = 0.0f;

    const auto number = formatValueText ((double) getNormalisableRange().convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalisedValue)), 3, {}, {});

    // The decoration is used only if at least three characters remain for the number; a maximum of
    // 0 or less means no limit. A prefix of 5 and a postfix of 3 need a maximum of 11.
    if (maximumStringLength > 0 && prefix.length() + postfix.length() + 3 > maximumStringLength)
    {
        // getValueForText relies on this flag to know whether there is decoration to cut off.
        lastTextDecorated = false;
        return number;
    }

    lastTextDecorated = true;
    auto text = prefix + number;

    // Only the number's end is cut and the postfix stays whole: with a maximum of 11, "Gain
    // 12.345" and " dB" become "Gain 12. dB".
    if (maximumStringLength > 0 && text.length() + postfix.length() > maximumStringLength)
        text = text.substring (0, maximumStringLength - postfix.length());

    return text + postfix;
}

float VelmoraPluginParameter::VelmoraHostParameter::getValueForText (const juce::String& text) const
{
    auto body = text;

    // The decoration is dropped by length, as getText added it; its characters are not compared.
    if (lastTextDecorated)
    {
        body = body.substring (prefix.length());
        // The lower bound of 0 covers a text shorter than the decoration; the body is then empty,
        // reads as 0 and is clamped into the range.
        body = body.substring (0, juce::jmax (0, body.length() - postfix.length()));
    }

    return toNormalised ((float) body.getDoubleValue());
}

//==============================================================================
VelmoraPluginParameter::VelmoraPluginParameter (VelmoraPluginProcessor& processor, juce::ValueTree widgetTree,
                                                const juce::String& channel, const juce::String& identifier,
                                                float start, float end, float defaultValue, float interval, float skew,
                                                bool automatable, const juce::String& prefix,
                                                const juce::String& postfix, bool isInteger)
    : hostParameter (new VelmoraHostParameter (processor, widgetTree, channel, identifier, start, end, defaultValue,
                                               interval, skew, prefix, postfix, isInteger))
    , parameterId (identifier)
    , isAutomatable (automatable)
{
}

VelmoraPluginParameter::~VelmoraPluginParameter()
{
    // A processor that was given the parameter deletes it itself, so ownedByProcessor must be set
    // at that handover or it is deleted twice.
    if (! ownedByProcessor)
        delete hostParameter;
}

void VelmoraPluginParameter::setValue (float normalisedValue)
{
    setValueIntoChannel (normalisedValue, nullptr);
}

void VelmoraPluginParameter::setValueIntoChannel (float normalisedValue, double* channelValue)
{
    hostParameter->setValueIntoChannel (normalisedValue, channelValue);

    // Sent after the value is stored, so a listener that asks getValue gets the new one. This call
    // only notifies; setValueNotifyingHost would set the value again, without the caller's channel
    // pointer.
    if (isAutomatable)
        hostParameter->sendValueChangedMessageToListeners (normalisedValue);
}
