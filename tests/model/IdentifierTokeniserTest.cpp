/*
 * Checks the two cuts that turn widget text into data: tokeniseIdentifiers yields parallel lists
 * of names and argument texts, and splitArgumentText divides one argument text at its commas.
 * pairsOf joins the parallel lists into pairs, so a single comparison covers names, arguments,
 * their order and their number. Quotes are already gone after the first cut, which is why the
 * second also splits at a comma that once stood inside quotes.
 */
#include "model/IdentifierTokeniser.h"

#include "JoinedTexts.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs pairsOf (const juce::String& text)
{
    const auto tokens = tokeniseIdentifiers (text);
    // Both lists are read with one index below, so they must be equally long.
    EXPECT_EQ (tokens.names.size(), tokens.arguments.size());

    Pairs pairs;

    for (int i = 0; i < tokens.size(); ++i)
        pairs.emplace_back (tokens.names[i].toStdString(), tokens.arguments[i].toStdString());

    return pairs;
}

struct TokeniserCase
{
    const char* text;
    // Empty when the text holds no complete identifier.
    Pairs expected;
};

class IdentifierTokeniserTest : public ::testing::TestWithParam<TokeniserCase>
{
};

TEST_P (IdentifierTokeniserTest, CutsNamesAndArgumentTexts)
{
    EXPECT_EQ (pairsOf (GetParam().text), GetParam().expected) << GetParam().text;
}

// A parenthesis inside quotes does not end an argument text, and the quotes themselves are
// dropped. In a(1)) b(2)x the spare ")" is skipped as a separator, so b still gets a clean name;
// the x after the last ")" is ignored. Raw strings use the delimiter x because the texts
// themselves can contain a ")" followed by a quote.
INSTANTIATE_TEST_SUITE_P (
    QuotingAndSeparators,
    IdentifierTokeniserTest,
    ::testing::Values (
        TokeniserCase{ R"x(bounds(10, 10, 60, 60), channel("gain"))x", { { "bounds", "10, 10, 60, 60" }, { "channel", "gain" } } },
        TokeniserCase{ "bounds(1,2,3,4) text(a)x", { { "bounds", "1,2,3,4" }, { "text", "a" } } },
        TokeniserCase{ "text(a) oops", { { "text", "a" } } },
        TokeniserCase{ R"x(text("a)b"))x", { { "text", "a)b" } } },
        TokeniserCase{ R"x(text("f(x)"))x", { { "text", "f(x)" } } },
        TokeniserCase{ "a(1)) b(2)x", { { "a", "1" }, { "b", "2" } } },
        TokeniserCase{ R"x(text("say "hi""))x", { { "text", "say hi" } } },
        TokeniserCase{ "no closing parenthesis (here", {} },
        TokeniserCase{ "", {} },
        TokeniserCase{ "visible()x", { { "visible", "" } } },
        // Blanks vanish from names only; letter case stays.
        TokeniserCase{ "font Colour(1, 2, 3)x", { { "fontColour", "1, 2, 3" } } },
        TokeniserCase{ "Visible(1)x", { { "Visible", "1" } } },
        // Leading separators and nameless pieces are dropped.
        TokeniserCase{ "), ,(x) value(2)x", { { "value", "2" } } },
        TokeniserCase{ "(1) () value(3)x", { { "value", "3" } } },
        // Duplicates keep their own arguments, in order.
        TokeniserCase{ "value(1) value(2)x", { { "value", "1" }, { "value", "2" } } },
        // A quote left open holds the last ")" inside it: the rest is one identifier.
        TokeniserCase{ R"x(text("a) value(1))x", { { "text", "a) value(1)" } } },
        // Text before the first "(" that is not a name does not stop later identifiers.
        TokeniserCase{ "rslider bounds(1, 2, 3, 4)x", { { "rsliderbounds", "1, 2, 3, 4" } } },
        TokeniserCase{ "colour:1(255, 0, 0)x", { { "colour:1", "255, 0, 0" } } }));

// Each comma adds a piece, even an empty one: "a," gives two and ",," gives three. Blanks stay, so
// trimming is left to the code that uses the pieces.
TEST (ArgumentTextSplit, SplitsAtEveryCommaKeepingBlanks)
{
    EXPECT_EQ (joined (splitArgumentText ("")), joined (juce::StringArray()));
    EXPECT_EQ (joined (splitArgumentText ("a")), joined (juce::StringArray ({ "a" })));
    EXPECT_EQ (joined (splitArgumentText ("Hello, world")), joined (juce::StringArray ({ "Hello", " world" })));
    EXPECT_EQ (joined (splitArgumentText ("a,")), joined (juce::StringArray ({ "a", "" })));
    EXPECT_EQ (joined (splitArgumentText (",,")), joined (juce::StringArray ({ "", "", "" })));
    EXPECT_EQ (joined (splitArgumentText (" ")), joined (juce::StringArray ({ " " })));
}
} // namespace
