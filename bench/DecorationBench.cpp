/*
 * Registers four benchmarks that prepare their input before the timed loop, so that setting up is
 * kept out of the measurement. The picture benchmarks take their PNG data from makePng, and the
 * others build a widget from declaration text through makeNode. Those that load through the image
 * source or use a widget start JUCE first through the shared initialiser.
 */
#include <benchmark/benchmark.h>

#include "lookandfeel/ImageDecoding.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "widgets/displays/ImageSource.h"
#include "widgets/displays/VelmoraMeter.h"
#include "widgets/displays/VelmoraPort.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the decorations cost on the message thread: reading "file" again at a property change,
// decoding a picture, following a meter's value, painting a built-in drawing.
namespace
{
void initialiseJuceForDecorationBench()
{
    // Made on the first call and never deleted, so later benchmarks share it and JUCE is not shut
    // down among the static destructors.
    static const auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (initialiser);
}

juce::MemoryBlock makePng (int size)
{
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colours::red, 0.0f, 0.0f, juce::Colours::blue, (float) size, (float) size, false));
    g.fillAll();
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

juce::ValueTree makeNode (const juce::String& declaration)
{
    juce::ValueTree node ("widget");
    parseWidgetDeclaration (node, declaration, 0);
    return node;
}

void imageSourceReadsTheSameFileAgain (benchmark::State& state)
{
    initialiseJuceForDecorationBench();
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velmora-decoration-bench");
    folder.createDirectory();
    const auto file = folder.getChildFile ("picture.png");
    const auto data = makePng (256);
    file.replaceWithData (data.getData(), data.getSize());

    auto node = makeNode ("image bounds(0, 0, 100, 100)");
    node.setProperty (VelmoraIds::file, file.getFullPathName(), nullptr);
    ImageSource source;
    // The first load stays outside the loop, so each timed one meets a file and a property that
    // have not changed since the load before.
    source.load (node);

    for (auto _ : state)
        source.load (node);

    folder.deleteRecursively();
}
BENCHMARK (imageSourceReadsTheSameFileAgain);

void decodePng (benchmark::State& state)
{
    const auto data = makePng ((int) state.range (0));

    for (auto _ : state)
    {
        juce::String failure;
        benchmark::DoNotOptimize (decodeImageWithinLimits (data.getData(), data.getSize(), failure));
    }
}
BENCHMARK (decodePng)->Arg (64)->Arg (512);

void meterFollowsItsValue (benchmark::State& state)
{
    initialiseJuceForDecorationBench();
    auto node = makeNode ("vmeter bounds(0, 0, 20, 200)");
    VelmoraMeter meter (node, nullptr);
    double value = 0.0;

    for (auto _ : state)
    {
        // A property set to the value it already has notifies no listener, so each pass must
        // change it: it climbs by 0.01 until it is past 1, then starts again at 0.
        value = value > 1.0 ? 0.0 : value + 0.01;
        node.setProperty (VelmoraIds::value, value, nullptr);
    }
}
BENCHMARK (meterFollowsItsValue);

void portPaints (benchmark::State& state)
{
    initialiseJuceForDecorationBench();
    VelmoraPort port (makeNode ("cvinput bounds(0, 0, 30, 30)"), nullptr);
    juce::Image image (juce::Image::ARGB, 30, 30, true);

    for (auto _ : state)
    {
        // Making the graphics context is part of the measured time. The image is not cleared
        // between passes, so each paint lands on top of the last.
        juce::Graphics g (image);
        port.paintEntireComponent (g, false);
    }
}
BENCHMARK (portPaints);
} // namespace
