#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "TableManager.h"
#include "editor/VelmoraWidgetBase.h"

/** The widget of "gentable" nodes: the engine's function tables named by "tableNumber" (and an
    optional sound "file"), overlaid or stacked in a TableManager, with the node's colours,
    amplitude range, zoom, shown range and scrubber. The tables are read when the widget is built
    and again whenever the node changes while its "update" is 1; a moved breakpoint asks the host
    to regenerate the engine's table and shows the values that come back. Message thread only.
*/
class VelmoraGenTable : public juce::Component,
                        public juce::ValueTree::Listener,
                        public VelmoraWidgetBase,
                        public juce::ChangeListener
{
public:
    VelmoraGenTable (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraGenTable() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    TableManager& getManager() noexcept { return manager; }

    /** Tables of this many points or more are shown as waveforms, without handles. */
    static constexpr int firstWaveformSize = 44101;

private:
    juce::Array<float, juce::CriticalSection> readTable (int tableNumber);
    void addFunctionTable (int index, int tableNumber);
    void rereadTables();
    void showAsWaveform (int tableNumber);

    TableManager manager;
    float zoom = 0.0f;
    float rangeStart = -1.0f, rangeEnd = -1.0f;
    double scrubberPosition = 0.0;
    juce::var ampRange, tableColours, tableNumbers;
    juce::Array<float, juce::CriticalSection> tableValues;
    juce::AudioBuffer<float> tableBuffer;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraGenTable)
};
