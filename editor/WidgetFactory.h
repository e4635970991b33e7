#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class VelmoraPluginEditor;

/** Makes one widget component for a node and attaches the editor's listener where the widget
    reports to the editor. Returns null when no widget can be made.
*/
using WidgetCreator = std::function<std::unique_ptr<juce::Component> (VelmoraPluginEditor&, juce::ValueTree)>;

/** A step run once the widget sits in its parent (the XY pad's automator binding). */
using WidgetPlacementStep = std::function<void (VelmoraPluginEditor&, juce::Component&, juce::ValueTree)>;

/** Widget kinds the editor makes at most once. */
enum class WidgetLimit
{
    none,
    oneKeyboardPerBuild, // counted again from zero by every build of the interface
    oneConsolePerEditor  // counted over the editor's whole life
};

/** One widget type the editor knows. */
struct WidgetFactoryRow
{
    juce::String type;
    WidgetCreator create; // empty while the widget's class does not exist: the type creates nothing
    WidgetLimit limit = WidgetLimit::none;
    bool mayLiveInPopupWindow = false;
    WidgetPlacementStep afterPlacement;
};

/** The editor's table from widget type word to widget class: adding a widget class fills in the
    creation function of its row. Types are compared exactly; the first matching row wins.
*/
class WidgetFactory
{
public:
    explicit WidgetFactory (std::vector<WidgetFactoryRow> rowsToUse);

    /** The program's table. */
    static const WidgetFactory& getDefault();

    /** The row of a type, or null for a type the editor does not know. */
    const WidgetFactoryRow* findRow (const juce::String& type) const;

    /** A copy of this table whose row for the type makes widgets with the given function; the row's
        other rules (limits, popup windows) stay. A type without a row is left out.
    */
    WidgetFactory withCreator (const juce::String& type, WidgetCreator creator) const;

    const std::vector<WidgetFactoryRow>& getRows() const noexcept { return rows; }

private:
    std::vector<WidgetFactoryRow> rows;
};
