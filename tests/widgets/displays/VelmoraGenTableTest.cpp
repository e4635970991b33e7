#include "tests/widgets/FakeWidgetHost.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "tests/widgets/displays/SoundFileTestSupport.h"
#include "widgets/displays/HandleViewer.h"
#include "widgets/displays/VelmoraGenTable.h"

namespace
{
using WidgetTestSupport::OpenInstrument;
namespace Ids = VelmoraIds;

/** Tables of each kind, and an instrument that plays point 256 of table 1 as its output. */
const char* const tableOrchestra = "sr = 44100\nksmps = 32\nnchnls = 2\n0dbfs = 1\n"
                                   "gitri ftgen 1, 0, 1024, -7, 0, 512, 1, 512, 0\n"
                                   "gisine ftgen 2, 0, 1024, 10, 1\n"
                                   "gilong ftgen 3, 0, 44101, 10, 1\n"
                                   "giedge ftgen 4, 0, 44100, -7, 0, 22050, 1, 22050, 0\n"
                                   "instr 1\n"
                                   "kv table 256, 1\n"
                                   "aout upsamp kv\n"
                                   "outs aout, aout\n"
                                   "endin\n"
                                   "schedule 1, 0, 3600\n";

juce::ValueTree nodeNamed (OpenInstrument& instrument, const juce::String& name)
{
    return instrument.processor->getWidgetTree().getChildWithProperty (Ids::name, name);
}

float lastSample (const juce::AudioBuffer<float>& buffer)
{
    return buffer.getSample (0, buffer.getNumSamples() - 1);
}

/** A host that answers for table 1: a 1024-point triangle made by GEN -7, peaking at the middle. */
void giveTriangle (FakeWidgetHost& host)
{
    juce::Array<float> values;

    for (int i = 0; i < 1024; ++i)
        values.add (i < 512 ? (float) i / 512.0f : (float) (1024 - i) / 512.0f);

    host.tables[1] = values;
    host.statements[1] = { "", "1", "0", "1024", "-7", "0", "512", "1", "512", "0" };
}
} // namespace

TEST (VelmoraGenTable, DraggingABreakpointRewritesTheEnginesTableAndTheSound)
{
    OpenInstrument instrument (tableOrchestra, "form size(400, 300)\n"
                                               "gentable bounds(0, 0, 400, 225) channel(\"tab\") tableNumber(1) active(1) ampRange(-1, 1, -1, 0.01)");
    ASSERT_NE (instrument.processor->getCsound(), nullptr);
    auto* widget = instrument.find<VelmoraGenTable> ("tab");
    ASSERT_NE (widget, nullptr);
    auto* table = widget->getManager().getTable (1);
    ASSERT_NE (table, nullptr);
    ASSERT_EQ (table->tableNumber, 1);

    // The engine's statement became three breakpoints, and they give its arguments back.
    auto& layer = table->getHandleViewer();
    ASSERT_EQ (layer.getNumHandles(), 3);
    const auto fields = table->getHandlePfields();
    const std::vector<double> expected{ 0, 0, 512, 1, 512, 0 };
    ASSERT_EQ (fields.size(), 6);

    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (fields[i], expected[(size_t) i], 1.0e-6) << i;

    EXPECT_NEAR (lastSample (instrument.play (256)), 0.5f, 1.0e-4f);

    // The middle breakpoint dragged to the bottom of the view: from 1 to -1.
    auto* middle = layer.getHandle (1);
    WidgetTestSupport::dragThrough (*middle, { 7.0f, 7.0f }, { { 7.0f, 107.0f }, { 7.0f, 407.0f } });
    WidgetTestSupport::dispatchMessages (50);
    EXPECT_NEAR (table->getValue (256), -0.5f, 0.02f) << "the view shows the regenerated table at once";

    // The engine rebuilds the table itself at its next control period.
    instrument.play (64);
    EXPECT_NEAR (instrument.processor->readTableValues (1)[256], -0.5f, 0.02f);
    EXPECT_NEAR (instrument.processor->readTableValues (1)[0], 0.0f, 1.0e-6f);
    EXPECT_NEAR (lastSample (instrument.play (4096)), -0.5f, 0.02f) << "the instrument plays the new table";

    // The drag's intermediate tables are gone again: only the document's four remain.
    int tables = 0;

    for (int n = 1; n <= 2000; ++n)
        tables += instrument.processor->getCsound()->TableLength (n) > 0 ? 1 : 0;

    EXPECT_EQ (tables, 4);
}

// Shift with the right button takes the triangle's peak away: the engine's table becomes the line
// between the two ends that are left, and the instrument plays it.
TEST (VelmoraGenTable, RemovingABreakpointRewritesTheEnginesTable)
{
    OpenInstrument instrument (tableOrchestra, "form size(400, 300)\n"
                                               "gentable bounds(0, 0, 400, 225) channel(\"tab\") tableNumber(1) active(1) ampRange(-1, 1, -1, 0.01)");
    auto* widget = instrument.find<VelmoraGenTable> ("tab");
    ASSERT_NE (widget, nullptr);
    auto* table = widget->getManager().getTable (1);
    ASSERT_NE (table, nullptr);
    auto& layer = table->getHandleViewer();
    ASSERT_EQ (layer.getNumHandles(), 3);
    EXPECT_NEAR (lastSample (instrument.play (256)), 0.5f, 1.0e-4f);

    auto& peak = *layer.getHandle (1);
    const juce::ModifierKeys shiftAndRightButton (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
    peak.mouseDown (WidgetTestSupport::mouseAt (peak, { 7.0f, 7.0f }, { 7.0f, 7.0f }, 1, shiftAndRightButton));
    WidgetTestSupport::dispatchMessages (50);

    ASSERT_EQ (layer.getNumHandles(), 2);
    EXPECT_NEAR (table->getValue (256), 0.0f, 0.02f) << "the view shows the new table at once";

    instrument.play (64);
    EXPECT_NEAR (instrument.processor->readTableValues (1)[512], 0.0f, 1.0e-6f) << "the peak is gone from the engine's table";
    EXPECT_NEAR (lastSample (instrument.play (4096)), 0.0f, 1.0e-4f) << "the instrument plays the new table";
}

TEST (VelmoraGenTable, EachTableGetsItsColourAndItsKindOfDrawing)
{
    OpenInstrument instrument (tableOrchestra, "form size(400, 700)\n"
                                               "gentable bounds(0, 0, 400, 200) channel(\"pair\") tableNumber(1, 2) tableColour(0, 0, 255)\n"
                                               "gentable bounds(0, 220, 400, 200) channel(\"long\") tableNumber(3) active(1)\n"
                                               "gentable bounds(0, 440, 400, 200) channel(\"edge\") tableNumber(4, 99, 0) active(1)\n");
    auto* pair = instrument.find<VelmoraGenTable> ("pair");
    auto* longTable = instrument.find<VelmoraGenTable> ("long");
    auto* edge = instrument.find<VelmoraGenTable> ("edge");
    ASSERT_TRUE (pair != nullptr && longTable != nullptr && edge != nullptr);

    ASSERT_EQ (pair->getManager().getNumTables(), 2);

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (pair->getManager().getTableAt (i)->tableColour, juce::Colour (0xff0000ff)) << "the last colour serves the rest";

    // 44101 points: a waveform without handles; 44100 points of GEN -7: breakpoints.
    auto* waveform = longTable->getManager().getTable (3);
    EXPECT_EQ (waveform->genRoutine, 1);
    ASSERT_EQ (waveform->getPeaks().getNumFrames(), 44101);
    EXPECT_EQ (waveform->getHandleViewer().getNumHandles(), 0);

    EXPECT_EQ (edge->getManager().getNumTables(), 1) << "tables the engine lacks, and 0, are skipped";
    EXPECT_EQ (edge->getManager().getTable (4)->getHandleViewer().getNumHandles(), 3);
}

TEST (VelmoraGenTable, FollowsZoomScrubberAndRereadsTablesWhileUpdating)
{
    OpenInstrument instrument (tableOrchestra, "form size(400, 300)\n"
                                               "gentable bounds(0, 0, 400, 225) channel(\"tab\") tableNumber(1, 2) active(1)");
    auto* widget = instrument.find<VelmoraGenTable> ("tab");
    ASSERT_NE (widget, nullptr);
    auto& manager = widget->getManager();
    auto node = nodeNamed (instrument, "tab");
    ASSERT_TRUE (node.isValid());

    // The default zoom of -1 hides the zoom buttons and the scroll bars.
    EXPECT_FALSE (manager.getZoomInButton().isVisible());
    EXPECT_FALSE (manager.getTable (1)->showScrollbarFlag);

    node.setProperty (Ids::zoom, 0.5, nullptr);
    EXPECT_TRUE (manager.getZoomInButton().isVisible());
    EXPECT_TRUE (manager.getTable (2)->showScrollbarFlag);
    EXPECT_NEAR (manager.getTable (2)->getVisibleLengthInPoints(), 512.0, 1.0e-6);

    node.setProperty (Ids::zoom, 0.0, nullptr);
    EXPECT_FALSE (manager.getZoomOutButton().isVisible());
    EXPECT_FALSE (manager.getTable (1)->showScrollbarFlag);

    node.setProperty (Ids::scrubberPosition, juce::Array<juce::var>{ 512, 1 }, nullptr);
    EXPECT_NEAR (manager.getTable (1)->getScrubber().getRectangle().topLeft.x, 200.0f, 0.01f);
    EXPECT_NEAR (manager.getTable (2)->getScrubber().getRectangle().topLeft.x, 200.0f, 0.01f);

    // While "update" is 1 any change re-reads the tables and the property itself is left alone.
    instrument.processor->getCsound()->InputMessage ("f 1 0 1024 -7 1 1024 1");
    instrument.play (2048);
    node.setProperty (Ids::update, 1, nullptr);
    node.setProperty (Ids::zoom, 0.5, nullptr);
    EXPECT_NEAR (manager.getTable (1)->getValue (256), 1.0f, 1.0e-6f);
    EXPECT_EQ (manager.getTable (1)->getHandleViewer().getNumHandles(), 2) << "handles from the new statement";
    EXPECT_NEAR (manager.getTable (1)->getVisibleLengthInPoints(), 1024.0, 1.0e-6) << "the zoom was not applied";
}

TEST (VelmoraGenTable, WithoutACompiledDocumentNothingIsReadOrWritten)
{
    FakeWidgetHost host;
    auto node = WidgetTestSupport::parseNode ("gentable bounds(0, 0, 300, 200) channel(\"t\") tableNumber(1) active(1)");
    VelmoraGenTable widget (node, &host);
    EXPECT_EQ (widget.getManager().getNumTables(), 0);
    EXPECT_TRUE (host.tableEdits.empty());

    // Node changes reach an empty manager harmlessly.
    node.setProperty (Ids::zoom, 0.5, nullptr);
    node.setProperty (Ids::scrubberPosition, juce::Array<juce::var>{ 10, -1 }, nullptr);
    node.setProperty (Ids::ampRange, juce::Array<juce::var>{ 0, 0, 1, 0 }, nullptr);
    EXPECT_EQ (widget.getManager().getNumTables(), 0);
}

// The type's defaults ("startPos" 0, "endPos" -1) ask for no range: changing any property keeps the
// view, so the play-position marker still moves and a zoomed view still pages after it. The widget
// is that of an editor opened again, whose node the first widget has finished setting up, so the
// change that follows is the first this widget hears of.
TEST (VelmoraGenTable, WithTheDefaultRangeAChangeKeepsTheViewPaging)
{
    FakeWidgetHost host;
    giveTriangle (host);
    auto node = WidgetTestSupport::parseNode ("gentable bounds(0, 0, 400, 225) channel(\"t\") tableNumber(1) zoom(0.5)");
    std::make_unique<VelmoraGenTable> (node, &host).reset();

    VelmoraGenTable widget (node, &host);
    auto* table = widget.getManager().getTable (1);
    ASSERT_NE (table, nullptr);
    ASSERT_NEAR (table->getVisibleLengthInPoints(), 512.0, 1.0e-6);

    node.setProperty (Ids::tableGridColour, "ff203040", nullptr);
    EXPECT_NEAR (table->getVisibleRange().getLength(), 512.0 / 44100.0, 1.0e-9);

    node.setProperty (Ids::scrubberPosition, juce::Array<juce::var>{ 512, 1 }, nullptr);
    EXPECT_NEAR (table->getScrubber().getRectangle().topLeft.x, 200.0f, 0.01f) << "the marker stands at its point";

    node.setProperty (Ids::scrubberPosition, juce::Array<juce::var>{ 900, 1 }, nullptr);
    EXPECT_NEAR (table->getVisibleStartInPoints(), 900.0 - 256.0, 1.0e-6) << "the view pages to the marker";
}

// Change messages are merged: a hover told right after a drag must not swallow the drag's edit.
TEST (VelmoraGenTable, AHoverRightAfterADragKeepsTheDragsEdit)
{
    FakeWidgetHost host;
    giveTriangle (host);
    auto node = WidgetTestSupport::parseNode ("gentable bounds(0, 0, 400, 225) channel(\"t\") tableNumber(1) active(1) ampRange(0, 1, -1, 0.01)");
    VelmoraGenTable widget (node, &host);
    auto* table = widget.getManager().getTable (1);
    ASSERT_NE (table, nullptr);
    auto& layer = table->getHandleViewer();
    ASSERT_EQ (layer.getNumHandles(), 3);

    auto& middle = *layer.getHandle (1);
    auto& last = *layer.getHandle (2);
    WidgetTestSupport::dragThrough (middle, { 7.0f, 7.0f }, { { 7.0f, 107.0f } });
    last.mouseEnter (WidgetTestSupport::mouseAt (last, { 7.0f, 7.0f }));
    WidgetTestSupport::dispatchMessages (50);

    ASSERT_EQ (host.tableEdits.size(), 1u) << "the drag's edit was lost to the hover";
    const auto& edit = host.tableEdits.back();
    EXPECT_EQ (edit.tableNumber, 1);
    EXPECT_EQ (edit.genNumber, -7);
    ASSERT_EQ (edit.handleValues.size(), 6u);
    EXPECT_LT (edit.handleValues[3], 0.9) << "the middle breakpoint came down";
    EXPECT_EQ (table->changeMessage, "onMouseEnter");

    // A hover alone asks for no edit.
    last.mouseEnter (WidgetTestSupport::mouseAt (last, { 7.0f, 7.0f }));
    WidgetTestSupport::dispatchMessages (50);
    EXPECT_EQ (host.tableEdits.size(), 1u);
}

// The file's table is built at once and filled when the file has been read on a thread of its own.
TEST (VelmoraGenTable, ASoundFileIsReadOffTheMessageThreadAndShownWhenItIsIn)
{
    TestFolder folder;
    const auto wav = folder.getFile ("tone.wav");
    ASSERT_TRUE (SoundFileTestSupport::writeWav (wav, 48000.0, 1, 96000, [] (int, int i)
                                                 { return 0.5f * (float) std::sin (i * 0.05); }));

    FakeWidgetHost host;
    auto node = WidgetTestSupport::parseNode ("gentable bounds(0, 0, 400, 225) channel(\"t\") file(\"" + wav.getFullPathName() + "\")");
    VelmoraGenTable widget (node, &host);
    auto* table = widget.getManager().getTable (0);
    ASSERT_NE (table, nullptr);
    EXPECT_EQ (table->genRoutine, 1);
    EXPECT_EQ (table->getPeaks().getNumFrames(), 0) << "building the widget does not read the file";

    for (int waited = 0; table->getPeaks().getNumFrames() == 0 && waited < 20000; waited += 10)
        WidgetTestSupport::dispatchMessages (10);

    EXPECT_EQ (table->getPeaks().getNumFrames(), 96000);
    EXPECT_EQ (table->tableSize, 96000);
    EXPECT_NEAR (table->getVisibleRange().getEnd(), 96000.0 / 44100.0, 1.0e-9) << "shown whole, at the table rate";
}
