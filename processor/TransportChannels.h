#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <csound.h>

/** The eight host transport channels of one engine ("HOST_BPM", "TIME_IN_SECONDS", "IS_PLAYING",
    "IS_RECORDING", "HOST_PPQ_POS", "TIME_IN_SAMPLES", "TIME_SIG_DENOM", "TIME_SIG_NUM").

    They are created with the engine and written through the engine's own storage, so a control
    period neither makes a channel nor looks eight names up in the engine's channel table.
*/
class TransportChannels
{
public:
    /** Creates the channels in a freshly compiled engine (at 0) and keeps their storage; message
        thread, with the audio callback held off. A name the instrument already uses for another
        kind of channel is left alone and never written.
    */
    void attach (CSOUND* engine);

    /** Forgets the storage of an engine that is going; nothing is written until the next attach. */
    void detach() noexcept { values = {}; }

    /** Writes a play-head position to the channels, in the order above: booleans as 1 or 0,
        integers and the sample position as doubles, JUCE's defaults for what the host leaves out.
        Each value is stored atomically, as the engine's own channel setter does.
    */
    void write (const juce::AudioPlayHead::PositionInfo& position) const noexcept;

private:
    std::array<MYFLT*, 8> values{};
};
