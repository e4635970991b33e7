#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class WidgetHost;

/** Makes one widget component for a node; the widget connects its controls to the host itself.
    Returns null when no widget can be made.
*/
using WidgetCreator = std::function<std::unique_ptr<juce::Component> (WidgetHost&, juce::ValueTree)>;

/** A step run once the widget sits in its parent (the XY pad's automator binding). */
using WidgetPlacementStep = std::function<void (WidgetHost&, juce::Component&, juce::ValueTree)>;

/** One widget type the editor can make. Its limits and popup rule come from the widget-type table. */
struct WidgetFactoryRow
{
    juce::String type;
    WidgetCreator create; // empty while the widget's class does not exist: the type creates nothing
    WidgetPlacementStep afterPlacement;
};

/** A table from widget type word to widget class, handed to the editor: adding a widget class fills
    in the creation function of its row. Types are compared exactly; the first matching row wins.
*/
class WidgetFactory
{
public:
    explicit WidgetFactory (std::vector<WidgetFactoryRow> rowsToUse);

    /** The row of a type, or null for a type the table does not know. */
    const WidgetFactoryRow* findRow (const juce::String& type) const;

    /** A copy of this table whose row for the type makes widgets with the given function; the row's
        other steps stay. A type without a row is left out.
    */
    WidgetFactory withCreator (const juce::String& type, WidgetCreator creator) const;

    const std::vector<WidgetFactoryRow>& getRows() const noexcept { return rows; }

private:
    std::vector<WidgetFactoryRow> rows;
};
