#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HandleViewer;

/** One breakpoint of an editable function table, a child of the table's HandleViewer. Its place
    is kept as fractions of the layer (xRel, yRel), so it follows zoom and resizing. Dragging keeps
    it between its neighbours and on the table's grid; the right button offers "Delete", and
    Shift with the right button removes it at once. Every change it makes is told to its table
    through a change message whose meaning is in changeMessage ("mouseEnter", "mouseDown",
    "mouseDrag"). Message thread only.
*/
class HandleComponent : public juce::Component,
                        public juce::ChangeBroadcaster
{
public:
    HandleComponent (double xRel, double yRel, int genRoutine, juce::Colour colour);

    /** Places the handle with its vertical centre at y and its left edge (or, when centred, its
        horizontal centre) at x.
    */
    void setHandlePosition (double x, double y, bool centred);

    /** Stores the point as fractions of the layer, each limited to 0..1; a layer without size
        keeps the last fractions.
    */
    void setRelativePosition (juce::Point<double> position);

    HandleComponent* getNextHandle();
    HandleComponent* getPreviousHandle();

    void removeThisHandle();
    static void popupMenuCallback (int result, HandleComponent* handle);

    /** Handles exactly 15 wide are placed by their centre, wider bars by their left edge. */
    bool isPlacedByCentre() const noexcept { return getWidth() == 15; }
    bool isFixed() const { return (bool) getProperties()["fixedPos"]; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    juce::String changeMessage;
    double xRel = 0.0, yRel = 0.0;
    bool toggleStatus = false;
    juce::Colour colour;
    int genRoutine = 0;

private:
    HandleViewer* getViewer() const;

    int pressX = 0, pressY = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandleComponent)
};
