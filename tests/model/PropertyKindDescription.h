#pragma once

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <initializer_list>
#include <locale>
#include <sstream>
#include <utility>

/*  Readable descriptions of property values with their kinds, so that a test compares the kind of a
    default along with its value ("int 1" is not "double 1") and a failure shows both.
*/
namespace PropertyKindDescription
{
inline juce::String describe (const juce::var& value)
{
    if (value.isVoid())
        return "void";

    if (value.isInt())
        return "int " + juce::String ((int) value);

    if (value.isDouble())
    {
        std::ostringstream out;
        out.imbue (std::locale::classic());
        out.precision (17);
        out << (double) value;
        return "double " + juce::String (out.str());
    }

    if (value.isString())
        return "text \"" + value.toString() + "\"";

    if (auto* elements = value.getArray())
    {
        juce::StringArray parts;

        for (const auto& element : *elements)
            parts.add (describe (element));

        return "array [" + parts.joinIntoString (", ") + "]";
    }

    return "other " + value.toString();
}

/** The stored value of a property, or "absent" when the node does not hold it. */
inline juce::String describeProperty (const juce::ValueTree& node, const juce::Identifier& identifier)
{
    return node.hasProperty (identifier) ? describe (node.getProperty (identifier)) : juce::String ("absent");
}

/** An array var of the given elements, each keeping its own kind. */
/** The node's property names in the order in which they were first written. */
inline juce::StringArray propertyNames (const juce::ValueTree& node)
{
    juce::StringArray names;

    for (int i = 0; i < node.getNumProperties(); ++i)
        names.add (node.getPropertyName (i).toString());

    return names;
}

inline juce::var arrayOf (std::initializer_list<juce::var> elements)
{
    return juce::Array<juce::var> (elements);
}

/** The position of a property in the node's order, or -1 when absent. */
inline int positionOf (const juce::ValueTree& node, const juce::Identifier& identifier)
{
    for (int i = 0; i < node.getNumProperties(); ++i)
        if (node.getPropertyName (i) == identifier)
            return i;

    return -1;
}

/** One expected property: its name and its value with the kind it must have. */
using Row = std::pair<juce::Identifier, juce::var>;

/** Checks each row's value and kind on the node. */
inline void expectRows (const juce::ValueTree& node, std::initializer_list<Row> rows)
{
    for (const auto& [identifier, expected] : rows)
        EXPECT_EQ (describeProperty (node, identifier), describe (expected)) << identifier.toString();
}
} // namespace PropertyKindDescription
