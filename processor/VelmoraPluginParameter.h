#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class VelmoraPluginProcessor;

/** The holder of one widget's host parameter, kept by the processor in creation order.

    The host parameter converts between the host's normalised 0..1 value and the widget's own range
    and writes the widget's Csound control channel whenever it is set.
*/
class VelmoraPluginParameter
{
public:
    /** The host parameter itself: a float parameter that writes its widget's channel and, in the
        "queue" GUI mode, hands the new value to the widget's node on the message thread.

        setValue may run on any thread (the editor's, or a host's automation thread). It never touches
        the widget tree itself: on the message thread it posts the change with callAsync; on any other
        thread it leaves the value in a lock-free slot that the processor's queue timer applies.
    */
    class VelmoraHostParameter : public juce::AudioParameterFloat
    {
    public:
        VelmoraHostParameter (VelmoraPluginProcessor& owner, juce::ValueTree widgetNode, const juce::String& channelName,
                              const juce::String& parameterIdentifier, float start, float end, float defaultValue,
                              float interval, float skew, const juce::String& valuePrefix,
                              const juce::String& valuePostfix, bool roundsToIntegers);
        ~VelmoraHostParameter() override;

        /** The normalised form of the current value. */
        float getValue() const override;

        /** Stores the value (rounded half to even for integer parameters), hands it to the widget in
            "queue" mode and writes the channel. The host is not notified here.
        */
        void setValue (float normalisedValue) override;

        /** setValue for a caller that holds the engine's own storage of this parameter's control
            channel (polling does): the value is stored there, the channel is not looked up by name.
        */
        void setValueIntoChannel (float normalisedValue, double* channelValue);

        /** prefix + the value with three decimals + postfix, shortened to fit maximumStringLength. */
        juce::String getText (float normalisedValue, int maximumStringLength) const override;

        /** Reads a value written by getText (with or without its prefix and postfix) as normalised. */
        float getValueForText (const juce::String& text) const override;

        /** The current value in the widget's own range. */
        float getCurrentValue() const noexcept { return currentValue.load(); }

        /** The widget value a normalised value stands for, rounded when the parameter is an integer one. */
        float toWidgetValue (float normalisedValue) const noexcept;

        /** The normalised form of a widget value, clamped to 0..1. */
        float toNormalised (float widgetValue) const noexcept;

        /** Message thread: applies a value that another thread set in "queue" mode, if still the newest. */
        void applyPendingWidgetValue();

        /** The channel written; any thread may ask. */
        juce::String getChannel() const;

        /** Message thread: the channel to write from now on (a reload renamed the widget's channel). */
        void setChannel (const juce::String& newChannel);

        /** The texts around the value; fixed for the parameter's life, so any thread may read them. */
        const juce::String prefix, postfix;

        /** The value in the widget's range, not normalised. */
        std::atomic<float> currentValue;

        const bool isInteger;
        VelmoraPluginProcessor& processor;

        /** The widget's node; read and rebound on the message thread only. */
        juce::ValueTree widgetTree;

        /** Whether the last getText result carried prefix and postfix. */
        mutable std::atomic<bool> lastTextDecorated{ true };

    private:
        void postToWidget (float widgetValue);

        // Held only to copy or swap the text (a reference count), so no reader waits for long.
        mutable juce::SpinLock channelLock;
        juce::String channel;

        /** Numbers every "queue" mode post; only the newest one reaches the widget. Shared with the
            posted functions, which may outlive the parameter.
        */
        std::shared_ptr<std::atomic<juce::uint32>> latestPost = std::make_shared<std::atomic<juce::uint32>> (0u);

        /** A value set off the message thread: post number in the high half, float bits in the low. */
        std::atomic<juce::uint64> pendingWidgetValue{ 0 };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraHostParameter)
    };

    /** Creates the host parameter; channel is both the channel written and the host-visible name. */
    VelmoraPluginParameter (VelmoraPluginProcessor& processor, juce::ValueTree widgetTree, const juce::String& channel,
                            const juce::String& parameterId, float start, float end, float defaultValue,
                            float interval, float skew, bool isAutomatable, const juce::String& prefix,
                            const juce::String& postfix, bool isInteger);

    /** Deletes the host parameter unless the processor was given it. */
    ~VelmoraPluginParameter();

    /** Sets the host parameter, and tells its listeners (the host) when it is automatable. */
    void setValue (float normalisedValue);

    /** setValue through the host parameter's setValueIntoChannel. */
    void setValueIntoChannel (float normalisedValue, double* channelValue);

    bool gestureInProgress = false;
    VelmoraHostParameter* hostParameter = nullptr;
    bool ownedByProcessor = false;
    juce::String parameterId;
    bool isAutomatable = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPluginParameter)
};
