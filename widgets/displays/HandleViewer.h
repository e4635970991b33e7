#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "HandleComponent.h"

class GenTable;

/** The transparent layer of breakpoint handles over a GenTable: as wide as the whole table at the
    current zoom, moved sideways to scroll. It keeps its handles in left-to-right order, snaps
    edits to the table's grid, and on GEN 2, 5 and 7 tables made without rescaling adds or moves
    handles where it is clicked. Message thread only.
*/
class HandleViewer : public juce::Component
{
public:
    HandleViewer();
    ~HandleViewer() override;

    /** Appends a handle at the fraction of the layer's width and the height y, without telling the
        table.
    */
    HandleComponent* addHandle (double xRel, double y, juce::Colour handleColour, bool status);

    /** Inserts a handle between the neighbours it falls between and tells the table. */
    HandleComponent* insertHandle (double xRel, double y, juce::Colour handleColour);

    /** Deletes the handle; the first remaining one then tells the table. */
    void removeHandle (HandleComponent* handle);
    void removeAllHandles();

    /** GEN 5 and 7: the first and last handle may not be deleted; GEN 2: none may. */
    void markFixedHandles (int genRoutine);

    /** The height y rounded to the table's amplitude step; y itself when the step is not usable. */
    double snapYToGrid (double y) const;

    /** The start of the table cell that holds x (a point exactly on a cell's start stays in that
        cell); the layer width beyond the last cell; x itself when the layer has fewer pixels than
        the table has points.
    */
    double snapXToGrid (double x) const;

    /** Moves a handle in the column under the point, or adds one where there is none. */
    void editAtPosition (juce::Point<int> position);

    HandleComponent* getNextHandle (HandleComponent* handle);
    HandleComponent* getPreviousHandle (HandleComponent* handle);

    int getNumHandles() const { return handles.size(); }
    HandleComponent* getHandle (int index) const { return handles[index]; }

    /** Width and height of a handle on a layer of the width: cells wider than 10 pixels give bars. */
    juce::Rectangle<int> getHandleSize (bool justAdded) const;

    /** Puts the handle where its fractions say. */
    void placeHandle (HandleComponent& handle) const;

    GenTable* getTable() const;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;

    bool toggleMode = false;
    double tableSize = 0.0;
    float minAmp = 0.0f, maxAmp = 0.0f;
    juce::Colour colour;
    int signedGenRoutine = 0;

private:
    HandleComponent* makeHandle (double xRel, double y, juce::Colour handleColour, bool status);

    juce::OwnedArray<HandleComponent, juce::CriticalSection> handles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HandleViewer)
};
