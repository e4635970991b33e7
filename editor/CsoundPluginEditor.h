#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A plain editor for a processor that has no widgets to show: a window of the given size that
    names the processor.
*/
class CsoundPluginEditor : public juce::AudioProcessorEditor
{
public:
    CsoundPluginEditor (juce::AudioProcessor& processor, int width, int height);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CsoundPluginEditor)
};
