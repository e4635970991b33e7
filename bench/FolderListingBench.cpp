/*
 * Three benchmarks share one temporary folder of empty sound files: the first lists it directly,
 * the other two build a widget whose declaration points at it. The folder is made by the first
 * call of hugeFolder, which nodeFor also goes through, so any of the benchmarks can run alone.
 */
#include <benchmark/benchmark.h>

#include "model/WidgetDeclarationParser.h"
#include "widgets/controls/ItemLists.h"
#include "widgets/controls/VelmoraComboBox.h"
#include "widgets/controls/VelmoraListBox.h"

#include <juce_events/juce_events.h>

// What a folder of 50,000 sound files costs the widgets that list it: the listing alone, and the
// making of a combo box and a list box that show it.
namespace
{
constexpr int folderSize = 50000;

void initialiseJuceForListingBench()
{
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

/** The folder, made once per run and removed at exit. */
const juce::File& hugeFolder()
{
    struct Folder
    {
        Folder()
        {
            folder.createDirectory();

            // Six digits give names of equal length, take000000.wav to take049999.wav, so that
            // their text order is also their number order.
            for (int i = 0; i < folderSize; ++i)
                folder.getChildFile ("take" + juce::String (i).paddedLeft ('0', 6) + ".wav").create();
        }

        ~Folder() { folder.deleteRecursively(); }

        // An unused name is picked, so the recursive delete in the destructor does not hit a
        // folder that was there before.
        juce::File folder{ juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("velmora-listing-bench", {}) };
    };

    static const Folder made;
    return made.folder;
}

juce::ValueTree nodeFor (const juce::String& declaration)
{
    juce::ValueTree node ("widget");
    parseWidgetDeclaration (node, declaration + " currentDir(\"" + hugeFolder().getFullPathName() + "\")", 0);
    return node;
}

void BM_ListHugeFolder (benchmark::State& state)
{
    // Fetched before the loop, so making the files does not count towards the listing.
    const auto& folder = hugeFolder();

    for (auto _ : state)
        benchmark::DoNotOptimize (ItemLists::listFolderEntries (folder, "*.wav"));
}
BENCHMARK (BM_ListHugeFolder)->Unit (benchmark::kMillisecond);

void BM_ComboBoxOfHugeFolder (benchmark::State& state)
{
    initialiseJuceForListingBench();

    // Parsing the declaration and destroying the widget at the end of the pass are timed along
    // with its construction.
    for (auto _ : state)
        VelmoraComboBox comboBox (nodeFor ("combobox bounds(0, 0, 100, 20) channelType(\"string\") fileType(\"*.wav\")"), nullptr);
}
BENCHMARK (BM_ComboBoxOfHugeFolder)->Unit (benchmark::kMillisecond);

void BM_ListBoxOfHugeFolder (benchmark::State& state)
{
    initialiseJuceForListingBench();

    for (auto _ : state)
        VelmoraListBox listBox (nodeFor ("listbox bounds(0, 0, 100, 200) fileType(\"*.wav\")"), nullptr);
}
BENCHMARK (BM_ListBoxOfHugeFolder)->Unit (benchmark::kMillisecond);
} // namespace
