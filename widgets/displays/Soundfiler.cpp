/*
 * Shows a waveform and lets the user zoom, scroll and mark it. Sounds arrive from a file through
 * the loader or directly from a buffer, and both ways end in showPeaks. The visible range in
 * seconds is the shared state: zooming, the wheel, the scroll bar and the scrubber change it and
 * pass it on through showVisibleRange, and painting and the mouse handlers convert between pixels
 * and seconds with it. Presses and releases are announced by change messages, after which
 * listeners read the loop start and length.
 */
#include "Soundfiler.h"

#include <cmath>

Soundfiler::Soundfiler (juce::Colour waveformColour, juce::Colour background)
    : colour (waveformColour)
    , backgroundColour (background)
{
    scrubber.setFill (juce::Colours::white.withAlpha ((juce::uint8) 0xd9));
    scrubber.setInterceptsMouseClicks (false, false); // a press on the line marks the sound under it
    addAndMakeVisible (scrubber);

    addAndMakeVisible (scrollbar);
    scrollbar.setRangeLimits (visibleRange);
    scrollbar.addListener (this);

    addAndMakeVisible (zoomIn);
    addAndMakeVisible (zoomOut);
    zoomIn.addChangeListener (this);
    zoomOut.addChangeListener (this);
}

Soundfiler::~Soundfiler()
{
    // The loader's callback captures this view, so the loader goes first, while the members it
    // would touch still exist.
    loader.reset();
    scrollbar.removeListener (this);
    zoomIn.removeChangeListener (this);
    zoomOut.removeChangeListener (this);
}

//==============================================================================
void Soundfiler::setFile (const juce::File& file)
{
    // Dropping the loader cancels a load in progress, so a slow earlier file cannot replace the
    // one asked for now.
    loader.reset();
    peaks = {};
    statusText.clear();
    fileLoaded = ! file.isDirectory();

    if (fileLoaded)
    {
        loader = std::make_unique<SoundFileLoader> (file, [this] (SoundFileLoader::Result& result)
                                                    {
                                                        // Resetting the loader inside its own callback works
                                                        // because the loader calls a copy of the callback
                                                        // and the result is owned by the posted message. It
                                                        // also makes isLoading false before the view is
                                                        // painted again.
                                                        loader.reset();

                                                        if (result.peaks != nullptr)
                                                        {
                                                            showPeaks (std::move (*result.peaks));

                                                            if (onSoundShown != nullptr)
                                                                onSoundShown();
                                                        }
                                                        else
                                                        {
                                                            statusText = result.error;
                                                            juce::Logger::writeToLog ("Sound file not shown: " + statusText);
                                                            repaint();
                                                        } });
    }

    repaint();
}

void Soundfiler::setWaveform (const juce::AudioBuffer<float>& buffer, int channels, double rate)
{
    // A file still loading would otherwise overwrite this buffer when it arrives.
    loader.reset();
    statusText.clear();
    showPeaks (WaveformPeaks::fromBuffer (buffer, channels, rate));
}

void Soundfiler::showPeaks (WaveformPeaks newPeaks)
{
    peaks = std::move (newPeaks);
    sampleRate = peaks.getSampleRate();
    fileLoaded = true;

    const auto length = juce::jmax (0.0, peaks.getLengthInSeconds());

    // The limits must be set before the current range, because the scroll bar fits each range it
    // is given into its limits.
    if (scrollbar.getRangeLimit() != juce::Range<double> (0.0, length))
        scrollbar.setRangeLimits (0.0, length);

    // The view starts from the whole sound and the kept zoom then narrows it around the middle: 10
    // seconds at zoom 0.5 show 2.5 to 7.5. An earlier scroll position is lost.
    visibleRange = { 0.0, length };
    showVisibleRange();
    setZoomFactor (zoom);
}

void Soundfiler::showVisibleRange()
{
    // The bar fits the range into its limits and reports a change later through scrollBarMoved,
    // which brings the start back here. With 10 seconds of sound, 9 to 12 becomes 7 to 10. An
    // unchanged range sends no further message, so the exchange ends.
    scrollbar.setCurrentRange (visibleRange, juce::sendNotificationAsync);
    repaint();
}

void Soundfiler::setRange (juce::Range<double> newRange)
{
    visibleRange = newRange;
    showVisibleRange();
}

void Soundfiler::showScrollbar (bool shouldShow)
{
    scrollbar.setVisible (shouldShow);
}

void Soundfiler::setShowScrubber (bool shouldShow)
{
    showScrubber = shouldShow;
    scrubber.setVisible (shouldShow);
    repaint();
}

void Soundfiler::setZoomFactor (double zoomFactor)
{
    if (! std::isfinite (zoomFactor))
        return;

    zoomIn.setVisible (zoomFactor >= 0.0);
    zoomOut.setVisible (zoomFactor >= 0.0);

    const auto total = getTotalLength();

    if (total > 0.0)
    {
        // The cap of 0.99 keeps a hundredth of the sound in view, and a negative factor shows
        // everything. At least 1 ms stays visible, so very short sounds do not give an empty
        // range.
        const auto clamped = juce::jlimit (0.0, 0.99, zoomFactor);
        const auto half = juce::jmax (0.001, total * (1.0 - clamped)) * 0.5;
        const auto centre = visibleRange.getStart() + visibleRange.getLength() * 0.5;
        visibleRange = { centre - half, centre + half };
        showVisibleRange();
    }

    // The factor is stored as given, not clamped, so getZoom can return 1.0 or a negative value.
    zoom = zoomFactor;
    repaint();
}

void Soundfiler::setScrubberPosition (double position)
{
    if (! showScrubber || ! std::isfinite (position))
        return;

    scrubber.setVisible (true);
    const auto span = visibleRange.getLength();
    const auto seconds = position / sampleRate;

    // In the first half second the view jumps back to the start, so it returns when playing begins
    // again.
    if (seconds < 0.5)
    {
        visibleRange = { 0.0, juce::jmax (0.0, span) };
        showVisibleRange();
    }

    // When zoomed in, the view is centred on the position: with 2 seconds visible and the position
    // at second 5 it shows 4 to 6.
    if (getTotalLength() >= visibleRange.getEnd() && zoom > 0.0)
    {
        const auto newStart = juce::jmax (0.0, seconds - span * 0.5);
        visibleRange = { newStart, newStart + span };
        showVisibleRange();
    }

    // The line goes where the sound is once the view has moved. At 0, and in a view of no time or
    // no width, it stays where it was.
    if (position != 0.0 && span > 0.0 && getWidth() > 0)
    {
        // Uses the range as just moved: second 5 in a view of 4 to 6 that is 400 pixels wide lies
        // at x 200.
        const auto x = (float) ((seconds - visibleRange.getStart()) / visibleRange.getLength() * getWidth());
        const auto bottom = (float) (getHeight() - scrollbar.getHeight());
        const juce::Parallelogram<float> corners ({ x, 10.0f }, { x + 1.5f, 10.0f }, { x, bottom });

        if (corners != scrubber.getRectangle())
            scrubber.setRectangle (corners);
    }
}

//==============================================================================
void Soundfiler::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (bar != &scrollbar)
        return;

    // The bar gives only a start, so the view keeps its own length.
    visibleRange = { newRangeStart, newRangeStart + visibleRange.getLength() };
    showVisibleRange();
}

void Soundfiler::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto total = getTotalLength();

    if (total <= 0.5)
        return;

    const auto span = visibleRange.getLength();
    // A horizontal wheel step of 1 moves the view by a tenth of its length, towards the start when
    // positive.
    const auto moved = visibleRange.getStart() - (double) wheel.deltaX * span / 10.0;
    // The last possible start leaves a full view: 8 for 2 visible seconds of 10. A view longer
    // than the sound starts at 0.
    const auto newStart = moved < 0.0 ? 0.0 : juce::jmin (moved, juce::jmax (0.0, total - span));
    visibleRange = { newStart, newStart + span };
    showVisibleRange();
}

void Soundfiler::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Paint multiplies this by total over visible length, so a plain press gives a mark of about
    // 1.5 pixels at any zoom: 1.515 at zoom 0, and 0.765 times 2 at zoom 0.5. The 1.01 keeps it
    // above zero at zoom 1.
    regionWidth = (float) ((1.01 - zoom) * 1.5);

    // Pixels become seconds within the view: x 100 of 400 in a view of 4 to 6 gives 4.5.
    if (getWidth() > 0)
        loopStart = juce::jmax (0.0, e.position.x / getWidth() * visibleRange.getLength() + visibleRange.getStart());

    loopLength = 0.0;
    mouseDownX = e.position.x;
    repaint();
    sendChangeMessage();
}

void Soundfiler::mouseDrag (const juce::MouseEvent& e)
{
    if (! selectable)
        return;

    const auto x = e.position.x, y = e.position.y;

    // A pointer outside the view changes nothing, so the region keeps the last state it had
    // inside.
    if (x < 0.0f || y < 0.0f || x >= (float) getWidth() || y >= (float) getHeight())
        return;

    const auto total = getTotalLength();
    const auto span = visibleRange.getLength();

    // With no sound or no width the region keeps its last state.
    if (e.mods.isLeftButtonDown() && total > 0.0 && getWidth() > 0)
    {
        const auto visibleFraction = span / total;
        const auto dx = (double) juce::roundToInt (x - (float) mouseDownX);
        const auto width = (double) getWidth();
        // Stored scaled down by the visible fraction, which paint undoes: 100 pixels with a fifth
        // of the sound visible are kept as 20 and drawn as 20 times 5.
        regionWidth = (float) (std::abs (dx) * visibleFraction);

        // A drag to the left of the press moves the region's start to the pointer.
        if (dx < 0.0)
            loopStart = juce::jmax (0.0, (dx + mouseDownX) / width * span + visibleRange.getStart());

        // Total times fraction is the visible length, so 100 of 400 pixels in a 2 second view mark
        // 0.5 seconds.
        loopLength = juce::jmax (0.0, std::abs (dx) / width * total * visibleFraction);
    }

    repaint();
}

void Soundfiler::mouseUp (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void Soundfiler::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The buttons step the stored zoom by 0.1 between 0 and 1; setZoomFactor limits the range it
    // shows.
    if (source == &zoomIn)
        setZoomFactor (juce::jmin (zoom + 0.1, 1.0));
    else if (source == &zoomOut)
        setZoomFactor (juce::jmax (zoom - 0.1, 0.0));

    repaint();
}

//==============================================================================
void Soundfiler::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (colour);
    const auto total = getTotalLength();

    if (total <= 0.0 || ! fileLoaded)
    {
        g.setColour (juce::Colour (0xfff5f5f5));
        g.setFont (14.0f);
        // An error text comes before the loading message, and the last text also serves a folder
        // or a view that was never given a sound.
        const auto message = statusText.isNotEmpty() ? "(" + statusText + ")"
                             : isLoading()           ? juce::String ("(Loading the sound file)")
                                                     : juce::String ("(No audio file loaded)");
        g.drawFittedText (message, getLocalBounds(), juce::Justification::centred, 2);
        return;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    peaks.drawChannels (g, { 2.0f, 12.0f, juce::jmax (0.0f, w - 4.0f), juce::jmax (0.0f, h - 28.0f) },
                        visibleRange.getStart(), visibleRange.getEnd());

    const auto span = visibleRange.getLength();

    if (showScrubber && span > 0.0)
    {
        g.setColour (colour.contrasting (0.5f).withAlpha ((juce::uint8) 178));
        const auto ratio = total / span;
        const auto width = regionWidth == 2.0f ? 2.0 : regionWidth * ratio;
        const auto x = (loopStart - visibleRange.getStart()) / span * w;
        g.fillRect ((float) x, 10.0f, (float) width, h - 26.0f);
    }
}

void Soundfiler::resized()
{
    const auto w = getWidth(), h = getHeight();
    zoomIn.setBounds (w - 43, h - 40, 20, 20);
    zoomOut.setBounds (w - 20, h - 40, 20, 20);
    // In a view lower than 20 pixels the strip shrinks with it, and the bar's height stops at 0.
    const auto strip = juce::jmin (h, 20);
    scrollbar.setBounds (2, h - strip + 2, juce::jmax (0, w - 4), juce::jmax (0, strip - 4));
}
