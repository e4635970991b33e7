#pragma once

#include "PropertyKindDescription.h"

#include <gtest/gtest.h>

#include <vector>

/** One widget type's distinctive defaults, checked on a fresh node: the properties that tell the
    type apart (names, channels, odd kinds, void values) and the ones it must not write.
*/
struct DefaultsTestCase
{
    const char* label;
    void (*setDefaults) (juce::ValueTree, int);
    int lineIndex;
    const char* order; // the node's property names in first-write order, separated by blanks
    std::vector<PropertyKindDescription::Row> rows;
    std::vector<juce::Identifier> absent;

    /** A fresh node with this case's defaults. */
    juce::ValueTree makeNode() const
    {
        juce::ValueTree node ("WidgetFromLine_" + juce::String (lineIndex));
        setDefaults (node, lineIndex);
        return node;
    }

    void expectOnFreshNode() const
    {
        using PropertyKindDescription::describe;
        using PropertyKindDescription::describeProperty;

        SCOPED_TRACE (label);
        const auto node = makeNode();

        juce::StringArray names;

        for (int i = 0; i < node.getNumProperties(); ++i)
            names.add (node.getPropertyName (i).toString());

        EXPECT_EQ (names.joinIntoString (" "), juce::String (order));
        EXPECT_EQ (describeProperty (node, "left"), "int 10");
        EXPECT_EQ (describeProperty (node, "top"), "int 10");

        for (const auto& [identifier, expected] : rows)
            EXPECT_EQ (describeProperty (node, identifier), describe (expected)) << identifier.toString();

        for (const auto& identifier : absent)
            EXPECT_FALSE (node.hasProperty (identifier)) << identifier.toString();
    }
};
