/*
 * Turns a sound file into peaks on a background thread and hands the result to the message thread.
 * The constructor starts run, which calls read and posts the outcome with a weak reference to the
 * alive flag. The destructor clears that flag and joins the thread, so a result already in the
 * message queue is dropped. The static read can also be used alone on the caller's thread.
 */
#include "SoundFileLoader.h"

#include <cmath>
#include <filesystem>

namespace
{
constexpr int blockFrames = 65536;

juce::String quoted (const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}
} // namespace

SoundFileLoader::SoundFileLoader (const juce::File& fileToRead, Callback callbackOnMessageThread, double shownRate,
                                  juce::int64 minFramesPerBlock)
    : juce::Thread ("Sound file reader")
    , file (fileToRead)
    , callback (std::move (callbackOnMessageThread))
    , rateShown (shownRate)
    , framesPerBlock (minFramesPerBlock)
{
    startThread();
}

SoundFileLoader::~SoundFileLoader()
{
    *alive = false;
    // A timeout of -1 waits as long as the thread needs, because run still uses the members that
    // are destroyed next.
    stopThread (-1);
}

SoundFileLoader::Result SoundFileLoader::read (const juce::File& file, const std::function<bool()>& shouldStop, double shownRate,
                                               juce::int64 minFramesPerBlock)
{
    Result result;

    // Only a regular file: a pipe or a device could keep the reader waiting for ever.
    std::error_code error;

    if (! file.exists())
    {
        result.error = "The sound file " + quoted (file) + " was not found";
        return result;
    }

    if (! std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error))
    {
        result.error = "The sound file " + quoted (file) + " is not a regular file";
        return result;
    }

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
    {
        result.error = "The sound file " + quoted (file) + " could not be read";
        return result;
    }

    const auto numChannels = (int) reader->numChannels;
    const auto length = reader->lengthInSamples;
    const auto sampleRate = reader->sampleRate;

    // Written as a negated comparison so that a NaN rate is refused too.
    if (numChannels <= 0 || length <= 0 || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
    {
        result.error = "The sound file " + quoted (file) + " holds no sound";
        return result;
    }

    // Dividing the limit avoids an overflow in length times channels: a stereo file may hold 2^32
    // / 2 = 2147483648 frames.
    if (numChannels > maxChannels || length > maxSamples / numChannels)
    {
        result.error = "The sound file " + quoted (file) + " is too large to show";
        return result;
    }

    auto peaks = std::make_unique<WaveformPeaks> (numChannels, length, shownRate > 0.0 ? shownRate : sampleRate, minFramesPerBlock);
    juce::AudioBuffer<float> block (numChannels, blockFrames);

    // The last block may be shorter: 150000 frames are read as 65536, 65536 and 18928.
    for (juce::int64 position = 0; position < length; position += blockFrames)
    {
        // A stopped load has neither peaks nor error, and run drops it without calling back.
        if (shouldStop())
            return {};

        const auto frames = (int) juce::jmin ((juce::int64) blockFrames, length - position);

        if (! reader->read (&block, 0, frames, position, true, true))
        {
            result.error = "The sound file " + quoted (file) + " could not be read to its end";
            return result;
        }

        peaks->addFrames (block.getArrayOfReadPointers(), frames);
    }

    // Reached only when every block was read, so a file that breaks off gives an error and no
    // partial drawing.
    peaks->finish();
    result.peaks = std::move (peaks);
    return result;
}

void SoundFileLoader::run()
{
    // Result holds a unique_ptr and cannot be copied, but the posted function must be copyable,
    // hence the shared pointer.
    auto result = std::make_shared<Result> (read (
        file, [this]
        { return threadShouldExit(); },
        rateShown, framesPerBlock));

    if (threadShouldExit())
        return;

    // The loader goes on the message thread, so the flag cannot change while the call runs.
    juce::MessageManager::callAsync ([flag = std::weak_ptr<bool> (alive), result, this]
                                     {
                                         auto isAlive = flag.lock();

                                         if (isAlive == nullptr || ! *isAlive)
                                             return;

                                         // A copy: the callback may replace the loader that holds it.
                                         auto call = callback;
                                         // The result is passed by reference so that the callback
                                         // can move the peaks out of it.
                                         call (*result); });
}
