// The editor's services to its widgets and its reactions to the widgets' controls.

#include "VelmoraPluginEditor.h"

#include "ButtonParameterAttachment.h"
#include "ComboBoxParameterAttachment.h"
#include "FileListWidget.h"
#include "SliderParameterAttachment.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"
#include "processor/VelmoraPluginProcessor.h"

namespace
{
/** The attachment of a control, or null for a control that no widget attached. */
template <typename Control, typename Attachment>
Attachment* findAttachment (const std::map<const Control*, std::unique_ptr<Attachment>>& attachments, const Control* control)
{
    // The control serves only as an address here and is not dereferenced. Unlike operator[], find
    // adds no entry for an unknown control.
    const auto found = attachments.find (control);
    return found != attachments.end() ? found->second.get() : nullptr;
}

/** Keeps the control's attachment until the control is deleted or the map is cleared. */
template <typename Control, typename Attachment>
void keepAttachment (std::map<const Control*, std::unique_ptr<Attachment>>& attachments, const Control& control, std::unique_ptr<Attachment> attachment)
{
    // The callback holds a reference to the map, so the map must outlive its attachments. The key
    // is a copy of the pointer, which is enough to erase the entry while the control is being
    // destroyed.
    attachment->onControlDeleted = [&attachments, key = &control]
    { attachments.erase (key); };
    // Attaching the same control again replaces its entry and destroys the earlier attachment,
    // which then stops listening to the control.
    attachments[&control] = std::move (attachment);
}
} // namespace

//==============================================================================
Csound* VelmoraPluginEditor::getCompiledEngine() const noexcept
{
    // One null covers both a failed compile and a missing engine, so callers have a single pointer
    // to test.
    return processor.csdCompiledWithoutError() ? processor.getCsound() : nullptr;
}

bool VelmoraPluginEditor::csdCompiledWithoutError() const noexcept
{
    return processor.csdCompiledWithoutError();
}

void VelmoraPluginEditor::sendStringToChannel (const juce::String& channelName, const juce::String& textToSend)
{
    // Without a compiled engine the text is dropped, not queued. The cast is there because
    // Csound's method takes a non-const char pointer.
    if (auto* engine = getCompiledEngine())
        engine->SetStringChannel (channelName.toRawUTF8(), const_cast<char*> (textToSend.toRawUTF8()));
}

void VelmoraPluginEditor::sendValueToChannel (const juce::String& channelName, float valueToSend)
{
    // Widening keeps the float's rounding: 0.1f arrives as about 0.100000001. Callers that need
    // full double precision use sendNumberToChannel.
    sendNumberToChannel (channelName, (double) valueToSend);
}

void VelmoraPluginEditor::sendNumberToChannel (const juce::String& channelName, double valueToSend)
{
    if (auto* engine = getCompiledEngine())
        engine->SetControlChannel (channelName.toRawUTF8(), valueToSend);
}

juce::StringArray VelmoraPluginEditor::getTableStatement (int tableNumber)
{
    if (getCompiledEngine() == nullptr)
        return {};

    return processor.getTableStatement (tableNumber);
}

juce::Array<float, juce::CriticalSection> VelmoraPluginEditor::getTableFloats (int tableNumber)
{
    if (getCompiledEngine() == nullptr)
        return {};

    return processor.readTableValues (tableNumber);
}

juce::Array<float, juce::CriticalSection> VelmoraPluginEditor::updateFunctionTable (const FunctionTableEdit& edit)
{
    // This array starts empty and is handed to the processor as its last argument; what it holds
    // after that call is the result.
    juce::Array<float, juce::CriticalSection> values;
    juce::Array<double> handles;

    for (const auto value : edit.handleValues)
        handles.add (value);

    // Needs only an engine, not a successful compile.
    processor.updateFunctionTable (edit.tableNumber, edit.tableSize, edit.genNumber, handles, values);
    return values;
}

juce::String VelmoraPluginEditor::getCsoundOutput()
{
    return processor.collectConsoleMessages();
}

bool VelmoraPluginEditor::shouldUpdateSignalDisplay (const juce::String& variableName)
{
    return processor.consumeSignalUpdateFlag (variableName);
}

juce::Array<float, juce::CriticalSection> VelmoraPluginEditor::getSignalArray (const juce::String& variableName, const juce::String& displayType)
{
    // The caller gets an empty array when there is no compiled engine, so it must cope with having
    // no samples.
    if (getCompiledEngine() == nullptr)
        return {};

    return processor.findSignalDisplay (variableName, displayType).samples;
}

void VelmoraPluginEditor::createSequencerMatrix (int columns, int rows, const juce::String& matrixName)
{
    // The two counts change places on the way: 16 columns and 4 rows are passed on as 4, 16. The
    // cell method below keeps column before row.
    if (getCompiledEngine() != nullptr)
        processor.createSequencerMatrix (rows, columns, matrixName);
}

void VelmoraPluginEditor::setSequencerMatrixCell (int column, int row, const juce::String& matrixName, const juce::String& text)
{
    if (getCompiledEngine() != nullptr)
        processor.setSequencerMatrixCell (column, row, matrixName, text);
}

juce::MidiKeyboardState& VelmoraPluginEditor::getKeyboardState()
{
    return processor.getKeyboardState();
}

void VelmoraPluginEditor::addXYAutomator (juce::Component& pad, juce::ValueTree padNode)
{
    // The pad is passed twice, as component and as listener. A pad that is no ChangeListener gets
    // no automator.
    if (auto* listener = dynamic_cast<juce::ChangeListener*> (&pad))
        processor.addXYAutomator (pad, *listener, padNode);
}

void VelmoraPluginEditor::enableXYAutomator (const juce::String& padName, bool enable, juce::Line<float> dragLine)
{
    processor.enableXYAutomator (padName, enable, dragLine);
}

void VelmoraPluginEditor::restorePreset (const juce::String& presetName, const juce::String& presetFile)
{
    // This method returns nothing, so the log is the only place where a failure shows.
    if (const auto result = processor.restorePreset (presetName, presetFile); result.failed())
        juce::Logger::writeToLog ("The preset \"" + presetName + "\" was not recalled: " + result.getErrorMessage());
}

juce::Result VelmoraPluginEditor::savePreset (const juce::String& presetName, const juce::String& presetFile, bool remove)
{
    // The processor works with this copy, and the log message names the copy, not the caller's
    // string.
    auto name = presetName;
    const auto result = processor.savePreset (name, presetFile, remove);

    if (result.failed())
        juce::Logger::writeToLog ("The preset \"" + name + "\" was not " + (remove ? "removed: " : "saved: ") + result.getErrorMessage());

    return result;
}

juce::String VelmoraPluginEditor::getCurrentPresetName() const
{
    return processor.getCurrentPresetName();
}

void VelmoraPluginEditor::setCurrentPresetName (const juce::String& name)
{
    processor.setCurrentPresetName (name);
}

void VelmoraPluginEditor::refreshListWidgets (bool refill)
{
    // A ValueTree is a handle to shared data, so this local one sees children that are added or
    // removed during the loop.
    auto tree = processor.getWidgetTree();

    // A refill may change the tree, so the count is read again every round.
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = tree.getChild (i);

        if (WidgetTypes::getTraits (getWidgetStringProperty (child, VelmoraIds::type)).channelKind != WidgetTypes::ChannelKind::listItem)
            continue;

        // The cast gives null both when no component has the name and when the component found is
        // no file list; such nodes are skipped.
        auto* list = dynamic_cast<FileListWidget*> (findComponentByName (getWidgetStringProperty (child, VelmoraIds::name)));

        if (list == nullptr)
            continue;

        // Lists without a file type do not take their items from files, so a refill leaves them
        // alone.
        if (refill && getWidgetProperty (child, VelmoraIds::fileType).toString().isNotEmpty())
            list->populateItems (child);

        // This follows the refill so that the current preset is shown among the new items. It also
        // runs without a refill, which is all that refreshPresetLists needs.
        if (list->listsPresets())
            list->showCurrentPreset (processor.getCurrentPresetName());
    }
}

void VelmoraPluginEditor::refreshFileListWidgets()
{
    refreshListWidgets (true);
}

void VelmoraPluginEditor::refreshPresetLists()
{
    refreshListWidgets (false);
}

juce::ValueTree VelmoraPluginEditor::getWidgetTree() const
{
    return processor.getWidgetTree();
}

void VelmoraPluginEditor::notifyHostOfDisplayChange()
{
    processor.updateHostDisplay();
}

int VelmoraPluginEditor::getRadioGroupId (const juce::String& groupName)
{
    // Ids are given out in order of first use: the first group gets 100, the second 101, and
    // asking for the first again returns 100. They must not be 0, which JUCE takes as no group.
    // Removing single entries would let a later group receive an id already in use.
    if (! radioGroups.contains (groupName))
        radioGroups.set (groupName, 100 + radioGroups.size());

    return (int) radioGroups[groupName];
}

int VelmoraPluginEditor::getZoomIndex() const
{
    return processor.getResizeComboIndex();
}

DialogService& VelmoraPluginEditor::getDialogService()
{
    // A set override takes the place of the editor's own service for every dialog requested
    // through here.
    return dialogServiceOverride != nullptr ? *dialogServiceOverride : dialogService;
}

//==============================================================================
void VelmoraPluginEditor::attachSlider (juce::Slider& slider, juce::ValueTree)
{
    // The attachment is stored before the editor starts to listen, so the slider's callbacks find
    // it in the map. The editor is the listener for all attached controls and hands each event to
    // the attachment of its sender.
    keepAttachment (sliderAttachments, slider, std::make_unique<SliderParameterAttachment> (processor, slider, pluginHostType.isAbletonLive()));
    slider.addListener (this);
}

void VelmoraPluginEditor::attachButton (juce::Button& button, juce::ValueTree widgetNode)
{
    // The widget type is read only here. The attachment keeps the resulting behaviour, so a later
    // change of the node's type would not reach it.
    const auto& traits = WidgetTypes::getTraits (getWidgetStringProperty (widgetNode, VelmoraIds::type));
    keepAttachment (buttonAttachments, button, std::make_unique<ButtonParameterAttachment> (processor, button, traits.editorControl));
    button.addListener (this);
}

void VelmoraPluginEditor::attachComboBox (juce::ComboBox& comboBox, juce::ValueTree)
{
    // The callback captures the editor, which is sound only because the editor's own map holds the
    // attachment. It receives the id of the chosen item, not its index.
    keepAttachment (comboBoxAttachments, comboBox, std::make_unique<ComboBoxParameterAttachment> (processor, comboBox, [this] (int zoomIndex)
                                                                                                  { setZoomFactor (zoomIndex); }));
    comboBox.addListener (this);
}

void VelmoraPluginEditor::sliderValueChanged (juce::Slider* slider)
{
    // Sliders without an attachment are ignored; the same holds for the other control callbacks
    // below.
    if (auto* attachment = findAttachment (sliderAttachments, slider))
        attachment->valueChanged();
}

void VelmoraPluginEditor::sliderDragStarted (juce::Slider* slider)
{
    // Start and end of a drag arrive as separate events, with value changes possibly in between,
    // so the attachment has to live through the whole drag.
    if (auto* attachment = findAttachment (sliderAttachments, slider))
        attachment->dragStarted();
}

void VelmoraPluginEditor::sliderDragEnded (juce::Slider* slider)
{
    if (auto* attachment = findAttachment (sliderAttachments, slider))
        attachment->dragEnded();
}

void VelmoraPluginEditor::buttonClicked (juce::Button* button)
{
    if (auto* attachment = findAttachment (buttonAttachments, button))
        attachment->clicked();
}

void VelmoraPluginEditor::buttonStateChanged (juce::Button* button)
{
    // JUCE also reports changes such as the mouse entering or leaving, so this runs more often
    // than buttonClicked.
    if (auto* attachment = findAttachment (buttonAttachments, button))
        attachment->stateChanged();
}

void VelmoraPluginEditor::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (auto* attachment = findAttachment (comboBoxAttachments, comboBox))
        attachment->changed();
}
