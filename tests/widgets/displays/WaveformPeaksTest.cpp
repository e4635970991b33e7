#include "SoundFileTestSupport.h"

#include "widgets/displays/WaveformPeaks.h"

#include <algorithm>
#include <limits>

using namespace SoundFileTestSupport;

TEST (WaveformPeaks, LevelsOfALongSoundFindEveryPeakFromItsReducedCopy)
{
    // Longer than the base blocks allow: three frames to a block.
    constexpr juce::int64 frames = 3000000;
    WaveformPeaks peaks (1, frames, 48000.0);
    std::vector<float> chunk (100000);

    for (juce::int64 position = 0; position < frames; position += (juce::int64) chunk.size())
    {
        for (size_t i = 0; i < chunk.size(); ++i)
        {
            const auto frame = position + (juce::int64) i;
            chunk[i] = frame == 1234567 ? 0.9f : frame == 2500000 ? -0.7f
                                                                  : 0.0f;
        }

        const float* data[] = { chunk.data() };
        peaks.addFrames (data, (int) chunk.size());
    }

    peaks.finish();
    EXPECT_LE (peaks.getNumBaseBlocks(), WaveformPeaks::maxBaseBlocks);
    EXPECT_EQ (peaks.getFramesPerBlock(), 3);
    EXPECT_DOUBLE_EQ (peaks.getLengthInSeconds(), 62.5);

    const struct
    {
        juce::int64 start, end;
        float low, high;
    } cases[]{
        { 0, frames, -0.7f, 0.9f },        // the whole sound, from the coarsest level
        { 0, 1000000, 0.0f, 0.0f },        // silence before the first peak
        { 1234560, 1234570, 0.0f, 0.9f },  // a few frames around it, from the base blocks
        { 1000000, 1300000, 0.0f, 0.9f },  // a coarse range holding it
        { 2400000, 2600000, -0.7f, 0.0f }, // the dip
        { 2600000, frames, 0.0f, 0.0f },   // after the dip: no coarse block reaches back to it
        { 1234567, 1234567, 0.0f, 0.9f },  // shorter than a frame: the frame's block
        { -500, 10, 0.0f, 0.0f },          // before the start: what lies inside
    };

    for (const auto& c : cases)
    {
        const auto levels = peaks.getLevels (0, c.start, c.end);
        EXPECT_EQ (levels.getStart(), c.low) << c.start << " to " << c.end;
        EXPECT_EQ (levels.getEnd(), c.high) << c.start << " to " << c.end;
    }

    EXPECT_TRUE (peaks.getLevels (0, frames, frames + 100).isEmpty());
    EXPECT_TRUE (peaks.getLevels (1, 0, frames).isEmpty()) << "a channel the sound does not have";
}

TEST (WaveformPeaks, AShortBufferKeepsEverySampleAndSamplesThatAreNotFiniteCountAsSilence)
{
    juce::AudioBuffer<float> buffer (2, 4);
    const float left[] = { 0.5f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity(), -0.25f };

    for (int i = 0; i < 4; ++i)
    {
        buffer.setSample (0, i, left[i]);
        buffer.setSample (1, i, 0.1f * (float) i);
    }

    const auto peaks = WaveformPeaks::fromBuffer (buffer, 1, 44100.0);
    ASSERT_EQ (peaks.getNumChannels(), 1) << "only the channels asked for";
    EXPECT_EQ (peaks.getFramesPerBlock(), 1);

    const float expected[] = { 0.5f, 0.0f, 0.0f, -0.25f };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (peaks.getLevels (0, i, i + 1), juce::Range<float> (expected[i], expected[i])) << "frame " << i;

    EXPECT_EQ (peaks.getLevels (0, 0, 4), juce::Range<float> (-0.25f, 0.5f));
    EXPECT_EQ (WaveformPeaks::fromBuffer (buffer, 5, 44100.0).getNumChannels(), 2);
    EXPECT_EQ (WaveformPeaks::fromBuffer (juce::AudioBuffer<float>(), 1, 44100.0).getLengthInSeconds(), 0.0);
}

TEST (WaveformPeaks, EachChannelIsDrawnInItsOwnStripForTheTimeAsked)
{
    // One second: a full-scale square wave on the left, silence on the right.
    juce::AudioBuffer<float> buffer (2, 1000);
    buffer.clear();

    for (int i = 0; i < 1000; ++i)
        buffer.setSample (0, i, (i / 2) % 2 == 0 ? 1.0f : -1.0f); // both signs under every column

    const auto peaks = WaveformPeaks::fromBuffer (buffer, 2, 1000.0);
    const auto draw = [&peaks] (double start, double end)
    {
        juce::Image image (juce::Image::RGB, 200, 100, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        peaks.drawChannels (g, { 0.0f, 0.0f, 200.0f, 100.0f }, start, end);
        return image;
    };

    const auto whole = draw (0.0, 1.0);
    EXPECT_EQ (countPixels (whole, juce::Colours::white, 0, 50), 200 * 50) << "the left strip filled edge to edge";
    EXPECT_EQ (countPixels (whole, juce::Colours::white, 50, 100), 200) << "the silent right: one line";
    EXPECT_EQ (countPixels (whole, juce::Colours::white, 74, 76), 200);

    // The second half of the view lies past the end of the sound.
    const auto pastTheEnd = draw (0.5, 1.5);
    EXPECT_EQ (countPixels (pastTheEnd, juce::Colours::white, 0, 50), 100 * 50);
    EXPECT_EQ (pastTheEnd.getPixelAt (150, 25), juce::Colours::black);

    EXPECT_EQ (countPixels (draw (2.0, 3.0), juce::Colours::white, 0, 100), 0);
    EXPECT_EQ (countPixels (draw (1.0, 1.0), juce::Colours::white, 0, 100), 0) << "a view of no time";
}

// Whatever the block size and however the frames arrive, the levels of any range are those of
// the frames of the whole blocks it touches, exactly.
TEST (WaveformPeaks, LevelsAreExactToTheBlocksTheRangeTouches)
{
    constexpr int frames = 10007;
    std::vector<float> samples (frames);
    juce::Random random (7);

    for (auto& sample : samples)
        sample = random.nextFloat() * 2.0f - 1.0f;

    for (const juce::int64 blockFrames : { 1, 2, 3, 16 })
    {
        WaveformPeaks peaks (1, frames, 1000.0, blockFrames);
        ASSERT_EQ (peaks.getFramesPerBlock(), blockFrames);

        // Chunks of uneven sizes, so blocks are begun by one call and finished by the next.
        for (int position = 0, chunk = 1; position < frames; position += chunk, chunk = chunk * 3 % 97 + 1)
        {
            const float* data[] = { samples.data() + position };
            peaks.addFrames (data, juce::jmin (chunk, frames - position));
        }

        peaks.finish();

        for (int trial = 0; trial < 2000; ++trial)
        {
            const auto start = (juce::int64) random.nextInt (frames);
            const auto end = juce::jmin ((juce::int64) frames, start + 1 + random.nextInt (trial < 1000 ? 40 : frames));
            const auto first = start / blockFrames * blockFrames;
            const auto last = juce::jmin ((juce::int64) frames, (end + blockFrames - 1) / blockFrames * blockFrames);
            const auto [low, high] = std::minmax_element (samples.begin() + first, samples.begin() + last);

            const auto levels = peaks.getLevels (0, start, end);
            ASSERT_EQ (levels.getStart(), *low) << blockFrames << ": " << start << " to " << end;
            ASSERT_EQ (levels.getEnd(), *high) << blockFrames << ": " << start << " to " << end;
        }
    }
}
