// The plain processor's editor is made here, in the application above the interface layer that
// holds it, so that the processor never includes the interface.

#include "editor/CsoundPluginEditor.h"
#include "processor/CsoundPluginProcessor.h"

juce::AudioProcessorEditor* CsoundPluginProcessor::createEditor()
{
    return new CsoundPluginEditor (*this, 400, 300);
}
