/*
 * Checks the test for nesting depth that works on raw JSON text, where only brackets outside
 * strings count and a depth equal to the limit is still accepted.
 */
#include "model/JsonNesting.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// nested (3) gives "[[[1]]]". The depth must not be negative, as the cast would turn it into a
// huge length.
std::string nested (int depth, const std::string& inner = "1")
{
    return std::string ((size_t) depth, '[') + inner + std::string ((size_t) depth, ']');
}
} // namespace

TEST (JsonNesting, CountsOnlyBracketsOutsideStrings)
{
    struct Case
    {
        const char* what;
        std::string text;
        int limit;
        bool deeper;
    };

    // After the escaped backslash the string is closed, so the brackets in [[1]] count and reach
    // depth 3. Stray closers must not push the depth below zero: four of them before nested (3)
    // would otherwise end at -1.
    const Case cases[] = {
        { "empty text", "", 0, false },
        { "a scalar", "42", 0, false },
        { "one object at limit 0", "{}", 0, true },
        { "at the limit", nested (3), 3, false },
        { "one past the limit", nested (4), 3, true },
        { "objects and arrays both count", "{\"a\": [{\"b\": [1]}]}", 3, true },
        { "siblings do not add up", "[[1], [2], [3], {\"a\": 1}]", 2, false },
        { "brackets inside a string", "[\"[[[[{{{{\"]", 1, false },
        { "an escaped quote keeps the string open", "[\"\\\"[[[[\"]", 1, false },
        { "an escaped backslash ends before the quote", "[\"\\\\\", [[1]]]", 2, true },
        { "a string's brackets after real nesting", "[[\"]]]]\", [1]]]", 2, true },
        { "stray closers do not hide later nesting", "]]]]" + nested (3), 2, true },
        { "unclosed nesting still counts", std::string (5, '{'), 4, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (JsonNesting::isDeeperThan (c.text, c.limit), c.deeper) << c.what;
}

TEST (JsonNesting, HostileDepthIsRefused)
{
    // Far deeper than a recursive reader's stack would survive.
    EXPECT_TRUE (JsonNesting::isDeeperThan (nested (1000000), 64));
    // Exactly at the limit, so still accepted.
    EXPECT_FALSE (JsonNesting::isDeeperThan (nested (64), 64));
}
