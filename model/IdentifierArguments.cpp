#include "IdentifierArguments.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

namespace IdentifierArguments
{
juce::String argument (const juce::StringArray& args, int n)
{
    if (n < 1 || n > args.size())
        return {};

    return args[n - 1];
}

int saturatingAtoi (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    long long value = 0;

    while (juce::CharacterFunctions::isDigit (*p))
    {
        value = value * 10 + (long long) (*p - '0');

        if (value > (long long) INT_MAX + 1)
            value = (long long) INT_MAX + 1; // keeps saturating without overflowing

        ++p;
    }

    if (negative)
        value = -value;

    if (value > INT_MAX)
        return INT_MAX;

    if (value < INT_MIN)
        return INT_MIN;

    return (int) value;
}

const char* findDecimalNumberEnd (const char* start) noexcept
{
    const auto isDigit = [] (char c)
    { return c >= '0' && c <= '9'; };
    const char* p = start;

    if (*p == '+' || *p == '-')
        ++p;

    if (! (isDigit (*p) || (*p == '.' && isDigit (p[1]))))
        return start;

    // Sign, digits, point, digits, then an exponent only when digits follow its "e".
    while (isDigit (*p))
        ++p;

    if (*p == '.')
    {
        ++p;

        while (isDigit (*p))
            ++p;
    }

    if (*p == 'e' || *p == 'E')
    {
        const char* e = p + 1;

        if (*e == '+' || *e == '-')
            ++e;

        if (isDigit (*e))
        {
            while (isDigit (*e))
                ++e;

            p = e;
        }
    }

    return p;
}

double parseLeadingDouble (const juce::String& text)
{
    // strtod follows the process locale's decimal point; the classic locale's own reading keeps
    // documents portable whatever locale the process runs in.
    auto first = text.getCharPointer();

    while (first.isWhitespace())
        ++first;

    // The number's exact span is found by hand, then converted.
    const char* start = first.getAddress();
    const char* q = findDecimalNumberEnd (start);

    if (q == start)
        return 0.0;

    static const locale_t classicLocale = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
    const std::string span (start, q);
    auto value = strtod_l (span.c_str(), nullptr, classicLocale);

    // Out of range values read as the largest double of their sign, as a classic stream reads
    // them; either way the result is finite or turned into 0 below.
    if (std::isinf (value))
        value = std::copysign (std::numeric_limits<double>::max(), value);

    return std::isfinite (value) ? value : 0.0;
}

double numberOf (const juce::String& text)
{
    // Only the leading number is read, so blanks after it need no trimming.
    const auto value = parseLeadingDouble (text);
    const auto asFloat = (float) value;
    return std::isfinite (asFloat) ? (double) asFloat : 0.0;
}

int integerOf (const juce::String& text)
{
    return saturatingAtoi (text.trim());
}

int truncateToInt (double value)
{
    if (std::isnan (value))
        return 0;

    if (value >= (double) INT_MAX)
        return INT_MAX;

    if (value <= (double) INT_MIN)
        return INT_MIN;

    return (int) value;
}

juce::String textOf (const juce::String& text)
{
    return text.trim();
}
} // namespace IdentifierArguments
