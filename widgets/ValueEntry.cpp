#include "ValueEntry.h"

#include "model/IdentifierArguments.h"

#include <cmath>

namespace
{
/** True when the whole text is one decimal number as a value entry writes it. */
bool isDecimalNumber (const juce::String& text) noexcept
{
    const char* start = text.toRawUTF8();
    const char* end = IdentifierArguments::findDecimalNumberEnd (start);
    return end != start && *end == 0;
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
