#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class DialogService;

/** A function-table view's edited handles, as the table widget hands them to its host. */
struct FunctionTableEdit
{
    int tableNumber = 0;
    int tableSize = 0;
    int genNumber = 0;                // as the table statement writes it: negative when not normalised
    std::vector<double> handleValues; // the view's handle p-fields
};

/** The services of the editor that widgets use, and the only way widgets reach the editor, the
    processor or the engine. The editor implements it; tests pass a small fake.

    Message thread only. Services that need the engine do nothing, or return an empty result, unless
    the document compiled.
*/
class WidgetHost
{
public:
    virtual ~WidgetHost() = default;

    //==============================================================================
    // Channels.
    virtual void sendValueToChannel (const juce::String& channelName, float value) = 0;
    virtual void sendStringToChannel (const juce::String& channelName, const juce::String& text) = 0;

    /** Writes the number exactly (sample positions pass 2^24, where floats stop counting). */
    virtual void sendNumberToChannel (const juce::String& channelName, double value) = 0;

    //==============================================================================
    // The editor itself and the widgets in it.

    /** The component that value bubbles and other floating helpers become children of. */
    virtual juce::Component* getEditorComponent() = 0;

    /** The first widget component whose name equals the name exactly, or null. */
    virtual juce::Component* findWidgetComponent (const juce::String& name) const = 0;

    /** The font that the form's typeface gives. */
    virtual juce::Font getCustomFont() const = 0;

    /** The typeface of the form's font file, read once by the editor and shared by every widget that
        draws with it; null when the form names no existing font file.
    */
    virtual juce::Typeface::Ptr getCustomTypeface() const = 0;

    /** The form's "style". */
    virtual juce::String getFormStyle() const = 0;

    /** The folder the file buttons last opened, shared by all of them. */
    virtual juce::String getLastOpenedDirectory() const = 0;
    virtual void setLastOpenedDirectory (const juce::String& folder) = 0;

    //==============================================================================
    // Host parameters: a widget connects its JUCE control once, and the editor moves the host
    // parameter named like the control from then on (the control's name is the widget's "name").
    virtual void attachSlider (juce::Slider& slider, juce::ValueTree widgetNode) = 0;
    virtual void attachButton (juce::Button& button, juce::ValueTree widgetNode) = 0;
    virtual void attachComboBox (juce::ComboBox& comboBox, juce::ValueTree widgetNode) = 0;

    /** A drag that the widget runs itself (an image thumb) begins or ends a change gesture. */
    virtual void beginSliderDrag (juce::Slider& slider) = 0;
    virtual void endSliderDrag (juce::Slider& slider) = 0;

    //==============================================================================
    // Engine services.

    /** The engine's messages since the last call. */
    virtual juce::String getCsoundOutput() = 0;

    /** The table's statement: an empty array when not compiled; one empty element for a table the
        engine does not know; else that element, the table number, "0", the length and the GEN
        arguments.
    */
    virtual juce::StringArray getTableStatement (int tableNumber) = 0;
    virtual juce::Array<float, juce::CriticalSection> getTableFloats (int tableNumber) = 0;

    /** Regenerates the view's table from its handles; the new values for the view, empty when
        nothing was generated.
    */
    virtual juce::Array<float, juce::CriticalSection> updateFunctionTable (const FunctionTableEdit& edit) = 0;

    virtual bool shouldUpdateSignalDisplay (const juce::String& variableName) = 0;
    virtual juce::Array<float, juce::CriticalSection> getSignalArray (const juce::String& variableName,
                                                                      const juce::String& displayType) = 0;

    virtual void createSequencerMatrix (int columns, int rows, const juce::String& matrixName) = 0;
    virtual void setSequencerMatrixCell (int column, int row, const juce::String& matrixName, const juce::String& text) = 0;

    /** The state that on-screen keyboards show and play. */
    virtual juce::MidiKeyboardState& getKeyboardState() = 0;

    //==============================================================================
    // XY pad automation.
    virtual void addXYAutomator (juce::Component& pad, juce::ValueTree padNode) = 0;
    virtual void enableXYAutomator (const juce::String& padName, bool enable, juce::Line<float> dragLine) = 0;

    //==============================================================================
    // Presets and file lists.
    virtual void restorePreset (const juce::String& presetName, const juce::String& presetFile) = 0;

    /** Saves the current values as the named preset of the file, or removes that preset; fails,
        with the reason, when the file was left as it was.
    */
    virtual juce::Result savePreset (const juce::String& presetName, const juce::String& presetFile, bool remove) = 0;
    virtual juce::String getCurrentPresetName() const = 0;
    virtual void setCurrentPresetName (const juce::String& name) = 0;

    /** Refills the combo and list boxes that list files, and shows the current preset in those
        that list presets.
    */
    virtual void refreshFileListWidgets() = 0;

    /** Shows the current preset in the combo and list boxes that list presets, after a preset was
        saved, removed or recalled.
    */
    virtual void refreshPresetLists() = 0;

    /** The processor's widget tree, read by widgets that look at other widgets (preset protection). */
    virtual juce::ValueTree getWidgetTree() const = 0;

    /** Tells the host program that the plug-in's display (presets, parameters) changed. */
    virtual void notifyHostOfDisplayChange() = 0;

    //==============================================================================
    // Buttons, zoom and dialogs.

    /** The radio-group id of a group name, the same for every widget naming it: the first name the
        editor hears of gets 100, the next 101, and so on.
    */
    virtual int getRadioGroupId (const juce::String& groupName) = 0;

    /** The zoom item (1 to 7) the processor holds, or -1 when none was chosen. */
    virtual int getZoomIndex() const = 0;

    /** The file choosers, prompts and alerts (tests answer them themselves). */
    virtual DialogService& getDialogService() = 0;
};
