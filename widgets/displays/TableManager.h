#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "GenTable.h"
#include "RoundButton.h"

/** Holds the function-table views of one table widget over the same area: overlaid, with a round
    button per table that brings it to the front or hides it, or stacked in strips when a table
    configuration asks for it. It owns the zoom buttons, hands values, statements, ranges, colours
    and scrubber positions to the right tables, and scrolls all tables together. Message thread
    only.
*/
class TableManager : public juce::Component,
                     public juce::ScrollBar::Listener,
                     public juce::ChangeListener
{
public:
    TableManager();
    ~TableManager() override;

    /** Adds a view (a missing or empty range becomes [-1, 1, 0, 0.01]) and its table button. */
    void addTable (juce::Colour colour, int genRoutine, juce::var ampRange, int tableNumber, juce::ChangeListener* listener);

    /** The first table with the number, else the first table; null without tables. */
    GenTable* getTable (int tableNumber);
    GenTable* getTableAt (int index) const { return tables[index]; }
    int getNumTables() const noexcept { return tables.size(); }
    RoundButton* getTableButton (int index) const { return tableButtons[index]; }
    RoundButton& getZoomInButton() noexcept { return zoomInButton; }
    RoundButton& getZoomOutButton() noexcept { return zoomOutButton; }

    void setWaveform (const juce::Array<float, juce::CriticalSection>& values, int tableNumber, bool adjustScrollbar);
    void setWaveform (const juce::AudioBuffer<float>& buffer, int tableNumber);
    void setFile (const juce::File& file);
    void setHandlesFromStatement (const juce::StringArray& statement, int tableNumber);
    void setAmpRanges (const juce::var& ampRange);

    /** Below 0 (or for tables of two points or fewer) the zoom buttons and scroll bars go. */
    void setZoomFactor (double zoom);
    void showZoomButtons (bool show);
    void setRange (double startPoint, double endPoint);

    /** The position is a point index; -1 as table number moves only the first table's scrubber. */
    void setScrubberPosition (double position, int tableNumber);
    void setGridColour (juce::Colour colour);
    void setTableColours (const juce::var& colours);
    void setGradientColours (const juce::Array<juce::Colour>& colours);
    void setHandlesVisible (bool visible);
    void setFill (bool fill);
    void setOutlineThickness (float thickness);
    void setBackgroundColour (juce::Colour colour);
    void setTableConfig (const juce::var& config);
    void showScrollbars (bool show);
    void setScrollbarMargins();
    void positionButtons();

    bool isOverlaid() const noexcept { return overlaid; }
    bool areZoomButtonsShown() const noexcept { return zoomButtonsShown; }
    double getZoomAccumulator() const noexcept { return zoomAccumulator; }
    double getScrubberPosition() const noexcept { return scrubberPosition; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void scrollBarMoved (juce::ScrollBar* scrollBar, double newRangeStart) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    void dropScrollbar (GenTable& table);
    void scrollTableTo (GenTable& table, double fraction);
    void tableButtonPressed (RoundButton& button);

    double zoomAccumulator = 0.0;
    juce::var tableConfig;
    double scrubberPosition = 0.0;
    bool overlaid = true;
    bool zoomButtonsShown = true;
    int zoomButtonSpace = 25;
    juce::Colour backgroundColour{ 0xff030a0e };
    RoundButton zoomInButton{ "zoomIn", juce::Colours::white };
    RoundButton zoomOutButton{ "zoomOut", juce::Colours::white };
    juce::OwnedArray<RoundButton> tableButtons;
    juce::OwnedArray<GenTable> tables;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableManager)
};
