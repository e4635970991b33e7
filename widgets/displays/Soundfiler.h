#pragma once

#include "SoundFileLoader.h"
#include "WaveformPeaks.h"
#include "ZoomButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The waveform of a sound file or a sample buffer, zoomed and scrolled horizontally, with a
    scrubber line at a position in samples and a region the user marks with the mouse.

    Time runs at the sound's own rate (a file's rate; the rate given with a buffer), which also
    turns the scrubber's samples into seconds, so the drawing, the scrubber and the marked region
    agree. Files are read on a thread of their own into a reduced copy (WaveformPeaks) that the
    drawing reads. The view knows nothing of widget nodes or channels: it keeps the region in
    seconds and announces presses (not right-button ones) and releases as change messages.
    Message thread only.
*/
class Soundfiler : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::ScrollBar::Listener,
                   public juce::ChangeListener
{
public:
    Soundfiler (juce::Colour waveformColour, juce::Colour background);
    ~Soundfiler() override;

    /** Shows a sound file once it is read; a folder shows nothing. A file that cannot be shown
        leaves an empty view with the reason (also logged).
    */
    void setFile (const juce::File& file);

    /** Shows the buffer's first channels, at the rate. */
    void setWaveform (const juce::AudioBuffer<float>& buffer, int channels, double sampleRate = 44100.0);

    /** 0 shows everything, values towards 1 less; a negative value hides the zoom buttons. */
    void setZoomFactor (double zoomFactor);

    void setScrubberPosition (double positionInSamples);

    /** Shows the range (seconds) and moves the scroll bar to it. */
    void setRange (juce::Range<double> newRange);
    void showScrollbar (bool shouldShow);

    /** Dragging marks a region only when set; a press always sets the region's start. */
    void setSelectable (bool canSelect) noexcept { selectable = canSelect; }

    /** Shows or hides the scrubber line and the highlighted region. */
    void setShowScrubber (bool shouldShow);

    /** Called after a file's sound arrives and is shown. */
    std::function<void()> onSoundShown;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    double getLoopStart() const noexcept { return loopStart; }
    double getLoopLength() const noexcept { return loopLength; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getZoom() const noexcept { return zoom; }
    juce::Range<double> getVisibleRange() const noexcept { return visibleRange; }
    double getTotalLength() const noexcept { return peaks.getLengthInSeconds(); }
    const WaveformPeaks& getPeaks() const noexcept { return peaks; }
    bool isLoading() const noexcept { return loader != nullptr; }

    /** Why the last file shows nothing; empty when it is shown, loading or a folder. */
    const juce::String& getStatusText() const noexcept { return statusText; }

    juce::Colour colour, backgroundColour;
    juce::DrawableRectangle& getScrubber() noexcept { return scrubber; }
    juce::ScrollBar& getScrollBar() noexcept { return scrollbar; }
    ZoomButton& getZoomInButton() noexcept { return zoomIn; }
    ZoomButton& getZoomOutButton() noexcept { return zoomOut; }

private:
    void showPeaks (WaveformPeaks newPeaks);
    void showVisibleRange();

    double sampleRate = 44100.0;
    juce::Range<double> visibleRange;
    double zoom = 0.0;
    juce::DrawableRectangle scrubber;
    juce::ScrollBar scrollbar{ false };
    ZoomButton zoomIn{ "zoomIn" }, zoomOut{ "zoomOut" };
    WaveformPeaks peaks;
    std::unique_ptr<SoundFileLoader> loader;
    juce::String statusText;
    bool fileLoaded = false;
    bool selectable = true;
    bool showScrubber = true;
    float regionWidth = 0.0f;
    double loopStart = 0.0, loopLength = 0.0;
    double mouseDownX = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Soundfiler)
};
