#include "ValueEntry.h"

#include <cmath>

namespace
{
bool isAsciiDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

/** Moves past the digits at the pointer and tells how many there were. */
int skipDigits (juce::String::CharPointerType& p) noexcept
{
    int count = 0;

    while (isAsciiDigit (*p))
    {
        ++p;
        ++count;
    }

    return count;
}

/** True when the whole text is one decimal number as a value entry writes it. */
bool isDecimalNumber (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    auto digits = skipDigits (p);

    if (*p == '.')
    {
        ++p;
        digits += skipDigits (p);
    }

    if (digits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;

        if (*p == '+' || *p == '-')
            ++p;

        if (skipDigits (p) == 0)
            return false;
    }

    return p.isEmpty();
}
} // namespace

std::optional<double> readEnteredNumber (const juce::String& text, const juce::String& postfix)
{
    auto number = text.trim();
    const auto unit = postfix.trim();

    if (unit.isNotEmpty() && number.endsWithIgnoreCase (unit))
        number = number.dropLastCharacters (unit.length()).trimEnd();

    if (! isDecimalNumber (number))
        return std::nullopt;

    // An exponent beyond the range of doubles reads as an infinity.
    const auto value = number.getDoubleValue();
    return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
}

void acceptOnlyNumbersInValueBox (juce::Slider& slider)
{
    // The slider compares the result with its value and changes nothing when they are equal.
    slider.valueFromTextFunction = [&slider] (const juce::String& text)
    { return readEnteredNumber (text, slider.getTextValueSuffix()).value_or (slider.getValue()); };
}
