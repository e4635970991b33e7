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

#include <locale>
#include <sstream>

namespace
{
/** A number as a default-formatted stream writes it (six significant digits), in the classic locale. */
juce::String numberText (double number)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << number;
    return stream.str();
}

/** The attachment of a control, or null for a control that no widget attached. */
template <typename Control, typename Attachment>
Attachment* findAttachment (const std::map<const Control*, std::unique_ptr<Attachment>>& attachments, const Control* control)
{
    const auto found = attachments.find (control);
    return found != attachments.end() ? found->second.get() : nullptr;
}
} // namespace

//==============================================================================
Csound* VelmoraPluginEditor::getCompiledEngine() const noexcept
{
    return processor.csdCompiledWithoutError() ? processor.getCsound() : nullptr;
}

bool VelmoraPluginEditor::csdCompiledWithoutError() const noexcept
{
    return processor.csdCompiledWithoutError();
}

void VelmoraPluginEditor::sendStringToChannel (const juce::String& channelName, const juce::String& textToSend)
{
    if (auto* engine = getCompiledEngine())
        engine->SetStringChannel (channelName.toRawUTF8(), const_cast<char*> (textToSend.toRawUTF8()));
}

void VelmoraPluginEditor::sendValueToChannel (const juce::String& channelName, float valueToSend)
{
    if (auto* engine = getCompiledEngine())
        engine->SetControlChannel (channelName.toRawUTF8(), (double) valueToSend);
}

juce::StringArray VelmoraPluginEditor::getTableStatement (int tableNumber)
{
    auto* engine = getCompiledEngine();

    if (engine == nullptr)
        return {};

    juce::StringArray statement{ juce::String() };

    // The audio thread may be changing the engine's table list while it performs.
    const juce::ScopedLock callbackLock (processor.getCallbackLock());

    MYFLT* arguments = nullptr;
    const auto argumentCount = csoundGetTableArgs (engine->GetCsound(), &arguments, tableNumber);

    if (argumentCount < 0)
        return statement;

    MYFLT* values = nullptr;
    statement.add (juce::String (tableNumber));
    statement.add ("0");
    statement.add (juce::String (engine->GetTable (values, tableNumber)));

    if (argumentCount == 0 || arguments == nullptr)
        statement.add ("1");
    else
        for (int i = 0; i < argumentCount; ++i)
            statement.add (numberText ((double) arguments[i]));

    return statement;
}

juce::Array<float, juce::CriticalSection> VelmoraPluginEditor::getTableFloats (int)
{
    // The processor's table reading is still to come; until then no table has values.
    return {};
}

juce::Array<float, juce::CriticalSection> VelmoraPluginEditor::updateFunctionTable (const FunctionTableEdit&)
{
    // The table generation the table widget asks for is still to come; nothing is generated.
    return {};
}

juce::String VelmoraPluginEditor::getCsoundOutput()
{
    // The processor's console collection is still to come; until then there is no text.
    return {};
}

bool VelmoraPluginEditor::shouldUpdateSignalDisplay (const juce::String&)
{
    // The processor's signal records are still to come; no signal has new data.
    return false;
}

juce::Array<float, juce::CriticalSection> VelmoraPluginEditor::getSignalArray (const juce::String&, const juce::String&)
{
    // The processor's signal records are still to come; no signal has samples.
    return {};
}

void VelmoraPluginEditor::createSequencerMatrix (int, int, const juce::String&)
{
    // The processor's sequencer matrices are still to come; nothing keeps the matrix.
}

void VelmoraPluginEditor::setSequencerMatrixCell (int, int, const juce::String&, const juce::String&)
{
    // The processor's sequencer matrices are still to come; nothing keeps the cell.
}

juce::MidiKeyboardState& VelmoraPluginEditor::getKeyboardState()
{
    return processor.keyboardState;
}

void VelmoraPluginEditor::addXYAutomator (juce::Component&, juce::ValueTree)
{
    // The processor's XY automators are still to come; a pad stays where it is released.
}

void VelmoraPluginEditor::enableXYAutomator (const juce::String&, bool, juce::Line<float>)
{
    // The processor's XY automators are still to come; there is none to start or stop.
}

void VelmoraPluginEditor::restorePreset (const juce::String&, const juce::String&)
{
    // The processor's presets are still to come; nothing is recalled.
}

void VelmoraPluginEditor::savePreset (const juce::String&, const juce::String&, bool)
{
    // The processor's presets are still to come; nothing is written.
}

juce::String VelmoraPluginEditor::getCurrentPresetName() const
{
    return processor.currentPresetName;
}

void VelmoraPluginEditor::setCurrentPresetName (const juce::String& name)
{
    processor.currentPresetName = name;
}

void VelmoraPluginEditor::refreshListWidgets (bool refill)
{
    auto tree = processor.getWidgetTree();

    // A refill may change the tree, so the count is read again every round.
    for (int i = 0; i < tree.getNumChildren(); ++i)
    {
        auto child = tree.getChild (i);

        if (WidgetTypes::getTraits (getWidgetStringProperty (child, VelmoraIds::type)).channelKind != WidgetTypes::ChannelKind::listItem)
            continue;

        auto* list = dynamic_cast<FileListWidget*> (findComponentByName (getWidgetStringProperty (child, VelmoraIds::name)));

        if (list == nullptr)
            continue;

        if (refill && getWidgetProperty (child, VelmoraIds::fileType).toString().isNotEmpty())
            list->populateItems (child);

        if (list->listsPresets())
            list->showCurrentPreset (processor.currentPresetName);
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

//==============================================================================
void VelmoraPluginEditor::attachSlider (juce::Slider& slider, juce::ValueTree)
{
    sliderAttachments[&slider] = std::make_unique<SliderParameterAttachment> (processor, slider, pluginHostType.isAbletonLive());
    slider.addListener (this);
}

void VelmoraPluginEditor::attachButton (juce::Button& button, juce::ValueTree widgetNode)
{
    const auto& traits = WidgetTypes::getTraits (getWidgetStringProperty (widgetNode, VelmoraIds::type));
    buttonAttachments[&button] = std::make_unique<ButtonParameterAttachment> (processor, button, traits.editorControl);
    button.addListener (this);
}

void VelmoraPluginEditor::attachComboBox (juce::ComboBox& comboBox, juce::ValueTree)
{
    comboBoxAttachments[&comboBox] = std::make_unique<ComboBoxParameterAttachment> (processor, comboBox, [this] (int zoomIndex)
                                                                                    { setZoomFactor (zoomIndex); });
    comboBox.addListener (this);
}

void VelmoraPluginEditor::sliderValueChanged (juce::Slider* slider)
{
    if (auto* attachment = findAttachment (sliderAttachments, slider))
        attachment->valueChanged();
}

void VelmoraPluginEditor::sliderDragStarted (juce::Slider* slider)
{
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
    if (auto* attachment = findAttachment (buttonAttachments, button))
        attachment->stateChanged();
}

void VelmoraPluginEditor::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (auto* attachment = findAttachment (comboBoxAttachments, comboBox))
        attachment->changed();
}
