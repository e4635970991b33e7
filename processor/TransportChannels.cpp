/*
 * Copies the host's play-head position into Csound control channels. attach resolves each name
 * once to a pointer into the engine, and write stores through those pointers, doing nothing for a
 * null one. The two share only the index: entry i of names and entry i of written must stand for
 * the same channel.
 */
#include "TransportChannels.h"

#include "ControlChannelValue.h"

#include "model/VelmoraIdentifiers.h"

void TransportChannels::attach (CSOUND* engine)
{
    const juce::String* const names[]{ &VelmoraChannels::HOST_BPM, &VelmoraChannels::TIME_IN_SECONDS, &VelmoraChannels::IS_PLAYING,
                                       &VelmoraChannels::IS_RECORDING, &VelmoraChannels::HOST_PPQ_POS, &VelmoraChannels::TIME_IN_SAMPLES,
                                       &VelmoraChannels::TIME_SIG_DENOM, &VelmoraChannels::TIME_SIG_NUM };
    static_assert (std::size (names) == std::tuple_size_v<decltype (values)>);

    for (size_t i = 0; i < values.size(); ++i)
    {
        MYFLT* value = nullptr;

        // A failed call must leave null here, whatever it did to the pointer, because null is what
        // makes write skip the channel.
        if (csoundGetChannelPtr (engine, &value, names[i]->toRawUTF8(), CSOUND_CONTROL_CHANNEL | CSOUND_INPUT_CHANNEL | CSOUND_OUTPUT_CHANNEL) != CSOUND_SUCCESS)
            value = nullptr;

        values[i] = value;
    }
}

void TransportChannels::write (const juce::AudioPlayHead::PositionInfo& position) const noexcept
{
    const auto signature = position.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature{});
    // The static_assert in attach counts only names, so a channel added there needs its value here
    // at the same index.
    const MYFLT written[]{ position.getBpm().orFallback (120.0),
                           position.getTimeInSeconds().orFallback (0.0),
                           position.getIsPlaying() ? 1.0 : 0.0,
                           position.getIsRecording() ? 1.0 : 0.0,
                           position.getPpqPosition().orFallback (0.0),
                           (MYFLT) position.getTimeInSamples().orFallback (0),
                           (MYFLT) signature.denominator,
                           (MYFLT) signature.numerator };

    for (size_t i = 0; i < values.size(); ++i)
        if (auto* value = values[i])
            writeControlChannelValue (value, written[i]);
}
