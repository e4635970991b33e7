/*
 * Holds a set of tables with one numbered button each and keeps them working together. Calls from
 * outside go to one table by number or to all of them, and resized lays the tables over each other
 * or stacks them by the table config. Button presses, table messages and scroll bar moves come
 * back through the listener methods, which pass zoom and scroll positions on as shares of each
 * table's own length. Whatever raises a table must be followed by positionButtons, or the buttons
 * end up behind it.
 */
#include "TableManager.h"

#include "HandleViewer.h"

#include <cmath>

TableManager::TableManager()
{
    for (auto* button : { &zoomInButton, &zoomOutButton })
    {
        button->addChangeListener (this);
        addAndMakeVisible (button);
    }
}

TableManager::~TableManager()
{
    // The scroll bars belong to the tables, so this listener is removed while the tables still
    // exist.
    for (auto* table : tables)
        table->getScrollBar().removeListener (this);
}

//==============================================================================
void TableManager::addTable (juce::Colour colour, int genRoutine, juce::var ampRange, int tableNumber, juce::ChangeListener* listener)
{
    auto table = std::make_unique<GenTable>();
    table->tableNumber = tableNumber;

    if (listener != nullptr)
        table->addChangeListener (listener);

    table->addChangeListener (this);
    table->getScrollBar().addListener (this);

    // A missing or empty range falls back to -1 to 1. The third entry is the one setAmpRanges
    // reads as a table number.
    if (ampRange.getArray() == nullptr || ampRange.getArray()->isEmpty())
        ampRange = juce::Array<juce::var>{ -1.0, 1.0, 0.0, 0.01 };

    table->initialise (colour, genRoutine, ampRange);
    addAndMakeVisible (*table);
    tables.add (table.release());

    // The button's name is the table number as text, and tableButtonPressed turns it back into a
    // number to find the table.
    auto* button = tableButtons.add (new RoundButton (juce::String (tableNumber), colour));
    button->addChangeListener (this);
    addAndMakeVisible (button);

    resized();
    positionButtons();
}

// An unknown number gives the first table, and null comes back only when there are no tables.
// Methods that must leave other tables alone therefore compare the numbers themselves instead of
// calling this.
GenTable* TableManager::getTable (int tableNumber)
{
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            return table;

    return tables.getFirst();
}

//==============================================================================
void TableManager::setWaveform (const juce::Array<float, juce::CriticalSection>& values, int tableNumber, bool adjustScrollbar)
{
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            return table->setWaveform (values, adjustScrollbar);
}

void TableManager::setWaveform (const juce::AudioBuffer<float>& buffer, int tableNumber)
{
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            return table->setWaveform (buffer);
}

void TableManager::setFile (const juce::File& file)
{
    // A file goes to the table numbered 0, wherever it stands in the list.
    for (auto* table : tables)
        if (table->tableNumber == 0)
            return table->setFile (file);
}

void TableManager::setHandlesFromStatement (const juce::StringArray& statement, int tableNumber)
{
    for (auto* table : tables)
        if (table->tableNumber == tableNumber)
            table->setHandlesFromStatement (statement);
}

void TableManager::setAmpRanges (const juce::var& ampRange)
{
    const auto* entries = ampRange.getArray();

    if (entries == nullptr || entries->size() <= 2)
        return;

    // The third entry chooses the target, which is why shorter arrays are ignored: -1, 1, 2 sets
    // table 2, while -1, 1, -1 sets every table.
    const auto number = (int) entries->getReference (2);

    if (number != -1)
    {
        if (auto* table = getTable (number))
            table->setAmpRanges (ampRange);

        return;
    }

    for (auto* table : tables)
        table->setAmpRanges (ampRange);
}

//==============================================================================
void TableManager::dropScrollbar (GenTable& table)
{
    // The flag and the space are cleared first because the table's layout has to run with the new
    // values.
    table.showScrollbarFlag = false;
    table.scrollbarSpace = 0;
    table.resized();
}

void TableManager::setZoomFactor (double zoom)
{
    for (auto* table : tables)
    {
        // A negative zoom, or a table of at most 2 points, takes the other path. One such table is
        // enough to hide the zoom buttons, which all tables share.
        if (zoom >= 0.0 && table->tableSize > 2)
        {
            table->setZoomFactor (zoom);
            continue;
        }

        zoomButtonsShown = false;
        zoomInButton.setVisible (false);
        zoomOutButton.setVisible (false);
        resized();

        dropScrollbar (*table);
        table->bottomMargin = 0;
        // Laid out a second time, since the bottom margin changed after dropScrollbar had done its
        // layout.
        table->resized();
    }
}

void TableManager::showZoomButtons (bool show)
{
    zoomButtonsShown = show;
    zoomInButton.setVisible (show);
    zoomOutButton.setVisible (show);
    resized();
}

void TableManager::setRange (double startPoint, double endPoint)
{
    // Tables whose genRoutine is 1 keep their range.
    for (auto* table : tables)
        if (table->genRoutine != 1)
            table->setRangeInPoints (startPoint, endPoint);
}

void TableManager::setScrubberPosition (double position, int tableNumber)
{
    if (tables.isEmpty() || ! std::isfinite (position))
        return;

    // With -1 only the first table's scrubber moves; a real number moves the scrubbers of all
    // tables.
    if (tableNumber == -1)
    {
        auto* first = tables.getFirst();

        // A table without points has no fractions: the scrubber stays where it was.
        if (first->tableSize > 0)
        {
            scrubberPosition = position / first->tableSize;
            first->setScrubberPosition (scrubberPosition);
        }

        return;
    }

    auto* table = getTable (tableNumber);

    if (table == nullptr || table->tableSize <= 0)
        return;

    // The position in points becomes a fraction, so tables of different sizes show the same
    // relative place: point 512 of 1024 puts every scrubber at 0.5. An unknown number is measured
    // against the first table.
    scrubberPosition = position / table->tableSize;

    for (auto* each : tables)
        each->setScrubberPosition (scrubberPosition);
}

void TableManager::setGridColour (juce::Colour colour)
{
    for (auto* table : tables)
    {
        table->gridColour = colour;

        // A fully transparent colour switches the grid off; other colours leave drawGrid as it is.
        if (colour.getAlpha() == 0)
            table->drawGrid = false;

        table->repaint();
    }
}

void TableManager::setTableColours (const juce::var& colours)
{
    const auto* entries = colours.getArray();

    if (entries == nullptr)
        return;

    // Colours are matched by the order in which tables were added, not by table number. Surplus
    // colours are ignored and tables without one keep theirs.
    for (int i = 0; i < tables.size() && i < entries->size(); ++i)
    {
        tables[i]->tableColour = juce::Colour::fromString (entries->getReference (i).toString());
        tables[i]->repaint();
    }
}

void TableManager::setGradientColours (const juce::Array<juce::Colour>& colours)
{
    const auto n = colours.size();
    const auto first = n > 0 ? colours.getFirst() : juce::Colours::transparentBlack;
    const auto last = n > 0 ? colours.getLast() : juce::Colours::transparentBlack;
    // Runs from the top left to the bottom right corner of the manager at its present size, so it
    // has to be set again to fit a later size. Without colours it is transparent throughout.
    juce::ColourGradient gradient (first, 0.0f, 0.0f, last, (float) getWidth(), (float) getHeight(), false);

    for (int i = 1; i < n - 1; ++i)
        gradient.addColour ((double) i / n, colours.getReference (i));

    for (auto* table : tables)
        table->gradient = gradient;
}

void TableManager::setHandlesVisible (bool visible)
{
    for (auto* table : tables)
        table->getHandleViewer().setVisible (visible);
}

void TableManager::setFill (bool fill)
{
    for (auto* table : tables)
        table->shouldFill = fill;
}

void TableManager::setOutlineThickness (float thickness)
{
    // An infinite or NaN thickness becomes 0.
    for (auto* table : tables)
        table->outlineWidth = std::isfinite (thickness) ? thickness : 0.0f;
}

void TableManager::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
}

void TableManager::setTableConfig (const juce::var& config)
{
    tableConfig = config;
    // The config takes effect in resized, so it is laid out at once.
    resized();
}

void TableManager::showScrollbars (bool show)
{
    for (auto* table : tables)
        table->showScrollbar (show);
}

void TableManager::setScrollbarMargins()
{
    for (auto* table : tables)
    {
        // Leaves room on the right for the buttons: three overlaid tables give 20 times 3 plus 50,
        // or 110 pixels. Tables that are not overlaid need 50 for the zoom buttons, or nothing.
        table->scrollbarRightMargin = overlaid ? 20 * tables.size() + 50 : (zoomButtonsShown ? 50 : 0);

        // Table 0 is raised above the others, and positionButtons below then lifts the buttons
        // over it.
        if (table->tableNumber == 0)
            table->toFront (false);

        table->resized();
    }

    positionButtons();
}

void TableManager::positionButtons()
{
    const auto W = getWidth();
    const auto H = getHeight();

    if (zoomButtonsShown)
    {
        zoomInButton.setBounds (W - 43, H - 20, 20, 20);
        zoomOutButton.setBounds (W - 20, H - 20, 20, 20);
        zoomInButton.toFront (false);
        zoomOutButton.toFront (false);
    }
    else
    {
        zoomInButton.setVisible (false);
        zoomOutButton.setVisible (false);
    }

    for (int i = 0; i < tableButtons.size(); ++i)
    {
        auto* button = tableButtons[i];
        button->setVisible (overlaid);

        if (overlaid)
        {
            // Buttons run leftwards from the right edge in the order of the tables: at width 400
            // with zoom buttons they start at x 335, 317 and 299, without them the first is at
            // 380.
            button->setBounds (W - (zoomButtonsShown ? 65 : 20) - 18 * i, H - 18, 15, 15);
            button->toFront (false);
        }
    }
}

//==============================================================================
void TableManager::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void TableManager::resized()
{
    const auto W = getWidth();
    const auto H = getHeight();

    // Every table first gets the whole area; those named in the config are then placed again
    // below, and the rest stay full size.
    for (auto* table : tables)
        table->setBounds (0, 0, W, H);

    if (! tables.isEmpty())
        tables.getLast()->drawGrid = true;

    // A config with exactly one group switches the overlay off, which also hides the table
    // buttons. Other configs leave the flag as it was.
    if (const auto* groups = tableConfig.getArray(); groups != nullptr && groups->size() == 1)
        overlaid = false;

    zoomButtonSpace = zoomButtonsShown ? 25 : 0;

    if (const auto* groups = tableConfig.getArray())
    {
        // Every group divides the same full height, so tables of different groups lie over each
        // other while those within a group are stacked.
        for (const auto& group : *groups)
        {
            // A group written as one number is a group of one table.
            juce::Array<juce::var> numbers;

            if (const auto* list = group.getArray())
                numbers = *list;
            else
                numbers.add (group);

            const auto k = numbers.size();
            int y = 0;

            for (int l = 0; l < k; ++l)
            {
                auto* table = getTable ((int) numbers.getReference (l));

                if (table == nullptr)
                    continue;

                int top = 0, height = 0;

                // All but the last table of a group get equal strips without a scroll bar. With a
                // height of 325, zoom buttons and three tables, a strip is (325 - 25) / 3 = 100,
                // so the tops are 0 and 100. The last table starts at 200, takes the remaining 120
                // above a gap of 5, and keeps its scroll bar, which moves the others too.
                if (l < k - 1)
                {
                    const auto strip = (H - zoomButtonSpace) / k;
                    top = strip * l;
                    height = strip;
                    dropScrollbar (*table);
                    table->scrollbarHeight = 0;
                    y = top + strip;
                }
                else
                {
                    top = y;
                    height = H - y - 5;
                }

                // In a very low window the height left for the last table can fall below zero, so
                // it is held at 0.
                table->setBounds (0, top, W, juce::jmax (0, height));
            }
        }
    }

    positionButtons();
}

//==============================================================================
void TableManager::scrollTableTo (GenTable& table, double start)
{
    const auto length = table.getVisibleRange().getLength();
    // Keeps the table's visible length and moves only its start; the maximum stops the end from
    // falling before the start.
    table.setRange ({ start, juce::jmax (start, start + length) }, true);
}

void TableManager::scrollBarMoved (juce::ScrollBar* scrollBar, double newRangeStart)
{
    const auto movedLength = scrollBar != nullptr ? scrollBar->getCurrentRangeSize() : 0.0;

    // A scroll bar showing nothing gives no fraction to follow.
    if (! (movedLength > 0.0))
        return;

    // The start is measured in visible lengths of the moved bar, so tables of different sizes
    // scroll alike: a bar at 4 showing 2 has moved two lengths, and a table showing 512 points
    // goes to 1024.
    for (auto* table : tables)
        scrollTableTo (*table, table->getVisibleRange().getLength() * newRangeStart / movedLength);
}

void TableManager::tableButtonPressed (RoundButton& button)
{
    const auto number = button.getName().getIntValue();

    for (auto* table : tables)
    {
        if (table->tableNumber != number)
        {
            table->setAlpha (0.5f);
            continue;
        }

        // The press has already changed the count when this runs, so 1 means show the table and
        // bring it forward, and 0 means hide it.
        if (button.clickCount == 1)
        {
            table->setVisible (true);
            button.setMode ("foreground");
            table->setAlpha (1.0f);

            for (auto* other : tableButtons)
            {
                if (other == &button)
                    continue;

                other->setMode ("background");
                // With several buttons the pressed one returns to 0, so its next press counts as 1
                // again and brings the table forward. A lone button keeps its 1, and its next
                // press hides the table.
                button.clickCount = 0;
            }

            table->toFront (false);
        }
        else
        {
            table->setVisible (false);
            button.setMode ("off");
        }
    }

    // The raised table would cover the buttons, so they are brought to the front again.
    positionButtons();
}

void TableManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Buttons and tables report to this one method, and the cast tells them apart.
    if (auto* button = dynamic_cast<RoundButton*> (source))
    {
        if (button->getName() == "zoomIn")
        {
            // Each press adds 0.1 and the tables get at most 0.9. Zooming out goes back to the
            // full view in one step and starts the count again from 0.
            zoomAccumulator += 0.1;

            for (auto* table : tables)
                table->setZoomFactor (juce::jmin (zoomAccumulator, 0.9));
        }
        else if (button->getName() == "zoomOut")
        {
            for (auto* table : tables)
                table->setZoomFactor (0.0);

            zoomAccumulator = 0.0;
        }
        else
        {
            tableButtonPressed (*button);
        }

        repaint();
        return;
    }

    auto* sourceTable = dynamic_cast<GenTable*> (source);

    // A table sends changes for several reasons, and just the scrolling one concerns its
    // neighbours.
    if (sourceTable == nullptr || sourceTable->changeMessage != "updateScrollingPosition")
        return;

    const auto sourceLength = sourceTable->getVisibleRange().getLength();

    if (! (sourceLength > 0.0))
        return;

    // The source has already scrolled and is left out. The others move by the same share of their
    // own length: a start of 256 with 512 visible is half a length, so a table showing 1024 starts
    // at 512.
    for (auto* table : tables)
        if (table != sourceTable)
            scrollTableTo (*table, (float) (table->getVisibleRange().getLength() * (float) (sourceTable->followStart / sourceLength)));
}
