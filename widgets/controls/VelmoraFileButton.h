#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "editor/VelmoraWidgetBase.h"
#include "lookandfeel/FlatButtonLookAndFeel.h"

class WidgetHost;

/** The widget of "filebutton" nodes: a push button whose "mode" decides what a click does.
    "file", "save" and "directory" ask for a file or folder and write its path to the widget's
    string channel and to the node's "file"; "snapshot"/"preset" saves the current settings as a
    new preset, "named preset"/"named snapshot" under a name the user types, and "remove preset"
    removes the current preset, each in the document's ".snaps" file and never for a preset that a
    preset list protects.

    Dialogs go through the host's dialog service; each runs a modal loop, after which the widget
    checks that it still exists (a reload may have rebuilt the editor). Message thread only.
*/
class VelmoraFileButton : public juce::TextButton,
                          public juce::ValueTree::Listener,
                          public juce::Button::Listener,
                          public VelmoraWidgetBase
{
public:
    VelmoraFileButton (juce::ValueTree widgetTree, WidgetHost* owningHost);
    ~VelmoraFileButton() override;

    static std::unique_ptr<juce::Component> create (WidgetHost& owningHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void buttonClicked (juce::Button* button) override;

    /** Applies the node's four text-button colours. */
    void setColours (juce::ValueTree tree);

    /** Writes the node's "file" to the string channel: the full path when it names a file beside
        the document (or an absolute one), else the text as written; forward slashes in both.
    */
    void sendFilePathToChannel (juce::ValueTree tree);

    static juce::String getPathWithForwardSlashes (const juce::File& file);

    /** True unless a preset list of the processor's widget tree protects the name. */
    bool isPresetUnprotected (const juce::String& presetName) const;

    /** Where the file dialogs start when no remembered folder applies: the node's "currentDir"
        when it exists (relative to the working folder), else that name inside the document's
        folder, else the document's folder.
    */
    juce::File getStartFolder() const;

    juce::ValueTree widgetData;
    juce::String mode;
    juce::String filePatterns;
    FlatButtonLookAndFeel flatLookAndFeel;

private:
    bool usesFileDialog() const;
    void chooseFile (const juce::File& startFolder);
    void removeCurrentPreset (const juce::File& presetFile);

    /** Saves or removes the named preset, refreshes the file lists and shows a failure to the
        person; true when the file changed. After a failure this widget may be gone.
    */
    bool changePresetFile (const juce::File& presetFile, const juce::String& name, bool remove);

    /** Asks for a name and saves under it; false when the user gave none. */
    bool saveNamedPreset (const juce::File& presetFile);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraFileButton)
};
