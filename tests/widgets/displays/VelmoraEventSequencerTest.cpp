/*
 * Checks the event sequencer, a grid of text cells whose contents are mirrored into a matrix kept
 * by its host. The fixture tests run the widget against MatrixHost, which records the calls it
 * receives, and send in keys, node properties and cell data as a window or an instrument would.
 * Changes to the node act at once on the message thread, while edits in a cell reach the matrix
 * through posted messages, so helpers dispatch messages after each key. The end-to-end tests at
 * the bottom replace the fake host with a real processor, editor and Csound instrument.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "TestDisplay.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "tests/lookandfeel/LookAndFeelRendering.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/VelmoraEventSequencer.h"

namespace
{
namespace Ids = VelmoraIds;
using WidgetTestSupport::dispatchMessages;

// The step colour of a sequencer whose declaration sets no highlightColour. highlightedCells looks
// for exactly this colour, so it finds nothing on a sequencer with another one.
const juce::Colour highlight (0xff6495ed);
const juce::Colour background (0xffffffff);

/** A host that keeps the matrices a sequencer asks for, and the order of its calls. */
struct MatrixHost : public FakeWidgetHost
{
    // Emptying the map on creation makes every later entry a write to the new matrix, so a test
    // can tell a cell that was cleared from one that was left out.
    void createSequencerMatrix (int columns, int rows, const juce::String& name) override
    {
        calls.add ("create " + juce::String (columns) + "x" + juce::String (rows) + " " + name);
        cells.clear();
    }

    void setSequencerMatrixCell (int column, int row, const juce::String& name, const juce::String& text) override
    {
        calls.add ("set " + juce::String (column) + " " + juce::String (row) + " " + name + " '" + text + "'");
        cells[{ column, row }] = text;
    }

    // An absent cell gives a marker text instead of an empty string, because "" is what a cleared
    // cell holds and the two must not pass for each other.
    juce::String cell (int column, int row) const
    {
        const auto found = cells.find ({ column, row });
        return found == cells.end() ? "<never written>" : found->second;
    }

    juce::StringArray calls;
    // Keyed by column, then row, in the order the host's calls use.
    std::map<std::pair<int, int>, juce::String> cells;
};

struct SequencerFixture : public ::testing::Test
{
    // Each sequencer gets a pointer to the fixture's host, which outlives it because the tests
    // keep the sequencer in a local variable. Sequencers made one after another in a test share
    // that host and its records.
    std::unique_ptr<VelmoraEventSequencer> make (const juce::String& declaration)
    {
        return std::make_unique<VelmoraEventSequencer> (WidgetTestSupport::parseNode (declaration), &host);
    }

    MatrixHost host;
};

/** A key as JUCE hands it on: first to the cell's key listeners (the sequencer), then, unless one
    of them used it, to the cell itself. Change messages then arrive.
*/
void press (VelmoraEventSequencer& sequencer, juce::TextEditor& cell, const juce::KeyPress& key)
{
    if (! sequencer.keyPressed (key, &cell))
        cell.keyPressed (key);

    dispatchMessages (5);
}

// Each character travels as the text of its own key press, with key code 0 and no modifiers. Since
// press dispatches messages every time, the matrix is brought up to date character by character.
void type (VelmoraEventSequencer& sequencer, juce::TextEditor& cell, const juce::String& text)
{
    for (auto character : text)
        press (sequencer, cell, juce::KeyPress (0, {}, character));
}

const juce::KeyPress backspace (juce::KeyPress::backspaceKey);

/** The cells whose background shows the current step, as "column:row" separated by spaces. */
juce::String highlightedCells (VelmoraEventSequencer& sequencer)
{
    juce::StringArray found;

    // Columns form the outer loop, which fixes the order of the result: step 3 of a grid with 2
    // columns reads "0:3 1:3".
    for (int column = 0; column < sequencer.getColumnCount(); ++column)
        for (int row = 0; row < sequencer.getRowCount(); ++row)
            if (sequencer.getCell (column, row)->findColour (juce::TextEditor::backgroundColourId) == highlight)
                found.add (juce::String (column) + ":" + juce::String (row));

    return found.joinIntoString (" ");
}

// Builds the three-element array that the celldata property takes. The parts are passed as they
// are, so a test can also give positions outside the grid.
juce::var cellData (const juce::var& column, const juce::var& row, const juce::var& text)
{
    juce::Array<juce::var> data{ column, row, text };
    return data;
}

juce::var texts (const juce::StringArray& list)
{
    juce::Array<juce::var> array;

    for (const auto& text : list)
        array.add (text);

    return array;
}
} // namespace

//==============================================================================
TEST_F (SequencerFixture, TheGridIsLaidOutByItsCellSizes)
{
    // The thickness comes from the look and feel, so it is asked for instead of being written into
    // the expected widths.
    const auto scrollBar = juce::Viewport().getScrollBarThickness();

    // Cell (1, 1) is measured because its x is one column width and its y one row height, so its
    // bounds show sizes and offsets together. By default 8 rows share 160 pixels, 20 each, and the
    // 2 columns share what the scroll bar leaves of 200. With step numbers, 20 more pixels come
    // off that width and are added to x.
    const struct
    {
        const char* declaration;
        bool verticalBar, horizontalBar;
        juce::Rectangle<int> cell11; // column 1, row 1
    } cases[]{
        // The type's defaults: 2 columns by 8 rows sharing the widget's height and width.
        { "eventsequencer bounds(0, 0, 200, 160)", true, false, { (200 - scrollBar) / 2, 20, (200 - scrollBar) / 2, 20 } },
        // All rows fit: no bars, and the columns share the width whatever "cellWidth" says.
        { "eventsequencer bounds(0, 0, 200, 160) cellHeight(10) cellWidth(30)", false, false, { (200 - scrollBar) / 2, 10, (200 - scrollBar) / 2, 10 } },
        // Too many rows with a cell width: both bars, the cell width stays.
        { "eventsequencer bounds(0, 0, 200, 160) cellHeight(40) cellWidth(50)", true, true, { 50, 40, 50, 40 } },
        // Step numbers take 20 pixels at the left.
        { "eventsequencer bounds(0, 0, 200, 160) showStepNumbers(4)", true, false, { 20 + (200 - scrollBar - 20) / 2, 20, (200 - scrollBar - 20) / 2, 20 } },
    };

    for (const auto& c : cases)
    {
        auto sequencer = make (c.declaration);
        // Asserted, not just expected: cell (1, 1) is dereferenced below and has to exist.
        ASSERT_EQ (sequencer->getColumnCount(), 2) << c.declaration;
        ASSERT_EQ (sequencer->getRowCount(), 8) << c.declaration;
        EXPECT_EQ (sequencer->getViewport().isVerticalScrollBarShown(), c.verticalBar) << c.declaration;
        EXPECT_EQ (sequencer->getViewport().isHorizontalScrollBarShown(), c.horizontalBar) << c.declaration;
        EXPECT_EQ (sequencer->getCell (1, 1)->getBounds(), c.cell11) << c.declaration;
        EXPECT_EQ (sequencer->getViewport().getBounds(), sequencer->getLocalBounds());
        // Valid columns are 0 and 1, valid rows 0 to 7. One step outside on either axis gives
        // null, not a neighbouring cell.
        EXPECT_EQ (sequencer->getCell (2, 0), nullptr);
        EXPECT_EQ (sequencer->getCell (0, 8), nullptr);
        EXPECT_EQ (sequencer->getCell (-1, 0), nullptr);
    }
}

TEST_F (SequencerFixture, StepNumbersAreLabelledAndBoxedByTheirInterval)
{
    // Red and green are set so that a boxed label can be told from a plain one by its colours.
    auto numbered = make ("eventsequencer bounds(0, 0, 200, 160) showStepNumbers(4) outlineColour(255, 0, 0) backgroundColour(0, 255, 0)");

    for (int row = 0; row < 8; ++row)
    {
        auto* label = numbered->getStepNumberLabel (row);
        ASSERT_NE (label, nullptr) << row;
        EXPECT_EQ (label->getText(), juce::String (row + 1));
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, row * 20, 20, 20));

        // With an interval of 4, rows 0 and 4 are boxed, which carry the numbers 1 and 5 since
        // labels count from 1.
        const bool boxed = row == 0 || row == 4;
        // Comparing the match with the flag tests both ways: boxed labels must have the colour and
        // the others must not.
        EXPECT_EQ (label->findColour (juce::Label::outlineColourId) == juce::Colour (255, 0, 0), boxed) << row;
        EXPECT_EQ (label->findColour (juce::Label::backgroundColourId) == juce::Colour (0, 255, 0), boxed) << row;
    }

    // An interval of 0 means no labels at all, and the cells start at x 0 where the numbers would
    // have been.
    auto plain = make ("eventsequencer bounds(0, 0, 200, 160) showStepNumbers(0)");
    EXPECT_EQ (plain->getStepNumberLabel (0), nullptr);
    EXPECT_EQ (plain->getCell (0, 0)->getX(), 0);
}

TEST_F (SequencerFixture, TheCurrentStepIsARowOrAColumn)
{
    // A vertical sequencer lights a row, a horizontal one a column. matrixSize gives rows first,
    // so matrixSize(4, 3) has rows 0 to 3 and columns 0 to 2: vertical step 3 lights three cells
    // and horizontal step 2 lights four. A step outside the grid lights none and must also put out
    // the previous one.
    const struct
    {
        const char* orientation;
        int step;
        const char* highlighted;
    } cases[]{
        { "vertical", 3, "0:3 1:3 2:3" },
        { "horizontal", 2, "2:0 2:1 2:2 2:3" },
        { "vertical", 4, "" }, // past the last row
        { "horizontal", -1, "" },
    };

    for (const auto& c : cases)
    {
        auto sequencer = make (juce::String ("eventsequencer bounds(0, 0, 300, 100) matrixSize(4, 3) orientation(\"") + c.orientation + "\")");
        const juce::String firstStep = juce::String (c.orientation) == "vertical" ? "0:0 1:0 2:0" : "0:0 0:1 0:2 0:3";
        EXPECT_EQ (highlightedCells (*sequencer), firstStep) << "step 0 until the value first changes";

        setWidgetNumberProperty (sequencer->widgetData, Ids::value, (float) c.step);
        EXPECT_EQ (highlightedCells (*sequencer), c.highlighted) << c.orientation << " " << c.step;
    }

    // What is drawn: the highlighted row's background against the others'.
    auto sequencer = make ("eventsequencer bounds(0, 0, 300, 100) matrixSize(4, 3) highlightColour(0, 0, 255) "
                           "backgroundColour(255, 0, 0) outlineColour(0, 0, 0, 0)");
    setWidgetNumberProperty (sequencer->widgetData, Ids::value, 2.0f);
    const auto image = LookAndFeelRendering::renderOnBlack (*sequencer);
    // Cell bounds can serve as image coordinates because the viewport covers the whole widget and
    // has not been scrolled.
    const auto lit = sequencer->getCell (1, 2)->getBounds().getCentre();
    const auto unlit = sequencer->getCell (1, 1)->getBounds().getCentre();
    EXPECT_TRUE (LookAndFeelRendering::isBlueDominant (image.getPixelAt (lit.x, lit.y)));
    EXPECT_TRUE (LookAndFeelRendering::isRedDominant (image.getPixelAt (unlit.x, unlit.y)));
}

TEST_F (SequencerFixture, TheMatrixHoldsWhatTheCellHoldsAfterEveryEdit)
{
    auto sequencer = make ("eventsequencer bounds(0, 0, 200, 160) channel(\"seq\")");
    auto& cell = *sequencer->getCell (0, 1);
    EXPECT_EQ (host.cell (0, 1), "") << "the new matrix starts empty";

    // The edits build on each other, so their order matters. After the paste the cell holds
    // "abxyz"; selecting positions 1 up to 4 covers "bxy", and typing Q over it leaves "aQz". The
    // paste goes straight into the editor without any key press, which shows that the matrix
    // follows the text itself and not the keys.
    const struct
    {
        const char* edit;
        std::function<void()> run;
        const char* stored;
    } edits[]{
        { "type a", [&]
          { type (*sequencer, cell, "a"); },
          "a" },
        { "type bc", [&]
          { type (*sequencer, cell, "bc"); },
          "abc" },
        { "backspace", [&]
          { press (*sequencer, cell, backspace); },
          "ab" },
        { "paste", [&]
          { cell.insertTextAtCaret ("xyz"); dispatchMessages (5); },
          "abxyz" },
        { "type over a selection", [&]
          { cell.setHighlightedRegion ({ 1, 4 }); type (*sequencer, cell, "Q"); },
          "aQz" },
        { "cut the whole text", [&]
          { cell.setHighlightedRegion ({ 0, 3 }); press (*sequencer, cell, backspace); },
          "" },
    };

    for (const auto& edit : edits)
    {
        edit.run();
        EXPECT_EQ (cell.getText(), edit.stored) << edit.edit;
        EXPECT_EQ (host.cell (0, 1), edit.stored) << edit.edit;
    }

    EXPECT_EQ (host.cell (1, 1), "") << "other cells are left alone";
}

TEST_F (SequencerFixture, PrefixesGoBeforeTextThatIsNotBlank)
{
    // The prefix is chosen by the cell's own index: column 1 takes the second entry, "i2 ", and
    // row 2 the third, "r2 ". In cell (0, 1) both lists have an entry and the column's "i1 " is
    // used. A list with one entry has nothing for column 1, so the text goes in bare.
    const struct
    {
        const char* what;
        juce::StringArray columnPrefixes, rowPrefixes;
        int column, row;
        const char* typed;
        const char* stored;
    } cases[]{
        { "no prefixes", {}, {}, 1, 0, "x", "x" },
        { "column prefix", { "i1 ", "i2 " }, {}, 1, 0, "x", "i2 x" },
        { "row prefix", {}, { "r0 ", "r1 ", "r2 " }, 0, 2, "x", "r2 x" },
        { "the column prefix wins", { "i1 ", "i2 " }, { "r0 ", "r1 " }, 0, 1, "x", "i1 x" },
        { "blank text goes without prefix", { "i1 ", "i2 " }, {}, 1, 0, " ", " " },
        { "past the end of the prefixes", { "i1 " }, {}, 1, 0, "x", "x" },
    };

    for (const auto& c : cases)
    {
        auto sequencer = make ("eventsequencer bounds(0, 0, 200, 160) channel(\"seq\")");

        // An empty list leaves the property untouched, so the first case runs with a node on which
        // no prefix was ever set.
        if (! c.columnPrefixes.isEmpty())
            setWidgetProperty (sequencer->widgetData, Ids::colPrefix, texts (c.columnPrefixes));

        if (! c.rowPrefixes.isEmpty())
            setWidgetProperty (sequencer->widgetData, Ids::rowPrefix, texts (c.rowPrefixes));

        auto& cell = *sequencer->getCell (c.column, c.row);
        type (*sequencer, cell, c.typed);
        EXPECT_EQ (cell.getText(), c.typed) << c.what << ": the cell shows what was typed";
        EXPECT_EQ (host.cell (c.column, c.row), c.stored) << c.what;
    }
}

TEST_F (SequencerFixture, CellDataFromTheInstrumentShowsAndIsStored)
{
    auto sequencer = make ("eventsequencer bounds(0, 0, 200, 160) channel(\"seq\")");

    setWidgetProperty (sequencer->widgetData, Ids::celldata, cellData (1, 2, "  C4 note"));
    EXPECT_EQ (sequencer->getCell (1, 2)->getText(), "C4 note") << "shown without the leading spaces";
    EXPECT_EQ (host.cell (1, 2), "  C4 note") << "stored as given";

    // Putting text in a cell could post a change message that stores the shown, trimmed version.
    // Such a message would arrive here, so the matrix is checked again afterwards.
    dispatchMessages (5);
    EXPECT_EQ (host.cell (1, 2), "  C4 note") << "showing the text does not store it again trimmed";

    const auto callsBefore = host.calls;

    // Ignored are positions one past either end of the 2 by 8 grid, a negative column, a value
    // that is no array, and arrays with two or four elements. Comparing the whole call list also
    // catches a write that would repeat what is already stored.
    for (const auto& ignored : { cellData (2, 0, "x"), cellData (0, 8, "x"), cellData (-1, 0, "x"), juce::var ("text"),
                                 juce::var (juce::Array<juce::var>{ 0, 0 }),
                                 juce::var (juce::Array<juce::var>{ 0, 0, "x", "y" }) })
    {
        setWidgetProperty (sequencer->widgetData, Ids::celldata, ignored);
        EXPECT_EQ (host.calls, callsBefore) << juce::JSON::toString (ignored);
    }

    // The arrays of the wrong length pointed at cell (0, 0), so this one would show if either had
    // been used.
    EXPECT_EQ (sequencer->getCell (0, 0)->getText(), "");
}

TEST_F (SequencerFixture, CellDataPresentAtCreationIsInTheNewMatrix)
{
    auto node = WidgetTestSupport::parseNode ("eventsequencer bounds(0, 0, 200, 160) channel(\"seq\")");
    // The data is on the node before the sequencer exists, so no property change will announce it
    // and the constructor has to read it.
    setWidgetProperty (node, Ids::celldata, cellData (1, 2, "kick"));
    VelmoraEventSequencer sequencer (node, &host);

    EXPECT_EQ (sequencer.getCell (1, 2)->getText(), "kick");
    EXPECT_EQ (host.cell (1, 2), "kick");
    // Creation must come first, since a new matrix drops what was written before. The 16 clearing
    // writes are the 2 * 8 cells, and the cell data has to follow them or it would be wiped.
    EXPECT_EQ (host.calls[0], "create 2x8 seq");
    EXPECT_EQ (host.calls.size(), 1 + 16 + 1) << "created, every cell cleared, then the cell written";
}

TEST_F (SequencerFixture, NavigationKeysWrapAroundTheGrid)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;

    // Moves wrap within the row or column they follow. In a grid of 3 columns by 8 rows,
    // ctrl+right from column 2 goes to 0 in the same row, down from row 7 goes to row 0, and up
    // from row 0 goes to row 7.
    const struct
    {
        const char* what;
        int column, row;
        juce::KeyPress key;
        int toColumn, toRow;
    } cases[]{
        { "ctrl+right", 0, 1, juce::KeyPress (juce::KeyPress::rightKey, ctrl, 0), 1, 1 },
        { "ctrl+right in the last column", 2, 1, juce::KeyPress (juce::KeyPress::rightKey, ctrl, 0), 0, 1 },
        { "ctrl+left in the first column", 0, 3, juce::KeyPress (juce::KeyPress::leftKey, ctrl, 0), 2, 3 },
        { "down", 1, 2, juce::KeyPress (juce::KeyPress::downKey), 1, 3 },
        { "down in the last row", 1, 7, juce::KeyPress (juce::KeyPress::downKey), 1, 0 },
        { "up in the first row", 2, 0, juce::KeyPress (juce::KeyPress::upKey), 2, 7 },
        { "return", 0, 7, juce::KeyPress (juce::KeyPress::returnKey), 0, 0 },
    };

    for (const auto& c : cases)
    {
        auto sequencer = make ("eventsequencer bounds(0, 0, 300, 160) matrixSize(8, 3) channel(\"seq\")");

        // Every cell gets two characters, so a selection of length 2 means that the whole text is
        // selected. Passing false keeps setText from sending change messages.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 8; ++row)
                sequencer->getCell (column, row)->setText (juce::String (column) + juce::String (row), false);

        // An old selection is left in cell (1, 1) to prove that moving clears it. Where that cell
        // is itself the target, the selection must grow from one character to both.
        sequencer->getCell (1, 1)->setHighlightedRegion ({ 0, 1 });
        press (*sequencer, *sequencer->getCell (c.column, c.row), c.key);

        for (int column = 0; column < 3; ++column)
        {
            for (int row = 0; row < 8; ++row)
            {
                const bool target = column == c.toColumn && row == c.toRow;
                const auto selected = sequencer->getCell (column, row)->getHighlightedRegion();
                EXPECT_EQ (selected.getLength(), target ? 2 : 0) << c.what << " at " << column << ":" << row;
            }
        }
    }

    // Return stores the cell's text, prefixed, before moving on; plain Left and Right stay in the cell.
    auto sequencer = make ("eventsequencer bounds(0, 0, 300, 160) matrixSize(8, 3) channel(\"seq\")");
    setWidgetProperty (sequencer->widgetData, Ids::colPrefix, texts ({ "p " }));
    // The text is set silently, so only Return can have stored it. The matrix gets "p " plus the
    // text with its two leading spaces, hence three spaces before "snare", while the cell goes on
    // to show the trimmed text.
    sequencer->getCell (0, 4)->setText ("  snare", false);
    press (*sequencer, *sequencer->getCell (0, 4), juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (host.cell (0, 4), "p   snare");
    EXPECT_EQ (sequencer->getCell (0, 4)->getText(), "snare");
    EXPECT_EQ (sequencer->getCell (0, 5)->getHighlightedRegion().getLength(), 0) << "an empty cell has nothing to select";

    sequencer->getCell (1, 1)->setText ("ab", false);
    // Both characters are selected first. Plain Right then drops the selection, which shows that
    // the sequencer passed the key on to the cell's editor.
    sequencer->selectCell (1, 1);
    press (*sequencer, *sequencer->getCell (1, 1), juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (sequencer->getCell (1, 1)->getHighlightedRegion().getLength(), 0) << "the caret moved inside the cell";
}

TEST_F (SequencerFixture, SelectingALowCellScrollsItIntoView)
{
    auto sequencer = make ("eventsequencer bounds(0, 0, 200, 100) matrixSize(16, 2) cellHeight(20)");
    ASSERT_EQ (sequencer->getViewport().getViewPositionY(), 0);

    // Sixteen rows of 20 make 320 pixels in a view of 100. Row 10 starts at 200 and asks for a
    // view position of 160, which leaves room for two more rows below it. Row 15 asks for 260,
    // more than the grid allows, and row 2 brings the view back to the top.
    const struct
    {
        int row;
        int viewY;
    } steps[]{ { 10, 200 + 60 - 100 }, { 15, 300 + 60 - 100 }, { 2, 0 } };

    for (const auto& step : steps)
    {
        sequencer->selectCell (0, step.row);
        // The furthest position depends on the height the viewport really shows, which a
        // horizontal bar would reduce; with the full 100 pixels it is 320 - 100 = 220.
        const auto most = juce::jmax (0, 16 * 20 - sequencer->getViewport().getViewHeight());
        EXPECT_EQ (sequencer->getViewport().getViewPositionY(), juce::jmin (step.viewY, most)) << step.row;
    }
}

TEST_F (SequencerFixture, ColoursFollowTheNode)
{
    auto sequencer = make ("eventsequencer bounds(0, 0, 200, 160) fontColour(255, 0, 0) activeCellColour(0, 255, 0)");
    // Row 3 is chosen because it becomes the current step at the end, so the same cell can show
    // the step colour.
    auto* cell = sequencer->getCell (1, 3);
    EXPECT_EQ (cell->findColour (juce::TextEditor::textColourId), juce::Colour (255, 0, 0));
    EXPECT_EQ (cell->findColour (juce::TextEditor::highlightColourId), juce::Colour (0, 255, 0));
    EXPECT_EQ (cell->findColour (juce::CaretComponent::caretColourId), juce::Colour (255, 0, 0));

    // Colours set as text are hexadecimal with alpha first, so this is opaque blue. Cells that
    // already exist must take it over at once.
    setWidgetStringProperty (sequencer->widgetData, Ids::fontColour, "ff0000ff");
    EXPECT_EQ (cell->findColour (juce::TextEditor::textColourId), juce::Colour (0, 0, 255));

    // The step colour is read afresh at the next step.
    setWidgetStringProperty (sequencer->widgetData, Ids::highlightColour, "ff00ffff");
    setWidgetNumberProperty (sequencer->widgetData, Ids::value, 3.0f);
    EXPECT_EQ (cell->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0, 255, 255));
}

TEST_F (SequencerFixture, AStepHeardOnAnotherThreadNeverWaitsForTheMessageThread)
{
    auto sequencer = make ("eventsequencer bounds(0, 0, 200, 160)");

    // The message thread is busy here, as when it waits for the audio thread; the change must not
    // wait for it.
    std::atomic<bool> finished{ false };
    std::thread other ([&]
                       {
                           setWidgetNumberProperty (sequencer->widgetData, Ids::value, 5.0f);
                           finished = true; });

    // Sleeps without dispatching messages, for at most about 5 seconds. A change that needed the
    // message thread could not finish in that time.
    for (int waited = 0; ! finished && waited < 5000; waited += 10)
        juce::Thread::sleep (10);

    // This must not be an ASSERT: returning here would destroy a std::thread that is still
    // joinable, which ends the whole program.
    EXPECT_TRUE (finished.load());

    // Were it waiting for the message thread, let it through, so the test ends either way.
    while (! finished)
        dispatchMessages (10);

    // Joined before the cells are read, so the other thread can no longer touch the sequencer.
    other.join();

    EXPECT_EQ (highlightedCells (*sequencer), "0:0 1:0") << "nothing changed off the message thread";
    // The step has only been noted so far. The posted update runs now and moves the highlight from
    // row 0 to row 5.
    dispatchMessages (20);
    EXPECT_EQ (highlightedCells (*sequencer), "0:5 1:5");
}

TEST_F (SequencerFixture, GridsTooLargeOrEmptyAreBuiltWithoutCells)
{
    // The first size has 10000000000 cells, more than an int can count. The next two have no
    // columns or negative counts, and the last keeps the default grid but asks for cells so large
    // that two of them side by side exceed the int range.
    for (const auto* declaration : { "eventsequencer bounds(0, 0, 200, 160) matrixSize(100000, 100000)",
                                     "eventsequencer bounds(0, 0, 200, 160) matrixSize(8, 0)",
                                     "eventsequencer bounds(0, 0, 200, 160) matrixSize(-2, -3) cellHeight(-5)",
                                     "eventsequencer bounds(0, 0, 200, 160) cellHeight(2000000000) cellWidth(2000000000)" })
    {
        auto sequencer = make (declaration);
        // A step and cell data are sent as well, because both look up cells that may not exist.
        // Getting past these calls is part of the test.
        setWidgetNumberProperty (sequencer->widgetData, Ids::value, 1.0f);
        setWidgetProperty (sequencer->widgetData, Ids::celldata, cellData (0, 0, "x"));
        EXPECT_LE (sequencer->getColumnCount() * sequencer->getRowCount(), VelmoraEventSequencer::maxCells) << declaration;
    }
}

//==============================================================================
namespace
{
// Returns the first sequencer among the editor's components, or null if there is none. The editor
// owns it, so the pointer is good only while the instrument is open.
VelmoraEventSequencer* findSequencer (WidgetTestSupport::OpenInstrument& instrument)
{
    for (auto* component : instrument.editor->components)
        if (auto* sequencer = dynamic_cast<VelmoraEventSequencer*> (component))
            return sequencer;

    return nullptr;
}

// Without a matrixSize the grid has the default 2 columns and 8 rows. Steps arrive through channel
// "seq", which also names the matrix, and text commands such as cellData through "seqIdent".
const char* const sequencerForm = "form size(400, 300)\n"
                                  "eventsequencer bounds(10, 10, 200, 160) channel(\"seq\") identChannel(\"seqIdent\")";
} // namespace

TEST (VelmoraEventSequencerEndToEnd, TheInstrumentStepsAndFillsTheGridAndTheProcessorKeepsTheCells)
{
    WidgetTestSupport::OpenInstrument instrument (WidgetTestSupport::instrumentPlaying ("kstep init 3 ; the step, written every control period\n"
                                                                                        "chnset kstep, \"seq\"\n"
                                                                                        "chnset \"cellData(1, 2, kick)\", \"seqIdent\""),
                                                  sequencerForm);
    ASSERT_NE (instrument.processor->getCsound(), nullptr);
    auto* sequencer = findSequencer (instrument);
    ASSERT_NE (sequencer, nullptr);

    // The outer index is the column and the inner one the row, so the default grid gives 2 lists
    // of 8 texts.
    auto matrix = instrument.processor->getSequencerMatrix ("seq");
    ASSERT_EQ (matrix.size(), 2);
    EXPECT_EQ (matrix[0], juce::StringArray ({ "", "", "", "", "", "", "", "" })) << "a new matrix of empty cells";

    // The channel values reach the widgets only in this call, which is why the matrix above was
    // still empty.
    instrument.letWidgetsFollowChannels();
    EXPECT_EQ (highlightedCells (*sequencer), "0:3 1:3") << "the instrument's step";
    EXPECT_EQ (sequencer->getCell (1, 2)->getText(), "kick");
    // The space after the comma in "cellData(1, 2, kick)" belongs to the text: the matrix keeps
    // it, while the cell shows the text without it.
    EXPECT_EQ (instrument.processor->getSequencerMatrix ("seq")[1][2], " kick") << "the instrument's text as it wrote it";

    // Typing, through the key path of the program's window when there is a screen.
    auto& cell = *sequencer->getCell (0, 5);

    // Keyboard focus needs a window on a real display. Without one the keys are handed to the
    // sequencer and the cell directly, so the checks after both branches are the same.
    if (prepareTestDisplay() && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        instrument.editor->addToDesktop (0);
        instrument.editor->setVisible (true);
        // The peer sends keys to the focused component, so the cell must hold the focus before the
        // first key, and the editor must already be visible on the desktop for that.
        cell.grabKeyboardFocus();
        auto* peer = instrument.editor->getPeer();
        ASSERT_NE (peer, nullptr);

        for (auto character : juce::String ("hat"))
            peer->handleKeyPress (juce::KeyPress (0, {}, character));

        peer->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));
        dispatchMessages (20);
        instrument.editor->removeFromDesktop();
    }
    else
    {
        type (*sequencer, cell, "hat");
        press (*sequencer, cell, backspace);
    }

    // Three letters less one backspace leave "ha", both in the cell and in the processor's matrix.
    EXPECT_EQ (cell.getText(), "ha");
    EXPECT_EQ (instrument.processor->getSequencerMatrix ("seq")[0][5], "ha");
}

TEST (VelmoraEventSequencerEndToEnd, AFailedCompileLeavesTheGridWorkingWithoutAMatrix)
{
    // The orchestra does not compile, yet the form is still opened and its grid built. Typing must
    // work as usual while the processor has no matrix to report.
    WidgetTestSupport::OpenInstrument instrument ("instr 1\nthis is not an opcode\nendin\n", sequencerForm);
    auto* sequencer = findSequencer (instrument);
    ASSERT_NE (sequencer, nullptr);

    auto& cell = *sequencer->getCell (1, 1);
    type (*sequencer, cell, "x");
    EXPECT_EQ (cell.getText(), "x");
    EXPECT_TRUE (instrument.processor->getSequencerMatrix ("seq").isEmpty());
}
