/*
 * Paints a row of frequency labels; the setters store their values and ask for a repaint, and
 * paint() works out the number, spacing and frequencies afresh each time.
 */
#include "FrequencyRangeDisplayComponent.h"

FrequencyRangeDisplayComponent::FrequencyRangeDisplayComponent (juce::Colour textColourToUse, juce::Colour backgroundColourToUse)
    : textColour (textColourToUse)
    , backgroundColour (backgroundColourToUse)
{
}

FrequencyRangeDisplayComponent::~FrequencyRangeDisplayComponent() = default;

void FrequencyRangeDisplayComponent::setLabelCount (int count, int narrowDivisor)
{
    // A negative count becomes 0, which draws no labels, and a divisor of at least 1 keeps the
    // division in getLabelCount() defined.
    labelCount = juce::jmax (0, count);
    narrowLabelDivisor = juce::jmax (1, narrowDivisor);
    repaint();
}

int FrequencyRangeDisplayComponent::getLabelCount() const noexcept
{
    // Whole-number division: 10 labels with divisor 2 give 5 at 399 pixels and 10 at 400, while a
    // single label disappears on the narrow scale.
    return getWidth() < 400 ? labelCount / narrowLabelDivisor : labelCount;
}

void FrequencyRangeDisplayComponent::setFrequencyRange (int lowest, int highest)
{
    minFrequency = lowest;
    maxFrequency = highest;
    repaint();
}

juce::String FrequencyRangeDisplayComponent::getLabelText (int frequency)
{
    // The number of digits picks the format, and surplus digits are cut, not rounded: 1590 gives
    // "1.5kHz" and 11025 gives "11.0kHz".
    const juce::String t (frequency);

    if (t.length() < 4)
        return t + "Hz";

    if (t.length() == 4)
        return t.substring (0, 1) + "." + t.substring (1, 2) + "kHz";

    return t.substring (0, 2) + "." + t.substring (2, 3) + "kHz";
}

void FrequencyRangeDisplayComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);

    const auto count = getLabelCount();

    if (count <= 0)
        return;

    const auto spacing = getWidth() / count;
    // In 64 bits: the document's range may span all of int.
    const auto span = (juce::int64) maxFrequency - (juce::int64) minFrequency;

    for (int i = 0; i < count; ++i)
    {
        // With 0 to 22050 and ten labels, the second label is 2205 and the last 19845.
        const auto frequency = (int) ((juce::int64) minFrequency + span * i / count);
        g.drawFittedText (getLabelText (frequency), i * spacing, 4, 35, 7, juce::Justification::left, 1);
    }
}

void FrequencyRangeDisplayComponent::resized()
{
    repaint();
}
