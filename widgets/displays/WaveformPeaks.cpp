/*
 * Reduces sample data to low and high pairs per block and reads them back by frame range. The
 * constructor fixes the block size from the announced length, addFrames appends base blocks chunk
 * by chunk, and finish pads them and builds the coarser levels; drawChannels then asks getLevels
 * for one range per pixel column. The chunks are joined through framesAdded, which tells where
 * inside a block the previous one stopped. Once finish has run, further addFrames calls change
 * nothing.
 */
#include "WaveformPeaks.h"

#include <algorithm>
#include <cmath>

namespace
{
// Comparisons with NaN are false, so a NaN held as the running low or high would stay there and
// hide the block's real samples.
float finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}

/** The lowest and highest of the samples (at least one). */
juce::Range<float> rangeOf (const float* samples, int count) noexcept
{
    // Starting from the first sample instead of 0 keeps the range tight: 0.2 and 0.5 give 0.2 to
    // 0.5.
    auto low = finiteOrZero (samples[0]), high = low;

    for (int i = 1; i < count; ++i)
    {
        const auto sample = finiteOrZero (samples[i]);
        low = std::min (low, sample);
        high = std::max (high, sample);
    }

    return { low, high };
}
} // namespace

WaveformPeaks::WaveformPeaks (int numChannels, juce::int64 numFrames, double sampleRate, juce::int64 minFramesPerBlock)
    : totalFrames (juce::jmax ((juce::int64) 0, numFrames))
    , rate (sampleRate > 0.0 && std::isfinite (sampleRate) ? sampleRate : 44100.0)
{
    // Rounding up is what holds the limit: 3,000,000 frames give 3 per block and 1,000,000 blocks,
    // where rounding down would give 2 and 1,500,000.
    framesPerBlock = juce::jmax ((juce::int64) 1, minFramesPerBlock, (totalFrames + maxBaseBlocks - 1) / maxBaseBlocks);
    const auto blocks = (size_t) ((totalFrames + framesPerBlock - 1) / framesPerBlock);
    channels.resize ((size_t) juce::jmax (0, numChannels));

    for (auto& levels : channels)
    {
        levels.resize (1);
        levels[0].framesPerEntry = framesPerBlock;
        // Reserved but left empty, because addFrames takes the current size as the place to
        // append.
        levels[0].lows.reserve (blocks);
        levels[0].highs.reserve (blocks);
    }
}

WaveformPeaks WaveformPeaks::fromBuffer (const juce::AudioBuffer<float>& buffer, int numChannels, double sampleRate, juce::int64 minFramesPerBlock)
{
    const auto used = juce::jlimit (0, buffer.getNumChannels(), numChannels);
    WaveformPeaks peaks (used, buffer.getNumSamples(), sampleRate, minFramesPerBlock);
    peaks.addFrames (buffer.getArrayOfReadPointers(), buffer.getNumSamples());
    peaks.finish();
    return peaks;
}

void WaveformPeaks::addFrames (const float* const* channelData, int numFrames)
{
    // The cap is applied in 64 bits before narrowing, so the result never exceeds numFrames and
    // fits an int.
    const auto frames = (int) juce::jmin ((juce::int64) juce::jmax (0, numFrames), totalFrames - framesAdded);

    if (frames <= 0 || finished)
        return;

    // With 4 frames per block, 6 already added and 7 arriving, offset is 2, rest is 2 and
    // newBlocks is 2: one full block and one holding a single frame for now.
    const auto offset = framesAdded % framesPerBlock;
    const auto rest = offset == 0 ? 0 : (int) juce::jmin (framesPerBlock - offset, (juce::int64) frames);
    const auto newBlocks = (size_t) ((frames - rest + framesPerBlock - 1) / framesPerBlock);

    for (size_t c = 0; c < channels.size(); ++c)
    {
        auto& base = channels[c][0];
        const auto* samples = channelData[c];

        // The block the last call began is completed first.
        if (rest > 0)
        {
            // A rest above 0 means an earlier call began this block, so back() exists and its
            // levels can only widen.
            const auto levels = rangeOf (samples, rest);
            base.lows.back() = std::min (base.lows.back(), levels.getStart());
            base.highs.back() = std::max (base.highs.back(), levels.getEnd());
        }

        const auto start = base.lows.size();
        base.lows.resize (start + newBlocks);
        base.highs.resize (start + newBlocks);
        auto* lows = base.lows.data() + start;
        auto* highs = base.highs.data() + start;
        samples += rest;
        const auto count = frames - rest;

        // The common block sizes get loops of their own that the compiler can vectorise.
        if (framesPerBlock == 1)
        {
            for (int k = 0; k < count; ++k)
                lows[k] = highs[k] = finiteOrZero (samples[k]);
        }
        else if (framesPerBlock == 2)
        {
            const auto pairs = count / 2;

            for (int k = 0; k < pairs; ++k)
            {
                const auto a = finiteOrZero (samples[2 * k]), b = finiteOrZero (samples[2 * k + 1]);
                lows[k] = std::min (a, b);
                highs[k] = std::max (a, b);
            }

            // The last block holds one frame so far; the next call finds offset 1 and merges its
            // partner in.
            if ((count & 1) != 0)
                lows[pairs] = highs[pairs] = finiteOrZero (samples[count - 1]);
        }
        else
        {
            for (size_t b = 0; b < newBlocks; ++b)
            {
                const auto from = (juce::int64) b * framesPerBlock;
                // The last block may be short, so its count is cut to the frames that remain.
                const auto levels = rangeOf (samples + from, (int) juce::jmin (framesPerBlock, (juce::int64) count - from));
                lows[b] = levels.getStart();
                highs[b] = levels.getEnd();
            }
        }
    }

    // Advanced only after the loop, so all channels see the same offset.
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
        // Only blocks that were never begun are filled with 0; a partly filled one keeps the
        // levels of the frames it received.
        levels[0].lows.resize (blocks, 0.0f);
        levels[0].highs.resize (blocks, 0.0f);

        // Halves, rounding up, until one entry is left: 5 blocks give levels of 5, 3, 2 and 1. An
        // empty sound gets no coarser level.
        while (levels.back().lows.size() > 1)
        {
            // This reference may dangle once push_back below reallocates, so it is taken anew on
            // each pass and not used after that call.
            const auto& finer = levels.back();
            Level coarser;
            coarser.framesPerEntry = finer.framesPerEntry * 2;
            const auto n = (finer.lows.size() + 1) / 2;
            coarser.lows.resize (n);
            coarser.highs.resize (n);

            const auto pairs = finer.lows.size() / 2;

            for (size_t i = 0; i < pairs; ++i)
            {
                coarser.lows[i] = std::min (finer.lows[2 * i], finer.lows[2 * i + 1]);
                coarser.highs[i] = std::max (finer.highs[2 * i], finer.highs[2 * i + 1]);
            }

            // An odd last block goes up alone.
            if (pairs < n)
            {
                coarser.lows[pairs] = finer.lows.back();
                coarser.highs[pairs] = finer.highs.back();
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
    // An empty or reversed range becomes one frame, cut at the end of the sound.
    endFrame = juce::jmin (totalFrames, juce::jmax (endFrame, startFrame + 1));

    if (startFrame >= totalFrames || endFrame <= startFrame || levels[0].lows.empty())
        return {};

    // The blocks under the range, read as from a pyramid: at each level an odd block at the front
    // and an even block at the back are taken whole and the rest goes up a level, where a block
    // joins two. The levels are so exact to a base block at two reads a level.
    auto first = startFrame / framesPerBlock;
    auto last = juce::jmin ((endFrame - 1) / framesPerBlock, (juce::int64) levels[0].lows.size() - 1);
    // Seeded from a block inside the range, since starting at 0 would pull 0 into the result.
    auto low = levels[0].lows[(size_t) first], high = levels[0].highs[(size_t) first];

    for (size_t l = 0; first <= last; ++l)
    {
        const auto& level = levels[l];
        const auto take = [&] (juce::int64 index)
        {
            low = std::min (low, level.lows[(size_t) index]);
            high = std::max (high, level.highs[(size_t) index]);
        };

        // Nothing coarser is left to climb to, so what remains is read here.
        if (l + 1 == levels.size())
        {
            for (auto k = first; k <= last; ++k)
                take (k);

            break;
        }

        // Blocks 3 to 9 of 12 take block 3 here, then entry 4 of the next level (blocks 8 and 9),
        // then entry 1 of the one above (blocks 4 to 7).
        if ((first & 1) != 0)
            take (first++);

        if ((last & 1) == 0)
            take (last--);

        if (first > last)
            break;

        first /= 2;
        last /= 2;
    }

    return { low, high };
}

void WaveformPeaks::drawChannels (juce::Graphics& g, juce::Rectangle<float> area, double startTime, double endTime, float verticalZoom) const
{
    const auto numChannels = getNumChannels();
    const auto columns = (int) std::floor (area.getWidth());

    // The negated comparison also turns away NaN times.
    if (numChannels == 0 || columns <= 0 || area.getHeight() <= 0.0f || ! (endTime > startTime))
        return;

    const auto stripHeight = area.getHeight() / (float) numChannels;
    // The whole time span is spread over the whole columns: one second at 44100 Hz over 441
    // columns gives 100 frames each.
    const auto framesPerColumn = (endTime - startTime) * rate / columns;
    const auto firstFrame = startTime * rate;

    for (int c = 0; c < numChannels; ++c)
    {
        const auto centre = area.getY() + stripHeight * ((float) c + 0.5f);
        const auto halfHeight = stripHeight * 0.5f * verticalZoom;

        for (int x = 0; x < columns; ++x)
        {
            const auto from = firstFrame + framesPerColumn * x;
            const auto to = from + framesPerColumn;

            // Columns wholly before or after the sound stay blank instead of showing a silent
            // line.
            if (to <= 0.0 || from >= (double) totalFrames)
                continue;

            // Rounding outwards leaves no frame between two columns; when zoomed in, 10.5 to 10.75
            // reads frame 10.
            const auto levels = getLevels (c, (juce::int64) std::floor (from), (juce::int64) std::ceil (to));

            // Pixel y grows downward, so the highest sample gives the top edge.
            const auto top = centre - juce::jlimit (-1.0f, 1.0f, levels.getEnd()) * halfHeight;
            const auto bottom = centre - juce::jlimit (-1.0f, 1.0f, levels.getStart()) * halfHeight;
            // At least one pixel high, so silence still shows as a line.
            g.fillRect (area.getX() + (float) x, top, 1.0f, juce::jmax (1.0f, bottom - top));
        }
    }
}
