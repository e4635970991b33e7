#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // Silent placeholder until the engine-hosting processor is in place.
    class PlaceholderProcessor final : public juce::AudioProcessor
    {
    public:
        PlaceholderProcessor()
            : AudioProcessor (BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
        {
        }

        const juce::String getName() const override { return "Velmora"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return true; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PlaceholderProcessor();
}
