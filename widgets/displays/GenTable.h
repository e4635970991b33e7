#pragma once

#include "SoundFileLoader.h"
#include "WaveformPeaks.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class HandleViewer;

/** Shows one engine function table: its values as a filled curve over a grid, or, for sound-file
    tables (GEN 1 or more than 44101 points), a waveform drawn from a reduced copy (WaveformPeaks). It scrolls and zooms along the
    table, shows a play-position scrubber, and carries a layer of draggable breakpoints through
    which GEN 2, 5 and 7 tables are edited.

    Listeners hear of events through change messages; changeMessage names the last one
    ("updateFunctionTable", "onMouseEnter", "updateScrollingPosition"). Table time is counted in
    points and shown as seconds of 44100 points. Every ratio that could divide by zero (equal
    amplitude limits, an empty table or range, a zero size) keeps the last valid state instead.
    Message thread only.
*/
class GenTable : public juce::Component,
                 public juce::ChangeBroadcaster,
                 public juce::ScrollBar::Listener,
                 public juce::ChangeListener
{
public:
    GenTable();
    ~GenTable() override;

    /** Sets the colour, the GEN routine (negative: the table was made without rescaling) and the
        amplitude range; GEN 1 tables draw a waveform, the others draw into a buffered image.
    */
    void initialise (juce::Colour colour, int genRoutine, const juce::var& ampRange);

    /** [min, max, table number, quantise]: min and max apply when the table number is this table's
        or -1; the quantise step applies whatever the number, and a step equal to the maximum
        makes this an on/off table.
    */
    void setAmpRanges (const juce::var& ampRange);

    /** A copy of the table's values; with adjustScrollbar the whole table is shown again. */
    void setWaveform (const juce::Array<float, juce::CriticalSection>& values, bool adjustScrollbar);

    /** Long tables and sound files: the samples go into the waveform's reduced copy. Ignored
        unless this is a GEN 1 table or the buffer is longer than 44101 samples.
    */
    void setWaveform (const juce::AudioBuffer<float>& buffer);

    /** Reads a sound file into the waveform, off the message thread; the view shows it when it is
        in. A missing file leaves the view as it was.
    */
    void setFile (const juce::File& file);

    /** Shows the range (seconds of table time); an empty range leaves the view as it was. */
    void setRange (juce::Range<double> range, bool keepViewerWidth);

    /** Shows start .. max (end, start) points (not for GEN 1 tables). */
    void setRangeInPoints (double startPoint, double endPoint);

    /** 0 shows the whole table; towards 1 the view narrows around its centre. */
    void setZoomFactor (double zoom);

    /** Moves the play-position marker to a fraction of the table and pages a zoomed view. */
    void setScrubberPosition (double position);

    void showScrollbar (bool show);

    /** Stores the statement when it has more than one entry, then rebuilds the handles from the
        stored one (only for tables made with a negative GEN number).
    */
    void setHandlesFromStatement (const juce::StringArray& statement);

    /** The handles as GEN arguments: lengths and amplitudes for GEN 5 and 7, values for GEN 2. */
    juce::Array<double> getHandlePfields();

    /** True, once, after the handles changed in a way the table must be regenerated for; the
        change stays pending until taken, whatever change messages follow it.
    */
    bool takePendingTableUpdate() noexcept { return std::exchange (tableUpdatePending, false); }

    //==============================================================================
    /** Height of amplitude a in a drawing of the height; an empty range puts every value at the
        middle.
    */
    static float ampToPixel (float height, juce::Range<float> range, float a);
    static float pixelToAmp (float height, juce::Range<float> range, float y);
    static juce::Range<float> findMinMax (const juce::Array<float, juce::CriticalSection>& values);

    juce::Range<float> getAmpRange() const noexcept { return { minAmp, maxAmp }; }
    juce::Range<double> getVisibleRange() const noexcept { return visibleRange; }
    double getVisibleLengthInPoints() const noexcept { return visibleLength; }
    double getVisibleStartInPoints() const noexcept { return visibleStart; }
    double getZoom() const noexcept { return zoom; }
    double getQuantiseRatio() const noexcept { return quantiseRatio; }
    double getQuantiseValue() const noexcept { return quantiseValue; }
    double getPixelsPerSample() const noexcept { return pixelsPerSample; }
    int getNumValues() const { return tableValues.size(); }
    float getValue (int index) const { return tableValues[index]; }
    const juce::StringArray& getStatement() const noexcept { return statement; }
    HandleViewer& getHandleViewer() noexcept { return *handleViewer; }
    juce::ScrollBar& getScrollBar() noexcept { return scrollbar; }
    const juce::DrawableRectangle& getScrubber() const noexcept { return scrubber; }
    /** The reduced copy a waveform is drawn from; empty for tables drawn from their values. */
    const WaveformPeaks& getPeaks() const noexcept { return peaks; }
    juce::Component* getCurrentHandle() const noexcept { return currentHandle.getComponent(); }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void scrollBarMoved (juce::ScrollBar*, double) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    juce::String changeMessage;
    juce::Colour gridColour;
    int tableNumber = -1;
    int tableSize = 0;
    int genRoutine = 0;
    int signedGenRoutine = 0;
    bool drawGrid = false;
    int scrollbarRightMargin = 0;
    int scrollbarHeight = 25;
    int scrollbarSpace = 15;
    int bottomMargin = 10;
    bool shouldFill = true;
    float outlineWidth = 0.0f;
    juce::String coordinates;
    double followStart = 0.0;
    bool showScrollbarFlag = true;
    juce::Colour tableColour;
    juce::ColourGradient gradient;
    juce::Rectangle<int> thumbArea;

private:
    /** Draws the steps of a GEN 2 toggle table that are on and in sight, height pixels high. */
    void drawToggleSteps (juce::Graphics& g, float height);
    void drawLitStep (juce::Graphics& g, juce::Rectangle<float> face) const;

    /** Makes the peaks the waveform, shown whole. */
    void showPeaks (WaveformPeaks newPeaks);

    void setVisibleRangeKeepingZoom (double start, double length);
    void pageToPosition (double t, double totalLength);

    juce::ScrollBar scrollbar{ false };
    juce::Range<double> visibleRange;
    double quantiseValue = 0.01;
    bool tableUpdatePending = false;
    double zoom = 0.0;
    double quantiseRatio = 0.0;
    double pixelsPerSample = 0.0;
    juce::StringArray statement;
    juce::DrawableRectangle scrubber;
    std::unique_ptr<HandleViewer> handleViewer;
    juce::Component::SafePointer<juce::Component> currentHandle;
    double sampleRate = 44100.0;
    WaveformPeaks peaks;
    juce::Array<float, juce::CriticalSection> tableValues;
    double visibleStart = 0.0, visibleEnd = 0.0, visibleLength = 0.0;
    float minAmp = 0.0f, maxAmp = 0.0f;

    // Last, so that a reading in progress stops before anything it could show goes.
    std::unique_ptr<SoundFileLoader> loader;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenTable)
};
