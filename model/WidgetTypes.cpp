/*
 * Answers questions about widget type words from one constant table, searched row by row. Both
 * getTraits and isKnownType go through findRow, while getAutomatableWidgetTypes walks the table
 * itself and so takes its order from the rows. Rows are filled by position and fields left out
 * take the defaults declared in Traits, so inserting or reordering fields there changes what the
 * existing rows mean.
 */
#include "WidgetTypes.h"

namespace WidgetTypes
{
namespace
{
    using P = HostParameter;
    using V = ValueProperties;
    using C = ChannelKind;
    using E = EditorControl;
    using L = EditorLimit;

    // The automatable types come first, in the order in which the program has always listed them.
    const Traits table[] = {
        // type, host parameter, value properties, channel kind, editor control, editor limit,
        // popup window, keeps first value as default, handles own activity
        { "hslider", P::slider, V::value, C::number, E::slider, L::none, false, true },
        { "eventsequencer", P::plain, V::value, C::number, E::none, L::none, false, false, true },
        { "hslider2", P::slider },
        { "hslider3", P::slider },
        { "rslider", P::slider, V::value, C::number, E::slider, L::none, false, true },
        { "vslider", P::slider, V::value, C::number, E::slider, L::none, false, true },
        { "vslider2", P::slider },
        { "hrange", P::minMax, V::minMax, C::number, E::slider },
        { "vrange", P::minMax, V::minMax, C::number, E::slider },
        { "vslider3", P::slider },
        { "optionbutton", P::list, V::value, C::number, E::optionButton },
        { "combobox", P::list, V::value, C::listItem, E::comboBox },
        { "checkbox", P::toggle, V::value, C::number, E::checkbox },
        { "encoder", P::plain },
        { "xypad", P::xyPair, V::xyValues, C::number, E::slider },
        { "button", P::toggle, V::value, C::number, E::pushButton },
        { "nslider", P::slider, V::value, C::number, E::slider },

        { "form" },
        { "image", P::none, V::value, C::number, E::none, L::none, true },
        { "line" },
        { "label" },
        { "groupbox", P::none, V::value, C::number, E::none, L::none, true },
        { "keyboard", P::none, V::value, C::number, E::none, L::oneKeyboardPerBuild },
        { "keyboarddisplay" },
        { "csoundoutput", P::none, V::value, C::number, E::none, L::oneConsolePerEditor },
        { "textbox" },
        { "texteditor", P::none, V::value, C::text },
        { "soundfiler" },
        { "filebutton", P::none, V::value, C::fileName },
        { "presetbutton" },
        { "infobutton" },
        { "loadbutton" },
        { "sourcebutton" },
        { "signaldisplay" },
        { "fftdisplay" },
        { "gentable" },
        { "table" },
        { "listbox", P::none, V::value, C::listItem },
        { "screw" },
        { "light" },
        { "cvinput", P::none, V::value, C::none },
        { "cvoutput", P::none, V::value, C::none },
        { "hmeter" },
        { "vmeter" },
        { "path" },
    };

    // The comparison is case-sensitive, so "HSlider" does not find "hslider". If a word were
    // listed twice, the earlier row would win. The pointer refers to the static table and stays
    // valid for the whole run.
    const Traits* findRow (const juce::String& type)
    {
        for (const auto& row : table)
            if (type == row.type)
                return &row;

        return nullptr;
    }
} // namespace

// Never fails, so callers can read the fields without a check. The result does not show whether
// the word was found: "label" has the same defaults as an unknown word, and only isKnownType tells
// them apart.
const Traits& getTraits (const juce::String& type)
{
    // Static because a reference to it is returned and must outlive the call.
    static const Traits unknownType{ "" };

    if (const auto* row = findRow (type))
        return *row;

    return unknownType;
}

bool isKnownType (const juce::String& type)
{
    return findRow (type) != nullptr;
}

// Moving rows changes the order of this list, and any code that relies on positions in it would be
// affected. The list begins with "hslider" and "eventsequencer" and ends with "nslider".
juce::StringArray getAutomatableWidgetTypes()
{
    juce::StringArray types;

    // Selection depends on the host parameter alone: "encoder" is listed although it has no editor
    // control, while "image" is left out.
    for (const auto& row : table)
        if (row.isAutomatable())
            types.add (row.type);

    return types;
}
} // namespace WidgetTypes
