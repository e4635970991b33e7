/*
 * Stands in for the editor while a widget is tested alone, with no engine and no parameters behind
 * it. What a widget sends lands in public fields that the test reads afterwards, and what it asks
 * for comes from fields the test fills first. Some fields keep just the latest value, while others
 * keep the whole sequence of calls, so the choice of field decides whether a test can check order
 * and repeats. Widgets and controls are held as plain pointers that the host does not own, so they
 * must outlive any use the test makes of them.
 */
#pragma once

#include "ScriptedDialogs.h"
#include "editor/WidgetHost.h"

#include <map>
#include <set>
#include <vector>

/** A widget host without an editor behind it: it records what widgets ask of it, and answers with
    what a test sets in its fields.
*/
class FakeWidgetHost : public WidgetHost
{
public:
    // A new juce::Component has no area, so the editor gets a size here for widgets that measure
    // themselves against it.
    FakeWidgetHost() { editorComponent.setSize (400, 300); }

    // Keeps just the latest value of a channel: after sends of 0.2 and 0.7 the map holds 0.7, and
    // the first send leaves no trace.
    void sendValueToChannel (const juce::String& channelName, float value) override { values[channelName] = value; }
    void sendStringToChannel (const juce::String& channelName, const juce::String& text) override { strings[channelName] = text; }
    // Appends instead of replacing, so sends of 0.2 and 0.7 leave both numbers, and a test can
    // count repeated sends.
    void sendNumberToChannel (const juce::String& channelName, double value) override { numbers[channelName].push_back (value); }

    juce::Component* getEditorComponent() override { return &editorComponent; }

    // Searches in the order the test added the widgets, so the first of two equal names wins. A
    // widget must be taken out of the list before it is destroyed, since the search reads the name
    // of those it passes.
    juce::Component* findWidgetComponent (const juce::String& name) const override
    {
        for (auto* widget : widgets)
            if (widget->getName() == name)
                return widget;

        return nullptr;
    }

    juce::Font getCustomFont() const override { return customFont; }
    juce::Typeface::Ptr getCustomTypeface() const override { return customTypeface; }
    juce::String getFormStyle() const override { return formStyle; }
    juce::String getLastOpenedDirectory() const override { return lastOpenedDirectory; }
    void setLastOpenedDirectory (const juce::String& folder) override { lastOpenedDirectory = folder; }

    // Attaching just notes the pointer. No parameter is connected, so moving the control
    // afterwards reaches nothing through this host.
    void attachSlider (juce::Slider& slider, juce::ValueTree) override { attachedSliders.push_back (&slider); }
    void attachButton (juce::Button& button, juce::ValueTree) override { attachedButtons.push_back (&button); }
    void attachComboBox (juce::ComboBox& comboBox, juce::ValueTree) override { attachedComboBoxes.push_back (&comboBox); }
    // Begin and end go into one list, which lets a test check that they come in pairs and in the
    // right order.
    void beginSliderDrag (juce::Slider& slider) override { dragEvents.add ("begin " + slider.getName()); }
    void endSliderDrag (juce::Slider& slider) override { dragEvents.add ("end " + slider.getName()); }

    juce::String getCsoundOutput() override { return consoleText; }
    // Looks up with find, because operator[] would add an empty statement for a number the test
    // never set.
    juce::StringArray getTableStatement (int tableNumber) override
    {
        const auto found = statements.find (tableNumber);
        return found != statements.end() ? found->second : juce::StringArray();
    }
    // The test fills plain arrays, while the interface returns an array with a lock, so the values
    // are copied over. An unknown table gives an empty array.
    juce::Array<float, juce::CriticalSection> getTableFloats (int tableNumber) override
    {
        juce::Array<float, juce::CriticalSection> values;

        if (auto found = tables.find (tableNumber); found != tables.end())
            values.addArray (found->second);

        return values;
    }
    // Records the edit without applying it: the table keeps the values the test gave it, and the
    // caller gets an empty array back.
    juce::Array<float, juce::CriticalSection> updateFunctionTable (const FunctionTableEdit& edit) override
    {
        tableEdits.push_back (edit);
        return {};
    }
    // Erasing returns how many names were removed, so a flag answers true once and then false
    // until the test inserts the name again.
    bool shouldUpdateSignalDisplay (const juce::String& name) override { return newSignals.erase (name) > 0; }
    // The display type is recorded but does not affect the answer. A name that the test did not
    // set gets an empty array, which then stays in the map.
    juce::Array<float, juce::CriticalSection> getSignalArray (const juce::String& name, const juce::String& type) override
    {
        signalRequests.add (name + " " + type);
        return signals[name];
    }
    void createSequencerMatrix (int, int, const juce::String&) override {}
    void setSequencerMatrixCell (int, int, const juce::String&, const juce::String&) override {}
    juce::MidiKeyboardState& getKeyboardState() override { return keyboardState; }

    void addXYAutomator (juce::Component& pad, juce::ValueTree) override { xyRequests.add ("add " + pad.getName()); }
    // The line is stored for a stop as well as for a start, so it belongs to the latest entry in
    // xyRequests that begins with either word.
    void enableXYAutomator (const juce::String& padName, bool enable, juce::Line<float> dragLine) override
    {
        xyRequests.add ((enable ? "start " : "stop ") + padName);
        lastXYLine = dragLine;
    }

    void restorePreset (const juce::String& name, const juce::String& file) override { presetCalls.add ("restore " + name + " " + file); }
    // No file is touched. Setting presetFileResult to a failure beforehand lets a test follow a
    // widget's error path.
    juce::Result savePreset (const juce::String& name, const juce::String& file, bool remove) override
    {
        presetCalls.add ((remove ? "remove " : "save ") + name + " " + file);
        return presetFileResult;
    }
    juce::String getCurrentPresetName() const override { return currentPresetName; }
    void setCurrentPresetName (const juce::String& name) override { currentPresetName = name; }
    void refreshFileListWidgets() override { ++fileListRefreshes; }
    void refreshPresetLists() override {}
    // A ValueTree copy refers to the same underlying node, so changes made through the returned
    // tree show in widgetTree too.
    juce::ValueTree getWidgetTree() const override { return widgetTree; }
    void notifyHostOfDisplayChange() override { ++displayChanges; }
    // Numbers groups by first appearance: the first name gets 100, the second 101, and a repeated
    // name gets its earlier number. JUCE takes 0 as belonging to no group, so starting at 100
    // keeps clear of it.
    int getRadioGroupId (const juce::String& groupName) override
    {
        if (! radioGroups.contains (groupName))
            radioGroups.set (groupName, 100 + radioGroups.size());
        return (int) radioGroups[groupName];
    }
    int getZoomIndex() const override { return zoomIndex; }
    DialogService& getDialogService() override { return dialogs; }

    juce::Component editorComponent;
    juce::Array<juce::Component*> widgets; // what findWidgetComponent searches
    std::map<juce::String, float> values;
    std::map<juce::String, juce::String> strings;
    std::map<juce::String, std::vector<double>> numbers; // every exact number, in order
    std::vector<juce::Slider*> attachedSliders;
    std::vector<juce::Button*> attachedButtons;
    std::vector<juce::ComboBox*> attachedComboBoxes;
    std::vector<FunctionTableEdit> tableEdits;
    std::map<int, juce::Array<float>> tables;    // what getTableFloats answers
    std::map<int, juce::StringArray> statements; // what getTableStatement answers
    juce::StringArray xyRequests;
    juce::Line<float> lastXYLine;
    std::map<juce::String, juce::Array<float, juce::CriticalSection>> signals; // by signal name
    std::set<juce::String> newSignals;                                         // flags taken by the next poll
    juce::StringArray signalRequests;                                          // "<name> <display type>"
    juce::StringArray dragEvents;
    juce::Font customFont;
    juce::Typeface::Ptr customTypeface;
    juce::String formStyle, lastOpenedDirectory, currentPresetName, consoleText;
    juce::MidiKeyboardState keyboardState;
    juce::ValueTree widgetTree{ "VelmoraWidgetData" };
    juce::NamedValueSet radioGroups;
    int zoomIndex = -1;
    int displayChanges = 0;
    int fileListRefreshes = 0;
    juce::StringArray presetCalls;                      // "save <name> <file>", "remove ...", "restore ..."
    juce::Result presetFileResult = juce::Result::ok(); // what every save and removal answers
    ScriptedDialogs dialogs;
};
