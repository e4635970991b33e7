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
