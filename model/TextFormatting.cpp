/*
 * Turns numbers, alignment names and raw bytes into JUCE values, in three independent functions
 * that share no state.
 */
#include "TextFormatting.h"

#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

juce::String formatValueText (double value, int decimalPlaces, const juce::String& prefix, const juce::String& postfix)
{
    std::ostringstream stream;
    // Keeps the decimal separator a point whatever the global locale.
    stream.imbue (std::locale::classic());

    // With zero or fewer places the stream's default six significant digits apply, so 2.5 stays
    // "2.5".
    if (decimalPlaces > 0)
        stream << std::fixed << std::setprecision (juce::jmin (decimalPlaces, maxFormattedDecimalPlaces)) << value;
    else
        stream << value;

    return prefix + juce::String (stream.str()) + postfix;
}

juce::Justification getJustificationFromName (const juce::String& name)
{
    if (name == "centre")
        return juce::Justification::centred;

    if (name == "left")
        return juce::Justification::left;

    if (name == "top")
        return juce::Justification::centredTop;

    // Unknown names end here too, as does "right".
    return juce::Justification::right;
}

juce::String textFromUncheckedBytes (const char* bytes, size_t numBytes)
{
    if (bytes == nullptr || numBytes == 0)
        return {};

    const auto size = (int) juce::jmin (numBytes, (size_t) std::numeric_limits<int>::max());

    if (juce::CharPointer_UTF8::isValidString (bytes, size))
        return juce::String::fromUTF8 (bytes, size);

    juce::String text;
    // Bytes from 128 up take two bytes each in UTF-8.
    text.preallocateBytes ((size_t) size * 2);

    // Each byte becomes the character of the same number, up to the first zero; without the
    // unsigned cast, 0xE9 could turn negative instead of 233.
    for (int i = 0; i < size && bytes[i] != 0; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) bytes[i]);

    return text;
}
