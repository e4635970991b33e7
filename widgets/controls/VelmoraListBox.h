#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/FileListWidget.h"
#include "editor/VelmoraWidgetBase.h"

class WidgetHost;

/** The widget of "listbox" nodes: a scrolling list of 20-pixel rows whose items come from its
    "text" list, a text file, a folder or a ".snaps" preset file. Choosing a row, with one click or a
    double click as "numberOfClicks" says, writes the row's number (from 1) to its control channel;
    a "string" list stores the row's text or file path as its "value", which reaches its string
    channel; a preset list restores the chosen preset. No host parameter. Message thread only.
*/
class VelmoraListBox : public juce::Component,
                       public juce::ListBoxModel,
                       public juce::ValueTree::Listener,
                       public VelmoraWidgetBase,
                       public FileListWidget
{
public:
    VelmoraListBox (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraListBox() override;

    /** The factory row's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void resized() override;

    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void selectedRowsChanged (int) override {}

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Reads the rows again from the node's source and applies "align". */
    void populateItems (juce::ValueTree tree) override;
    bool listsPresets() const override { return isPresetList; }
    void showCurrentPreset (const juce::String& presetName) override;

    /** The row action: restore the preset, write the row's number, or store the row's text or path. */
    void chooseRow (int row);

    /** The preset file of a preset list. */
    juce::File getPresetFile() const;

    /** True for the last row of a cut folder listing, which says that the list was cut. */
    bool isCutMarkerRow (int row) const;

    //==============================================================================
    juce::Font font;
    juce::ValueTree widgetData;
    juce::String fileType;
    juce::String currentFolderText;
    juce::String colour, highlightColour, fontColour;
    juce::Justification justification{ juce::Justification::centred };
    juce::LookAndFeel_V4 lookAndFeel;
    juce::File folder;
    juce::StringArray itemTexts, filePaths, presetNames;
    bool isStringList = false;
    bool isPresetList = false;
    bool listingWasCut = false; // the folder held more entries than the rows list
    juce::String valueText;
    juce::ListBox listBox;
    int numberOfClicks = 1;

private:
    /** True (and the row deselected) for the cut marker's row, which no click chooses. */
    bool refusesRow (int row);

    /** Selects the row a numeric value names (from 1). */
    void showValueRow (juce::ValueTree tree);

    /** Selects the row whose path or text a string list's value holds, or none; writes nothing. */
    void showStringValueRow (juce::ValueTree tree);
    void readColours (juce::ValueTree tree);
    void applyStringValue (juce::ValueTree tree);
    void readFolderEntries (juce::ValueTree tree);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraListBox)
};
