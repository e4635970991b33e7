#pragma once

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/Soundfiler.h"

#include <cmath>
#include <functional>

/*  What the sound-file tests share: real WAV files written in the test, waiting for the view's
    reader, and pictures of the view.
*/
namespace SoundFileTestSupport
{
/** Writes a 16-bit WAV file whose sample at (channel, frame) the function gives. */
inline bool writeWav (const juce::File& file, double sampleRate, int channels, int frames,
                      const std::function<float (int, int)>& sampleAt)
{
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream (file.createOutputStream().release());

    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, (unsigned int) channels, 16, {}, 0));

    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now
    juce::AudioBuffer<float> buffer (channels, frames);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, sampleAt (c, i));

    return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
}

/** Runs the message loop until the view has read its file (or the time is up). */
inline bool waitForSound (const Soundfiler& view, int timeoutMs = 20000)
{
    for (int waited = 0; view.isLoading() && waited < timeoutMs; waited += 10)
        WidgetTestSupport::dispatchMessages (10);

    WidgetTestSupport::dispatchMessages (5);
    return ! view.isLoading();
}

/** The component drawn into an opaque image. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::RGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** Pixels of the colour (within a small tolerance) in the rows from top to bottom (exclusive). */
inline int countPixels (const juce::Image& image, juce::Colour colour, int top, int bottom)
{
    int count = 0;

    for (int y = juce::jmax (0, top); y < juce::jmin (bottom, image.getHeight()); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (std::abs (pixel.getRed() - colour.getRed()) < 8 && std::abs (pixel.getGreen() - colour.getGreen()) < 8 && std::abs (pixel.getBlue() - colour.getBlue()) < 8)
                ++count;
        }

    return count;
}

/** A left-button (or other) event at x across the middle of the component, pressed at downX. */
inline juce::MouseEvent eventAt (juce::Component& component, float x, float downX,
                                 juce::ModifierKeys::Flags buttons = juce::ModifierKeys::leftButtonModifier)
{
    return WidgetTestSupport::mouseAt (component, { x, 50.0f }, { downX, 50.0f }, 1, buttons);
}
} // namespace SoundFileTestSupport
