#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "editor/FileListWidget.h"
#include "lookandfeel/VelmoraLookAndFeel2.h"

/** The widget of "combobox" nodes: a drop-down list of items from the node's "text" (optionally in
    submenus), the lines of a text file, the entries of a folder, or the presets of a ".snaps"
    file; or, with "mode" "resize", the zoom list from "50%" to "200%". Its kind is fixed at
    creation:
    - zoom chooser: the host's combo attachment changes the editor's zoom;
    - preset combo box ("fileType" with "snaps"): restores the chosen preset and writes its name
      to the widget's string channel;
    - string combo box ("channelType" "string"): writes the chosen text or file name to "value"
      and to the string channel;
    - numeric combo box: its host parameter follows the chosen position through the attachment.

    Items are numbered by their place in the source (ids can have gaps); "value" is the 1-based
    position of a numeric combo box and the chosen text of the others. Message thread only.
*/
class VelmoraComboBox : public juce::ComboBox,
                        public juce::ValueTree::Listener,
                        public VelmoraWidgetBase,
                        public juce::ComboBox::Listener,
                        public FileListWidget
{
public:
    VelmoraComboBox (juce::ValueTree widgetTree, WidgetHost* owningHost);
    ~VelmoraComboBox() override;

    /** The widget table's entry: preset and string combo boxes listen to themselves, the others
        are attached to their host parameter.
    */
    static std::unique_ptr<juce::Component> create (WidgetHost& owningHost, juce::ValueTree widgetTree);

    /** True when a node makes a combo box that handles its own choices. */
    static bool handlesOwnChoices (juce::ValueTree widgetTree);

    //==============================================================================
    void populateItems (juce::ValueTree widgetNode) override;
    bool listsPresets() const override { return isPresetCombo; }
    void showCurrentPreset (const juce::String& presetName) override;

    juce::String getTooltip() override { return popupText; }
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    /** Restores the selected preset again (the user chose the item that is already selected). */
    void reapplySelectedPreset();

    /** The preset name of an item id; empty for an id without a preset. */
    juce::String getPresetNameForId (int itemId) const;

    //==============================================================================
    juce::String popupText;
    juce::String currentFolderText;
    juce::String fileType;
    juce::ValueTree widgetData;
    juce::File folder;
    juce::StringArray itemTexts, filePaths, presetNames;
    juce::File presetFile;
    bool isZoomChooser = false;
    bool isStringCombo = false;
    bool isPresetCombo = false;
    bool listingWasCut = false; // the folder held more entries than the menu lists
    juce::String valueText;
    VelmoraLookAndFeel2 lookAndFeel;

private:
    void applyColours (juce::ValueTree tree, bool allOfThem);
    void applyJustification (juce::ValueTree tree);
    /** Empties the menu (no change message) and the item texts. */
    void clearItems();
    void populateZoomList (juce::ValueTree tree);
    void populateFromTextFile (juce::ValueTree tree);
    void populateFromTexts (juce::ValueTree tree);
    void populateFromFolder (juce::ValueTree tree);
    void populateFromPresetFile (juce::ValueTree tree);

    /** The folder the node's "currentDir" names, from the working folder. */
    juce::File readFolder (juce::ValueTree tree);

    void selectPresetFromCurrentName (bool atCreation);

    /** Selects the item the node's value names (for a preset combo box, the current preset when it
        is listed), without a change message.
    */
    void showValueItem (juce::ValueTree tree);

    /** The position of the item a string value names (-1 for none); valueText becomes the value,
        or the file name with extension when the value names a file of the folder.
    */
    int locateStringValue (juce::ValueTree tree);
    void applyStringValue (juce::ValueTree tree);
    void attachReapplyAction();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraComboBox)
};
