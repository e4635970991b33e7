#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"

class WidgetHost;

/** The widget of "eventsequencer" nodes: a scrollable grid of editable text cells, "matrixCols"
    by "matrixRows", with an optional column of step numbers. The current step (the node's
    "value", which the instrument drives through the widget's channel) is highlighted: a row when
    "orientation" is "vertical", else a column.

    Every cell's text is kept in the processor's sequencer matrix named after the widget's channel:
    what the user leaves in a cell after any edit (typing, deleting, pasting over a selection) and
    what the instrument writes through "celldata", prefixed by "rowPrefix" or "colPrefix".

    Message thread only; a "value" change heard on another thread is handed to the message thread
    rather than waited for.
*/
class VelmoraEventSequencer : public juce::Component,
                              public juce::ValueTree::Listener,
                              public VelmoraWidgetBase,
                              public juce::KeyListener,
                              private juce::TextEditor::Listener
{
public:
    VelmoraEventSequencer (juce::ValueTree widgetTree, WidgetHost* owningHost);
    ~VelmoraEventSequencer() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& owningHost, juce::ValueTree widgetTree);

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Sees each key of a cell before the cell does: moves between cells on Ctrl+Left/Right, Up,
        Down and Return, and always lets the cell handle the key itself.
    */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;

    /** Shows the text (without leading whitespace) in the cell and stores it, prefixed, in the
        matrix. Cells outside the grid are left alone.
    */
    void setCellText (int column, int row, const juce::String& cellText);

    /** Selects the whole text of the cell, clears every other selection and scrolls the cell into view. */
    void selectCell (int column, int row);

    /** Colours every cell's background by whether it lies in the current step. */
    void highlightCurrentStep();

    void setColours (juce::ValueTree tree);

    /** The cell, or null outside the grid. */
    juce::TextEditor* getCell (int column, int row) const;

    /** The text the matrix keeps for the cell's text: the column prefix, else the row prefix,
        before a text that is not blank.
    */
    juce::String getMatrixText (int column, int row, const juce::String& cellText) const;

    int getColumnCount() const { return columns; }
    int getRowCount() const { return rows; }
    juce::Viewport& getViewport() { return viewport; }
    juce::Label* getStepNumberLabel (int row) const { return stepNumberLabels[row]; }

    /** The most cells a grid is built with; a document asking for more gets an empty grid. */
    static constexpr int maxCells = 4096;

    int currentStep = 0;
    juce::ValueTree widgetData;

private:
    void createCells (juce::ValueTree tree);
    void createStepNumberLabels (juce::ValueTree tree, int cellHeight, int interval);
    void handleNavigationKey (const juce::KeyPress& key, int column, int row);
    void storeInMatrix (int column, int row, const juce::String& cellText);
    void textEditorTextChanged (juce::TextEditor& cell) override;

    static constexpr int stepNumberWidth = 20;

    int columns = 0, rows = 0;
    int cellHeight = 0;
    juce::String orientation;
    juce::Viewport viewport{ "SequencerContainer" };
    juce::Component content;
    juce::OwnedArray<juce::OwnedArray<juce::TextEditor>> cells;
    juce::OwnedArray<juce::Label> stepNumberLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraEventSequencer)
};
