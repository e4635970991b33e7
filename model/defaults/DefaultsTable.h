#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>

/** Per-type defaults written as tables of rows, one row per property in the order in which the
    node receives them, so that a type's defaults read as a list and the order is the row order.

    A row either holds its value or derives it from the node at the moment the row is written
    (the node's current "name" followed by the line index, for example); a derived row sees every
    row written before it.

    @code
    DefaultsTable::write (widgetTree, lineIndex, {
        { VelmoraIds::top, 10 },
        { VelmoraIds::channel, DefaultsTable::channels ({ "xChan", "yChan" }, lineIndex) },
        { VelmoraIds::name, "xypad" },
        { VelmoraIds::name, DefaultsTable::nameWithLineIndex },
        { VelmoraIds::sliderBounds, DefaultsTable::noValue },
    });
    @endcode
*/
namespace DefaultsTable
{
/** A value computed from the node (and the line index) when its row is written. */
struct Derived
{
    using Function = juce::var (*) (juce::ValueTree widgetTree, int lineIndex);

    explicit constexpr Derived (Function f) noexcept
        : function (f)
    {
    }

    Function function;
};

/** One property and its default. The value's kind is kept exactly: 0 is an integer, 0.0 a
    double, "" a text, a void var a property that is present but holds nothing.
*/
struct Row
{
    Row (const juce::Identifier& id, const juce::var& v)
        : identifier (id)
        , value (v)
    {
    }
    Row (const juce::Identifier& id, Derived d)
        : identifier (id)
        , derived (d.function)
    {
    }

    juce::Identifier identifier;
    juce::var value;
    Derived::Function derived = nullptr;
};

/** Writes the rows in order through setWidgetProperty. */
void write (juce::ValueTree widgetTree, int lineIndex, std::initializer_list<Row> rows);

/** text followed by the line index in decimal, minus sign included: ("rslider", -99) gives
    "rslider-99".
*/
juce::String withLineIndex (const juce::String& text, int lineIndex);

/** An array var of the texts, built by appending one element at a time. */
juce::var textArray (std::initializer_list<juce::String> texts);

/** An array var of each prefix followed by the line index: channel defaults. */
juce::var channels (std::initializer_list<juce::String> prefixes, int lineIndex);

/** The node's current "name", as text. */
juce::var readName (juce::ValueTree widgetTree, int lineIndex);

/** The node's current "name", as text, followed by the line index. */
juce::var readNameWithLineIndex (juce::ValueTree widgetTree, int lineIndex);

/** The node's current "type", as text, followed by the line index. */
juce::var readTypeWithLineIndex (juce::ValueTree widgetTree, int lineIndex);

/** Row values taken from what the node holds when the row is written. */
inline constexpr Derived currentName{ &readName };
inline constexpr Derived nameWithLineIndex{ &readNameWithLineIndex };
inline constexpr Derived typeWithLineIndex{ &readTypeWithLineIndex };

/** A property that is present but holds nothing. */
inline const juce::var noValue{};
} // namespace DefaultsTable
