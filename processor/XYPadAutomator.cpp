#include "XYPadAutomator.h"

#include <utility>

XYPadAutomator::XYPadAutomator (const juce::String& padName, VelmoraPluginParameter& xParam,
                                VelmoraPluginParameter& yParam, std::function<bool()> editorOpenCheck)
    : name (padName)
    , xParameter (xParam)
    , yParameter (yParam)
    , editorIsOpen (std::move (editorOpenCheck))
{
}

XYPadAutomator::~XYPadAutomator()
{
    stopTimer();
    removeAllChangeListeners();
}

void XYPadAutomator::setLimits (float newMinX, float newMaxX, float newMinY, float newMaxY)
{
    minX = newMinX;
    maxX = newMaxX;
    minY = newMinY;
    maxY = newMaxY;
}

void XYPadAutomator::setPad (juce::Component& padComponent, juce::ChangeListener& padListener)
{
    removeAllChangeListeners();
    pad = &padComponent;
    addChangeListener (&padListener);

    // A throw that lost its pad goes on with the new one.
    if (std::exchange (waitingForPad, false))
        startTimer (20);
}

void XYPadAutomator::stop()
{
    waitingForPad = false;
    stopTimer();
}

void XYPadAutomator::start (juce::Line<float> throwLine)
{
    line = throwLine;
    x = throwLine.getEndX();
    y = throwLine.getEndY();
    dx = (float) (0.05 * (double) (throwLine.getEndX() - throwLine.getStartX()));
    dy = (float) (0.05 * (double) (throwLine.getEndY() - throwLine.getStartY()));
    repaintRequested = true;
    waitingForPad = false;
    startTimer (20);
}

namespace
{
/** At or beyond a limit the position becomes the limit and the step turns back. */
void bounce (float& position, float& step, float low, float high)
{
    if (position <= low)
    {
        position = low;
        step = -step;
    }
    else if (position >= high)
    {
        position = high;
        step = -step;
    }
}
} // namespace

void XYPadAutomator::timerCallback()
{
    x += dx;
    y += dy;
    xValue = x;
    yValue = y;

    bounce (x, dx, minX, maxX);
    bounce (y, dy, minY, maxY);

    if (editorIsOpen != nullptr && editorIsOpen())
    {
        // A pad deleted while the editor stays (a rebuild, a document without it) must never hear
        // a step, and no timer runs for nobody: the throw waits for the next pad of the name.
        if (pad == nullptr)
        {
            removeAllChangeListeners();
            stopTimer();
            waitingForPad = true;
        }
        else
        {
            sendSynchronousChangeMessage();
        }

        return;
    }

    // No window: the automator moves the host parameters the pad would have moved.
    auto* xHost = xParameter.hostParameter;
    auto* yHost = yParameter.hostParameter;

    if (xHost != nullptr)
        xHost->setValue (xHost->toNormalised (x));

    if (yHost != nullptr)
        yHost->setValue (yHost->toNormalised (maxY + minY - y));
}
