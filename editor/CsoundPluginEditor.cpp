/*
 * Paints a bare window with the processor's name centred on the look-and-feel's background colour.
 */
#include "CsoundPluginEditor.h"

CsoundPluginEditor::CsoundPluginEditor (juce::AudioProcessor& processorToShow, int width, int height)
    : juce::AudioProcessorEditor (processorToShow)
{
    // Each side is at least 1 pixel: 0 by 300 becomes 1 by 300.
    setSize (juce::jmax (1, width), juce::jmax (1, height));
}

void CsoundPluginEditor::paint (juce::Graphics& g)
{
    g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    g.setColour (juce::Colours::white);
    g.setFont (15.0f);
    g.drawFittedText (processor.getName(), getLocalBounds(), juce::Justification::centred, 1);
}
