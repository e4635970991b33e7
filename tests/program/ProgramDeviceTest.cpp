#include "ProgramJackRun.h"

using namespace ProgramProcess;

namespace
{
/** The frequency of a steady tone: rising zero crossings per second. */
double measureFrequency (const juce::AudioBuffer<float>& samples, int channel, double sampleRate)
{
    int crossings = 0, first = -1, last = -1;

    for (int i = 1; i < samples.getNumSamples(); ++i)
    {
        if (samples.getSample (channel, i - 1) < 0.0f && samples.getSample (channel, i) >= 0.0f)
        {
            if (first < 0)
                first = i;
            last = i;
            ++crossings;
        }
    }

    return crossings < 2 ? 0.0 : (crossings - 1) * sampleRate / (last - first);
}
} // namespace

// A four-channel document asking for 48 kHz, on a four-channel JACK device that runs at 44.1 kHz only:
// every channel is heard, each at its own pitch (so the engine runs at the device's rate), and the log
// says once that the document's rate could not be had.
TEST (ProgramDevice, FourChannelDocumentIsHeardOnFourChannelsAtItsPitch)
{
    ProgramRun run ("VelmoraFourChannels");
    JackServer jack (run.folder, 44100, 4);
    const juce::String document = "<Velmora>\nform size(300, 200), caption(\"Four\")\n</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n"
                                  "</CsOptions>\n<CsInstruments>\nsr = 48000\nksmps = 32\nnchnls = 4\n0dbfs = 1\n"
                                  "instr 1\n  outq oscili:a(0.3, 220), oscili:a(0.3, 330), oscili:a(0.3, 440), oscili:a(0.3, 550)\nendin\n"
                                  "</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    ASSERT_TRUE (startPlayingThroughJack (run, jack, document));
    ASSERT_TRUE (waitUntil ([&]
                            { return jack.listPorts().contains ("Velmora:out_4"); },
                            10000))
        << "only the first bus reached the device:\n"
        << jack.listPorts();

    const auto samples = jack.record ({ "Velmora:out_1", "Velmora:out_2", "Velmora:out_3", "Velmora:out_4" }, 2);
    EXPECT_TRUE (run.program.isRunning()) << run.getLog();
    ASSERT_EQ (samples.getNumChannels(), 4);

    const double expected[]{ 220.0, 330.0, 440.0, 550.0 };

    for (int channel = 0; channel < 4; ++channel)
    {
        EXPECT_GT (samples.getRMSLevel (channel, 0, samples.getNumSamples()), 0.1f) << "channel " << channel + 1 << " is silent";
        EXPECT_NEAR (measureFrequency (samples, channel, 44100.0), expected[channel], expected[channel] * 0.01) << "channel " << channel + 1;
    }

    EXPECT_EQ (run.getLog().indexOf ("cannot run at the document's rate of 48000 Hz"), run.getLog().lastIndexOf ("cannot run at the document's rate of 48000 Hz"));
    EXPECT_TRUE (run.getLog().contains ("cannot run at the document's rate of 48000 Hz; the engine runs at the device's 44100 Hz")) << run.getLog();
}
