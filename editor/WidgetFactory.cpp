/*
 * Looks up widget types by scanning a table of rows. findRow returns a pointer into that table, so
 * it must not outlive the factory.
 */
#include "WidgetFactory.h"

WidgetFactory::WidgetFactory (std::vector<WidgetFactoryRow> rowsToUse)
    : rows (std::move (rowsToUse))
{
}

const WidgetFactoryRow* WidgetFactory::findRow (const juce::String& type) const
{
    for (const auto& row : rows)
        if (row.type == type)
            return &row;

    return nullptr;
}

WidgetFactory WidgetFactory::withCreator (const juce::String& type, WidgetCreator creator) const
{
    auto copy = *this;

    // Duplicate rows of the type all receive the creator.
    for (auto& row : copy.rows)
        if (row.type == type)
            row.create = creator;

    return copy;
}
