// The processor's editor is made here, in the application above the interface layer that holds it
// and the program's widgets, so that the processor never includes the interface.

#include "editor/VelmoraPluginEditor.h"
#include "processor/VelmoraPluginProcessor.h"
#include "widgets/WidgetTable.h"

juce::AudioProcessorEditor* VelmoraPluginProcessor::createEditor()
{
    JUCE_ASSERT_MESSAGE_THREAD
    return new VelmoraPluginEditor (*this, getProgramWidgetTable());
}
