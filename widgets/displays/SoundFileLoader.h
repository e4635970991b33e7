#pragma once

#include "WaveformPeaks.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>

/** Reads a sound file into waveform peaks on a thread of its own, block by block through JUCE's
    audio format readers, so that neither the message thread nor the audio thread waits for a long
    file and no copy of the whole sound is ever held. The callback runs on the message thread, and
    never once the loader is gone.
*/
class SoundFileLoader : private juce::Thread
{
public:
    /** What a load gives: the peaks, or the reason there are none. */
    struct Result
    {
        std::unique_ptr<WaveformPeaks> peaks;
        juce::String error;
    };

    using Callback = std::function<void (Result&)>;

    /** Sounds beyond these give an error instead of a drawing. */
    static constexpr int maxChannels = 64;
    static constexpr juce::int64 maxSamples = (juce::int64) 1 << 32; // frames × channels

    /** Starts reading at once. The peaks count time at the file's own rate, or at shownRate when
        it is above 0 (a table that shows every sound as if it ran at that rate), in blocks of at
        least minFramesPerBlock frames.
    */
    SoundFileLoader (const juce::File& fileToRead, Callback callbackOnMessageThread, double shownRate = 0.0,
                     juce::int64 minFramesPerBlock = 1);

    /** Stops the reading (it gives up within one block) and drops its result. */
    ~SoundFileLoader() override;

    /** The whole load, on the calling thread; it gives up with an empty result once shouldStop says so. */
    static Result read (const juce::File& file, const std::function<bool()>& shouldStop, double shownRate = 0.0,
                        juce::int64 minFramesPerBlock = 1);

private:
    void run() override;

    const juce::File file;
    Callback callback;
    const double rateShown;
    const juce::int64 framesPerBlock;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundFileLoader)
};
