#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** What the saved state and the presets need of the processor that owns them: the widget tree,
    the folder that anchors relative file names, the engine's string channels and JSON state text,
    the host parameters and the names the editor shows. The processor implements it.
*/
class PluginStateHost
{
public:
    virtual ~PluginStateHost() = default;

    /** The widget tree whose values are saved and restored. */
    virtual juce::ValueTree getStateWidgetTree() = 0;

    /** The folder of the loaded document, against which relative file names resolve. */
    virtual juce::File getStateDocumentFolder() const = 0;

    /** True while an engine exists (compiled or not). */
    virtual bool hasStateEngine() const = 0;

    /** The text of a string channel, at most 4095 bytes; empty without an engine. */
    virtual juce::String readStateStringChannel (const juce::String& channel) = 0;

    /** Writes a string channel of the engine, when there is one. */
    virtual void writeStateStringChannel (const juce::String& channel, const juce::String& text) = 0;

    /** Sets every host parameter of the id to the widget value, each inside a change gesture. */
    virtual void setStateParameters (const juce::String& parameterId, float widgetValue) = 0;

    /** The instrument's JSON state text, when there is one to save. */
    virtual std::optional<juce::String> getStateJsonText() = 0;

    /** Replaces the instrument's JSON state text, for this engine and every later one. */
    virtual void setStateJsonText (const juce::String& text) = 0;

    virtual juce::String getStatePresetName() const = 0;
    virtual void setStatePresetName (const juce::String& name) = 0;

    /** The item id of the form's resize combo box last chosen. */
    virtual void setStateResizeComboIndex (int index) = 0;
};
