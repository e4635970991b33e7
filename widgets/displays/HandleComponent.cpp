/*
 * Implements one draggable breakpoint that sits as a child in a HandleViewer, which supplies the
 * grid snapping, the neighbouring handles and the removal. A press stores a reference point; each
 * drag event adds the mouse distance to it, limits the result by the neighbours and the layer,
 * snaps it, then moves the component and stores the place as ratios of the layer's size. Those
 * ratios lie in 0 to 1 once a drag has set them and do not depend on pixel size. The changeMessage
 * field names the latest mouse event, and enter, press and drag also broadcast it.
 */
#include "HandleComponent.h"

#include "GenTable.h"
#include "HandleViewer.h"

HandleComponent::HandleComponent (double x, double y, int routine, juce::Colour handleColour)
    : xRel (x)
    , yRel (y)
    , colour (handleColour)
    , genRoutine (routine)
{
    setInterceptsMouseClicks (true, false);
    setSize (12, 12);
}

HandleViewer* HandleComponent::getViewer() const
{
    // Null while the handle has no parent or sits in another kind of component, so callers test
    // the result before using it.
    return dynamic_cast<HandleViewer*> (getParentComponent());
}

void HandleComponent::setHandlePosition (double x, double y, bool centred)
{
    // Only x has a choice of anchor; y is the middle either way. With a 12 pixel handle, (100, 50)
    // centred puts the top left corner at (94, 44), otherwise at (100, 44).
    const auto left = centred ? x - getWidth() / 2.0 : x;
    setTopLeftPosition ((int) left, (int) (y - getHeight() / 2.0));
}

void HandleComponent::setRelativePosition (juce::Point<double> position)
{
    if (auto* viewer = getViewer())
    {
        // A layer without width or height keeps the old ratio, which avoids a division by zero
        // before the layer is laid out.
        if (viewer->getWidth() > 0)
            xRel = juce::jlimit (0.0, 1.0, position.x / viewer->getWidth());

        if (viewer->getHeight() > 0)
            yRel = juce::jlimit (0.0, 1.0, position.y / viewer->getHeight());
    }
}

HandleComponent* HandleComponent::getNextHandle()
{
    auto* viewer = getViewer();
    return viewer != nullptr ? viewer->getNextHandle (this) : nullptr;
}

HandleComponent* HandleComponent::getPreviousHandle()
{
    auto* viewer = getViewer();
    return viewer != nullptr ? viewer->getPreviousHandle (this) : nullptr;
}

void HandleComponent::removeThisHandle()
{
    if (auto* viewer = getViewer())
        viewer->removeHandle (this);
}

void HandleComponent::popupMenuCallback (int result, HandleComponent* handle)
{
    // 4 is the id of the Delete item; dismissing the menu gives 0. The handle is null if it was
    // deleted while the menu was open, and fixed handles stay.
    if (result == 4 && handle != nullptr && ! handle->isFixed())
        handle->removeThisHandle();
}

//==============================================================================
namespace
{
// The move cursor rather than JUCE's dragging hand: on Linux that one is decoded from an embedded
// GIF by a decoder that reads outside its buffer.
const auto dragCursor = juce::MouseCursor::UpDownLeftRightResizeCursor;
} // namespace

void HandleComponent::mouseEnter (const juce::MouseEvent&)
{
    setMouseCursor (dragCursor);
    changeMessage = "mouseEnter";
    sendChangeMessage();
}

void HandleComponent::mouseExit (const juce::MouseEvent&)
{
    // Only recorded: unlike entering, leaving sends no change message.
    changeMessage = "mouseUp";
}

void HandleComponent::mouseUp (const juce::MouseEvent&)
{
    changeMessage = "mouseUp";
}

void HandleComponent::mouseDown (const juce::MouseEvent& e)
{
    // The press is remembered at the handle's own reference point (its centre), so that a drag
    // starts where the handle is and does not make it jump.
    pressX = (int) (getX() + getWidth() * 0.5);

    // pressY holds the snapped top edge, not the middle; mouseDrag adds half the height later.
    if (auto* viewer = getViewer())
        pressY = (int) viewer->snapYToGrid (getY());
    else
        pressY = getY();

    setMouseCursor (dragCursor);

    // Tested before the plain right button, which would match this press too and open the menu.
    if (e.mods.isShiftDown() && e.mods.isRightButtonDown())
    {
        removeThisHandle(); // deletes this handle
        return;
    }

    if (e.mods.isRightButtonDown())
    {
        juce::PopupMenu menu;
        menu.addItem (4, "Delete");
        // The menu answers after this method has returned, so the callback holds a pointer that
        // turns null if the handle goes first.
        juce::Component::SafePointer<HandleComponent> self (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                            [self] (int result)
                            { popupMenuCallback (result, self.getComponent()); });
    }

    changeMessage = "mouseDown";
    sendChangeMessage();
}

void HandleComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* viewer = getViewer();

    if (viewer == nullptr)
        return;

    const auto fixed = isFixed();
    auto* previous = getPreviousHandle();
    auto* next = getNextHandle();
    const auto layerWidth = viewer->getWidth();
    const auto w = getWidth();
    const auto h = getHeight();

    // Measured from the press, not from the last event, so rounding does not build up during a
    // long drag.
    auto x = pressX + juce::roundToInt ((double) e.getDistanceFromDragStartX());
    const auto y = pressY + juce::roundToInt ((double) e.getDistanceFromDragStartY());

    if (genRoutine == 2)
    {
        x = pressX;
    }
    else if (isPlacedByCentre())
    {
        const auto lo = previous != nullptr ? (int) (previous->getX() + 7.5) : 0;
        const auto hi = next != nullptr ? (int) (next->getX() + 7.5) : layerWidth;

        // The first handle stays at 0 and the last at the layer's right edge; those between stay
        // inside their neighbours. With lo 50 and hi 90, a drag to 40 gives 51 and one to 95 gives
        // 89.
        if (previous == nullptr)
            x = 0;
        else if (next == nullptr)
            x = hi;
        else if (x <= lo)
            x = lo + 1;
        else if (x > hi)
            x = hi - 1;
    }
    else
    {
        const auto lo = previous != nullptr ? previous->getX() + 1 : 0;
        const auto hi = next != nullptr ? next->getX() - 1 : layerWidth;
        const auto half = layerWidth / 2;
        auto* table = viewer->getTable();
        const auto tableWidth = table != nullptr ? table->getWidth() : 0;

        if (fixed && x != half)
        {
            if (x > half)
                x = (int) (pressX + w * 0.5 + (tableWidth > 0 ? (double) layerWidth / tableWidth : 0.0));
            else
                x = 1;
        }
        else if (lo + w >= x - w / 2)
        {
            // Keeps the handle clear of the previous one, and wins over the right limit when space
            // is short. With the previous handle at 99 and a width of 12, lo is 100 and any x up
            // to 118 becomes 113.
            x = lo + w + 1;
        }
        else if (x + 1 > hi)
        {
            x = hi;
        }
    }

    // The middle is what is limited, so at the top or bottom of the layer half of the handle may
    // stick out.
    const auto centre = juce::jlimit (0.0, (double) viewer->getHeight(), y + h * 0.5);
    const auto sx = viewer->snapXToGrid (x);
    const auto sy = viewer->snapYToGrid (centre);

    const auto left = isPlacedByCentre() ? (int) (sx - w * 0.5) : (int) sx;
    setTopLeftPosition (left, (int) (sy - h * 0.5));
    // Stores the snapped point itself rather than the component's position, which has been cut to
    // whole pixels.
    setRelativePosition ({ sx, sy });
    changeMessage = "mouseDrag";
    sendChangeMessage();
}

void HandleComponent::paint (juce::Graphics& g)
{
    // GEN 2 handles are invisible but still take the mouse.
    if (genRoutine == 2)
        return;

    g.setColour (colour);

    // The circle has a fixed size and spans 3 to 12, just inside the 12 pixels set by the
    // constructor; wider handles get a box that follows their bounds.
    if (getWidth() <= 15)
    {
        g.drawEllipse (3.0f, 3.0f, 9.0f, 9.0f, 1.0f);
        return;
    }

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.drawRoundedRectangle (1.2f, 1.2f, juce::jmax (0.0f, w - 2.4f), juce::jmax (0.0f, h - 2.4f), 2.0f, 1.0f);
    g.setColour (colour.withAlpha ((juce::uint8) 178));
    g.drawRoundedRectangle (getLocalBounds().toFloat(), 2.0f, 1.0f);
}
