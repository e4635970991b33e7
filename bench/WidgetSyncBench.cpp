#include <benchmark/benchmark.h>

#include "processor/VelmoraPluginProcessor.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The message-thread cost of one polling update (updateWidgetsFromChannels) over a form of 500
// widgets: every widget's channel is read and compared, every identChannel read.
namespace
{
void initialiseJuceForSyncBench()
{
    // Kept to the end: shutting JUCE down among the static destructors would race the engine's own.
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

juce::String makePollingDocument (int widgetCount)
{
    static const char* const kinds[]{ "rslider", "hslider", "button", "checkbox", "combobox", "nslider", "xypad", "hrange" };
    juce::String text ("<Velmora>\nform caption(\"Sync\") size(1200, 900)\n");

    for (int i = 0; i < widgetCount; ++i)
    {
        const juce::String kind (kinds[i % 8]);
        text << kind << " bounds(" << (i % 40) * 30 << ", " << (i / 40) * 30 << ", 28, 28)";

        if (kind == "xypad" || kind == "hrange")
            text << " channel(\"w" << i << "a\", \"w" << i << "b\")";
        else
            text << " channel(\"w" << i << "\") identChannel(\"w" << i << "ident\")";

        text << (kind.endsWith ("slider") ? " range(0, 1, 0.5)\n" : "\n");
    }

    text << "</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
            "instr 1\nendin\n</CsInstruments>\n<CsScore>\nf 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    return text;
}

struct SyncBenchProcessor : public VelmoraPluginProcessor
{
    explicit SyncBenchProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }
};

/** A loaded 500-widget document whose engine holds every widget's current value. */
struct PollingForm
{
    PollingForm()
    {
        initialiseJuceForSyncBench();
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-sync-bench");
        folder.createDirectory();
        const auto document = folder.getChildFile ("Sync.csd");
        document.replaceWithText (makePollingDocument (widgetCount));

        const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
        processor = std::make_unique<SyncBenchProcessor> (document);
        previousDirectory.setAsCurrentWorkingDirectory();

        // The first update brings every widget in line with its channel.
        if (processor->getCsound() != nullptr)
            processor->updateWidgetsFromChannels();
    }

    static constexpr int widgetCount = 500;
    std::unique_ptr<SyncBenchProcessor> processor;
};
} // namespace

/** One update in which a single channel changed: the steady cost of polling a form. */
static void BM_PollingUpdateOneChangedOf500 (benchmark::State& state)
{
    PollingForm form;
    auto* csound = form.processor->getCsound();

    if (csound == nullptr || form.processor->getWidgetTree().getNumChildren() < PollingForm::widgetCount)
    {
        state.SkipWithError ("the document did not load");
        return;
    }

    double value = 0.0;

    for (auto _ : state)
    {
        value = value == 0.25 ? 0.75 : 0.25;
        csound->SetControlChannel ("w0", value);
        form.processor->updateWidgetsFromChannels();
    }

    state.counters["widgets"] = PollingForm::widgetCount;
}

BENCHMARK (BM_PollingUpdateOneChangedOf500)->Unit (benchmark::kMicrosecond);

/** One update in which every widget's channel changed (each widget's node is written). */
static void BM_PollingUpdateAllChangedOf500 (benchmark::State& state)
{
    PollingForm form;
    auto* csound = form.processor->getCsound();

    if (csound == nullptr)
    {
        state.SkipWithError ("the document did not load");
        return;
    }

    juce::StringArray channels;

    for (int i = 0; i < PollingForm::widgetCount; ++i)
    {
        channels.add ("w" + juce::String (i));
        channels.add ("w" + juce::String (i) + "a");
        channels.add ("w" + juce::String (i) + "b");
    }

    double value = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        value = value == 0.25 ? 0.75 : 0.25;

        for (const auto& channel : channels)
            csound->SetControlChannel (channel.toRawUTF8(), value);

        state.ResumeTiming();
        form.processor->updateWidgetsFromChannels();
    }

    state.counters["widgets"] = PollingForm::widgetCount;
}

BENCHMARK (BM_PollingUpdateAllChangedOf500)->Unit (benchmark::kMicrosecond);
