/*
 * Polls the host on a timer for a signal's points, keeps a copy of them and draws that copy as one
 * of four display types. timerCallback hands new points to one of two setters, which fill
 * signalValues, numPoints and hasData, and paint picks the drawing from displayType. A spectrogram
 * is the exception: its setter paints into an image that paint only stretches. Zoom buttons,
 * scroll bar and resizing share zoomLevel and xOffset, from which layOutForZoomLevel derives
 * drawWidth and scrollbarShown, so the level and offset have to be set before the layout runs.
 */
#include "VelmoraSignalDisplay.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

#include <cmath>
#include <limits>

namespace
{
// Also the length of the scroll bar's whole range: at level n its thumb covers 20 - n of it, so 15
// at level 5 and nothing at level 20.
constexpr int maximumZoomLevel = 20;

using IdentifierArguments::truncateToInt;

/** The value at the index; 0 beyond either end and for values that are not finite, which the
    engine may hand over and which would reach the integer pixel arithmetic otherwise.
*/
float valueAt (const juce::Array<float, juce::CriticalSection>& values, int index)
{
    // The array's index operator gives a default value, 0 for floats, outside its bounds, so
    // callers may pass indices past the end.
    const auto v = values[index];
    return std::isfinite (v) ? v : 0.0f;
}

/** A pixel coordinate of a drawing, kept well inside int whatever the value. */
int toPixel (double position)
{
    // The limit of ten million either way comes before the conversion, and leaves room for later
    // integer sums such as h - toPixel (...).
    return truncateToInt (juce::jlimit (-1.0e7, 1.0e7, position));
}

/** The x of point i of n spread from the offset to the drawing's width. */
int spreadX (int offset, int width, int i, int n)
{
    // The product is formed in 64 bits because a zoomed width times a point index can exceed int.
    // With offset -100, width 400 and n 5, point 1 lands at -100 + 500 * 1 / 5 = 0. The last
    // point, i = n - 1, stays one step short of the width.
    return offset + (int) ((juce::int64) (width - offset) * i / juce::jmax (1, n));
}
} // namespace

// Members are initialised in the header's order, not this list's: isSpectrogram reads displayType
// and maxFrequency reads minFrequency, so the header has to keep declaring the ones that are read
// first. A maximum below the minimum is raised to it.
VelmoraSignalDisplay::VelmoraSignalDisplay (juce::ValueTree widgetTree, WidgetHost* widgetHost)
    : VelmoraWidgetBase (widgetHost)
    , frequencyScale (getWidgetColour (widgetTree, VelmoraIds::fontColour), getWidgetColour (widgetTree, VelmoraIds::backgroundColour))
    , widgetData (widgetTree)
    , displayType (getWidgetStringProperty (widgetTree, VelmoraIds::displayType))
    , isSpectrogram (displayType == "spectrogram")
    , drawWidth (truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::width)))
    , lineThickness (truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::outlineThickness)))
    , colour (getWidgetColour (widgetTree, VelmoraIds::colour))
    , backgroundColour (getWidgetColour (widgetTree, VelmoraIds::backgroundColour))
    , minFrequency (truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::min)))
    , maxFrequency (juce::jmax (minFrequency, truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::max))))
{
    // A negative zoom means a display without buttons that opens at level 0; zoom 0 also opens at
    // level 0 but has them. The choice is made once here, and later type changes only show or hide
    // buttons that were added.
    const auto declaredZoom = truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::zoom));
    hasZoomButtons = declaredZoom >= 0 && displayType != "lissajous";

    // The declared skew shapes the spectrum from the start, not only after the node's first change.
    if (const auto skew = getWidgetNumberProperty (widgetTree, VelmoraIds::skew); std::isfinite (skew) && skew > 0.0f)
        skewPower = skew;

    setName (getWidgetStringProperty (widgetData, VelmoraIds::name));
    // From here on, changes to the node reach valueTreePropertyChanged.
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    addAndMakeVisible (frequencyScale);
    addAndMakeVisible (scrollbar);
    scrollbar.setRangeLimits (0.0, (double) maximumZoomLevel);
    // At level 0 the thumb covers the whole range, and an auto-hiding bar would then manage its
    // own visibility. Here the display type and the layout decide it instead.
    scrollbar.setAutoHide (false);
    scrollbar.addListener (this);
    zoomInButton.addChangeListener (this);
    zoomOutButton.addChangeListener (this);

    if (hasZoomButtons)
    {
        addAndMakeVisible (zoomInButton);
        addAndMakeVisible (zoomOutButton);
    }

    // The declared zoom is the level the display opens at, stepped to once.
    zoomIn (juce::jlimit (0, maximumZoomLevel, declaredZoom));
    // This runs after the children were added, because addAndMakeVisible has just made them
    // visible whatever the type.
    applyDisplayTypeVisibility();

    // A rate of 0 or less becomes one poll per millisecond, the shortest interval used here.
    startTimer (juce::jmax (1, truncateToInt (getWidgetNumberProperty (widgetTree, VelmoraIds::updaterate))));
}

std::unique_ptr<juce::Component> VelmoraSignalDisplay::create (WidgetHost& widgetHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraSignalDisplay> (widgetTree, &widgetHost);
}

VelmoraSignalDisplay::~VelmoraSignalDisplay()
{
    // Undoes the registrations made in the constructor's body while the members they were made on
    // still exist.
    stopTimer();
    widgetData.removeListener (this);
    scrollbar.removeListener (this);
    zoomInButton.removeChangeListener (this);
    zoomOutButton.removeChangeListener (this);
}

//==============================================================================
void VelmoraSignalDisplay::applyDisplayTypeVisibility()
{
    const auto showButtons = [this] (bool show)
    {
        // Buttons that were never added stay away whatever the type becomes.
        if (hasZoomButtons)
        {
            zoomInButton.setVisible (show);
            zoomOutButton.setVisible (show);
        }
    };

    // A type that matches none of the four names leaves the visibility as it was, and paint then
    // fills the background without drawing a signal.
    if (displayType == "spectrogram")
    {
        frequencyScale.setVisible (false);
        showButtons (false);
        scrollbar.setVisible (false);
    }
    else if (displayType == "spectroscope")
    {
        frequencyScale.setVisible (true);
        showButtons (true);
        // Visible here does not mean in view: at level 0 layOutForZoomLevel parks the bar outside
        // the widget.
        scrollbar.setVisible (true);
    }
    else if (displayType == "waveform")
    {
        frequencyScale.setVisible (false);
        showButtons (true);
        scrollbar.setVisible (true);
    }
    else if (displayType == "lissajous")
    {
        frequencyScale.setVisible (false);
        showButtons (false);
        scrollbar.setVisible (true);
    }
}

// Derives the geometry from the size, zoomLevel and xOffset without changing those. The level used
// here is 0 for the types without zoom, while zoomLevel keeps its value, so switching back to a
// waveform brings the earlier zoom back.
void VelmoraSignalDisplay::layOutForZoomLevel()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Spectrograms and Lissajous figures have no zoom buttons, so they are never shown zoomed.
    const auto level = (isSpectrogram || displayType == "lissajous") ? 0 : zoomLevel;

    // The bar takes 9 percent of the height, 15 pixels at most: 9 pixels for a height of 100, 15
    // for a height of 300.
    scrollbarHeight = truncateToInt (juce::jmin (0.09 * h, 15.0));
    scrollbarShown = level > 0;

    // Each level adds one widget width: at level 3 a widget 400 pixels wide gets a drawing of
    // 1600.
    const auto scaleWidth = (level + 1) * w;
    frequencyScale.setBounds (xOffset, 0, scaleWidth, 18);
    // The label count grows with the width so that the spacing stays similar: 10 at level 0, 31 at
    // level 3.
    frequencyScale.setLabelCount (level == 0 ? 10 : level * 10 + 1, level == 0 ? 2 : 3);
    drawWidth = scaleWidth;

    // At level 0 the bar is moved far to the left instead of being hidden, which keeps its visible
    // flag under the control of applyDisplayTypeVisibility.
    scrollbar.setBounds (scrollbarShown ? 0 : -1000, h - scrollbarHeight, w, scrollbarHeight);

    // With the bar shown the buttons move up by its height. At a height of 300 they start at 280
    // without it and at 265 with it, where their lower edge of 285 meets the bar's top.
    const auto buttonY = h - (scrollbarShown ? 2 * scrollbarHeight : scrollbarHeight) - 5;
    zoomInButton.setBounds (w - 40, buttonY, 20, 20);
    zoomOutButton.setBounds (w - 20, buttonY, 20, 20);
}

void VelmoraSignalDisplay::resized()
{
    layOutForZoomLevel();
}

void VelmoraSignalDisplay::zoomIn (int steps)
{
    // Negative steps count as 0. Even a call with 0 goes on to the layout, which the constructor
    // relies on.
    zoomLevel = juce::jlimit (0, maximumZoomLevel, zoomLevel + juce::jmax (0, steps));
    // A new level starts at the left end, because the old offset was measured in a drawing of
    // another width.
    xOffset = 0;
    // The notification arrives later in scrollBarMoved with a start of 0, so it confirms the
    // offset of 0 set above.
    scrollbar.setCurrentRange (0.0, (double) juce::jmax (0, maximumZoomLevel - zoomLevel), juce::sendNotificationAsync);
    layOutForZoomLevel();
    repaint();
}

void VelmoraSignalDisplay::zoomOut()
{
    // Levels 0 and 1 both give 0, so the level cannot turn negative.
    zoomLevel = zoomLevel < 2 ? 0 : zoomLevel - 1;
    xOffset = 0;
    scrollbar.setCurrentRange (0.0, (double) juce::jmax (0, maximumZoomLevel - zoomLevel), juce::sendNotificationAsync);
    layOutForZoomLevel();
    repaint();
}

void VelmoraSignalDisplay::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Both buttons report here, and the source's address tells them apart.
    if (source == &zoomInButton)
        zoomIn (1);
    else if (source == &zoomOutButton)
        zoomOut();
}

void VelmoraSignalDisplay::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    // The range size is 20 minus the level. At level 4 a widget 400 pixels wide has a scale of
    // 2000, and a start of 2 in a range of 16 gives an offset of -(2 / 16 * 2000) = -250.
    const auto length = bar->getCurrentRangeSize();

    // At the deepest zoom the bar's range has no length: the drawing stays where it is.
    if (length > 0.0)
        xOffset = toPixel (-(newRangeStart / length * frequencyScale.getWidth()));
    else
        xOffset = 0;

    // Scrolling changes no size, so moving the scale is enough and the full layout is not run.
    frequencyScale.setTopLeftPosition (xOffset, 0);
    repaint();
}

//==============================================================================
void VelmoraSignalDisplay::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property)
{
    // The node's values are compared with the held copies instead of being picked by the changed
    // property's name, so an unrelated change costs no layout, rescaling or timer restart.
    if (const auto type = getWidgetStringProperty (widgetData, VelmoraIds::displayType); type != displayType)
    {
        displayType = type;
        isSpectrogram = displayType == "spectrogram";
        hasData = false; // the points of the old type mean nothing in the new one
        applyDisplayTypeVisibility();
        // The type decides whether the zoom level counts, so the geometry has to be derived again
        // after a change of type.
        layOutForZoomLevel();
    }

    // A skew of 0, a negative one or one that is not finite is ignored and the last usable value
    // stays.
    if (const auto skew = getWidgetNumberProperty (widgetData, VelmoraIds::skew); skew != skewPower && std::isfinite (skew) && skew > 0.0f)
        skewPower = skew;

    const auto lowest = truncateToInt (getWidgetNumberProperty (widgetData, VelmoraIds::min));
    // Limits given the wrong way round collapse to one value: a minimum of 500 and a maximum of
    // 200 give 500 to 500.
    const auto highest = juce::jmax (lowest, truncateToInt (getWidgetNumberProperty (widgetData, VelmoraIds::max)));

    if (lowest != minFrequency || highest != maxFrequency)
    {
        minFrequency = lowest;
        maxFrequency = highest;
        frequencyScale.setFrequencyRange (lowest, highest);
    }

    if (const auto variable = getWidgetProperty (widgetData, VelmoraIds::signalVariable); variable != signalVariable)
        signalVariable = variable;

    // The timer is restarted only for a changed rate, because each restart begins the interval
    // anew and frequent property changes would keep putting off the next poll.
    if (const auto rate = truncateToInt (getWidgetNumberProperty (widgetData, VelmoraIds::updaterate)); rate != updateRate)
    {
        updateRate = rate;
        startTimer (juce::jmax (1, updateRate));
    }

    updateCommonProperties (this, widgetData, false, property);
    repaint();
}

void VelmoraSignalDisplay::timerCallback()
{
    if (host == nullptr)
        return;

    const auto name = getWidgetStringProperty (widgetData, VelmoraIds::signalVariable);

    // Without a new drawing the held points stay and no repaint is requested.
    if (! host->shouldUpdateSignalDisplay (name))
        return;

    const auto type = getWidgetStringProperty (widgetData, VelmoraIds::displayType);

    if (type != "lissajous")
    {
        setSignalFloatArray (host->getSignalArray (name, type));
    }
    else
    {
        // Read again at each update, so the pair of names is current even if the node has not
        // changed since construction.
        signalVariable = getWidgetProperty (widgetData, VelmoraIds::signalVariable);

        // A figure needs exactly two names. With another count the old points are kept and drawn
        // again.
        if (const auto* names = signalVariable.getArray(); names != nullptr && names->size() == 2)
        {
            const auto xValues = host->getSignalArray ((*names)[0].toString(), type);
            const auto yValues = host->getSignalArray ((*names)[1].toString(), type);
            setSignalFloatArraysForLissajous (xValues, yValues);
        }
    }

    repaint();
}

void VelmoraSignalDisplay::setSignalFloatArray (const juce::Array<float, juce::CriticalSection>& values)
{
    // The points are copied so that paint can draw them again between updates.
    signalValues = values;
    numPoints = signalValues.size();

    // Only the first half of the values is drawn for these types: 1024 values give 512 points.
    if (displayType == "lissajous" || displayType == "waveform")
        numPoints /= 2;

    // The column is painted once per update, not in paint, so a repaint does not scroll the image.
    // It reads numPoints, which therefore has to be set first.
    if (numPoints > 0 && isSpectrogram)
        drawSpectrogramColumn();

    // An empty array clears the display to its background.
    hasData = numPoints > 0;
}

void VelmoraSignalDisplay::setSignalFloatArraysForLissajous (const juce::Array<float, juce::CriticalSection>& xValues,
                                                             const juce::Array<float, juce::CriticalSection>& yValues)
{
    // The x array alone sets the number of points and nothing is halved. Where y is shorter,
    // valueAt supplies 0: with 512 x and 500 y values the last 12 points lie at half height.
    signalValues2 = yValues;
    signalValues = xValues;
    numPoints = signalValues.size();
    hasData = numPoints > 0;
}

//==============================================================================
void VelmoraSignalDisplay::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    // Without new points (a resize, an uncovered window) the last ones are drawn again.
    if (! hasData)
        return;

    // The image keeps its own size and is stretched to the whole widget. It needs no room for the
    // scroll bar, as a spectrogram is laid out at level 0.
    if (isSpectrogram)
        g.drawImageWithin (spectrogramImage, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::stretchToFit);
    else if (displayType == "spectroscope")
        drawSpectroscope (g);
    else if (displayType == "waveform")
        drawWaveform (g);
    else if (displayType == "lissajous")
        drawLissajous (g);
}

int VelmoraSignalDisplay::getDrawingHeight() const noexcept
{
    return scrollbarShown ? getHeight() - scrollbarHeight : getHeight();
}

void VelmoraSignalDisplay::drawWaveform (juce::Graphics& g)
{
    const auto h = (double) getDrawingHeight();
    // The y axis points down, so the value is flipped: at a height of 200, 1 is at 0, 0.5 at 50, 0
    // at 100 and -1 at 200.
    const auto yOf = [h] (float v)
    { return toPixel ((1.0 - v) * 0.5 * h); };

    g.setColour (colour);
    juce::Point<int> previous (0, yOf (valueAt (signalValues, 0)));

    for (int i = 0; i < numPoints; ++i)
    {
        const juce::Point<int> next (spreadX (xOffset, drawWidth, i, numPoints), yOf (valueAt (signalValues, i)));
        g.drawLine (previous.toFloat().x, previous.toFloat().y, next.toFloat().x, next.toFloat().y, (float) lineThickness);
        previous = next;
    }
}

void VelmoraSignalDisplay::drawLissajous (juce::Graphics& g)
{
    const auto h = (double) getDrawingHeight();
    const auto span = (double) drawWidth - xOffset;
    // The value -1 falls on xOffset and 1 on drawWidth. Unscrolled and 400 pixels wide, 0 is at
    // 200.
    const auto xOf = [this, span] (float v)
    { return toPixel (span * (v + 1.0) * 0.5 + xOffset); };
    // Not flipped as in drawWaveform: -1 is at the top and 1 at the bottom.
    const auto yOf = [h] (float v)
    { return toPixel ((v + 1.0) * 0.5 * h); };

    g.setColour (colour);
    // Starting on the first point gives the loop's first segment no length, so no stray line leads
    // into the figure.
    juce::Point<int> previous (xOf (valueAt (signalValues, 0)), yOf (valueAt (signalValues2, 0)));

    for (int i = 0; i < numPoints; ++i)
    {
        const juce::Point<int> next (xOf (valueAt (signalValues, i)), yOf (valueAt (signalValues2, i)));
        g.drawLine ((float) previous.x, (float) previous.y, (float) next.x, (float) next.y, (float) lineThickness);
        previous = next;
    }
}

// Computes n * (i / n) ^ skew. With n = 512 and i = 128, a skew of 1 gives bin 128, a skew of 2
// gives 32 and a skew of 0.5 gives 256, so a skew above 1 gives the low bins more of the width.
int VelmoraSignalDisplay::getSkewedBin (int i, int n, float skew)
{
    if (n <= 0)
        return -1;

    const auto bin = (float) n * std::pow ((float) i / (float) n, skew);

    // Checked before the conversion, since turning a float that is not finite or too large into an
    // int is undefined. For i = n the result is n itself, one past the last bin, hence -1.
    if (! std::isfinite (bin) || bin < 0.0f || bin >= (float) n)
        return -1;

    return (int) bin;
}

void VelmoraSignalDisplay::drawSpectroscope (juce::Graphics& g)
{
    const auto h = getDrawingHeight();
    juce::Path outline;
    outline.startNewSubPath ((float) xOffset, (float) h);
    auto previousY = h;

    // Every second point is enough for the outline and halves the path.
    for (int i = 0; i < numPoints; i += 2)
    {
        const auto x = (float) spreadX (xOffset, drawWidth, i, numPoints);
        const auto bin = getSkewedBin (i, numPoints, skewPower);
        const auto v = bin < 0 ? 0.0f : valueAt (signalValues, bin);
        // The value is scaled by 5 times the height, so 0.1 reaches half height and 0.2 the top;
        // larger values run above it.
        const auto y = h - toPixel ((double) v * 10.0 * h * 0.5);
        // Each step adds one vertical bar from the previous height to the new one, so the outline
        // consists of the changes between neighbouring points.
        outline.addLineSegment ({ x, (float) previousY, x, (float) y }, 0.5f);
        previousY = y;
    }

    g.setColour (colour);
    g.strokePath (outline, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void VelmoraSignalDisplay::drawSpectrogramColumn()
{
    const auto w = spectrogramImage.getWidth();
    const auto rows = spectrogramImage.getHeight();

    if (! spectrogramImage.isValid() || w - 2 <= 0 || rows <= 0)
        return;

    // The shift comes first, otherwise the previous spectrum would be painted over before it
    // moved. In an image 512 wide, columns 1 to 510 go to 0 to 509, and the new spectrum fills 510
    // and 511. Its second column is overwritten next time, so one pixel of it remains in the
    // history.
    spectrogramImage.moveImageSection (0, 0, 1, 0, w - 2, rows);

    juce::Graphics g (spectrogramImage);
    auto loudest = std::numeric_limits<float>::lowest();

    for (int i = 0; i < signalValues.size(); ++i)
        loudest = juce::jmax (loudest, valueAt (signalValues, i));

    for (int j = 0; j < rows; ++j)
    {
        // Spreads the bins over the rows: with 512 bins and 300 rows, row 150 shows bin 256 and
        // row 299 bin 510.
        const auto k = (int) ((juce::int64) j * numPoints / rows);
        const auto v = valueAt (signalValues, k);
        // The added 0.1 keeps near silence dark: if the loudest value is 0.01, its share is 0.01 /
        // 0.11, about 0.09, instead of 1. A loudest value of 1 gives about 0.91.
        const auto denominator = juce::jmax (v + 0.1f, loudest);
        const auto share = denominator > 0.0f ? v / denominator : 0.0f;
        const auto level = std::isfinite (share) ? juce::jlimit (0.0f, 1.0f, share) : 0.0f;

        // The same level is hue and brightness, so 0 is black and louder bins change colour as
        // they brighten.
        g.setColour (juce::Colour (level, 1.0f, level, (juce::uint8) 255));
        // Row j from the bottom: the lowest bin fills the image's last row, the highest its first.
        g.fillRect ((float) (w - 2), (float) (rows - 1 - j), 2.0f, 1.0f);
    }
}
