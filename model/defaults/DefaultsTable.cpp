/*
 * Carries out the default tables: write stores rows one by one, and the remaining functions build
 * row values or read them back from the node.
 */
#include "DefaultsTable.h"

#include "../VelmoraIdentifiers.h"
#include "../WidgetProperties.h"

namespace DefaultsTable
{
void write (juce::ValueTree widgetTree, int lineIndex, std::initializer_list<Row> rows)
{
    for (const auto& row : rows)
    {
        // A derived row is evaluated here, not when the table is built, so it sees the rows
        // already stored; its own value member is ignored.
        if (row.derived != nullptr)
            writeWidgetProperty (widgetTree, row.identifier, row.derived (widgetTree, lineIndex));
        else
            writeWidgetProperty (widgetTree, row.identifier, row.value);
    }
}

juce::String withLineIndex (const juce::String& text, int lineIndex)
{
    return text + juce::String (lineIndex);
}

// An empty list returns a void var, not an empty array, because the first append is what makes it
// an array.
juce::var textArray (std::initializer_list<juce::String> texts)
{
    juce::var array;

    for (const auto& text : texts)
        array.append (text);

    return array;
}

juce::var channels (std::initializer_list<juce::String> prefixes, int lineIndex)
{
    juce::var array;

    for (const auto& prefix : prefixes)
        array.append (withLineIndex (prefix, lineIndex));

    return array;
}

juce::var readName (juce::ValueTree widgetTree, int)
{
    return getWidgetProperty (widgetTree, VelmoraIds::name).toString();
}

// A name that holds nothing converts to empty text, leaving the bare index.
juce::var readNameWithLineIndex (juce::ValueTree widgetTree, int lineIndex)
{
    return withLineIndex (getWidgetProperty (widgetTree, VelmoraIds::name).toString(), lineIndex);
}

juce::var readTypeWithLineIndex (juce::ValueTree widgetTree, int lineIndex)
{
    return withLineIndex (getWidgetProperty (widgetTree, VelmoraIds::type).toString(), lineIndex);
}
} // namespace DefaultsTable
