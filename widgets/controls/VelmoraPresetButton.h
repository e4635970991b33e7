#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"
#include "lookandfeel/PopupMenuLookAndFeel.h"
#include "widgets/controls/PresetMenu.h"

class WidgetHost;

/** The widget of "presetbutton" nodes: a push button that opens a menu of the preset files kept
    in the instrument's user and factory folders (each preset a ".snaps" file of its own, named by
    its file name). The menu saves the current preset, saves it as a new file, shows the user folder
    in the file manager, or restores a listed preset. It handles its own clicks; the chosen file's
    path goes to its string channel. Message thread only.
*/
class VelmoraPresetButton : public juce::TextButton,
                            public juce::ValueTree::Listener,
                            public juce::Button::Listener,
                            public VelmoraWidgetBase
{
public:
    /** Draws the preset menu. */
    using PopupMenuLookAndFeel = ::PopupMenuLookAndFeel;

    VelmoraPresetButton (juce::ValueTree widgetTree, WidgetHost* widgetHost);
    ~VelmoraPresetButton() override;

    /** The factory row's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked (juce::Button* button) override;

    void setColours (juce::ValueTree tree);

    /** Lists the two folders' presets afresh (see createPresetMenu) into presetFiles. */
    juce::PopupMenu createPresetMenu();

    /** What the chosen menu item does: 0 nothing, 1 "Save", 2 "Save As", 3 "Preset Folder", 4 or more
        the listed preset of that id.
    */
    void handleMenuResult (int result);

    /** Opens a folder in the file manager; true when it was started. Tests replace it. */
    std::function<bool (const juce::File&)> revealFolder;

    /** Starts "xdg-open" detached on an existing folder, with the path as its one argument (no
        shell), through the opener the info button uses.
    */
    static bool openFolderInFileManager (const juce::File& folder);

    //==============================================================================
    juce::ValueTree widgetData;
    PresetLocation userLocation, factoryLocation;
    juce::StringArray presetFiles;
    juce::File currentPresetFile;
    bool presetNameAsText = false;
    FlatButtonLookAndFeel flatLookAndFeel;
    PopupMenuLookAndFeel popupMenuLookAndFeel;

private:
    void saveAs();

    /** Saves the current values as the file's preset, named after the file, and shows a failure to
        the person; true when saved. After a failure this widget may be gone.
    */
    bool saveInto (const juce::File& file);
    void restoreListedPreset (int result);
    void showText (const juce::String& buttonText);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraPresetButton)
};
