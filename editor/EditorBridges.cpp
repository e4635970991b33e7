// The editor's services to its widgets and its reactions to the widgets' controls.

#include "VelmoraPluginEditor.h"

#include "WidgetComponentHelpers.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginProcessor.h"

#include "processor/VelmoraPluginParameter.h"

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

bool isTwoValueSlider (const juce::Slider& slider)
{
    const auto sliderStyle = slider.getSliderStyle();
    return sliderStyle == juce::Slider::TwoValueHorizontal || sliderStyle == juce::Slider::TwoValueVertical;
}

float normalisedValue (const VelmoraPluginParameter& holder, double widgetValue)
{
    return holder.hostParameter->getNormalisableRange().convertTo0to1 ((float) widgetValue);
}

void beginGesture (VelmoraPluginParameter& holder)
{
    holder.gestureInProgress = true;

    if (holder.isAutomatable)
        holder.hostParameter->beginChangeGesture();
}

void endGesture (VelmoraPluginParameter& holder)
{
    holder.gestureInProgress = false;

    if (holder.isAutomatable)
        holder.hostParameter->endChangeGesture();
}

/** Sets the host parameter itself, then tells the host's listeners when it may see the parameter. */
void setHostParameter (VelmoraPluginParameter& holder, float normalised)
{
    holder.hostParameter->setValue (normalised);

    if (holder.isAutomatable)
        holder.hostParameter->sendValueChangedMessageToListeners (normalised);
}

/** Sets the holder's parameter inside a change gesture of its own. */
void setInsideGesture (VelmoraPluginParameter& holder, float normalised)
{
    beginGesture (holder);
    holder.setValue (normalised);
    endGesture (holder);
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

juce::String VelmoraPluginEditor::getCurrentPresetName() const
{
    return processor.currentPresetName;
}

void VelmoraPluginEditor::setCurrentPresetName (const juce::String& name)
{
    processor.currentPresetName = name;
}

//==============================================================================
VelmoraPluginParameter* VelmoraPluginEditor::getParameterForComponent (const juce::String& name) const
{
    return processor.findPluginParameter (name);
}

void VelmoraPluginEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == nullptr)
        return;

    if (! isTwoValueSlider (*slider))
    {
        if (auto* holder = getParameterForComponent (slider->getName()))
            holder->setValue (normalisedValue (*holder, slider->getValue()));

        return;
    }

    if (auto* minimum = getParameterForComponent (slider->getName() + "_min"))
        setHostParameter (*minimum, normalisedValue (*minimum, slider->getMinValue()));

    if (auto* maximum = getParameterForComponent (slider->getName() + "_max"))
        setHostParameter (*maximum, normalisedValue (*maximum, slider->getMaxValue()));
}

void VelmoraPluginEditor::forEachTwoValueHolder (const juce::Slider& slider,
                                                 const std::function<void (VelmoraPluginParameter&)>& action) const
{
    for (const auto* suffix : { "_min", "_max" })
        if (auto* holder = getParameterForComponent (slider.getName() + suffix))
            action (*holder);
}

void VelmoraPluginEditor::sliderDragStarted (juce::Slider* slider)
{
    if (slider == nullptr)
        return;

    if (isTwoValueSlider (*slider))
    {
        forEachTwoValueHolder (*slider, beginGesture);
        return;
    }

    auto* holder = getParameterForComponent (slider->getName());

    if (holder == nullptr)
        return;

    // Live keeps a slider's gesture open after the drag; the next drag closes it first.
    if (pluginHostType.isAbletonLive() && holder->gestureInProgress)
        endGesture (*holder);

    beginGesture (*holder);
}

void VelmoraPluginEditor::sliderDragEnded (juce::Slider* slider)
{
    if (slider == nullptr || processor.getCsound() == nullptr)
        return;

    if (isTwoValueSlider (*slider))
    {
        forEachTwoValueHolder (*slider, endGesture);
        return;
    }

    if (auto* holder = getParameterForComponent (slider->getName()); holder != nullptr && ! pluginHostType.isAbletonLive())
        endGesture (*holder);
}

void VelmoraPluginEditor::setParameterFromButton (juce::Button* button, bool state)
{
    auto* holder = getParameterForComponent (button->getName());

    if (holder == nullptr)
        return;

    beginGesture (*holder);
    setHostParameter (*holder, state ? 1.0f : 0.0f);
    endGesture (*holder);
}

void VelmoraPluginEditor::buttonClicked (juce::Button* button)
{
    if (button == nullptr)
        return;

    // The factory makes the button classes from these type words, so the node's type tells the class.
    auto node = findWidgetTree (processor.widgetTree, button->getName(), false);
    const auto type = getWidgetStringProperty (node, VelmoraIds::type);
    const bool state = button->getToggleState();

    const auto showStateText = [button, state]
    {
        if (auto* base = dynamic_cast<VelmoraWidgetBase*> (button); base != nullptr && ! base->texts.isEmpty())
            button->setButtonText (base->texts[state ? 1 : 0]);
    };

    if (type == VelmoraTypes::button)
    {
        showStateText();

        if (truncateToInt (getWidgetNumberProperty (node, VelmoraIds::latched)) == 1)
            setParameterFromButton (button, state);
    }
    else if (type == VelmoraTypes::checkbox)
    {
        showStateText();
        setParameterFromButton (button, state);
    }
    else if (type == VelmoraTypes::optionbutton)
    {
        const auto current = truncateToInt (getWidgetNumberProperty (node, VelmoraIds::value));
        const auto items = getWidgetProperty (node, VelmoraIds::text);
        const auto count = items.isArray() ? items.size() : 0;
        const auto next = current < count - 1 ? current + 1 : 0;

        if (auto* holder = getParameterForComponent (button->getName()))
            setInsideGesture (*holder, normalisedValue (*holder, next));
    }
}

void VelmoraPluginEditor::buttonStateChanged (juce::Button* button)
{
    if (button == nullptr)
        return;

    auto node = findWidgetTree (processor.widgetTree, button->getName(), false);

    if (getWidgetStringProperty (node, VelmoraIds::type) == VelmoraTypes::button && truncateToInt (getWidgetNumberProperty (node, VelmoraIds::latched)) == 0)
        setParameterFromButton (button, button->isMouseButtonDown (false));
}

void VelmoraPluginEditor::comboBoxChanged (juce::ComboBox* comboBox)
{
    if (comboBox == nullptr)
        return;

    auto node = getValueTreeForComponent (comboBox->getName());
    auto* holder = getParameterForComponent (comboBox->getName());

    if (holder == nullptr)
        return;

    const auto selectedIndex = comboBox->getSelectedItemIndex();

    if (getWidgetStringProperty (node, VelmoraIds::mode) != "resize")
    {
        const auto range = truncateToInt (getWidgetNumberProperty (node, VelmoraIds::comborange));
        const auto index = getWidgetStringProperty (node, VelmoraIds::fileType).contains ("snaps")
                               ? selectedIndex
                               : juce::jmin (range, selectedIndex + 1);
        setInsideGesture (*holder, normalisedValue (*holder, index));
        return;
    }

    if (selectedIndex != -1)
    {
        setWidgetNumberProperty (node, VelmoraIds::value, (float) (selectedIndex + 1));
        setZoomFactor (comboBox->getSelectedId());
    }
}
