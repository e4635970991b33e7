#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "FrequencyRangeDisplayComponent.h"
#include "RoundButton.h"
#include "editor/VelmoraWidgetBase.h"

/** The widget of "signaldisplay" nodes: a signal that the engine draws through its graph windows,
    shown as a waveform, a Lissajous figure of two signals, a spectrum outline ("spectroscope") or a
    scrolling spectrogram. A timer asks the host every "updaterate" milliseconds whether the signal
    named by "signalVariable" was drawn again, and takes its points when it was.

    Waveforms and spectra zoom horizontally with two round buttons (up to level 20) and scroll with
    a scroll bar; a frequency scale lies over the top edge of a spectrum. The declared "zoom" is
    the level the display opens at; resizing keeps the level. A repaint between two updates draws
    the last points again. The widget writes no channel. Message thread only.
*/
class VelmoraSignalDisplay : public juce::Component,
                             public juce::ValueTree::Listener,
                             public VelmoraWidgetBase,
                             public juce::ChangeListener,
                             public juce::Timer,
                             public juce::ScrollBar::Listener
{
public:
    VelmoraSignalDisplay (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraSignalDisplay() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    /** Raises the zoom level by the steps (at most 20) and lays the display out for it. */
    void zoomIn (int steps);

    /** Lowers the zoom level by one step; from level 1 straight to 0. */
    void zoomOut();

    /** Takes new points as an update from the engine does: the drawn values (halved into
        numPoints for a waveform), a spectrogram column for a spectrogram.
    */
    void setSignalFloatArray (const juce::Array<float, juce::CriticalSection>& values);

    /** Takes the x and y values of a Lissajous figure. */
    void setSignalFloatArraysForLissajous (const juce::Array<float, juce::CriticalSection>& xValues,
                                           const juce::Array<float, juce::CriticalSection>& yValues);

    void drawWaveform (juce::Graphics& g);
    void drawLissajous (juce::Graphics& g);
    void drawSpectroscope (juce::Graphics& g);

    /** Scrolls the spectrogram one pixel to the left and paints the newest spectrum into its two
        rightmost columns, low bins at the bottom, brightness and hue by each bin's share of the
        loudest.
    */
    void drawSpectrogramColumn();

    /** The spectrum bin the outline shows at point i of n, for the skew; -1 when it lies outside. */
    static int getSkewedBin (int i, int n, float skew);

    int getZoomLevel() const noexcept { return zoomLevel; }
    int getDrawWidth() const noexcept { return drawWidth; }
    int getXOffset() const noexcept { return xOffset; }
    int getNumPoints() const noexcept { return numPoints; }
    int getScrollbarHeight() const noexcept { return scrollbarHeight; }
    bool isScrollbarShown() const noexcept { return scrollbarShown; }
    const juce::String& getDisplayType() const noexcept { return displayType; }
    const juce::Image& getSpectrogramImage() const noexcept { return spectrogramImage; }

    FrequencyRangeDisplayComponent frequencyScale;
    RoundButton zoomInButton{ "zoomIn", juce::Colours::white };
    RoundButton zoomOutButton{ "zoomOut", juce::Colours::white };
    juce::ScrollBar scrollbar{ false };

private:
    /** Places the scale, the scroll bar and the buttons for the current level and size. */
    void layOutForZoomLevel();

    /** Shows and hides the scale, the buttons and the scroll bar as the display type wants them. */
    void applyDisplayTypeVisibility();

    /** The height the line drawings use: above the scroll bar when it is shown. */
    int getDrawingHeight() const noexcept;

    juce::ValueTree widgetData;
    juce::String displayType;
    juce::Array<float, juce::CriticalSection> signalValues, signalValues2;
    juce::var signalVariable;
    bool isSpectrogram = false;
    bool hasZoomButtons = false;
    int xOffset = 0;
    int scrollbarHeight = 20;
    int numPoints = 512;
    int zoomLevel = 0;
    int drawWidth = 0;
    int lineThickness = 0;
    juce::Colour colour, backgroundColour;
    bool scrollbarShown = false;
    bool hasData = false;
    int updateRate = 200;
    juce::Image spectrogramImage{ juce::Image::ARGB, 512, 300, true };
    float skewPower = 1.0f;
    int minFrequency = 0, maxFrequency = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraSignalDisplay)
};
