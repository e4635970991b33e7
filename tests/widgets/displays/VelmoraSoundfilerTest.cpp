/*
 * Checks a waveform widget from its node text down to what the user sees and what the instrument
 * receives. Sounds come from a WAV file, which loads in the background and has to be awaited, or
 * from a function table, which is ready once the widget exists. Nodes are parsed from text, later
 * property changes are made on the same tree the widget was built from, and simulated drags on its
 * view become a start and length in samples, sent through the host's channels. Most cases use a
 * fake host that records what is sent; the last runs a real instrument.
 */
#include "SoundFileTestSupport.h"

#include "TestFolders.h"
#include "model/WidgetProperties.h"
#include "tests/widgets/FakeWidgetHost.h"
#include "widgets/displays/VelmoraSoundfiler.h"

using namespace SoundFileTestSupport;
using namespace WidgetTestSupport;
namespace Ids = VelmoraIds;

namespace
{
/** A 4-second WAV at 48 kHz beside a document, and nodes that name it. */
struct SoundBesideDocument
{
    SoundBesideDocument()
    {
        // Four seconds across a 400 pixel wide widget at zoom 0 put one second on every 100
        // pixels, so the drags below convert to times by eye.
        writeWav (folder.getFile ("loop.wav"), 48000.0, 1, 4 * 48000, [] (int, int i)
                  { return i % 2 == 0 ? 0.5f : -0.5f; });
    }

    // The identifiers are appended to the fixed ones, and the document is passed along so that the
    // bare name "loop.wav" is looked up beside it.
    juce::ValueTree node (const juce::String& identifiers) const
    {
        return parseNode ("soundfiler bounds(0, 0, 400, 100) file(\"loop.wav\") zoom(0) " + identifiers, document);
    }

    // Must stay declared before the document, whose initialiser writes into this folder; the
    // constructor body then adds the WAV once both exist.
    TestFolder folder{ "velmora-soundfiler" };
    juce::File document{ folder.write ("Instrument.csd", "<CsoundSynthesizer></CsoundSynthesizer>") };
};

/** Marks from x to toX on the widget's view and lets the announcements arrive. */
void mark (VelmoraSoundfiler& widget, float x, float toX)
{
    auto& view = widget.getView();
    // The last argument is where the press happened, so it stays at x while the drag and the
    // release move on to toX.
    view.mouseDown (eventAt (view, x, x));
    view.mouseDrag (eventAt (view, toX, x));
    view.mouseUp (eventAt (view, toX, x));
    dispatchMessages (20);
}
} // namespace

TEST (VelmoraSoundfiler, TheMarkedRegionGoesOutInSamplesOfTheSoundsRate)
{
    SoundBesideDocument sound;

    // From 1.7 s for 0.9 s: rounded samples at the file's 48 kHz, not whole seconds.
    FakeWidgetHost host;
    VelmoraSoundfiler twoChannels (sound.node ("channel(\"start\", \"length\")"), &host);
    // The file loads asynchronously, and a drag can only be turned into samples once the sound's
    // length and rate are known.
    ASSERT_TRUE (waitForSound (twoChannels.getView()));
    EXPECT_EQ (twoChannels.getView().getSampleRate(), 48000.0);
    mark (twoChannels, 170.0f, 260.0f);

    // Pixel 170 is 1.7 s, and 1.7 * 48000 = 81600; the 90 pixels to 260 are 0.9 s, and 0.9 * 48000
    // = 43200.
    EXPECT_EQ (twoChannels.getLoopStart(), 81600);
    EXPECT_EQ (twoChannels.getLoopLength(), 43200);
    EXPECT_EQ (host.numbers["start"].back(), 81600.0);
    EXPECT_EQ (host.numbers["length"].back(), 43200.0);

    // One channel takes only the start, at the press and at the release.
    FakeWidgetHost oneHost;
    VelmoraSoundfiler oneChannel (sound.node ("channel(\"where\")"), &oneHost);
    ASSERT_TRUE (waitForSound (oneChannel.getView()));
    mark (oneChannel, 170.0f, 260.0f);
    // Without this check an empty list would let the loop below pass without comparing anything.
    ASSERT_FALSE (oneHost.numbers["where"].empty());

    for (const auto sent : oneHost.numbers["where"])
        EXPECT_EQ (sent, 81600.0);

    // Without channels a drag marks nothing and nothing is sent.
    FakeWidgetHost noHost;
    VelmoraSoundfiler noChannel (sound.node (""), &noHost);
    ASSERT_TRUE (waitForSound (noChannel.getView()));
    mark (noChannel, 170.0f, 260.0f);
    EXPECT_EQ (noChannel.getLoopLength(), 0);
    EXPECT_TRUE (noHost.numbers.empty());
}

TEST (VelmoraSoundfiler, TheNodesRangeZoomScrollBarAndScrubberApply)
{
    FakeWidgetHost host;
    host.tables[7] = juce::Array<float>();

    // Four seconds at 44100 points a second, the rate that the expected times below assume for a
    // table.
    for (int i = 0; i < 4 * 44100; ++i)
        host.tables[7].add ((float) (i % 50) / 50.0f);

    const auto node = [] (const juce::String& identifiers)
    { return parseNode ("soundfiler bounds(0, 0, 400, 100) tableNumber(7) " + identifiers); };

    // Samples divided by 44100 give seconds: 22050 is 0.5 and 88200 is 2.0. A negative start
    // leaves the whole 4 s in view, and a start beyond the end collapses the range to a single
    // point at the end, about 1.134 s.
    const struct
    {
        const char* identifiers;
        double start, end;
    } ranges[]{
        { "sampleRange(22050, 88200)", 0.5, 2.0 },
        { "sampleRange(-1, 88200)", 0.0, 4.0 },                             // left alone
        { "sampleRange(100000, 50000)", 50000 / 44100.0, 50000 / 44100.0 }, // the start pulled down
    };

    for (const auto& c : ranges)
    {
        VelmoraSoundfiler widget (node (c.identifiers), &host);
        EXPECT_NEAR (widget.getView().getVisibleRange().getStart(), c.start, 1.0e-9) << c.identifiers;
        EXPECT_NEAR (widget.getView().getVisibleRange().getEnd(), c.end, 1.0e-9) << c.identifiers;
    }

    // The outcomes match a value cut to a whole number: 0.7 and -0.5 become 0 and hide the bar,
    // while 1 and 2 show it.
    const struct
    {
        const char* value;
        bool shown;
    } scrollbars[]{ { "0.7", false }, { "-0.5", false }, { "1", true }, { "2", true } };

    for (const auto& c : scrollbars)
    {
        // Zoomed in, so that the bar does not hide itself for showing everything.
        VelmoraSoundfiler widget (node (juce::String ("zoom(0.5) scrollbars(") + c.value + ")"), &host);
        EXPECT_EQ (widget.getView().getScrollBar().isVisible(), c.shown) << c.value;
    }

    // Later changes of the node: the range, the zoom, the scrubber in samples of the table's rate.
    auto tree = node ("scrollbars(1)");
    VelmoraSoundfiler widget (tree, &host);
    // The end goes to 3 s first, so the start of 1 s set next lies below it and is not pulled
    // down.
    setWidgetNumberProperty (tree, Ids::endPos, 132300.0f);
    setWidgetNumberProperty (tree, Ids::startPos, 44100.0f);
    EXPECT_NEAR (widget.getView().getVisibleRange().getStart(), 1.0, 1.0e-9);
    EXPECT_NEAR (widget.getView().getVisibleRange().getEnd(), 3.0, 1.0e-9);
    setWidgetStringProperty (tree, Ids::colour, "ff102030");
    EXPECT_NEAR (widget.getView().getVisibleRange().getStart(), 1.0, 1.0e-9) << "another property keeps the range";
    EXPECT_EQ (widget.getView().colour, juce::Colour (0xff102030));

    setWidgetNumberProperty (tree, Ids::zoom, 0.5f);
    EXPECT_EQ (widget.getView().getZoom(), 0.5);
    // 132300 samples are 3 s, and the view has to end up starting at 2 s.
    setWidgetNumberProperty (tree, Ids::scrubberPosition, 3.0f * 44100.0f);
    EXPECT_NEAR (widget.getView().getVisibleRange().getStart(), 2.0, 1.0e-9) << "the view follows the scrubber";

    // "showScrubber" 0: no line, no highlight, and positions change nothing.
    auto hidden = node ("showScrubber(0) zoom(0.5)");
    VelmoraSoundfiler quiet (hidden, &host);
    // The zoom of 0.5 leaves room to scroll; with the whole table in view, an unchanged range
    // would prove nothing.
    const auto before = quiet.getView().getVisibleRange();
    setWidgetNumberProperty (hidden, Ids::scrubberPosition, 3.0f * 44100.0f);
    EXPECT_FALSE (quiet.getView().getScrubber().isVisible());
    EXPECT_EQ (quiet.getView().getVisibleRange(), before);
}

TEST (VelmoraSoundfiler, TheFileIsReadAgainOnlyWhenItChangesOrAnUpdateAsks)
{
    SoundBesideDocument sound;
    // Differs from loop.wav in rate and channel count, so the checks after the switch can tell
    // which file is loaded.
    writeWav (sound.folder.getFile ("other.wav"), 22050.0, 2, 22050, [] (int, int)
              { return 0.25f; });

    FakeWidgetHost host;
    auto tree = sound.node ("channel(\"a\", \"b\")");
    VelmoraSoundfiler widget (tree, &host);
    // This reference is used across every reload, so the widget has to refill the same view rather
    // than replace it.
    auto& view = widget.getView();
    ASSERT_TRUE (waitForSound (view));

    setWidgetStringProperty (tree, Ids::file, "loop.wav");
    EXPECT_FALSE (view.isLoading()) << "the same text again";

    setWidgetNumberProperty (tree, Ids::update, 1.0f);
    // Checked before any messages are dispatched, while the load is still under way.
    EXPECT_TRUE (view.isLoading()) << "an update reloads a file widget";
    ASSERT_TRUE (waitForSound (view));

    setWidgetStringProperty (tree, Ids::file, "other.wav");
    ASSERT_TRUE (waitForSound (view));
    EXPECT_EQ (view.getSampleRate(), 22050.0);
    EXPECT_EQ (view.getPeaks().getNumChannels(), 2);

    // A node shown range applies at the file's rate once the file arrives.
    FakeWidgetHost rangedHost;
    VelmoraSoundfiler ranged (sound.node ("sampleRange(48000, 96000)"), &rangedHost);
    ASSERT_TRUE (waitForSound (ranged.getView()));
    // 48000 / 48000 = 1 s. Converting at a table's 44100 instead would give about 1.088 s and
    // fail.
    EXPECT_NEAR (ranged.getView().getVisibleRange().getStart(), 1.0, 1.0e-9);
    EXPECT_NEAR (ranged.getView().getVisibleRange().getEnd(), 2.0, 1.0e-9);
}

TEST (VelmoraSoundfiler, AnEngineTableIsShownAndTheRegionReachesTheInstrument)
{
    // The table is one straight ramp from -1 to 1 over 88200 points. The instrument copies each
    // channel to an output, so the played samples show what it read.
    OpenInstrument instrument (instrumentPlaying ("kstart chnget \"st\"\nklength chnget \"ln\"\nouts a(kstart), a(klength)") + "gitable ftgen 1, 0, 88200, 7, -1, 88200, 1\n",
                               "form size(500, 300)\n"
                               "soundfiler bounds(0, 0, 400, 120) tableNumber(1) channel(\"st\", \"ln\") zoom(0) name(\"sf\")");
    auto* widget = instrument.find<VelmoraSoundfiler> ("sf");
    ASSERT_NE (widget, nullptr);
    auto& view = widget->getView();

    EXPECT_EQ (view.getSampleRate(), 44100.0);
    EXPECT_DOUBLE_EQ (view.getTotalLength(), 2.0) << "88200 points of 44100 a second";
    const auto levels = view.getPeaks().getLevels (0, 0, 88200);
    EXPECT_NEAR (levels.getStart(), -1.0f, 1.0e-4f);
    EXPECT_NEAR (levels.getEnd(), 1.0f, 1.0e-4f);

    // The ramp rises left to right: near the left edge the waveform sits low, near the right high.
    view.setShowScrubber (false);
    const auto image = render (*widget);
    const auto colour = view.colour;
    // Columns 2 to 21 of 400 hold ramp values of about -0.99 to -0.89, which belong in the bottom
    // third of the 120 rows and not in the top third. Columns 378 to 397 mirror that with 0.89 to
    // 0.99.
    EXPECT_GT (countPixels (image.getClippedImage ({ 2, 0, 20, 120 }), colour, 80, 120), 0);
    EXPECT_EQ (countPixels (image.getClippedImage ({ 2, 0, 20, 120 }), colour, 0, 40), 0);
    EXPECT_GT (countPixels (image.getClippedImage ({ 378, 0, 20, 120 }), colour, 0, 40), 0);

    // From 0.5 s for 1 s: the instrument's channels and what it plays.
    mark (*widget, 100.0f, 300.0f);
    // Here 400 pixels span 2 s, so pixel 100 is 0.5 s, or 22050 samples, and the 200 pixels marked
    // are 1 s, or 44100.
    EXPECT_EQ (instrument.channel ("st"), 22050.0);
    EXPECT_EQ (instrument.channel ("ln"), 44100.0);
    const auto played = instrument.play (256);
    // The last sample of the block is compared, by which time the instrument has read the new
    // channel values.
    EXPECT_EQ (played.getSample (0, 255), 22050.0f);
    EXPECT_EQ (played.getSample (1, 255), 44100.0f);
}
