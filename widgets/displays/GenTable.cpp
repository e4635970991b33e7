/*
 * Shows a function table or a waveform with a scrollbar, a play-position marker and a layer of
 * handles. A genRoutine of 1 selects waveform mode, drawn from peaks; other routines keep their
 * points in tableValues. Loading, zooming, paging and resizing all go through setRange(), which
 * keeps the visible range, the scrollbar and the handle layer in step. Handles are built from a
 * statement and read back as numbers by getHandlePfields(). initialise() comes before the data,
 * since the setters branch on the routine it stores, and paint() leaves measurements that the
 * marker and handle code use later.
 */
#include "GenTable.h"

#include "HandleViewer.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

#include <cmath>

namespace
{
constexpr double pointsPerSecond = 44100.0;
constexpr int longestDrawnTable = 44101;

// Waveforms keep the peaks of pairs of points, which halves their copy; a pair is narrower than a
// pixel column in all but the narrowest views of the shortest waveforms.
constexpr juce::int64 framesPerPeak = 2;

// Screens the step of a drawing loop: NaN, infinity, 0 and negative values give false, as none of
// them could carry the loop across the view.
bool isFiniteAndPositive (double x)
{
    return std::isfinite (x) && x > 0.0;
}

// Names the routines whose handles are passed to markFixedHandles() once they are built.
bool isEditedGen (int routine)
{
    return routine == 2 || routine == 5 || routine == 7;
}
} // namespace

//==============================================================================
GenTable::GenTable()
    : gradient (juce::Colour (0xffffff00), 0.0f, 0.0f, juce::Colour (0xffff0000), 0.0f, 0.0f, false)
    , handleViewer (std::make_unique<HandleViewer>())
{
    scrollbar.setAutoHide (false);
    scrollbar.setRangeLimits (0.0, 0.0, juce::dontSendNotification);
    scrollbar.addListener (this);
    addAndMakeVisible (scrollbar);
    addAndMakeVisible (scrubber);
    // Added last, so the handles lie in front of the marker and the scrollbar.
    addAndMakeVisible (*handleViewer);
}

GenTable::~GenTable()
{
    scrollbar.removeListener (this);
}

//==============================================================================
float GenTable::ampToPixel (float height, juce::Range<float> range, float a)
{
    // The top of the range maps to 0 and the bottom to the full height: with height 100 and range
    // -1 to 1, an amplitude of 0.5 gives (1 - 0.75) * 100 = 25. Values above the range stop at 0,
    // while values below it go past the height.
    const auto span = range.getLength();

    // The negated test also catches a NaN span; a flat range places every amplitude at half
    // height.
    if (! (span > 0.0f) || ! std::isfinite (span))
        return juce::jmax (0.0f, height * 0.5f);

    return juce::jmax (0.0f, (1.0f - (a - range.getStart()) / span) * height);
}

float GenTable::pixelToAmp (float height, juce::Range<float> range, float y)
{
    // The inverse of ampToPixel() without its clamp: y 25 in a height of 100 gives 0.5 for the
    // range -1 to 1. Without a height there is nothing to divide by, so the range's start is
    // returned.
    if (! (height > 0.0f))
        return range.getStart();

    return (1.0f - y / height) * range.getLength() + range.getStart();
}

juce::Range<float> GenTable::findMinMax (const juce::Array<float, juce::CriticalSection>& values)
{
    // Holds the array's own lock through the whole scan, so another thread that uses the lock
    // cannot resize it midway. An empty array gives the range 0 to 0.
    const juce::ScopedLock sl (values.getLock());

    if (values.isEmpty())
        return {};

    auto low = values.getFirst(), high = low;

    for (const auto v : values)
    {
        low = juce::jmin (low, v);
        high = juce::jmax (high, v);
    }

    return { low, high };
}

//==============================================================================
void GenTable::initialise (juce::Colour colour, int routine, const juce::var& ampRange)
{
    sampleRate = pointsPerSecond;
    tableColour = colour;
    scrubber.setFill (colour.brighter (0.4f));
    // The magnitude selects how the table is drawn, while the signed value is kept because handles
    // are built for negative routines only.
    genRoutine = std::abs (routine);
    signedGenRoutine = routine;
    handleViewer->signedGenRoutine = routine;
    handleViewer->colour = colour;
    setAmpRanges (ampRange);

    if (genRoutine == 1)
    {
        peaks = {};
        setZoomFactor (0.0);
    }
    else
    {
        // The table is painted into a cached image, so a change to what it shows needs a repaint()
        // to become visible.
        setBufferedToImage (true);
    }
}

void GenTable::setAmpRanges (const juce::var& ampRange)
{
    // The entries are low, high, table number and step. Fewer than three leave the limits alone,
    // and a value that is not an array changes nothing.
    const auto* entries = ampRange.getArray();

    if (entries != nullptr && entries->size() > 2)
    {
        const auto number = (int) entries->getReference (2);

        // The limits apply to this table's number, or to any table when the number is -1; the step
        // below is taken whatever the number is.
        if (number == tableNumber || number == -1)
        {
            const auto low = (float) (double) entries->getReference (0);
            const auto high = (float) (double) entries->getReference (1);

            // Limits that are not numbers would make every height NaN.
            if (std::isfinite (low) && std::isfinite (high))
            {
                // Taking the smaller of the two keeps minAmp from exceeding maxAmp.
                minAmp = juce::jmin (low, high);
                maxAmp = high;
                // The handle layer holds its own copies of the limits, so both places that change
                // them here must pass them on.
                handleViewer->minAmp = minAmp;
                handleViewer->maxAmp = maxAmp;
            }
        }
    }

    if (entries != nullptr && entries->size() > 3)
    {
        const auto step = (double) entries->getReference (3);

        if (std::isfinite (step))
        {
            quantiseValue = step;

            // A maximum of 0 leaves the last ratio (and so the on/off mode) as it was.
            if (maxAmp != 0.0f)
                quantiseRatio = quantiseValue / (double) maxAmp;

            // A step as large as the maximum leaves just off and on: maximum 1 with step 1 gives
            // ratio 1 and toggles, whereas step 0.25 gives 0.25 and ordinary handles. The mode is
            // switched on here but not off again.
            if (quantiseRatio == 1.0)
                handleViewer->toggleMode = true;
        }
    }

    repaint();
}

void GenTable::setWaveform (const juce::Array<float, juce::CriticalSection>& values, bool adjustScrollbar)
{
    // Waveform mode draws from peaks, so single points are not accepted there.
    if (genRoutine == 1)
        return;

    tableValues = values;
    tableSize = tableValues.size();
    handleViewer->tableSize = tableSize;

    // False keeps the current view and zoom, with just the points replaced.
    if (adjustScrollbar)
    {
        // Points become seconds at the fixed table rate: 22050 points span 0.5 seconds.
        const auto total = juce::jmax (0.0, tableSize / pointsPerSecond);

        if (scrollbar.getRangeLimit() != juce::Range<double> (0.0, total))
            scrollbar.setRangeLimits (0.0, total, juce::sendNotificationAsync);

        setRange ({ 0.0, total }, false);
        setZoomFactor (0.0);
    }

    // Limits that enclose nothing are taken from the data. Once they differ, later tables are
    // drawn to the same scale instead of being fitted again.
    if (maxAmp - minAmp == 0.0f)
    {
        const auto range = findMinMax (tableValues);
        minAmp = range.getStart();
        maxAmp = range.getEnd();
        handleViewer->minAmp = minAmp;
        handleViewer->maxAmp = maxAmp;
    }

    repaint();
}

void GenTable::setWaveform (const juce::AudioBuffer<float>& buffer)
{
    // Outside waveform mode, a buffer of up to 44101 samples is ignored here; a longer one
    // switches the view to waveform mode.
    if (! (genRoutine == 1 || buffer.getNumSamples() > longestDrawnTable))
        return;

    // Drops a file still being loaded, so that its result cannot replace this buffer later.
    loader.reset();
    showPeaks (WaveformPeaks::fromBuffer (buffer, buffer.getNumChannels(), sampleRate, framesPerPeak));
}

void GenTable::showPeaks (WaveformPeaks newPeaks)
{
    // The frame count is read before the peaks are moved away, and is limited to what an int can
    // hold.
    tableSize = (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max(), newPeaks.getNumFrames());
    genRoutine = 1;
    peaks = std::move (newPeaks);

    const auto total = juce::jmax (0.0, peaks.getLengthInSeconds());

    if (scrollbar.getRangeLimit() != juce::Range<double> (0.0, total))
        scrollbar.setRangeLimits (0.0, total, juce::sendNotificationAsync);

    // New peaks are first shown in full; a caller that wants a zoom has to apply it afterwards.
    setRange ({ 0.0, total }, false);
    repaint();
}

void GenTable::setFile (const juce::File& file)
{
    // A load still under way is dropped even when the new file does not exist; in that case the
    // old picture stays.
    loader.reset();

    if (file.existsAsFile())
    {
        genRoutine = 1;

        // Read on a thread of its own, as if the sound ran at the table rate; the view shows it when
        // it is in, at the zoom it was given meanwhile.
        loader = std::make_unique<SoundFileLoader> (
            file, [this] (SoundFileLoader::Result& result)
            {
                loader.reset();

                if (result.peaks == nullptr)
                {
                    juce::Logger::writeToLog ("Sound file not shown: " + result.error);
                    return;
                }

                showPeaks (std::move (*result.peaks));

                // showPeaks() has just shown the whole sound, so a zoom other than 0 is applied
                // again.
                if (zoom != 0.0)
                    setZoomFactor (zoom); },
            pointsPerSecond, framesPerPeak);
    }

    repaint();
}

//==============================================================================
void GenTable::setRange (juce::Range<double> range, bool keepViewerWidth)
{
    // An empty (or reversed) range would leave nothing to show, no place for the play-position
    // marker and nothing to page: the view stays as it was.
    if (! std::isfinite (range.getStart()) || ! std::isfinite (range.getEnd()) || ! (range.getLength() > 0.0))
        return;

    visibleRange = range;
    // The scrollbar gets the range fitted into its limits, while visibleRange keeps it as given.
    // No notification is sent, so the move is not reported back as if the user had scrolled.
    scrollbar.setCurrentRange (scrollbar.getRangeLimit().constrainRange (range), juce::dontSendNotification);

    if (genRoutine != 1)
    {
        // The same range in points, for the point loop in paint(): 0.5 to 1 second becomes 22050
        // to 44100.
        visibleStart = range.getStart() * pointsPerSecond;
        visibleEnd = range.getEnd() * pointsPerSecond;
        visibleLength = range.getLength() * pointsPerSecond;
    }

    const auto count = (double) tableValues.size();
    auto viewerWidth = handleViewer->getWidth();

    if (! keepViewerWidth && count > 0.0 && visibleLength > 0.0)
    {
        // The layer spans the whole table at the current zoom: 1024 points with 256 of them
        // visible in a 400-pixel view make it 1600 pixels wide.
        const auto width = count / visibleLength * getWidth();

        // A view narrowed to a sliver of a long table would ask for a layer wider than any
        // coordinate: it keeps the last width instead.
        if (width < (double) std::numeric_limits<int>::max() / 4)
            viewerWidth = (int) width;
    }

    // Shifts the layer left by the part scrolled out of view: a start at point 512 of 1024 on a
    // 1600-pixel layer gives x = -800. Without points the layer keeps its place.
    const auto x = count > 0.0 ? (int) -(visibleStart / count * viewerWidth) : handleViewer->getX();
    handleViewer->setBounds (x, 0, viewerWidth, handleViewer->getHeight());
    repaint();
}

void GenTable::setRangeInPoints (double startPoint, double endPoint)
{
    if (genRoutine == 1)
        return;

    // An end before the start is raised to the start. That makes the range empty, and setRange()
    // then leaves the view as it was.
    setRange ({ startPoint / pointsPerSecond, juce::jmax (endPoint, startPoint) / pointsPerSecond }, false);
}

void GenTable::setZoomFactor (double newZoom)
{
    // Stored as given, before any limit: paging tests it against 0, and a finished file load
    // applies it again.
    zoom = newZoom;
    const auto centre = visibleRange.getStart() + visibleRange.getLength() / 2.0;

    if (genRoutine == 1)
    {
        const auto total = peaks.getLengthInSeconds();

        if (total <= 0.0)
            return;

        const auto z = juce::jlimit (0.0, 0.99, newZoom);

        if (z == 0.0)
        {
            setRange ({ 0.0, total }, false);
        }
        else
        {
            // The zoom is the fraction of the length to hide: 10 seconds at 0.9 leave 1 second, so
            // a centre of 5 shows 4.5 to 5.5. At least a millisecond stays visible.
            const auto half = juce::jmax (total * (1.0 - z), 0.001) / 2.0;
            setRange ({ centre - half, centre + half }, false);
        }
    }
    else
    {
        const auto length = juce::jmax (0.0, tableValues.size() / pointsPerSecond);

        // A view that has no length yet is given the table's, so that the middle below falls
        // inside the table.
        if (visibleRange.isEmpty())
            visibleRange = visibleRange.withEnd (visibleRange.getStart() + length);

        const auto z = juce::jlimit (0.0, 0.9999, std::isfinite (newZoom) ? newZoom : 0.0);
        const auto middle = visibleRange.getStart() + visibleRange.getLength() / 2.0;

        if (z == 0.0)
        {
            setRange ({ 0.0, length }, false);
        }
        else
        {
            // The lower limit of 0.00001 seconds is less than half a point, so even one point can
            // fill the view, and the range does not become empty.
            const auto half = juce::jmax (length * (1.0 - z), 0.00001) / 2.0;
            setRange ({ middle - half, middle + half }, false);
        }
    }

    repaint();
}

void GenTable::setVisibleRangeKeepingZoom (double start, double length)
{
    // Leaves the stored zoom factor untouched, unlike setZoomFactor().
    setRange ({ start, start + length }, false);
}

void GenTable::pageToPosition (double t, double totalLength)
{
    const auto shown = visibleRange.getLength();

    // Within the first twenty-fifth of the sound the view returns to the start: for 10 seconds
    // that means positions below 0.4.
    if (t < totalLength / 25.0)
    {
        setVisibleRangeKeepingZoom (0.0, shown);

        if (genRoutine == 1)
            followStart = 0.0;
    }
    else if (totalLength >= visibleRange.getEnd() && zoom > 0.0)
    {
        // Centres the view on the position, but does not start before 0: a 2-second view at
        // position 5 starts at 4.
        const auto start = juce::jmax (0.0, t - shown / 2.0);
        setVisibleRangeKeepingZoom (start, shown);

        if (genRoutine == 1)
        {
            followStart = start;
            // Set before sending, because change messages arrive later and the listener reads this
            // text to learn what happened.
            changeMessage = "updateScrollingPosition";
            sendChangeMessage();
        }
    }
}

void GenTable::setScrubberPosition (double position)
{
    if (! std::isfinite (position))
        return;

    scrubber.setVisible (true);
    const auto shown = visibleRange.getLength();

    if (genRoutine == 1)
    {
        const auto length = peaks.getLengthInSeconds();
        // The position is a fraction of the whole length, so 0.5 of a 10-second sound is 5
        // seconds.
        const auto t = position * length;

        // An empty view has no place for the marker: it stays where it was.
        if (shown > 0.0)
        {
            // The marker is 1.5 pixels wide, so 0.75 is taken off to centre it. At 5 seconds in a
            // 400-pixel view of 4 to 6 seconds, x is 199.25.
            const auto x = (float) ((t - visibleRange.getStart()) / shown * getWidth() - 0.75);
            // The three corners are top left, top right and bottom left; the fourth follows from
            // them.
            const juce::Parallelogram<float> corners ({ x, 0.0f }, { x + 1.5f, 0.0f }, { x, (float) getHeight() - 20.0f });

            if (scrubber.getRectangle() != corners)
                scrubber.setRectangle (corners);
        }

        if (showScrollbarFlag)
            pageToPosition (t, length);
    }
    else
    {
        const auto length = tableValues.size() / pointsPerSecond;
        const auto t = position * length;

        if (shown > 0.0)
        {
            const auto x = (float) ((t - visibleRange.getStart()) / shown * getWidth());
            // For routine 2 the marker covers one whole step, otherwise 2 pixels. Both
            // pixelsPerSample and the height of thumbArea come from the last paint().
            const auto w = genRoutine == 2 ? (float) pixelsPerSample : 2.0f;
            scrubber.setRectangle ({ { x, 0.0f }, { x + w, 0.0f }, { x, (float) thumbArea.getHeight() } });
        }

        if (showScrollbarFlag)
            pageToPosition (t, length);
    }
}

void GenTable::showScrollbar (bool show)
{
    showScrollbarFlag = show;
    scrollbarSpace = show ? 15 : 0;
    // The scrollbar's space is taken from the handle layer, so everything is laid out again.
    resized();
}

//==============================================================================
void GenTable::setHandlesFromStatement (const juce::StringArray& newStatement)
{
    // A statement of one entry or none does not replace the last one, which is then used again.
    if (newStatement.size() > 1)
        statement = newStatement;

    if (signedGenRoutine >= 0)
        return;

    // An index past the end reads as an empty string and so as 0, which lets a length without an
    // amplitude through.
    auto entry = [this] (int index)
    { return statement[index].getDoubleValue(); };

    juce::Array<float, juce::CriticalSection> amplitudes;
    // Entry 5 is the first amplitude; from entry 6 on, this loop reads pairs of length and
    // amplitude and collects the second of each.
    amplitudes.add ((float) entry (5));

    for (int j = 6; j < statement.size(); j += 2)
        amplitudes.add ((float) entry (j + 1));

    const auto amplitudeRange = findMinMax (amplitudes);
    const auto statementGen = statement[4].getIntValue();
    const auto largest = (double) amplitudeRange.getEnd();

    // The old handles go before the test for an empty statement, so having no statement leaves the
    // layer bare.
    handleViewer->removeAllHandles();

    if (statement.isEmpty())
        return;

    const auto handleHeight = (double) (getHeight() - bottomMargin - scrollbarSpace);
    const auto span = (double) (maxAmp - minAmp);

    // Normalised tables show their breakpoints relative to the largest; a largest of 0 cannot
    // scale anything, so the values stay as written.
    auto valueOf = [&] (int index)
    { return statementGen >= 0 && largest != 0.0 ? entry (index) / largest : entry (index); };
    auto heightOf = [&] (double v)
    { return span > 0.0 ? juce::jmax (0.0, (1.0 - (v - minAmp) / span) * handleHeight) : handleHeight / 2.0; };

    const auto count = (double) tableValues.size();

    if (genRoutine == 5 || genRoutine == 7)
    {
        handleViewer->addHandle (0.0, heightOf (valueOf (5)), tableColour, false);
        // Lengths add up to positions: 256 and then 768 in a table of 1024 points place handles at
        // 0.25 and 1.0 of the width.
        double sum = 0.0;

        for (int j = 6; j < statement.size(); j += 2)
        {
            sum += entry (j);
            handleViewer->addHandle (count > 0.0 ? sum / count : 0.0, heightOf (valueOf (j + 1)), tableColour, false);
        }
    }
    else if (genRoutine == 2)
    {
        const auto size = (double) tableSize;
        auto xOf = [size] (double k)
        { return size > 0.0 ? k / size : 0.0; };

        // In routine 2 each entry from 5 on is one point, spaced by 1 / tableSize, and an entry of
        // exactly 1 starts switched on.
        handleViewer->addHandle (0.0, heightOf (valueOf (5)), tableColour, entry (5) == 1.0);

        for (int t = 6; t < statement.size(); ++t)
            handleViewer->addHandle (xOf (t - 5), heightOf (valueOf (t)), tableColour, entry (t) == 1.0);

        // Points without a value in the statement still get a handle. Nine entries hold four
        // values, placed at points 0 to 3, so the filling starts at point 4.
        for (int k = juce::jmax (1, statement.size() - 5); k <= tableSize; ++k)
            handleViewer->addHandle (xOf (k), heightOf (largest), tableColour, false);
    }

    // Runs after the last handle is added, since it marks handles that must already be in the
    // layer.
    if (isEditedGen (genRoutine))
        handleViewer->markFixedHandles (genRoutine);
}

juce::Array<double> GenTable::getHandlePfields()
{
    juce::Array<double> fields;
    const auto count = (double) tableValues.size();
    const auto layerHeight = (double) handleViewer->getHeight();
    const auto span = (double) (maxAmp - minAmp);

    if (genRoutine == 5 || genRoutine == 7)
    {
        // Turns positions back into lengths: handles at 0, 0.25 and 1.0 of 1024 points give 0, 256
        // and 768, each followed by its amplitude.
        double previous = 0.0;

        for (int i = 0; i < handleViewer->getNumHandles(); ++i)
        {
            const auto* handle = handleViewer->getHandle (i);
            const auto length = juce::jmax (0.0, std::ceil (count * handle->xRel - previous));
            const auto d = (double) (float) (layerHeight * handle->yRel);
            auto amplitude = layerHeight > 0.0 ? (1.0 - d / layerHeight) * span + minAmp : (double) minAmp;

            // Routine 5 reports at least 0.001, even for a handle at the bottom of a range that
            // starts at 0.
            if (genRoutine == 5 && amplitude <= 0.001)
                amplitude = 0.001;

            fields.add (length);
            fields.add (amplitude);
            // Measuring the next length from a whole point keeps fractions from piling up along
            // the table. The tiny addition makes a product ending in exactly .5 round up.
            previous = juce::roundToInt (count * handle->xRel + 1.5e-8);
        }
    }
    else if (genRoutine == 2)
    {
        for (int i = 0; i < handleViewer->getNumHandles(); ++i)
        {
            const auto* handle = handleViewer->getHandle (i);

            // From a ratio of 1 upwards the handles are switches and their state counts; below
            // that their height does.
            if ((int) quantiseRatio != 0)
                fields.add (handle->toggleStatus ? 1.0 : 0.0);
            else
                fields.add ((1.0 - handle->yRel) * span + minAmp);
        }
    }

    return fields;
}

//==============================================================================
void GenTable::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* handle = dynamic_cast<HandleComponent*> (source);

    // Other broadcasters are ignored; what follows needs a handle's position and message.
    if (handle == nullptr)
        return;

    currentHandle = handle;

    // Uses the area measured by the last paint(); without any height the amplitude falls back to
    // the minimum.
    const auto area = (double) (thumbArea.getHeight() - bottomMargin);
    auto amplitude = area > 0.0 ? (1.0 - handle->getY() / area) * (maxAmp - minAmp) + minAmp : (double) minAmp;
    amplitude = juce::jlimit ((double) minAmp, (double) juce::jmax (minAmp, maxAmp), amplitude);

    if (quantiseValue > 0.0)
        amplitude = std::round (amplitude / quantiseValue) * quantiseValue;

    // The text reads "point, amplitude", with the point rounded as in getHandlePfields().
    coordinates = juce::String (juce::roundToInt (tableValues.size() * handle->xRel + 1.5e-8)) + ", " + juce::String (amplitude);
    changeMessage = handle->changeMessage == "mouseEnter" ? "onMouseEnter" : "updateFunctionTable";

    // Change messages are merged: a hover told after an edit would leave only "onMouseEnter" to
    // read, so the edit is also kept until a listener takes it.
    if (changeMessage == "updateFunctionTable")
        tableUpdatePending = true;

    sendChangeMessage();
}

//==============================================================================
void GenTable::mouseDown (const juce::MouseEvent& e)
{
    // In waveform mode a left press and any release notify the listeners, while dragging just
    // repaints.
    if (genRoutine == 1 && e.mods.isLeftButtonDown())
    {
        repaint();
        sendChangeMessage();
    }
}

void GenTable::mouseDrag (const juce::MouseEvent& e)
{
    if (genRoutine == 1 && getLocalBounds().contains (e.getPosition()))
        repaint();
}

void GenTable::mouseUp (const juce::MouseEvent&)
{
    if (genRoutine == 1)
        sendChangeMessage();
}

void GenTable::resized()
{
    // Switches use the full height; ordinary handles leave room for the bottom margin and the
    // scrollbar.
    const auto layerHeight = (int) quantiseRatio != 0 ? getHeight() : getHeight() - bottomMargin - scrollbarSpace;
    handleViewer->setBounds (handleViewer->getX(), handleViewer->getY(), getWidth(), juce::jmax (0, layerHeight));

    if (showScrollbarFlag)
    {
        const auto c = juce::jmin (getHeight(), scrollbarHeight - 5);
        scrollbar.setBounds (2, getHeight() - c + 2, juce::jmax (0, getWidth() - scrollbarRightMargin - 4), juce::jmax (0, c - 4));
    }
    else
    {
        // A scrollbar that is not wanted is parked outside the view instead of being made
        // invisible.
        scrollbar.setBounds (-1000, 0, 100, 10);
    }

    // The layer is as wide as the whole table at the current zoom.
    setRange (visibleRange, false);
}

//==============================================================================
void GenTable::drawToggleSteps (juce::Graphics& g, float height)
{
    // Held while the points are counted and read, so the count stays valid for the unchecked
    // access below.
    const juce::ScopedLock sl (tableValues.getLock());
    const auto count = tableValues.size();
    const auto layerWidth = (double) handleViewer->getWidth(); // the whole table at the current zoom
    const auto faceWidth = (float) (layerWidth / juce::jmax (1, count)) - 3.0f;

    // A face of at least one pixel after the 3-pixel gap means a step of about 4 pixels or more,
    // so the division by the step below cannot be by 0.
    if (count == 0 || faceWidth < 1.0f || height < 1.0f)
        return;

    // Only the steps in sight are drawn, each straight into the view: at a high zoom the strip of
    // all steps would be wider than any image can be.
    const auto step = (double) (juce::int64) (layerWidth / count);
    const auto left = (double) handleViewer->getX() + 2.0;
    // Skips the steps that lie left of the view. With the layer at -800, left is -798; a step of
    // 50 and a face of 47 start the loop at 15, whose face ends at -1 and is passed over by the
    // test below.
    const auto first = juce::jlimit (0, count, (int) std::floor ((-left - faceWidth) / step));

    for (int i = first; i < count; ++i)
    {
        const auto x = left + i * step;

        if (x >= getWidth())
            break;

        // Steps that are off are left undrawn.
        if (x + faceWidth > 0.0 && tableValues.getUnchecked (i) > 0.0f)
            drawLitStep (g, { (float) x, 0.0f, faceWidth, height });
    }
}

void GenTable::drawLitStep (juce::Graphics& g, juce::Rectangle<float> face) const
{
    // The lit face of a toggle, drawn where it lies: the view's clip keeps a face far wider than
    // the view as cheap as one that fits.
    const juce::Graphics::ScopedSaveState saved (g);
    // drawToggleFace() takes a size but no position, so the origin moves to the face, and the
    // saved state puts it back for the next one.
    g.addTransform (juce::AffineTransform::translation (face.getX(), face.getY()));
    drawToggleFace (g, face.getWidth(), face.getHeight(), true, tableColour, true, 4.0f);
}

void GenTable::paint (juce::Graphics& g)
{
    const auto W = getWidth();
    const auto H = getHeight();
    // Kept as a member because the marker and the handle callback measure against it between
    // paints.
    thumbArea = { 0, 0, W, H - scrollbarSpace };
    const auto th = thumbArea.getHeight();
    const auto B = showScrollbarFlag ? th - 10 : th;
    const auto Bi = (float) (int) B;
    const juce::Range<float> range (minAmp, maxAmp);

    // The width of one point: 400 pixels for 256 visible points give 1.5625. With nothing visible
    // the last value stays.
    if (visibleLength > 0.0 && W > 0)
        pixelsPerSample = W / visibleLength;

    // The grid is left out in on/off mode.
    if (drawGrid && quantiseRatio != 1.0)
    {
        g.setColour (gridColour);
        const auto n = W > 300 ? 20.0 : 10.0;
        // A table with more points than the view has pixels gets 10 or 20 even columns; a smaller
        // one gets a line for each point.
        const auto stepX = W < tableSize ? W / n : pixelsPerSample;

        // A step below one pixel (or none at all) would not end, or would paint the whole area.
        if (stepX >= 1.0)
            for (double x = 0.0; x < W; x += stepX)
                if (B > 0)
                    g.fillRect ((int) (x + 1), 0, 1, B);

        if (B > 0)
            g.fillRect (W - 1, 0, 1, B);

        const auto stepY = (H + 2) / n;

        if (stepY > 0.0)
            for (double y = 0.0; y <= B; y += stepY)
                if (W > 1)
                    g.fillRect (1, (int) y, W - 1, 1);

        if (W > 1)
            g.fillRect (1, (int) (B - 0.5), W - 1, 1);
    }

    // Waveforms are drawn from their peaks over the visible seconds and return here, before the
    // walk over single points.
    if (genRoutine == 1 || tableValues.size() > longestDrawnTable)
    {
        g.setColour (tableColour);
        peaks.drawChannels (g, juce::Rectangle<int> (2, 2, juce::jmax (0, W - 4), juce::jmax (0, th - 4)).toFloat(), visibleRange.getStart(),
                            visibleRange.getEnd(), 0.8f);

        return;
    }

    if (W <= 0)
        return;

    // Held to the end of the painting, as the points are read throughout the loop.
    const juce::ScopedLock sl (tableValues.getLock());
    juce::Path path;
    path.startNewSubPath (0.0f, (float) th + 5.0f);

    // Points per pixel column: 1024 visible points in 512 pixels give 2, so every second point is
    // read. A table of one or two points is walked point by point.
    const auto step = tableSize > 2 ? visibleLength / W : 1.0;
    // The fill of these routines stands on the bottom edge. Others fill from the amplitude
    // -(minAmp + maxAmp) / 2, which for -1 to 1 is 0 and lies at half height.
    const auto baseline = (genRoutine == 2 || genRoutine == 5 || genRoutine == 7 || genRoutine == 27)
                              ? Bi
                              : ampToPixel (Bi, range, -(minAmp + maxAmp) / 2.0f);
    auto prevY = ampToPixel (Bi, range, tableValues.isEmpty() ? 0.0f : tableValues.getFirst());
    float x = 0.0f;
    const auto toggles = quantiseRatio == 1.0 && genRoutine == 2;
    bool drawToggles = false;
    auto nextToggle = std::ceil (visibleStart);

    if (isFiniteAndPositive (step))
    {
        const auto count = tableValues.size();
        auto xAt = [this] (double point)
        { return (float) juce::jmax (0.0, (point - visibleStart) * pixelsPerSample); };

        for (double s = visibleStart; s <= visibleEnd; s += step)
        {
            if (toggles)
            {
                // In on/off mode the loop draws nothing itself; it just finds out whether a
                // sampled point meets the first whole point in view, within a small tolerance for
                // rounding.
                if (std::abs (s - nextToggle) < 0.0001)
                {
                    drawToggles = true;
                    break; // the steps are drawn once, however many points fall on them
                }

                // Points one apart keep their distance to the steps: two of them tell it all.
                if (tableSize <= 2 && s > visibleStart + 1.0)
                    break;

                continue;
            }

            const auto index = (int) s;
            // Positions outside the table count as 0, so a view longer than the table runs on at
            // that level.
            const auto v = juce::isPositiveAndBelow (index, count) ? tableValues.getUnchecked (index) : 0.0f;
            const auto y = ampToPixel (Bi, range, v);
            const auto nextX = xAt (s);

            if (tableSize > 2)
            {
                g.setColour (tableColour);

                if (shouldFill)
                {
                    // The column may lie above or below the baseline, so its ends are sorted
                    // first; a column without height is not drawn.
                    const auto top = juce::jmin (prevY, baseline);
                    const auto bottom = juce::jmax (prevY, baseline);

                    if (bottom > top)
                        g.fillRect (juce::Rectangle<float> ((float) (int) x, top, 1.0f, bottom - top));
                }

                if (outlineWidth > 0.0f)
                    g.drawLine (x, prevY, nextX, y, outlineWidth);
            }
            else
            {
                // Tables of one or two points collect boxes in the path, which is filled with the
                // gradient once the loop is done.
                path.addRectangle (x, prevY, x + (float) pixelsPerSample, (float) B);
            }

            x = nextX;
            prevY = y;

            // A tiny table in a long view: every further point outside the table is 0, so the
            // shapes of the run of them overlap into one band, from here to twice the x of the
            // run's last shape. It is added at once, so the drawing costs the table and the
            // pixels, not the points of the view.
            if (tableSize <= 2 && ! juce::isPositiveAndBelow (index, count))
            {
                // The number of whole points left in view after this one, all of which can be
                // skipped if they lie outside the table.
                auto further = std::floor (visibleEnd - s);

                if (index < 0)
                    further = juce::jmin (further, std::floor (-1.0 - s)); // the table starts after the run

                // Adding the count to s can round past the end of the view; stepping back keeps
                // the skip within the points the loop would have visited.
                while (further >= 1.0 && s + further > visibleEnd)
                    further -= 1.0;

                if (further >= 1.0)
                {
                    const auto lastShapeX = xAt (s + further - 1.0);
                    // The last shape starts at lastShapeX and is as wide as lastShapeX plus one
                    // point, so the band ends at their sum: x 10, lastShapeX 30 and 5 pixels per
                    // point give a width of 55 and an end at 65.
                    path.addRectangle (x, prevY, 2.0f * lastShapeX + (float) pixelsPerSample - x, (float) B);
                    s += further;
                    x = xAt (s);
                }
            }
        }
    }

    // The steps are drawn once: drawing them once per column would only darken their light.
    if (drawToggles)
        drawToggleSteps (g, (float) B - 4.0f);

    // Brings the outline back down to the bottom edge before it is closed.
    path.lineTo (x, (float) th);
    path.closeSubPath();

    // Larger tables were drawn directly in the loop, so their path is not filled.
    if (tableSize <= 2)
    {
        g.setGradientFill (gradient);
        g.fillPath (path);
    }
}
