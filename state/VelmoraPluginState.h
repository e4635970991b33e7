#pragma once

#include "PluginStateHost.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The processor's saved state and presets: the state block the host keeps between runs (all
    widget values and the instrument's JSON text, as one XML element in JUCE's binary framing) and
    the named presets of ".snaps" files. Message thread only.

    Each value is an attribute named after its channel; a channel whose name an attribute cannot
    carry (spaces, punctuation, non-ASCII) is a child element "CHANNEL" with the attributes "name"
    and "value" instead, so any channel name saves and restores.

    A widget with two channels (a range or an XY pad) is saved under both channel names and reads
    each value back from the entry of its own channel, so no other widget's entry is ever taken.
    Damaged input (a state block, a preset file) changes nothing and is reported in the result.
*/
class VelmoraPluginState
{
public:
    explicit VelmoraPluginState (PluginStateHost& host);

    //==============================================================================
    /** The element "VELMORA_PRESETS" holding the state; the tag name does not change it. */
    std::unique_ptr<juce::XmlElement> savePluginState (const juce::String& tagName = "VELMORA_PRESETS");

    /** Applies a state element to the widget tree, host parameters and JSON text; nothing for null. */
    juce::Result restorePluginState (const juce::XmlElement* state);

    /** The state element in JUCE's binary framing ("VC2!", length, XML text, a zero byte). */
    void getStateInformation (juce::MemoryBlock& destination);

    /** Decodes a state block as JUCE's framing gives it; fails for a short block, a wrong magic or
        length, text that is not UTF-8, nested too deeply or not XML.
    */
    static juce::Result decodeStateBlock (const void* data, int sizeInBytes, std::unique_ptr<juce::XmlElement>& element);

    /** The most deeply nested elements a state block may hold. */
    static constexpr int maxStateNesting = 32;

    //==============================================================================
    /** Saves the current widget values as the named preset of the file, or removes that preset.
        An empty name becomes the smallest "Preset n" the file does not hold yet, which the caller's
        string receives. A file that cannot be read as presets is left as it is.
    */
    juce::Result savePreset (juce::String& presetName, const juce::String& presetFile, bool remove);

    /** Gives a preset of the file a new name in its place; fails when the old name is missing or
        the new one is taken.
    */
    juce::Result renamePreset (const juce::String& oldName, const juce::String& newName, const juce::String& presetFile);

    /** Applies the named preset of the file. A damaged file or preset changes nothing; a name the
        file does not hold changes only the current preset name.
    */
    juce::Result restorePreset (const juce::String& presetName, const juce::String& presetFile);

private:
    PluginStateHost& host;

    JUCE_DECLARE_NON_COPYABLE (VelmoraPluginState)
};
