/*
 * Builds a grid of text editors from a widget node and keeps the host's sequencer matrix filled
 * with what the cells hold. The constructor works in a fixed order: it settles the grid size,
 * creates the cells, colours them, empties the matrix and then applies the node's cell data. Later
 * changes come from two sides, typing in a cell and property changes of the node, and both end in
 * storeInMatrix, which adds the prefix. Keys pressed in a cell also pass through the widget, which
 * moves selection and focus around the grid with wrap-around at the edges.
 */
#include "VelmoraEventSequencer.h"

#include "editor/WidgetHost.h"
#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "widgets/WidgetColours.h"

namespace
{
namespace Ids = VelmoraIds;

// Each cell carries its grid position under these two keys, because the key and text callbacks
// hand over just the component and not where it sits.
const juce::Identifier columnProperty ("Column");
const juce::Identifier rowProperty ("Row");

/** The largest cell side a document may ask for: enough for any screen, small enough that grid
    sizes never overflow.
*/
constexpr int maxCellSide = 1 << 16;

// Grid size, cell size, label interval and current step are all read through here, so a fractional
// number is cut the same way wherever it is used.
int truncated (juce::ValueTree tree, const juce::Identifier& identifier)
{
    return IdentifierArguments::truncateToInt (getWidgetNumberProperty (tree, identifier));
}

/** The prefix array's text for the index; none when the array is shorter. */
juce::String prefixAt (const juce::var& prefixes, int index)
{
    const auto* list = prefixes.getArray();

    if (list == nullptr || ! juce::isPositiveAndBelow (index, list->size()))
        return {};

    return list->getReference (index).toString();
}

// A non-empty list settles which kind of prefix applies, even when it is too short for the index:
// with one column prefix, column 2 gets no prefix and the row prefixes are not consulted.
bool isPrefixList (const juce::var& prefixes)
{
    const auto* list = prefixes.getArray();
    return list != nullptr && ! list->isEmpty();
}

// Testing the interval first keeps the modulo away from zero. With an interval of 4, rows 0, 4 and
// 8 are boxed, which are the labels 1, 5 and 9.
bool isStepNumberBoxed (int row, int interval)
{
    return interval > 0 && row % interval == 0;
}
} // namespace

//==============================================================================
VelmoraEventSequencer::VelmoraEventSequencer (juce::ValueTree widgetTree, WidgetHost* owningHost)
    : VelmoraWidgetBase (owningHost)
    , widgetData (widgetTree)
{
    setName (getWidgetStringProperty (widgetTree, Ids::name));
    widgetData.addListener (this);
    loadCommonProperties (this, widgetData);

    addAndMakeVisible (viewport);
    // The false leaves ownership here: content is a member, so the viewport must not delete it.
    viewport.setViewedComponent (&content, false);

    // Negative counts become 0, so the loops and the size check below can rely on counts of 0 or
    // more. The product is taken in 64 bits because 100000 by 100000 would overflow an int before
    // it could be compared; 64 by 64 is exactly the limit and is still built.
    rows = juce::jmax (0, truncated (widgetTree, Ids::matrixRows));
    columns = juce::jmax (0, truncated (widgetTree, Ids::matrixCols));

    // Each cell is a text editor: a document asking for a huge grid gets none rather than hanging.
    if ((juce::int64) rows * (juce::int64) columns > maxCells)
        rows = columns = 0;

    orientation = getWidgetStringProperty (widgetTree, Ids::orientation);

    // Needs the final row and column counts. The highlight has to come after setColours, which
    // gives all cells the plain background and would wipe it out.
    createCells (widgetTree);
    setColours (widgetTree);
    highlightCurrentStep();

    // The new matrix starts empty, and only then takes the cell the node already names, so the
    // matrix holds what the grid shows.
    if (host != nullptr)
    {
        const auto matrixName = getWidgetStringProperty (widgetTree, Ids::channel);
        host->createSequencerMatrix (columns, rows, matrixName);

        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row)
                host->setSequencerMatrixCell (column, row, matrixName, {});
    }

    // Called directly because cell data already in the node causes no change message. It takes the
    // same path as a later change, including the check for three elements.
    valueTreePropertyChanged (widgetData, Ids::celldata);
}

VelmoraEventSequencer::~VelmoraEventSequencer()
{
    widgetData.removeListener (this);

    for (auto* column : cells)
        for (auto* cell : *column)
            cell->removeListener (this);
}

std::unique_ptr<juce::Component> VelmoraEventSequencer::create (WidgetHost& owningHost, juce::ValueTree widgetTree)
{
    return std::make_unique<VelmoraEventSequencer> (widgetTree, &owningHost);
}

//==============================================================================
void VelmoraEventSequencer::createCells (juce::ValueTree tree)
{
    const auto width = (int) getWidgetNumberProperty (tree, Ids::width);
    const auto height = (int) getWidgetNumberProperty (tree, Ids::height);
    // Zero means the document left the height open, and the rows then share the widget's height:
    // 205 over 8 rows gives 25. The rows test avoids a division by zero.
    cellHeight = juce::jlimit (0, maxCellSide, truncated (tree, Ids::cellHeight));

    if (cellHeight == 0 && rows > 0)
        cellHeight = juce::jlimit (0, maxCellSide, height / rows);

    auto cellWidth = juce::jlimit (0, maxCellSide, truncated (tree, Ids::cellWidth));
    const auto stepNumberInterval = truncated (tree, Ids::showStepNumbers);

    createStepNumberLabels (tree, cellHeight, stepNumberInterval);

    // Uses the width the document asked for, before the branches below may replace it. Eight
    // columns of 40 give 9 * 40 = 360, one cell width more than the cells themselves take.
    const auto contentWidth = cellWidth != 0 ? (columns + 1) * cellWidth : getWidth();
    content.setBounds (0, 0, juce::jmax (0, contentWidth), juce::jmax (0, cellHeight * rows));

    const auto scrollBar = viewport.getScrollBarThickness();
    const auto numberColumn = stepNumberInterval > 0 ? stepNumberWidth : 0;
    // The width left for one cell once the scroll bar and the number column are taken off. With a
    // width of 400, a bar of 8, numbers of 20 and 4 columns it is 372 / 4 = 93; the division drops
    // any remainder, and a widget too narrow gives 0 instead of a negative width.
    const auto sharedWidth = [&]
    { return columns > 0 ? juce::jmax (0, (width - scrollBar - numberColumn) / columns) : 0; };

    // When the rows leave height to spare, no bars are needed and the columns share the width,
    // even if the document gave a cell width. Rows that fill the height exactly do not count as
    // spare: 8 rows of 25 in a height of 200 go on to the branches below.
    if (height > cellHeight * rows)
    {
        viewport.setScrollBarsShown (false, false);
        cellWidth = sharedWidth();
    }
    else if (cellWidth != 0)
    {
        // A cell width given by the document can make the columns wider than the widget, so the
        // horizontal bar is allowed as well.
        viewport.setScrollBarsShown (true, true);
    }
    else
    {
        viewport.setScrollBarsShown (true, false);
        cellWidth = sharedWidth();
    }

    for (int column = 0; column < columns; ++column)
    {
        // The outer array is indexed by column and the inner one by row; getCell and the loops
        // over the grid depend on that order.
        auto* cellsOfColumn = cells.add (new juce::OwnedArray<juce::TextEditor>());

        for (int row = 0; row < rows; ++row)
        {
            auto* cell = cellsOfColumn->add (new juce::TextEditor());
            // Zero turns masking off, so the editor shows its text as typed.
            cell->setPasswordCharacter (0);
            cell->setJustification (juce::Justification::left);
            cell->getProperties().set (columnProperty, column);
            cell->getProperties().set (rowProperty, row);
            cell->addKeyListener (this);
            cell->addListener (this);
            // Cells start to the right of the number column. With numbers shown and cells 93 wide,
            // column 2 begins at 20 + 2 * 93 = 206.
            cell->setBounds (numberColumn + column * cellWidth, row * cellHeight, cellWidth, cellHeight);
            content.addAndMakeVisible (cell);
        }
    }
}

void VelmoraEventSequencer::createStepNumberLabels (juce::ValueTree tree, int height, int interval)
{
    // Without labels the array stays empty, and the label loop in setColours then has nothing to
    // do.
    if (interval <= 0)
        return;

    for (int row = 0; row < rows; ++row)
    {
        // Labels count from 1 while rows count from 0. All rows get a number; the interval decides
        // only which of them are boxed.
        auto* label = stepNumberLabels.add (new juce::Label ("Number" + juce::String (row + 1), juce::String (row + 1)));
        label->setBounds (0, row * height, stepNumberWidth, height);

        if (isStepNumberBoxed (row, interval))
        {
            label->setColour (juce::Label::outlineColourId, getWidgetColour (tree, Ids::outlineColour));
            label->setColour (juce::Label::backgroundColourId, getWidgetColour (tree, Ids::backgroundColour));
        }

        content.addAndMakeVisible (label);
    }
}

void VelmoraEventSequencer::setColours (juce::ValueTree tree)
{
    for (auto* column : cells)
    {
        for (auto* cell : *column)
        {
            cell->setColour (juce::TextEditor::backgroundColourId, getWidgetColour (tree, Ids::backgroundColour));
            cell->setColour (juce::TextEditor::textColourId, getWidgetColour (tree, Ids::fontColour));
            cell->setColour (juce::TextEditor::highlightColourId, getWidgetColour (tree, Ids::activeCellColour));
            cell->setColour (juce::TextEditor::outlineColourId, getWidgetColour (tree, Ids::outlineColour));
            cell->setColour (juce::CaretComponent::caretColourId, getWidgetColour (tree, Ids::fontColour));
        }
    }

    const auto interval = truncated (tree, Ids::showStepNumbers);

    for (int row = 0; row < stepNumberLabels.size(); ++row)
    {
        auto* label = stepNumberLabels.getUnchecked (row);
        label->setColour (juce::Label::textColourId, getWidgetColour (tree, Ids::textColour));

        // Uses the same test as the creation of the labels, with the interval read afresh from the
        // node.
        if (isStepNumberBoxed (row, interval))
        {
            label->setColour (juce::Label::outlineColourId, getWidgetColour (tree, Ids::outlineColour));
            label->setColour (juce::Label::backgroundColourId, getWidgetColour (tree, Ids::backgroundColour));
        }
    }
}

void VelmoraEventSequencer::highlightCurrentStep()
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto highlight = getWidgetColour (widgetData, Ids::highlightColour);
    const auto background = getWidgetColour (widgetData, Ids::backgroundColour);
    const bool stepIsRow = orientation == "vertical";

    for (int column = 0; column < cells.size(); ++column)
    {
        for (int row = 0; row < cells.getUnchecked (column)->size(); ++row)
        {
            auto* cell = cells.getUnchecked (column)->getUnchecked (row);
            // In vertical orientation step 3 lights row 3 across all columns, otherwise it lights
            // column 3 from top to bottom. A step outside the grid matches no cell, so nothing is
            // lit.
            const bool inStep = (stepIsRow ? row : column) == currentStep;
            cell->setColour (juce::TextEditor::backgroundColourId, inStep ? highlight : background);
            cell->lookAndFeelChanged();
        }
    }
}

//==============================================================================
void VelmoraEventSequencer::resized()
{
    viewport.setBounds (getLocalBounds());
}

void VelmoraEventSequencer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The grid belongs to the message thread; a change heard elsewhere is applied there, later,
    // instead of waiting for the message thread (which may be waiting for this one).
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        // The property is captured by value and the node is reached through the widget's own
        // member, since the caller's references may be gone when the call runs. If the widget has
        // been deleted by then, the safe pointer is null and nothing happens.
        juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<VelmoraEventSequencer> (this), property]
                                         {
                                             if (safeThis != nullptr)
                                                 safeThis->valueTreePropertyChanged (safeThis->widgetData, property); });
        return;
    }

    // A step change touches just the highlight. Returning here also skips setColours, which would
    // paint the plain background over it.
    if (property == Ids::value)
    {
        currentStep = truncated (widgetData, Ids::value);
        highlightCurrentStep();
        return;
    }

    if (property == Ids::celldata)
    {
        const auto cellData = getWidgetProperty (tree, Ids::celldata);

        // Expects column, row and text: [2, 0, "60"] writes 60 into the third column of the first
        // row. Lists of another length are ignored, and setCellText drops positions outside the
        // grid.
        if (const auto* elements = cellData.getArray(); elements != nullptr && elements->size() == 3)
            setCellText ((int) elements->getReference (0), (int) elements->getReference (1), elements->getReference (2).toString());

        return;
    }

    repaint();
    updateCommonProperties (this, tree, false, property);
    setColours (tree);
}

//==============================================================================
juce::TextEditor* VelmoraEventSequencer::getCell (int column, int row) const
{
    if (! juce::isPositiveAndBelow (column, cells.size()))
        return nullptr;

    // The array's index operator gives null for a row out of range, so the row needs no check of
    // its own.
    return (*cells.getUnchecked (column))[row];
}

juce::String VelmoraEventSequencer::getMatrixText (int column, int row, const juce::String& cellText) const
{
    // Blank text goes out without a prefix, so clearing a cell does not leave a lone prefix in the
    // matrix.
    if (cellText.trim().isEmpty())
        return cellText;

    const auto columnPrefixes = getWidgetProperty (widgetData, Ids::colPrefix);

    // Column prefixes win over row prefixes. With the column prefixes "i1 " and "i2 ", the text
    // "60" in column 1 is stored as "i2 60".
    if (isPrefixList (columnPrefixes))
        return prefixAt (columnPrefixes, column) + cellText;

    const auto rowPrefixes = getWidgetProperty (widgetData, Ids::rowPrefix);

    if (isPrefixList (rowPrefixes))
        return prefixAt (rowPrefixes, row) + cellText;

    return cellText;
}

void VelmoraEventSequencer::storeInMatrix (int column, int row, const juce::String& cellText)
{
    // Typing and cell data both arrive here. The prefix is added at this point and not in the
    // cell, so storing the same cell again does not stack prefixes. The getCell test keeps
    // positions outside the grid from reaching the host.
    if (host != nullptr && getCell (column, row) != nullptr)
        host->setSequencerMatrixCell (column, row, getWidgetStringProperty (widgetData, Ids::channel),
                                      getMatrixText (column, row, cellText));
}

void VelmoraEventSequencer::setCellText (int column, int row, const juce::String& cellText)
{
    auto* cell = getCell (column, row);

    if (cell == nullptr)
        return;

    // A cell holds one line; the matrix keeps the text as it came.
    const auto shown = cellText.trimStart().replaceCharacters ("\r\n", "  ");
    // Sent without notification, because textEditorTextChanged would otherwise store the altered
    // display text in the matrix. For "  a\nb" the cell shows "a b" while the matrix gets the text
    // with its line break.
    cell->setText (shown, juce::dontSendNotification);
    storeInMatrix (column, row, cellText);
}

void VelmoraEventSequencer::textEditorTextChanged (juce::TextEditor& cell)
{
    // Whatever the edit was (typing, deleting, pasting, cutting a selection), the matrix gets the
    // text the cell now holds.
    storeInMatrix ((int) cell.getProperties()[columnProperty], (int) cell.getProperties()[rowProperty], cell.getText());
}

//==============================================================================
bool VelmoraEventSequencer::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    auto* cell = dynamic_cast<juce::TextEditor*> (originatingComponent);

    if (cell == nullptr)
        return false;

    const auto column = (int) cell->getProperties()[columnProperty];
    const auto row = (int) cell->getProperties()[rowProperty];
    const auto code = key.getKeyCode();
    const bool ctrl = key.getModifiers().isCtrlDown();

    // Left and Right count only with Ctrl, since without it they move the caret inside the cell.
    if ((ctrl && (code == juce::KeyPress::rightKey || code == juce::KeyPress::leftKey)) || code == juce::KeyPress::downKey || code == juce::KeyPress::upKey || code == juce::KeyPress::returnKey)
        handleNavigationKey (key, column, row);

    // The cell handles the key as well: it inserts characters and moves its caret itself.
    return false;
}

void VelmoraEventSequencer::handleNavigationKey (const juce::KeyPress& key, int column, int row)
{
    // A position inside the grid also means that rows and columns are at least 1, so the modulo
    // steps below cannot divide by zero.
    if (getCell (column, row) == nullptr)
        return;

    const auto code = key.getKeyCode();

    // Moves wrap around: with 8 columns, right from column 7 gives 8 % 8 = 0. Going left adds the
    // count first, since -1 % 8 would stay -1 in C++, whereas (0 + 8 - 1) % 8 is 7.
    if (key.getModifiers().isCtrlDown() && code == juce::KeyPress::rightKey)
        column = (column + 1) % columns;
    else if (key.getModifiers().isCtrlDown() && code == juce::KeyPress::leftKey)
        column = (column + columns - 1) % columns;
    else if (code == juce::KeyPress::downKey)
        row = (row + 1) % rows;
    else if (code == juce::KeyPress::upKey)
        row = (row + rows - 1) % rows;
    else if (code == juce::KeyPress::returnKey)
    {
        // Return sends the cell's text through setCellText, which removes leading blanks from the
        // display and stores it again. The selection then moves one row down in the same column,
        // or from the last row to the first.
        setCellText (column, row, getCell (column, row)->getText());
        row = (row + 1) % rows;
    }

    selectCell (column, row);

    if (auto* target = getCell (column, row))
        target->grabKeyboardFocus();
}

void VelmoraEventSequencer::selectCell (int column, int row)
{
    auto* target = getCell (column, row);

    if (target == nullptr)
        return;

    // Editors keep their own selections, so the old one has to be cleared by hand or two cells
    // would look selected.
    for (auto* cellsOfColumn : cells)
        for (auto* cell : *cellsOfColumn)
            if (cell != target)
                cell->setHighlightedRegion ({});

    target->setHighlightedRegion ({ 0, target->getText().length() });

    // Cells in the upper half of the widget's height, measured in content coordinates, show the
    // grid from its top. For a lower cell the view moves so that two rows remain below it: at y
    // 160, with cells 20 high and a widget of 200, the view starts at 160 + 60 - 200 = 20 and the
    // cell appears at 140.
    if (target->getY() > getHeight() / 2)
        viewport.setViewPosition (0, target->getY() + 3 * cellHeight - getHeight());
    else
        viewport.setViewPosition (0, 0);
}
