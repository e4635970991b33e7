#pragma once

/** What an XY pad reads of the automator that moves it, at each of its change messages: the
    position after the last step (before the limits were applied, in x and the pad's downward y),
    and whether the pad should repaint once because a throw started (the pad clears it).
*/
class XYPadMotion
{
public:
    virtual ~XYPadMotion() = default;

    double xValue = 0.0, yValue = 0.0;
    bool repaintRequested = false;
};
