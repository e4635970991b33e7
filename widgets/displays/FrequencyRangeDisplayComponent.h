#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip of frequency labels over the top edge of a signal display: labelCount labels spread
    evenly over the width, from the lowest frequency up (the highest is never labelled), in Hz below
    1000 and in kHz with one decimal above.

    A scale narrower than 400 pixels shows fewer labels. The count shown follows from the count set
    and the current width alone, so resizing never thins the labels further. Message thread only.
*/
class FrequencyRangeDisplayComponent : public juce::Component
{
public:
    FrequencyRangeDisplayComponent (juce::Colour textColourToUse, juce::Colour backgroundColourToUse);
    ~FrequencyRangeDisplayComponent() override;

    /** The labels for a scale of 400 pixels or more; a narrower scale shows count ÷ narrowDivisor. */
    void setLabelCount (int count, int narrowDivisor = 2);

    /** The number of labels drawn at the current width. */
    int getLabelCount() const noexcept;

    void setFrequencyRange (int lowest, int highest);
    int getMinFrequency() const noexcept { return minFrequency; }
    int getMaxFrequency() const noexcept { return maxFrequency; }

    /** The text of the label of frequency f: "850Hz", "1.5kHz", "11.0kHz". */
    static juce::String getLabelText (int frequency);

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour textColour, backgroundColour;

private:
    int minFrequency = 0;
    int maxFrequency = 22050;
    int labelCount = 10;
    int narrowLabelDivisor = 2;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyRangeDisplayComponent)
};
