#include "WaveformPeaks.h"

#include <algorithm>
#include <cmath>

namespace
{
float finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}
} // namespace

WaveformPeaks::WaveformPeaks (int numChannels, juce::int64 numFrames, double sampleRate)
    : totalFrames (juce::jmax ((juce::int64) 0, numFrames))
    , rate (sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0)
{
    framesPerBlock = juce::jmax ((juce::int64) 1, (totalFrames + maxBaseBlocks - 1) / maxBaseBlocks);
    const auto blocks = (size_t) ((totalFrames + framesPerBlock - 1) / framesPerBlock);
    channels.resize ((size_t) juce::jmax (0, numChannels));

    for (auto& levels : channels)
    {
        levels.resize (1);
        levels[0].framesPerEntry = framesPerBlock;
        levels[0].lows.reserve (blocks);
        levels[0].highs.reserve (blocks);
    }
}

WaveformPeaks WaveformPeaks::fromBuffer (const juce::AudioBuffer<float>& buffer, int numChannels, double sampleRate)
{
    const auto used = juce::jlimit (0, buffer.getNumChannels(), numChannels);
    WaveformPeaks peaks (used, buffer.getNumSamples(), sampleRate);
    peaks.addFrames (buffer.getArrayOfReadPointers(), buffer.getNumSamples());
    peaks.finish();
    return peaks;
}

void WaveformPeaks::addFrames (const float* const* channelData, int numFrames)
{
    const auto frames = (int) juce::jmin ((juce::int64) juce::jmax (0, numFrames), totalFrames - framesAdded);

    if (frames <= 0 || finished)
        return;

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& base = channels[c][0];
        const auto* samples = channelData[c];
        auto position = framesAdded;

        for (int i = 0; i < frames; ++i, ++position)
        {
            const auto sample = finiteOrZero (samples[i]);

            if (position % framesPerBlock == 0)
            {
                base.lows.push_back (sample);
                base.highs.push_back (sample);
            }
            else
            {
                base.lows.back() = std::min (base.lows.back(), sample);
                base.highs.back() = std::max (base.highs.back(), sample);
            }
        }
    }

    framesAdded += frames;
}

void WaveformPeaks::finish()
{
    if (finished)
        return;

    finished = true;
    // Frames a reader could not deliver stay silent, so the length is the one announced.
    const auto blocks = (size_t) ((totalFrames + framesPerBlock - 1) / framesPerBlock);

    for (auto& levels : channels)
    {
        levels[0].lows.resize (blocks, 0.0f);
        levels[0].highs.resize (blocks, 0.0f);

        while (levels.back().lows.size() > 1)
        {
            const auto& finer = levels.back();
            Level coarser;
            coarser.framesPerEntry = finer.framesPerEntry * 2;
            const auto n = (finer.lows.size() + 1) / 2;
            coarser.lows.resize (n);
            coarser.highs.resize (n);

            for (size_t i = 0; i < n; ++i)
            {
                const auto j = std::min (2 * i + 1, finer.lows.size() - 1);
                coarser.lows[i] = std::min (finer.lows[2 * i], finer.lows[j]);
                coarser.highs[i] = std::max (finer.highs[2 * i], finer.highs[j]);
            }

            levels.push_back (std::move (coarser));
        }
    }
}

int WaveformPeaks::getNumBaseBlocks() const noexcept
{
    return channels.empty() ? 0 : (int) channels[0][0].lows.size();
}

juce::Range<float> WaveformPeaks::getLevels (int channel, juce::int64 startFrame, juce::int64 endFrame) const
{
    if (! juce::isPositiveAndBelow (channel, getNumChannels()) || totalFrames <= 0)
        return {};

    const auto& levels = channels[(size_t) channel];
    startFrame = juce::jmax ((juce::int64) 0, startFrame);
    endFrame = juce::jmin (totalFrames, juce::jmax (endFrame, startFrame + 1));

    if (startFrame >= totalFrames || endFrame <= startFrame || levels[0].lows.empty())
        return {};

    // The coarsest level whose blocks are still an eighth of the range or less: a few blocks each.
    const auto span = endFrame - startFrame;
    size_t chosen = 0;

    while (chosen + 1 < levels.size() && levels[chosen + 1].framesPerEntry * 8 <= span)
        ++chosen;

    const auto& level = levels[chosen];
    const auto first = (size_t) (startFrame / level.framesPerEntry);
    const auto last = std::min ((size_t) ((endFrame - 1) / level.framesPerEntry), level.lows.size() - 1);
    auto low = level.lows[first], high = level.highs[first];

    for (auto i = first + 1; i <= last; ++i)
    {
        low = std::min (low, level.lows[i]);
        high = std::max (high, level.highs[i]);
    }

    return { low, high };
}

void WaveformPeaks::drawChannels (juce::Graphics& g, juce::Rectangle<float> area, double startTime, double endTime) const
{
    const auto numChannels = getNumChannels();
    const auto columns = (int) std::floor (area.getWidth());

    if (numChannels == 0 || columns <= 0 || area.getHeight() <= 0.0f || ! (endTime > startTime))
        return;

    const auto stripHeight = area.getHeight() / (float) numChannels;
    const auto framesPerColumn = (endTime - startTime) * rate / columns;
    const auto firstFrame = startTime * rate;

    for (int c = 0; c < numChannels; ++c)
    {
        const auto centre = area.getY() + stripHeight * ((float) c + 0.5f);
        const auto halfHeight = stripHeight * 0.5f;

        for (int x = 0; x < columns; ++x)
        {
            const auto from = firstFrame + framesPerColumn * x;
            const auto to = from + framesPerColumn;

            if (to <= 0.0 || from >= (double) totalFrames)
                continue;

            const auto levels = getLevels (c, (juce::int64) std::floor (from), (juce::int64) std::ceil (to));

            const auto top = centre - juce::jlimit (-1.0f, 1.0f, levels.getEnd()) * halfHeight;
            const auto bottom = centre - juce::jlimit (-1.0f, 1.0f, levels.getStart()) * halfHeight;
            g.fillRect (area.getX() + (float) x, top, 1.0f, juce::jmax (1.0f, bottom - top));
        }
    }
}
