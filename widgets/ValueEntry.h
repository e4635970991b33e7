#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/*  What the value entries of sliders, number sliders and encoders take from typed text: finite
    numbers only, so that nothing the user types can put NaN or an infinity into a widget, a host
    parameter or a channel.
*/

/** The number typed into a value entry. The text, with the white space around it and, when it ends
    with it, the widget's postfix taken off, must be one decimal number: an optional sign, digits
    with an optional decimal point, an optional exponent. Its value must be finite. Anything else
    ("nan", "inf", "1e999", "0x10", "3abc", a word, nothing at all) gives no number: the entry is
    ignored and the value stays.
*/
std::optional<double> readEnteredNumber (const juce::String& text, const juce::String& postfix = {});

/** Makes the slider's own value box take only what readEnteredNumber accepts (with the slider's
    text suffix as the postfix); other text leaves the value as it is, and the box shows it again.
*/
void acceptOnlyNumbersInValueBox (juce::Slider& slider);
