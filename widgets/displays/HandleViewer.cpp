/*
 * Turns clicks on the layer into edits of a table's breakpoints and keeps those in left-to-right
 * order. A handle's lasting position is its pair of fractions; placeHandle computes pixels from
 * them, again after each resize. A click goes through editAtPosition, which snaps the point to the
 * grid and then moves the handles in that column or inserts a new one. The table hears of edits
 * through a handle's change message, so makeHandle registers it as listener before the handle is
 * used.
 */
#include "HandleViewer.h"

#include "GenTable.h"

#include <cmath>

HandleViewer::HandleViewer()
{
    setInterceptsMouseClicks (true, true);
}

HandleViewer::~HandleViewer() = default;

GenTable* HandleViewer::getTable() const
{
    // Null while the layer has no parent or one of another type, so callers check the result
    // before using it.
    return dynamic_cast<GenTable*> (getParentComponent());
}

juce::Rectangle<int> HandleViewer::getHandleSize (bool justAdded) const
{
    // Pixels per table point: a layer 800 wide over 16 points gives 50, so a bar is 51 wide when
    // just added and 50 after the next resize.
    const auto step = tableSize > 0.0 ? getWidth() / tableSize : 0.0;

    if (step > 10.0)
        return { justAdded ? (int) (step + 1.0) : (int) step, 5 };

    return { 15, 15 };
}

void HandleViewer::placeHandle (HandleComponent& handle) const
{
    // yRel marks the vertical centre, so half the height is taken off. With a width of 400 and
    // xRel 0.5, a handle 15 wide starts at 192.5, cut to 192.
    const auto x = getWidth() * handle.xRel;
    const auto left = handle.isPlacedByCentre() ? x - handle.getWidth() / 2.0 : x;
    handle.setTopLeftPosition ((int) left, (int) (getHeight() * handle.yRel - handle.getHeight() / 2.0));
}

HandleComponent* HandleViewer::makeHandle (double xRel, double y, juce::Colour handleColour, bool status)
{
    auto* table = getTable();
    const auto routine = table != nullptr ? table->genRoutine : std::abs (signedGenRoutine);
    const auto height = getHeight();

    auto* handle = new HandleComponent (xRel, height > 0 ? y / height : 0.0, routine, handleColour);
    handle->setSize (getHandleSize (true).getWidth(), getHandleSize (true).getHeight());

    const auto x = getWidth() * xRel;
    handle->setTopLeftPosition ((int) (handle->isPlacedByCentre() ? x - 7.5 : x), (int) (y - handle->getHeight() / 2.0));

    if (table != nullptr)
        handle->addChangeListener (table);

    handle->toggleStatus = status;
    return handle;
}

HandleComponent* HandleViewer::addHandle (double xRel, double y, juce::Colour handleColour, bool status)
{
    auto* handle = makeHandle (xRel, y, handleColour, status);
    handles.add (handle);
    addAndMakeVisible (handle);
    return handle;
}

HandleComponent* HandleViewer::insertHandle (double xRel, double y, juce::Colour handleColour)
{
    auto* handle = makeHandle (xRel, y, handleColour, false);
    const auto X = getWidth() * xRel;
    int index = 0;

    // Finds the gap whose left neighbour starts at or before X and whose right one starts after
    // it: with handles at 0, 100 and 200, X = 150 gives index 2. A point before the first handle
    // keeps index 0.
    for (int i = 1; i < handles.size(); ++i)
        if (X >= handles[i - 1]->getX() && handles[i]->getX() > X)
            index = i;

    // Past the last handle the new one goes last: at the front it would put the breakpoints
    // out of order and the table's lengths with them.
    if (index == 0 && ! handles.isEmpty() && X >= handles.getLast()->getX())
        index = handles.size();

    handles.insert (index, handle);
    addAndMakeVisible (handle);
    handle->sendChangeMessage();
    return handle;
}

void HandleViewer::removeHandle (HandleComponent* handle)
{
    const auto index = handles.indexOf (handle);

    if (index < 0)
        return;

    // The array owns the handle, so this deletes it; the caller's pointer is dangling afterwards,
    // and another handle has to send the message.
    handles.remove (index);

    if (! handles.isEmpty())
        handles.getFirst()->sendChangeMessage();
}

void HandleViewer::removeAllHandles()
{
    handles.clear();
}

void HandleViewer::markFixedHandles (int routine)
{
    if ((routine == 5 || routine == 7) && handles.size() > 1)
    {
        handles.getFirst()->getProperties().set ("fixedPos", true);
        handles.getLast()->getProperties().set ("fixedPos", true);
    }
    else if (routine == 2)
    {
        for (auto* handle : handles)
            handle->getProperties().set ("fixedPos", true);
    }
}

double HandleViewer::snapYToGrid (double y) const
{
    auto* table = getTable();
    const auto step = table != nullptr ? table->getQuantiseValue() : 0.0;
    // Height in pixels of one amplitude step. With step 0.25, maxAmp 1 and height 200 it is 50, so
    // y = 130 rounds to 150. A zero, negative or non-finite result leaves y unsnapped.
    const auto a = maxAmp != 0.0f ? step / maxAmp * getHeight() : 0.0;

    if (! (std::isfinite (a) && a > 0.0))
        return y;

    return std::round (y / a) * a;
}

double HandleViewer::snapXToGrid (double x) const
{
    if (getWidth() < tableSize || ! (tableSize > 0.0))
        return x;

    const auto step = getWidth() / tableSize;

    if (x < 0.0)
        return 0.0;

    // With 50 pixels per cell, x = 130 falls in cell 2 and gives 100.
    const auto cell = std::floor (x / step);

    if (cell >= tableSize)
        return getWidth();

    return cell * step;
}

void HandleViewer::editAtPosition (juce::Point<int> position)
{
    if (signedGenRoutine == 1 || tableSize > 44101)
        return;

    auto* table = getTable();
    const auto step = table != nullptr ? table->getQuantiseValue() : 0.0;
    // A step as large as maxAmp leaves two levels, so a click flips the handle instead of moving
    // it to the clicked height.
    const auto isToggleTable = step != 0.0 && maxAmp / step == 1.0;
    bool hit = false;

    for (int i = 0; i < handles.size(); ++i)
    {
        auto* handle = handles[i];

        // Only x is tested, so a click at any height counts for the column. Both edges are
        // excluded, and overlapping handles under the point are all edited.
        if (! (handle->getX() < position.x && position.x < handle->getRight()))
            continue;

        hit = true;

        if (isToggleTable)
        {
            handle->toggleStatus = ! handle->toggleStatus;
            const auto y = snapYToGrid ((handle->toggleStatus ? 1.0 : 0.0) * getHeight());
            handle->setTopLeftPosition (handle->getX(), (int) y);
            handle->setRelativePosition ({ (double) handle->getX(), y });
        }
        else
        {
            const auto x = snapXToGrid (position.x);
            const auto y = snapYToGrid (position.y);
            // The fractions must be stored first, because placeHandle reads them.
            handle->setRelativePosition ({ x, y });
            placeHandle (*handle);
        }

        handle->sendChangeMessage();
    }

    // GEN 2 tables gain no handle from a click, and a layer without width is skipped because the
    // fraction divides by it.
    if (! hit && std::abs (signedGenRoutine) != 2 && getWidth() > 0)
        insertHandle (snapXToGrid (position.x) / getWidth(), snapYToGrid (position.y), colour);
}

HandleComponent* HandleViewer::getNextHandle (HandleComponent* handle)
{
    const auto index = handles.indexOf (handle);
    // One past the last index yields null from the array, which marks the end of the row.
    return index >= 0 ? handles[index + 1] : nullptr;
}

HandleComponent* HandleViewer::getPreviousHandle (HandleComponent* handle)
{
    const auto index = handles.indexOf (handle);
    return index > 0 ? handles[index - 1] : nullptr;
}

void HandleViewer::mouseDown (const juce::MouseEvent& e)
{
    if (signedGenRoutine == -7 || signedGenRoutine == -5 || signedGenRoutine == -2)
        editAtPosition (e.getPosition());
}

void HandleViewer::mouseDrag (const juce::MouseEvent& e)
{
    // A drag calls the edit again for every mouse event, which would keep flipping a handle that
    // toggles.
    if (signedGenRoutine == -2 && ! toggleMode)
        editAtPosition (e.getPosition());
}

void HandleViewer::resized()
{
    const auto size = getHandleSize (false);

    for (auto* handle : handles)
    {
        // The size comes first, since placeHandle uses it to choose between centre and left edge.
        handle->setSize (size.getWidth(), size.getHeight());
        placeHandle (*handle);
    }
}
