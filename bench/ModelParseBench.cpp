// How long the widget model takes to parse a realistic widget section, and to apply the identifier
// text that an instrument sends to a live widget while it plays.

#include "model/IdentifierDispatch.h"
#include "model/WidgetDeclarationParser.h"

#include <benchmark/benchmark.h>

namespace
{
/** A widget section of the given number of lines, mixing the kinds of line real documents hold. */
juce::StringArray makeWidgetSection (int numLines)
{
    // %X, %Y and %N are placeholders that the loop below replaces with a position and the line's
    // number. The checkbox entry ends in a comment after a semicolon, so that the parser meets one
    // too.
    static const char* const templates[] = {
        "rslider bounds(%X, %Y, 60, 60), channel(\"gain%N\"), range(0, 1, 0.5, 1, 0.01), text(\"Gain %N\"), trackerColour(255, 128, 0), valueTextBox(1)",
        "hslider bounds(%X, %Y, 200, 30), channel(\"freq%N\"), range(20, 20000, 440, 0.5, 1), colour(40, 40, 40), textColour(\"white\")",
        "button bounds(%X, %Y, 80, 25), channel(\"trig%N\"), text(\"Off\", \"On\"), colour:0(50, 50, 50), colour:1(0, 200, 0), latched(1)",
        "checkbox bounds(%X, %Y, 20, 20), channel(\"on%N\"), value(1), colour(255, 0, 0) ; enable voice",
        "combobox bounds(%X, %Y, 100, 25), channel(\"wave%N\"), text(\"Saw\", \"Square\", \"Triangle\", \"Sine\"), value(1)",
        "label bounds(%X, %Y, 120, 20), text(\"Section %N\"), fontColour(200, 200, 200), align(\"left\"), fontSize(12)",
        "gentable bounds(%X, %Y, 300, 120), tableNumber(%N), tableColour:1(0, 255, 0), ampRange(-1, 1, %N, 0.01), identChannel(\"tab%N\")",
        "groupbox bounds(%X, %Y, 400, 200), text(\"Group %N\"), colour(20, 20, 30), outlineThickness(2), lineThickness(1), plant(\"grp%N\")",
        "nslider bounds(%X, %Y, 60, 25), channel(\"num%N\"), range(0, 127, 64, 1, 1), fontColour(\"yellow\")",
        "image bounds(%X, %Y, 50, 50), colour(0, 0, 0, 128), shape(\"ellipse\"), rotate(45, 25, 25)",
    };

    juce::StringArray lines;
    lines.add ("form caption(\"Benchmark\") size(1200, 800), guiMode(\"queue\"), pluginId(\"bnch\")");

    for (int i = 1; i < numLines; ++i)
    {
        const juce::String n (i);
        lines.add (juce::String (templates[i % juce::numElementsInArray (templates)])
                       .replace ("%X", juce::String ((i * 37) % 1100))
                       .replace ("%Y", juce::String ((i * 53) % 700))
                       .replace ("%N", n));
    }

    return lines;
}

void parseWidgetSection (benchmark::State& state)
{
    const auto lines = makeWidgetSection (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        // A new tree for each pass keeps the work equal; with one shared tree the nodes would pile
        // up. Its destruction at the end of the pass is timed as well.
        juce::ValueTree widgetData ("VelmoraWidgetData");

        for (int i = 0; i < lines.size(); ++i)
        {
            juce::ValueTree node ("WidgetFromLine_" + juce::String (i));
            parseWidgetDeclaration (node, lines[i], i);
            widgetData.appendChild (node, nullptr);
        }

        benchmark::DoNotOptimize (widgetData.getNumChildren());
    }

    // Counts lines rather than passes, so the reported rate is in lines per second.
    state.SetItemsProcessed (state.iterations() * lines.size());
    state.SetLabel ("lines");
}

/** Counts changes so the benchmark includes the notification a widget would receive. */
struct ChangeCounter : juce::ValueTree::Listener
{
    // Runs synchronously inside the property change, on the benchmark's own thread, so a plain
    // integer is enough.
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
    std::int64_t changes = 0;
};

// The node is parsed once and kept, so the loop measures only changes to an existing widget's
// properties.
void applyIdentifiersToLiveNode (benchmark::State& state)
{
    juce::ValueTree widgetData ("VelmoraWidgetData");
    juce::ValueTree node ("WidgetFromLine_1");
    parseWidgetDeclaration (node, "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5)", 1);
    widgetData.appendChild (node, nullptr);

    ChangeCounter counter;
    // Added after the first parse, so that only the changes made in the loop are counted.
    node.addListener (&counter);

    // What an instrument typically sends through a widget's identChannel: alternating so that
    // every application changes the node.
    const juce::String texts[] = {
        "bounds(20, 10, 60, 60), colour(255, 0, 0), text(\"Loud\"), visible(1), alpha(0.5)",
        "bounds(10, 10, 60, 60), colour(0, 0, 255), text(\"Soft\"), visible(0), alpha(1)",
    };

    std::size_t i = 0;

    // The lowest bit of the running count picks the text: 0, 1, 0, 1 and so on.
    for (auto _ : state)
        applyIdentifiers (node, texts[i++ & 1]);

    // The counter is declared after the node and so destroyed before it; it must be taken off the
    // listener list first.
    node.removeListener (&counter);
    state.SetItemsProcessed (state.iterations());
    // The mean per application: 5000 changes over 1000 iterations would show as 5.
    state.counters["changesPerCall"] = benchmark::Counter (static_cast<double> (counter.changes) / static_cast<double> (state.iterations()));
}
} // namespace

BENCHMARK (parseWidgetSection)->Arg (1000)->Unit (benchmark::kMillisecond);
BENCHMARK (applyIdentifiersToLiveNode)->Unit (benchmark::kMicrosecond);
