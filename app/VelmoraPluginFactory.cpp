/*
 * Turns a document's orchestra header into the stereo buses of its processor, and into the channel
 * counts and sample rate asked of the audio device. Both rest on the same bus layout, so the
 * device request follows the buses the processor is built with. No state is kept here between
 * calls.
 */
#include "VelmoraPluginFactory.h"

#include "model/BoundedFile.h"
#include "model/OrchestraHeader.h"
#include "processor/CompileChecks.h"
#include "processor/LinuxPlatform.h"
#include "processor/VelmoraPluginProcessor.h"

CsoundPluginProcessor::BusesProperties createBusesLayout (const juce::File& csdFile)
{
    const auto text = BoundedFile::readText (csdFile);
    // A refused channel count fails the compile; its buses are those of a document without one.
    auto accepted = [] (int count)
    { return count > maximumEngineChannels ? 2 : count; };
    const int outputs = accepted (getOrchestraHeaderValue (text, "nchnls"));
    const int headerInputs = accepted (getOrchestraHeaderValue (text, "nchnls_i"));
    // With nchnls = 2 and no nchnls_i, the inputs follow the outputs and one stereo input bus
    // results.
    const int inputs = (headerInputs != -1 && headerInputs != 0) ? headerInputs : outputs;

    // (channels + 1) / 2 without overflow, and far fewer buses than would exhaust memory.
    auto stereoBusesFor = [] (int channels)
    { return channels <= 0 ? 0 : juce::jmin (128, channels / 2 + channels % 2); };
    CsoundPluginProcessor::BusesProperties buses;

    // An odd count rounds up: 5 channels give 5 / 2 + 5 % 2 = 3 buses.
    for (int k = 1; k <= stereoBusesFor (outputs); ++k)
        buses = buses.withOutput ("Output #" + juce::String (k), juce::AudioChannelSet::stereo(), true);

    for (int k = 1; k <= stereoBusesFor (inputs); ++k)
        buses = buses.withInput ("n'Input #" + juce::String (k), juce::AudioChannelSet::stereo(), true);

    return buses;
}

DeviceRequest getDeviceRequest (const juce::File& csdFile)
{
    const auto buses = createBusesLayout (csdFile);
    DeviceRequest request;

    // Counts whole buses, so a header with 3 channels asks the device for 4.
    for (const auto& bus : buses.inputLayouts)
        request.inputChannels += bus.defaultLayout.size();

    for (const auto& bus : buses.outputLayouts)
        request.outputChannels += bus.defaultLayout.size();

    // The floor of 0 turns a negative result into the value that stands for no rate.
    request.sampleRate = juce::jmax (0, getOrchestraHeaderValue (BoundedFile::readText (csdFile), "sr"));
    return request;
}

juce::AudioProcessor* createPluginFilterFor (const juce::File& executable)
{
    const auto csdFile = locateCsdFile (executable);
    return new VelmoraPluginProcessor (csdFile, createBusesLayout (csdFile));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return createPluginFilterFor (getCurrentExecutable());
}
