#include <gtest/gtest.h>

#include "model/XmlParsing.h"

namespace
{
struct XmlCase
{
    const char* text;
    bool parses;
};
} // namespace

// JUCE's parser never finishes text in which an instruction inside an element is followed by text
// (a fuzzed drawing hung the program): such text is refused; declarations and instructions before
// the first element, as every saved state and drawing file has them, are read as before.
TEST (XmlParsing, TextThatJucesParserNeverFinishesIsRefusedAndOrdinaryXmlIsRead)
{
    const XmlCase cases[]{
        { "<a><?x?>b</a>", false },
        { "<svg><g><?xml version=\"1.0\"?>0f</g></svg>", false },
        { "<a b=\"1\"><c/><?pi data?></a>", false },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg width=\"4\"/>", true },
        { "<!-- made by hand --><?xml-stylesheet href=\"s.css\"?><a b=\"1\"><c>text</c></a>", true },
        { "<S gain=\"0.5\"/>", true },
        { "no xml at all", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto xml = parseXmlText (c.text);
        EXPECT_EQ (xml != nullptr, c.parses);
    }
}

// JUCE's parser goes down the stack once per element level: text nested past the bound is refused
// before it is parsed, whoever reads it. Only opening tags nest, and only where the parser reads
// elements.
TEST (XmlParsing, ElementsNestedPastTheBoundAreRefused)
{
    const auto nested = [] (int depth)
    { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };

    struct NestingCase
    {
        const char* what;
        juce::String text;
        int bound;
        bool parses;
    };

    const NestingCase cases[]{
        { "at the default bound", nested (defaultMaximumXmlNesting), defaultMaximumXmlNesting, true },
        { "one past the default bound", nested (defaultMaximumXmlNesting + 1), defaultMaximumXmlNesting, false },
        { "a million levels", nested (1000000), defaultMaximumXmlNesting, false },
        { "a caller's own bound", nested (5), 4, false },
        { "siblings that close themselves", "<a>" + juce::String::repeatedString ("<b x=\"1\"/>", 5000) + "</a>", 2, true },
        { "tags inside comments and character data", "<?xml version=\"1.0\"?><!-- <c><c> --><a><![CDATA[<d><d>]]><b></b><b></b></a>", 2, true },
        // Each of these once hid the nesting after it from the count.
        { "closing tags inside a comment", "<!--" + juce::String::repeatedString ("</a>", 1000) + "-->" + nested (1000), 200, false },
        { "\"/>\" inside a quoted value", juce::String::repeatedString ("<a x=\"/>\">", 1000) + juce::String::repeatedString ("</a>", 1000), 200, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (parseXmlText (c.text, c.bound) != nullptr, c.parses);
    }
}
