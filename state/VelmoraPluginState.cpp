/*
 * Saves the widget tree's values as XML for the plugin host or as one preset in a JSON file, and
 * restores them from either. Both saves take their values from collectValues, which walks the tree
 * and picks the properties to keep by widget type. Both restores turn their source into a list of
 * RestoredValue and pass it to applyValues twice, first as a check and then to apply it, so one
 * bad number is refused before a widget changes. A binary state block goes through
 * decodeStateBlock first, and the element it gives is what restorePluginState takes.
 */
#include "VelmoraPluginState.h"

#include "PresetFile.h"

#include "model/IdentifierArguments.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "model/XmlParsing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace
{
// Presets leave this channel out. On restore its whole number also goes to the host as the resize
// choice.
const juce::String resizeComboChannel{ "PluginResizerCombBox" };
const juce::String presetComboChannel{ "PRESET_COMBOBOX" };
// Special in the plugin state alone; in a preset an entry of this name is looked up like an
// ordinary channel.
const juce::String jsonStateAttribute{ "velmoraJSONData" };

// A channel whose name no attribute can carry is saved in an element of its own, name and value
// both as attribute values, which hold any text.
const juce::Identifier channelEntryTag{ "CHANNEL" };
const juce::Identifier channelEntryName{ "name" };
const juce::Identifier channelEntryValue{ "value" };

/** True for a name that XML writes and reads back unchanged as an attribute name: an XML name of
    ASCII characters. JUCE writes any name as it is, and whether its parser takes a non-ASCII letter
    depends on the C library's locale, so only these names are safe as attributes.
*/
bool canBeAttributeName (const juce::String& name)
{
    const auto isLetter = [] (juce::juce_wchar c)
    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto startsName = [&isLetter] (juce::juce_wchar c)
    { return isLetter (c) || c == '_' || c == ':'; };

    // An empty name fails on its terminating null, so the loop below does not step past the end.
    // "gain.1" passes, while "1gain" and "my gain" are refused and end up in a CHANNEL element.
    auto p = name.getCharPointer();

    if (! startsName (*p))
        return false;

    while (! (++p).isEmpty())
        if (! (startsName (*p) || (*p >= '0' && *p <= '9') || *p == '-' || *p == '.'))
            return false;

    return true;
}

/** Sets a text or number value as JUCE writes it: numbers as a double attribute. */
void setValueAttribute (juce::XmlElement& element, const juce::Identifier& name, const juce::var& value)
{
    if (value.isString())
        element.setAttribute (name, value.toString());
    else
        element.setAttribute (name, (double) value);
}

/** What a widget node says about how its value is kept. */
struct WidgetFacts
{
    explicit WidgetFacts (const juce::ValueTree& node)
        : type (getWidgetStringProperty (node, VelmoraIds::type))
        , name (getWidgetStringProperty (node, VelmoraIds::name))
        , fileType (getWidgetStringProperty (node, VelmoraIds::fileType))
        , channelType (getWidgetStringProperty (node, VelmoraIds::channelType))
    {
        // The channel property is either one value or an array. A single value fills firstChannel
        // and leaves secondChannel empty.
        const auto channels = getWidgetProperty (node, VelmoraIds::channel);

        if (const auto* elements = channels.getArray())
        {
            firstChannel = elements->isEmpty() ? juce::String() : elements->getReference (0).toString();
            // A second channel counts only in an array of exactly two: ["lo", "hi"] gives both,
            // while an array of three gives just its first.
            secondChannel = elements->size() == 2 ? elements->getReference (1).toString() : juce::String();
        }
        else
        {
            firstChannel = channels.toString();
        }
    }

    bool isChoiceList() const { return type == VelmoraTypes::combobox || type == VelmoraTypes::listbox; }
    bool listsPresets() const { return fileType.contains ("snaps"); }
    bool hasStringChannel() const { return channelType == VelmoraWords::string; }
    bool isExactRange() const { return type == VelmoraTypes::hrange || type == VelmoraTypes::vrange; }

    juce::String type, name, fileType, channelType, firstChannel, secondChannel;
};

int wholeNumberProperty (const juce::ValueTree& node, const juce::Identifier& id)
{
    return IdentifierArguments::truncateToInt (getWidgetNumberProperty (node, id));
}

/** The absolute, forward-slashed path of a file name written relative to the document's folder. */
juce::String absoluteForwardPath (const juce::String& path, const juce::File& folder)
{
    // The stored path has one kind of separator on all platforms: C:\kits\a.wav is kept as
    // C:/kits/a.wav.
    return resolveDocumentPath (path, folder).getFullPathName().replaceCharacter ('\\', '/');
}

/** One saved value: a text or a number. */
struct SavedValue
{
    juce::String channel;
    // Holds a string or a double. Both save methods test isString to choose the stored form, so a
    // number put here as text would be stored as text.
    juce::var value;
};

/** The values the widget tree saves, in tree order; presets skip what they do not keep. */
std::vector<SavedValue> collectValues (PluginStateHost& host, bool forPreset)
{
    std::vector<SavedValue> values;
    const auto folder = host.getStateDocumentFolder();

    // Visits the tree's direct children and nothing deeper, in step with applyValues, which skips
    // a node whose parent is not the tree.
    for (const auto& node : host.getStateWidgetTree())
    {
        const WidgetFacts widget (node);
        const auto& channel = widget.firstChannel;

        // Without a channel there is no key to store the value under.
        if (channel.isEmpty())
            continue;

        // These widgets are missing from presets but can still be part of the plugin state.
        if (forPreset && (wholeNumberProperty (node, VelmoraIds::presetIgnore) != 0 || channel == resizeComboChannel))
            continue;

        const auto number = [&node] (const juce::Identifier& id)
        { return juce::var ((double) getWidgetNumberProperty (node, id)); };

        // The first matching branch wins, so the order matters. A text editor is tested first and
        // is saved even on the preset combo channel; another widget on that channel meets the
        // empty branch next and stays out of presets.
        if (widget.type == VelmoraTypes::texteditor)
        {
            values.push_back ({ channel, getWidgetStringProperty (node, VelmoraIds::text) });
        }
        else if (forPreset && channel == presetComboChannel)
        {
        }
        else if (widget.type == VelmoraTypes::filebutton && ! widget.listsPresets())
        {
            const auto file = getWidgetStringProperty (node, VelmoraIds::file);

            // presetIgnore is tested again because the skip above covers presets alone: a file
            // button with that flag stays out of the plugin state too. Names of one or two
            // characters are not saved.
            if (wholeNumberProperty (node, VelmoraIds::presetIgnore) == 0 && wholeNumberProperty (node, VelmoraIds::ignoreLastOpenedDir) == 0 && file.length() > 2)
                values.push_back ({ channel, absoluteForwardPath (file, folder) });
        }
        else if (widget.type.contains ("range") || widget.type == VelmoraTypes::xypad)
        {
            // A pair is saved as two entries: channels ["lo", "hi"] with a minimum of 0.25 and a
            // maximum of 0.75 give lo = 0.25 and hi = 0.75. With a single channel the maximum, or
            // a pad's y, is not saved.
            const auto isPad = widget.type == VelmoraTypes::xypad;
            values.push_back ({ channel, number (isPad ? VelmoraIds::valueX : VelmoraIds::minValue) });

            if (widget.secondChannel.isNotEmpty())
                values.push_back ({ widget.secondChannel, number (isPad ? VelmoraIds::valueY : VelmoraIds::maxValue) });
        }
        else if (widget.isChoiceList() && widget.listsPresets())
        {
            // In the plugin state the host's current preset name wins over the widget's own value,
            // which serves when that name is empty. In a preset a combo box of presets adds
            // nothing, while a list box keeps its string channel or its number.
            if (! forPreset)
                values.push_back ({ channel, host.getStatePresetName().isNotEmpty() ? host.getStatePresetName()
                                                                                    : getWidgetStringProperty (node, VelmoraIds::value) });
            else if (widget.type == VelmoraTypes::listbox)
                values.push_back ({ channel, widget.hasStringChannel() ? juce::var (host.readStateStringChannel (channel))
                                                                       : number (VelmoraIds::value) });
        }
        else if (! forPreset && widget.type == VelmoraTypes::presetbutton)
        {
            // Saved as text for the plugin state. In a preset the same button falls through to the
            // last branch and is saved as a number.
            values.push_back ({ channel, getWidgetStringProperty (node, VelmoraIds::value) });
        }
        else if (widget.isChoiceList() && widget.hasStringChannel())
        {
            // The text comes from the engine's channel and not from the widget, so without an
            // engine an empty text is saved.
            values.push_back ({ channel, host.readStateStringChannel (channel) });
        }
        else
        {
            values.push_back ({ channel, number (VelmoraIds::value) });
        }
    }

    return values;
}

/** One value read back: its text, and its number when it has one. */
struct RestoredValue
{
    juce::String channel, text;
    // Once filled, a value has either a number or a numberProblem. applyValues relies on this: it
    // reports the problem when the number is missing and dereferences the number otherwise.
    std::optional<float> number;
    // Set apart from number, since it is cut or limited to an int. It is missing only where number
    // is missing too.
    std::optional<int> wholeNumber;
    juce::String numberProblem;
};

/** Gives the value its number, or, for NaN, an infinity or a number beyond a float's range (a
    widget given one never settles), the problem that makes a restore refuse it.
*/
void setRestoredNumber (RestoredValue& value, double number)
{
    // The range is tested as a double, before the cast, because converting a double outside a
    // float's range is undefined. 1e39 is refused, while 0.5 becomes 0.5f.
    if (std::isfinite (number) && std::abs (number) <= (double) std::numeric_limits<float>::max())
        value.number = (float) number;
    else
        value.numberProblem = "is not a finite number";
}

// Gives the first entry of that channel, or null for an empty or unknown one. The pointer refers
// into the vector, so it holds only while the vector stays unchanged.
const RestoredValue* findValue (const std::vector<RestoredValue>& values, const juce::String& channel)
{
    if (channel.isNotEmpty())
        for (const auto& value : values)
            if (value.channel == channel)
                return &value;

    return nullptr;
}

/** The file name without extension of a value naming an existing file; else the value itself. */
juce::String choiceText (const juce::String& value, const juce::File& folder)
{
    // With a file kits/a.wav in the folder, "kits/a.wav" becomes "a"; "Sine", naming no file
    // there, stays "Sine".
    if (value.isNotEmpty())
        if (const auto file = resolveDocumentPath (value, folder); file.existsAsFile())
            return file.getFileNameWithoutExtension();

    return value;
}

/** Applies read-back values to the widget tree, or with apply false only checks that every value
    a widget needs as a number is one. State blocks and presets differ in a few rows.
*/
juce::Result applyValues (PluginStateHost& host, const std::vector<RestoredValue>& values, bool fromPreset, bool apply)
{
    // A ValueTree is a handle to shared data, so setting properties on its nodes changes the
    // host's own tree.
    auto tree = host.getStateWidgetTree();
    const auto folder = host.getStateDocumentFolder();

    // One index for all values: a lookup by scanning the tree per value grew with the square.
    const auto widgetsByChannel = indexWidgetsByChannel (tree);

    for (const auto& entry : values)
    {
        if (! fromPreset && entry.channel == jsonStateAttribute)
        {
            if (apply)
                host.setStateJsonText (entry.text);

            continue;
        }

        const auto found = widgetsByChannel.find (entry.channel);
        // An unknown channel gives an invalid tree. Its parent is invalid as well, so the test
        // below skips the entry.
        auto node = found != widgetsByChannel.end() ? found->second : juce::ValueTree();

        // A value for a widget the document no longer has changes nothing.
        if (node.getParent() != tree)
            continue;

        const WidgetFacts widget (node);

        // Builds the failure text from the entry's channel and problem, such as: The value of
        // "gain" must be a number, but is string.
        const auto numberOf = [] (const RestoredValue& value) -> juce::Result
        {
            return value.number.has_value() ? juce::Result::ok()
                                            : juce::Result::fail ("The value of \"" + value.channel + "\" " + value.numberProblem);
        };

        // Lets the branches below pass parameters on without testing apply each time; in the
        // checking pass it does nothing.
        const auto setParameters = [&host, apply] (const juce::String& parameterId, float value)
        {
            if (apply)
                host.setStateParameters (parameterId, value);
        };

        // There is no continue after this block: the host gets the chosen item, then the widget
        // itself is restored by its type below.
        if (widget.firstChannel == resizeComboChannel)
        {
            // A missing whole number means a missing number, so numberOf returns a failure here.
            if (! entry.wholeNumber.has_value())
                return numberOf (entry);

            if (apply)
                host.setStateResizeComboIndex (*entry.wholeNumber);
        }

        if (widget.type == VelmoraTypes::texteditor)
        {
            if (apply)
                setWidgetStringProperty (node, VelmoraIds::text, entry.text);
        }
        else if (widget.type == VelmoraTypes::combobox && widget.listsPresets())
        {
            // A preset's entry for its own preset list is ignored, so restoring a preset does not
            // change the preset name from here.
            if (apply && ! fromPreset)
            {
                host.setStatePresetName (entry.text);
                setWidgetStringProperty (node, VelmoraIds::value, entry.text);
            }
        }
        else if (! fromPreset && widget.type == VelmoraTypes::presetbutton)
        {
            if (apply)
            {
                host.setStatePresetName (entry.text);
                setWidgetStringProperty (node, VelmoraIds::value, entry.text);

                // The engine's channel gets the name as well, so the instrument and the button
                // show the same preset.
                if (host.hasStateEngine())
                    host.writeStateStringChannel (widget.firstChannel, entry.text);
            }
        }
        else if (widget.isChoiceList() && widget.hasStringChannel())
        {
            if (apply)
            {
                // A saved path to an existing file is reduced to its bare name, the form the
                // list's value takes.
                const auto text = choiceText (entry.text, folder);

                // From a plugin state a combo box also gets its text property; from a preset just
                // the value below is set.
                if (! fromPreset && widget.type == VelmoraTypes::combobox)
                    setWidgetStringProperty (node, VelmoraIds::text, text);

                setWidgetStringProperty (node, VelmoraIds::value, text);
            }
        }
        else if (widget.type == VelmoraTypes::filebutton)
        {
            // With ignoreLastOpenedDir set, the button keeps the file the document gave it.
            if (apply && wholeNumberProperty (node, VelmoraIds::ignoreLastOpenedDir) == 0)
                setWidgetStringProperty (node, VelmoraIds::file, absoluteForwardPath (entry.text, folder));
        }
        else if (widget.isExactRange() || widget.type == VelmoraTypes::xypad)
        {
            const auto isPad = widget.type == VelmoraTypes::xypad;
            // Null when the widget has one channel or the saved data lacks the other. Then the
            // first value alone is applied and the second property stays as it is.
            const auto* second = findValue (values, widget.secondChannel);

            // This check and the next guard the dereferences below, so they must stay ahead of
            // them and run in both passes.
            if (auto check = numberOf (entry); check.failed())
                return check;

            if (second != nullptr)
                if (auto check = numberOf (*second); check.failed())
                    return check;

            if (apply)
            {
                setWidgetNumberProperty (node, isPad ? VelmoraIds::valueX : VelmoraIds::minValue, *entry.number);

                // The pair's host parameters are named after the widget: a pad "pad" has pad_x and
                // pad_y, a range "band" has band_min and band_max. They are set from presets
                // alone; a plugin state changes just the widget's properties here.
                if (fromPreset)
                    setParameters (widget.name + (isPad ? "_x" : "_min"), *entry.number);

                // The second value comes from its own channel's entry, never from a neighbour's.
                if (second != nullptr)
                {
                    setWidgetNumberProperty (node, isPad ? VelmoraIds::valueY : VelmoraIds::maxValue, *second->number);

                    if (fromPreset)
                        setParameters (widget.name + (isPad ? "_y" : "_max"), *second->number);
                }
            }
        }
        else
        {
            if (auto check = numberOf (entry); check.failed())
                return check;

            if (apply)
            {
                // A widget with a string channel or one of these file types keeps its value
                // property, yet its parameter is still set below.
                if (widget.fileType != "preset" && widget.fileType != "*.snaps" && ! widget.hasStringChannel())
                    setWidgetNumberProperty (node, VelmoraIds::value, *entry.number);

                // Unlike the pairs above, this runs for plugin states as well as presets.
                setParameters (widget.name, *entry.number);
            }
        }
    }

    return juce::Result::ok();
}

/** A JSON value as a preset entry: strings give their characters, other kinds their JSON text;
    numbers and booleans also give a number.
*/
RestoredValue restoredValueOf (const juce::String& channel, const nlohmann::ordered_json& value)
{
    RestoredValue result;
    result.channel = channel;
    // A string gives its bare characters and other kinds their JSON text: "Sine" gives Sine, true
    // gives true and [1,2] gives [1,2]. Reading through c_str ends the text at an embedded null
    // character.
    result.text = value.is_string() ? juce::String::fromUTF8 (value.get_ref<const std::string&>().c_str())
                                    : juce::String::fromUTF8 (value.dump().c_str());

    if (value.is_boolean())
    {
        result.number = value.get<bool>() ? 1.0f : 0.0f;
        // Booleans count as 1 and 0, so a toggle stored as true restores like one stored as 1.
        result.wholeNumber = value.get<bool>() ? 1 : 0;
    }
    else if (value.is_number())
    {
        const auto number = value.get<double>();
        setRestoredNumber (result, number);
        // Limited before the cast, because converting a double outside an int's range is
        // undefined: 3e9 gives 2147483647 and 2.7 gives 2. The limits would not stop a NaN, so
        // values that are not finite become 0.
        result.wholeNumber = (int) juce::jlimit ((double) std::numeric_limits<int>::min(), (double) std::numeric_limits<int>::max(),
                                                 std::isfinite (number) ? number : 0.0);
    }
    else
    {
        // A string holding digits lands here too: "0.5" in quotes is no number in a preset,
        // although the same text in a plugin state is read as one.
        result.numberProblem = juce::String ("must be a number, but is ") + value.type_name();
    }

    return result;
}
} // namespace

//==============================================================================
VelmoraPluginState::VelmoraPluginState (PluginStateHost& hostToUse)
    : host (hostToUse)
{
}

// The argument is ignored and the tag is fixed. The result is not null: when a runtime error
// breaks off the collecting, it is logged and the element is returned with what it held by then.
std::unique_ptr<juce::XmlElement> VelmoraPluginState::savePluginState (const juce::String&)
{
    auto state = std::make_unique<juce::XmlElement> ("VELMORA_PRESETS");

    try
    {
        // Written first, so on restore the host gets the JSON text before the widget values that
        // follow it.
        if (const auto jsonText = host.getStateJsonText())
            state->setAttribute (jsonStateAttribute, *jsonText);

        // A channel saved twice keeps its first place and takes the last value, in either form.
        std::unordered_map<juce::String, juce::XmlElement*> entries;

        for (const auto& saved : collectValues (host, false))
        {
            if (canBeAttributeName (saved.channel))
            {
                setValueAttribute (*state, saved.channel, saved.value);
                continue;
            }

            // A reference into the map: a new channel starts as null, and the element created
            // below is stored through it. The elements belong to state; the map just points at
            // them.
            auto& entry = entries[saved.channel];

            if (entry == nullptr)
            {
                entry = state->createNewChildElement (channelEntryTag.toString());
                entry->setAttribute (channelEntryName, saved.channel);
            }

            setValueAttribute (*entry, channelEntryValue, saved.value);
        }
    }
    catch (const std::runtime_error&)
    {
        juce::Logger::writeToLog ("Problem with savePluginState");
    }

    return state;
}

juce::Result VelmoraPluginState::restorePluginState (const juce::XmlElement* state)
{
    if (state == nullptr)
        return juce::Result::fail ("No state to restore");

    std::vector<RestoredValue> values;

    const auto add = [&values] (const juce::String& channel, const juce::String& text)
    {
        RestoredValue value;
        value.channel = channel;
        value.text = text;
        // Attributes are all text, so each one is read as a number too. Text without a leading
        // number gives 0 and passes the check, which lets a name like "Sine" through for the
        // widgets that use only the text.
        setRestoredNumber (value, text.getDoubleValue());
        // Stops at the first character that is no digit, so a combo index saved as the double
        // "3.0" comes back as 3.
        value.wholeNumber = std::atoi (text.toRawUTF8());
        values.push_back (value);
    };

    for (int i = 0; i < state->getNumAttributes(); ++i)
        add (state->getAttributeName (i), state->getAttributeValue (i));

    // Channels whose names are no attribute names; other elements are left for later forms.
    for (const auto* entry : state->getChildWithTagNameIterator (channelEntryTag.toString()))
    {
        // Nothing has been applied yet, so failing here leaves the widgets as they were.
        if (! entry->hasAttribute (channelEntryName.toString()) || ! entry->hasAttribute (channelEntryValue.toString()))
            return juce::Result::fail ("The saved state holds a channel entry without a name or a value");

        add (entry->getStringAttribute (channelEntryName), entry->getStringAttribute (channelEntryValue));
    }

    // The checking pass: the same walk with apply false, so a failure in the last value still
    // leaves the first one untouched.
    if (auto check = applyValues (host, values, false, false); check.failed())
        return check;

    return applyValues (host, values, false, true);
}

// copyXmlToBinary puts a marker and a length ahead of the text, the layout decodeStateBlock takes
// apart.
void VelmoraPluginState::getStateInformation (juce::MemoryBlock& destination)
{
    if (const auto state = savePluginState ("VELMORA_PRESETS"))
        juce::AudioProcessor::copyXmlToBinary (*state, destination);
}

juce::Result VelmoraPluginState::decodeStateBlock (const void* data, int sizeInBytes, std::unique_ptr<juce::XmlElement>& element)
{
    // Emptied first, so a failure leaves the caller with null and not with an earlier element.
    element.reset();

    // The marker takes 4 bytes, the length 4 and the text at least 1. This also keeps the unsigned
    // sizeInBytes - 8 below from wrapping round.
    if (data == nullptr || sizeInBytes < 9)
        return juce::Result::fail ("The saved state is too short");

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != 0x21324356)
        return juce::Result::fail ("The saved state is not in the program's format");

    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);

    // A length from 0x80000000 up would be negative as a signed int.
    if (length == 0 || length >= 0x80000000u)
        return juce::Result::fail ("The saved state has a bad length");

    // The stated length can exceed what arrived, so the smaller one counts: a block of 108 bytes
    // claiming 500 is read for 100.
    const auto textSize = (size_t) juce::jmin ((juce::uint32) (sizeInBytes - 8), length);
    const auto* text = reinterpret_cast<const char*> (bytes + 8);
    // The text may end in a null inside the stated length. The bounded search finds it without
    // reading past the block when there is none.
    const auto used = strnlen (text, textSize);

    if (! juce::CharPointer_UTF8::isValidString (text, (int) used))
        return juce::Result::fail ("The saved state is not UTF-8 text");

    const auto stateText = juce::String::fromUTF8 (text, (int) used);

    // The state is one element without children; deep nesting could only exhaust the parser's stack.
    if (findXmlNestingDepth (stateText, maxStateNesting) > maxStateNesting)
        return juce::Result::fail ("The saved state is nested too deeply");

    element = parseXmlText (stateText, maxStateNesting);

    if (element == nullptr)
        return juce::Result::fail ("The saved state is not XML");

    return juce::Result::ok();
}

//==============================================================================
juce::Result VelmoraPluginState::savePreset (juce::String& presetName, const juce::String& presetFile, bool remove)
{
    // The whole file is read, one preset changed and everything written back. presetName goes both
    // ways: an empty one is filled with the first free "Preset n", so a file holding Preset 1 and
    // Preset 3 gives Preset 2.
    const juce::File file (presetFile);
    nlohmann::ordered_json presets;

    if (presetFile.isEmpty() || ! juce::File::isAbsolutePath (presetFile))
        return juce::Result::fail ("No preset file named");

    // A file that exists but cannot be read ends the save here; going on would replace its presets
    // with the new one alone.
    if (auto readResult = PresetFile::read (file, presets); readResult.failed())
        return readResult;

    // Null stands for a missing or empty file. Removing from it succeeds without creating a file,
    // while saving begins with an empty object.
    if (presets.is_null())
    {
        if (remove)
            return juce::Result::ok();

        presets = nlohmann::ordered_json::object();
    }

    if (remove)
    {
        // An unknown name erases nothing. After the write the last preset left, in stored order,
        // becomes current: removing B from A, B, C selects C, and removing the only one gives an
        // empty name.
        presets.erase (presetName.toStdString());
        const auto written = PresetFile::write (file, presets);

        // The current preset changes only with the file: a failed write leaves both as they were.
        if (written.wasOk())
            host.setStatePresetName (presets.empty() ? juce::String() : juce::String::fromUTF8 ((--presets.end()).key().c_str()));

        return written;
    }

    // A generated name never takes the place of a preset the file holds.
    if (presetName.isEmpty())
        for (int n = 1; presetName.isEmpty(); ++n)
            if (! presets.contains (("Preset " + juce::String (n)).toStdString()))
                presetName = "Preset " + juce::String (n);

    // A new name is appended at the end, while an existing one keeps its place in the file.
    auto& preset = presets[presetName.toStdString()];

    // An existing object is kept and merged into: channels saved now overwrite their values, and
    // those the document no longer has keep their old ones.
    if (! preset.is_object())
        preset = nlohmann::ordered_json::object();

    for (const auto& saved : collectValues (host, true))
    {
        if (saved.value.isString())
            preset[saved.channel.toStdString()] = saved.value.toString().toStdString();
        else
            preset[saved.channel.toStdString()] = (double) saved.value;
    }

    const auto written = PresetFile::write (file, presets);

    if (written.wasOk())
        host.setStatePresetName (presetName);

    return written;
}

juce::Result VelmoraPluginState::restorePreset (const juce::String& presetName, const juce::String& presetFile)
{
    nlohmann::ordered_json presets;

    // A path that is not absolute becomes an empty File, which reads as missing: the result is
    // null and the failure just below.
    if (auto readResult = PresetFile::read (juce::File::isAbsolutePath (presetFile) ? juce::File (presetFile) : juce::File(), presets);
        readResult.failed())
        return readResult;

    if (presets.is_null())
        return juce::Result::fail ("The preset file " + presetFile + " holds no presets");

    const auto found = presets.find (presetName.toStdString());

    if (found == presets.end())
    {
        // The name becomes the current one although no value is restored.
        host.setStatePresetName (presetName);
        return juce::Result::fail ("The preset file holds no preset named \"" + presetName + "\"");
    }

    if (! found->is_object())
        return juce::Result::fail ("The preset \"" + presetName + "\" is no object of values");

    std::vector<RestoredValue> values;

    for (const auto& member : found->items())
        values.push_back (restoredValueOf (juce::String::fromUTF8 (member.key().c_str()), member.value()));

    // The checking pass comes before the name is set, so a preset with a bad number changes
    // neither the name nor the widgets.
    if (auto check = applyValues (host, values, true, false); check.failed())
        return check;

    host.setStatePresetName (presetName);
    return applyValues (host, values, true, true);
}

juce::Result VelmoraPluginState::renamePreset (const juce::String& oldName, const juce::String& newName, const juce::String& presetFile)
{
    if (! juce::File::isAbsolutePath (presetFile))
        return juce::Result::fail ("No preset file named");

    const juce::File file (presetFile);
    nlohmann::ordered_json presets;

    if (auto readResult = PresetFile::read (file, presets); readResult.failed())
        return readResult;

    const auto oldKey = oldName.toStdString(), newKey = newName.toStdString();

    if (presets.is_null() || ! presets.contains (oldKey))
        return juce::Result::fail ("The preset file holds no preset named \"" + oldName + "\"");

    // An empty new name is refused, as is one that another preset has. Renaming a preset to its
    // own name passes and writes the file again.
    if (newName.isEmpty() || (newKey != oldKey && presets.contains (newKey)))
        return juce::Result::fail ("The preset file holds a preset named \"" + newName + "\" already");

    // A key cannot be changed in place, and erasing and adding would move the preset to the end.
    // Rebuilding keeps the order: renaming B to D in A, B, C gives A, D, C.
    auto renamed = nlohmann::ordered_json::object();

    for (auto& item : presets.items())
        renamed[item.key() == oldKey ? newKey : item.key()] = std::move (item.value());

    // The values were moved out of presets above, so from here on renamed is the one to use. A
    // failed write leaves the current preset name as it was.
    if (auto written = PresetFile::write (file, renamed); written.failed())
        return written;

    host.setStatePresetName (newName);
    return juce::Result::ok();
}
