/*
 * Checks how a number becomes display text with a prefix and postfix, and how an alignment name
 * becomes JUCE justification flags. Both are tested through tables of exact results. Separate
 * tests cover an oversized decimal count and a foreign global locale.
 */
#include "model/TextFormatting.h"

#include <gtest/gtest.h>

#include <climits>
#include <locale>

TEST (FormatValueText, FixedAndGeneralForms)
{
    struct Case
    {
        double value;
        int decimals;
        const char* prefix;
        const char* postfix;
        const char* expected;
    };

    // Zero or fewer decimals select the general form with six significant digits, so 1234567.0
    // becomes 1.23457e+06. -1.25 is exact in binary, a true tie, and rounds to the even digit.
    const Case cases[] = {
        { 0.5, 2, "", " Hz", "0.50 Hz" },
        { 3.0, 0, "x", "", "x3" },
        { 0.5, 0, "", "", "0.5" },
        { 1234567.0, 0, "", "", "1.23457e+06" },
        { 0.0000123, 0, "", "", "1.23e-05" },
        { 2.0 / 3.0, -3, "", "", "0.666667" },
        { -1.25, 1, "gain ", " dB", "gain -1.2 dB" },
        { 1.005, 3, "", "", "1.005" },
        { 440.0, 1, "", "Hz", "440.0Hz" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatValueText (c.value, c.decimals, c.prefix, c.postfix), juce::String (c.expected)) << c.expected;
}

TEST (FormatValueText, HugeDecimalCountIsBounded)
{
    const auto text = formatValueText (0.25, 1000000000, {}, {});
    // The 2 counts the "0." before the decimals.
    EXPECT_EQ (text.length(), 2 + maxFormattedDecimalPlaces);
    EXPECT_TRUE (text.startsWith ("0.25000"));
}

namespace
{
// Would turn 1234.5 into 1.234,50 at two decimals.
struct CommaDecimalPoint : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
    char do_thousands_sep() const override { return '.'; }
};
} // namespace

TEST (FormatValueText, IgnoresTheProcessLocale)
{
    // The new locale owns the facet and deletes it.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaDecimalPoint));
    const auto fixed = formatValueText (1234.5, 2, {}, {});
    const auto general = formatValueText (1234.5, 0, {}, {});
    // The global locale is process-wide, so later tests need the old one back.
    std::locale::global (previous);

    EXPECT_EQ (fixed, "1234.50");
    EXPECT_EQ (general, "1234.5");
}

//==============================================================================
TEST (JustificationFromName, NamesCompareExactly)
{
    struct Case
    {
        const char* name;
        int flags;
    };

    // centre combines the flags 4 and 32, top combines 4 and 8; an unmatched name gives 2, right.
    const Case cases[] = {
        { "centre", 36 },
        { "left", 1 },
        { "top", 12 },
        { "right", 2 },
        { "Centre", 2 },
        { "center", 2 },
        { "LEFT", 2 },
        { " left", 2 },
        { "", 2 },
        { "bottom", 2 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getJustificationFromName (c.name).getFlags(), c.flags) << c.name;
}
