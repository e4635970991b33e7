#pragma once

#include <juce_core/juce_core.h>

/*  What each widget type word is: whether it becomes a host parameter and of which shape, which
    properties hold its value, what it writes to its channel, and the editor's rules for it. Every
    part of the program that asks what a type is reads this one table.
*/
namespace WidgetTypes
{
/** The host parameters a widget gives (Parameter descriptions differ by shape). */
enum class HostParameter
{
    none,   // not automatable
    plain,  // one parameter of 0..1 (encoder, event sequencer)
    toggle, // one parameter of 0..1 without value texts (button, checkbox)
    slider, // one parameter over the widget's range, increment and skew
    list,   // one whole-number parameter over the items (combo box, option button)
    minMax, // "_min" and "_max" over the widget's range (range sliders)
    xyPair  // "_x" and "_y" over the pad's two ranges
};

/** Which properties hold the widget's value. */
enum class ValueProperties
{
    value,   // "value"
    minMax,  // "minValue" and "maxValue", one channel each
    xyValues // "valueX" and "valueY", one channel each
};

/** What the widget writes to its channel at initialisation. Every kind but none writes its number
    value unless the node declares a string channel; with a string channel the last three write
    their text and the others nothing.
*/
enum class ChannelKind
{
    number,
    none,     // ports: the engine's own channel, never written from the widget
    fileName, // the chosen file, in "file", "save" and "directory" mode
    listItem, // the listed item, file or preset
    text      // the edited text
};

/** The JUCE control through which the editor bridges the widget to its host parameter. */
enum class EditorControl
{
    none,
    slider,       // single- or two-value slider
    pushButton,   // latched: the toggle state on click; else whether the mouse is down
    checkbox,     // the toggle state on click
    optionButton, // steps to the next item on click
    comboBox
};

/** Widget kinds the editor makes at most once. */
enum class EditorLimit
{
    none,
    oneKeyboardPerBuild, // counted again from zero by every build of the interface
    oneConsolePerEditor  // counted over the editor's whole life
};

/** One row of the table. */
struct Traits
{
    const char* type;
    HostParameter hostParameter = HostParameter::none;
    ValueProperties valueProperties = ValueProperties::value;
    ChannelKind channelKind = ChannelKind::number;
    EditorControl editorControl = EditorControl::none;
    EditorLimit editorLimit = EditorLimit::none;
    bool mayLiveInPopupWindow = false;
    bool keepsFirstValueAsDefault = false; // the first channel initialisation stores "defaultValue"
    bool handlesOwnActivity = false;       // "active" is applied cell by cell, not to the component

    bool isAutomatable() const noexcept { return hostParameter != HostParameter::none; }
};

/** The row of a type word, compared exactly; a row of plain defaults for a word the table does not
    know (such a node writes its number value and gets no parameter).
*/
const Traits& getTraits (const juce::String& type);

/** True when the table has a row of its own for the word. */
bool isKnownType (const juce::String& type);

/** The type words that can get a host parameter, in a new list in table order. */
juce::StringArray getAutomatableWidgetTypes();
} // namespace WidgetTypes
