#include <benchmark/benchmark.h>

#include "processor/DocumentLoadContext.h"
#include "processor/VelmoraPluginProcessor.h"
#include "processor/WidgetSectionParser.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace
{
/** JUCE's message thread and singletons, set up once for every benchmark of this program and
    kept to the end: shutting JUCE down among the static destructors would race the engine's own.
*/
void initialiseJuceOnce()
{
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

/** A document of widgetCount widgets of the common kinds, each with a channel of its own that the
    orchestra reads.
*/
juce::String makeLargeDocument (int widgetCount)
{
    static const char* const kinds[]{ "rslider", "hslider", "vslider", "button", "checkbox", "combobox", "nslider", "label" };
    juce::String text ("<CsoundSynthesizer>\n<Velmora>\nform caption(\"Bench\") size(1200, 900) guiMode(\"queue\")\n#define KNOB colour(200, 100, 50) trackerColour(255, 255, 0)\n");

    for (int i = 0; i < widgetCount; ++i)
    {
        const juce::String kind (kinds[i % 8]);
        text << kind << " bounds(" << (i % 40) * 30 << ", " << (i / 40) * 30 << ", 28, 28) channel(\"w" << i << "\")";

        if (kind.endsWith ("slider"))
            text << " range(0, 1, 0.5) $KNOB";
        else if (kind == "combobox")
            text << " text(\"one\", \"two\", \"three\")";
        else
            text << " text(\"w" << i << "\")";

        text << (i % 10 == 0 ? " ; a comment\n" : "\n");
    }

    text << "</Velmora>\n<CsOptions>\n</CsOptions>\n<CsInstruments>\nksmps = 32\nnchnls = 2\n0dbfs = 1\n\ninstr 1\n  k0 chnget \"w0\"\n  a1 oscili k0 * 0.1, 440\n  outs a1, a1\nendin\n</CsInstruments>\n<CsScore>\ni 1 0 3600\n</CsScore>\n</CsoundSynthesizer>\n";
    return text;
}

struct BenchProcessor : public VelmoraPluginProcessor
{
    explicit BenchProcessor (const juce::File& document)
        : VelmoraPluginProcessor (document, BusesProperties().withOutput ("Output #1", juce::AudioChannelSet::stereo(), true))
    {
    }
};

juce::File writeDocument (int widgetCount)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-load-bench");
    folder.createDirectory();
    const auto document = folder.getChildFile ("Bench" + juce::String (widgetCount) + ".csd");
    document.replaceWithText (makeLargeDocument (widgetCount));
    return document;
}
} // namespace

/** From the file on disk to a compiled, running engine with every channel written. */
static void BM_LoadDocumentFromDiskToRunningEngine (benchmark::State& state)
{
    initialiseJuceOnce();
    const auto document = writeDocument ((int) state.range (0));
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();

    for (auto _ : state)
    {
        auto processor = std::make_unique<BenchProcessor> (document);

        if (! processor->csdCompiledWithoutError() || processor->getWidgetTree().getNumChildren() < state.range (0))
            state.SkipWithError ("the document did not load");

        benchmark::DoNotOptimize (processor->getWidgetTree().getNumChildren());

        // Only the load is measured, not the processor's teardown.
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }

    previousDirectory.setAsCurrentWorkingDirectory();
    state.counters["widgets"] = (double) state.range (0);
}

BENCHMARK (BM_LoadDocumentFromDiskToRunningEngine)->Arg (1000)->Unit (benchmark::kMillisecond)->UseRealTime();

/** The widget-section parse alone, on the lines of the same document. */
static void BM_ParseWidgetSection (benchmark::State& state)
{
    initialiseJuceOnce();
    const auto lines = juce::StringArray::fromLines (makeLargeDocument ((int) state.range (0)));
    juce::NamedValueSet macros;
    juce::var macroNames, macroStrings;
    juce::Array<PlantDefinition> plants;
    juce::StringArray scriptOutput;
    DocumentLoadContext context ({}, macros, macroNames, macroStrings, plants, scriptOutput);
    juce::ValueTree tree ("VelmoraWidgetData");

    for (auto _ : state)
    {
        int offset = 0;
        benchmark::DoNotOptimize (parseWidgetSection (lines, tree, context, offset));
    }
}

BENCHMARK (BM_ParseWidgetSection)->Arg (1000)->Unit (benchmark::kMillisecond)->UseRealTime();
