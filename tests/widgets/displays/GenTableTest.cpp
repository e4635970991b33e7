#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/GenTable.h"
#include "widgets/displays/HandleViewer.h"

#include <cmath>

namespace
{
using Values = juce::Array<float, juce::CriticalSection>;

Values ramp (int size, float from, float to)
{
    Values values;

    for (int i = 0; i < size; ++i)
        values.add (from + (to - from) * (float) i / (float) juce::jmax (1, size - 1));

    return values;
}

Values sine (int size)
{
    Values values;

    for (int i = 0; i < size; ++i)
        values.add ((float) std::sin (juce::MathConstants<double>::twoPi * i / size));

    return values;
}

juce::var range (double low, double high, int table = -1, double step = 0.01)
{
    return juce::Array<juce::var>{ low, high, table, step };
}

/** A view of the values, as the table manager makes one: numbered, initialised, sized, filled. */
struct TableView
{
    TableView (int gen, const Values& values, juce::var ampRange = range (0.0, 1.0), int width = 400, int height = 225)
    {
        table.tableNumber = 1;
        table.initialise (juce::Colours::red, gen, ampRange);
        table.setBounds (0, 0, width, height);
        table.setWaveform (values, true);
    }

    HandleViewer& layer() { return table.getHandleViewer(); }

    juce::Image render()
    {
        juce::Image image (juce::Image::ARGB, table.getWidth(), table.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        table.paintEntireComponent (g, true);
        return image;
    }

    GenTable table;
};

bool isRed (juce::Colour c)
{
    return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60;
}

/** The statement a table's engine gives, with the GEN number and its arguments. */
juce::StringArray statementOf (int size, juce::StringArray genAndArguments)
{
    juce::StringArray statement{ "", "1", "0", juce::String (size) };
    statement.addArray (genAndArguments);
    return statement;
}
} // namespace

//==============================================================================
TEST (GenTable, StatementsBecomeHandlesAndHandlesGiveBackTheirArguments)
{
    struct Case
    {
        const char* what;
        int gen;
        juce::StringArray arguments;
        std::vector<double> handleX;
        std::vector<double> pfields;
        std::vector<bool> fixed;
    };

    const std::vector<Case> cases{
        { "GEN -7 triangle", -7, { "-7", "0", "512", "1", "512", "0" }, { 0.0, 0.5, 1.0 }, { 0, 0, 512, 1, 512, 0 }, { true, false, true } },
        { "GEN +7 keeps its statement but shows no handles", 7, { "7", "0", "512", "1", "512", "0" }, {}, {}, {} },
        { "GEN -5 never gives an amplitude at or below 0.001", -5, { "-5", "0.001", "1024", "1" }, { 0.0, 1.0 }, { 0, 0.001, 1024, 1 }, { true, true } },
        { "GEN -7 with a missing last amplitude reads it as 0", -7, { "-7", "1", "256" }, { 0.0, 0.25 }, { 0, 1, 256, 0 }, { true, true } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TableView view (c.gen, ramp (1024, 0.0f, 1.0f));
        view.table.setHandlesFromStatement (statementOf (1024, c.arguments));

        EXPECT_EQ (view.table.getStatement()[4], c.arguments[0]) << "the statement is stored in every case";
        ASSERT_EQ (view.layer().getNumHandles(), (int) c.handleX.size());

        for (int i = 0; i < view.layer().getNumHandles(); ++i)
        {
            EXPECT_NEAR (view.layer().getHandle (i)->xRel, c.handleX[(size_t) i], 1.0e-9);
            EXPECT_EQ (view.layer().getHandle (i)->isFixed(), c.fixed[(size_t) i]) << "handle " << i;
        }

        const auto fields = view.table.getHandlePfields();
        ASSERT_EQ (fields.size(), (int) c.pfields.size());

        for (int i = 0; i < fields.size(); ++i)
            EXPECT_NEAR (fields[i], c.pfields[(size_t) i], 1.0e-5) << "p-field " << i;
    }
}

TEST (GenTable, AToggleTableFlipsTheClickedStepAndGivesOnesAndZeros)
{
    // Eight steps of 0 and 1, on/off because the step equals the maximum.
    Values steps;

    for (auto v : { 1, 0, 0, 1, 0, 0, 0, 0 })
        steps.add ((float) v);

    TableView view (-2, steps, range (0.0, 1.0, -1, 1.0));
    view.table.setHandlesFromStatement (statementOf (8, { "-2", "1", "0", "0", "1", "0", "0", "0", "0" }));
    EXPECT_EQ (view.table.getQuantiseRatio(), 1.0);

    auto fields = view.table.getHandlePfields();
    ASSERT_GE (fields.size(), 8);
    EXPECT_EQ (fields[0], 1.0);
    EXPECT_EQ (fields[3], 1.0);
    EXPECT_EQ (fields[2], 0.0);

    // Each of the 8 columns is 50 pixels wide; a click in the third flips only that step.
    view.layer().editAtPosition ({ 125, 40 });
    fields = view.table.getHandlePfields();
    EXPECT_EQ (fields[2], 1.0);
    EXPECT_EQ (fields[0], 1.0);
    EXPECT_EQ (fields[1], 0.0);

    view.layer().editAtPosition ({ 125, 40 });
    EXPECT_EQ (view.table.getHandlePfields()[2], 0.0);
}

TEST (GenTable, ABreakpointDroppedOnAGridLineStaysInItsCell)
{
    // 8 points over 400 pixels: cells of 50 pixels.
    TableView view (-7, ramp (8, 0.0f, 1.0f));
    auto& layer = view.layer();
    ASSERT_EQ (layer.getWidth(), 400);

    struct Case
    {
        double x, snapped;
    };

    for (const auto& c : std::vector<Case>{ { 0.0, 0.0 }, { 1.0, 0.0 }, { 49.9, 0.0 }, { 50.0, 50.0 }, { 100.0, 100.0 }, { 399.0, 350.0 }, { 400.0, 400.0 }, { 450.0, 400.0 }, { -3.0, 0.0 } })
        EXPECT_DOUBLE_EQ (layer.snapXToGrid (c.x), c.snapped) << "x = " << c.x;

    // A layer narrower than the table has points does not snap sideways.
    TableView dense (-7, ramp (1024, 0.0f, 1.0f));
    EXPECT_DOUBLE_EQ (dense.layer().snapXToGrid (123.4), 123.4);
}

TEST (GenTable, AClickOnAnEmptySpotInsertsABreakpointBetweenItsNeighbours)
{
    struct Case
    {
        const char* what;
        juce::StringArray arguments;
        int x, index;
    };

    // Handles 15 wide: a handle at 0.5 spans 192 to 207 of the 400-pixel layer.
    const std::vector<Case> cases{
        { "between the first two", { "-7", "0", "512", "1", "512", "0" }, 100, 1 },
        { "between the last two", { "-7", "0", "512", "1", "512", "0" }, 300, 2 },
        { "past a last breakpoint that ends early", { "-7", "0", "256", "1" }, 300, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TableView view (-7, ramp (1024, 0.0f, 1.0f));
        view.table.setHandlesFromStatement (statementOf (1024, c.arguments));
        auto& layer = view.layer();
        const auto before = layer.getNumHandles();

        layer.editAtPosition ({ c.x, 50 });
        ASSERT_EQ (layer.getNumHandles(), before + 1);
        EXPECT_NEAR (layer.getHandle (c.index)->xRel, c.x / 400.0, 1.0e-9);

        // The handles stay in order, so every length the table gets is a real segment.
        for (int i = 1; i < layer.getNumHandles(); ++i)
            EXPECT_LE (layer.getHandle (i - 1)->xRel, layer.getHandle (i)->xRel);

        double total = 0.0;
        const auto fields = view.table.getHandlePfields();

        for (int i = 0; i < fields.size(); i += 2)
            total += fields[i];

        EXPECT_LE (total, 1024.0);
    }

    // A click on a handle's column moves that handle rather than adding one.
    TableView view (-7, ramp (1024, 0.0f, 1.0f));
    view.table.setHandlesFromStatement (statementOf (1024, { "-7", "0", "512", "1", "512", "0" }));
    view.layer().editAtPosition ({ 200, 150 });
    ASSERT_EQ (view.layer().getNumHandles(), 3);
    EXPECT_NEAR (view.table.getHandlePfields()[3], 0.25, 0.011);
}

TEST (GenTable, DraggedHandlesKeepBetweenTheirNeighboursAndTheEnds)
{
    TableView view (-7, ramp (1024, 0.0f, 1.0f));
    view.table.setHandlesFromStatement (statementOf (1024, { "-7", "0", "512", "1", "512", "0" }));
    auto& layer = view.layer();
    auto* first = layer.getHandle (0);
    auto* middle = layer.getHandle (1);
    auto* last = layer.getHandle (2);
    ASSERT_EQ (middle->getWidth(), 15);

    // Past the right neighbour: one pixel left of its centre.
    WidgetTestSupport::dragThrough (*middle, { 7.0f, 7.0f }, { { 700.0f, 7.0f } });
    EXPECT_DOUBLE_EQ (middle->xRel * 400.0, (int) (last->getX() + 7.5) - 1.0);

    // The end handles only move up and down.
    WidgetTestSupport::dragThrough (*first, { 7.0f, 7.0f }, { { 150.0f, 7.0f } });
    EXPECT_EQ (first->xRel, 0.0);
    WidgetTestSupport::dragThrough (*last, { 7.0f, 7.0f }, { { -150.0f, 7.0f } });
    EXPECT_EQ (last->xRel, 1.0);

    // Dragged far below the layer, a GEN -5 table's amplitude stops at 0.001.
    TableView exponential (-5, ramp (1024, 0.001f, 1.0f));
    exponential.table.setHandlesFromStatement (statementOf (1024, { "-5", "1", "512", "1", "512", "1" }));
    auto* handle = exponential.layer().getHandle (1);
    WidgetTestSupport::dragThrough (*handle, { 7.0f, 7.0f }, { { 7.0f, 5000.0f } });
    EXPECT_DOUBLE_EQ (exponential.table.getHandlePfields()[3], 0.001);
}

TEST (GenTable, UnusableRatiosKeepTheLastValidState)
{
    struct Case
    {
        const char* what;
        std::function<void (TableView&)> act;
    };

    const std::vector<Case> cases{
        { "equal amplitude limits", [] (TableView& v)
          { v.table.setAmpRanges (range (0.5, 0.5)); } },
        { "a maximum of zero", [] (TableView& v)
          { v.table.setAmpRanges (range (-1.0, 0.0, -1, 0.01)); } },
        { "an empty table", [] (TableView& v)
          { v.table.setWaveform (Values(), true); } },
        { "an empty range", [] (TableView& v)
          { v.table.setRange ({ 0.01, 0.01 }, false); } },
        { "a range that is not a number", [] (TableView& v)
          { v.table.setRange ({ 0.0, std::nan ("") }, false); } },
        { "zero size", [] (TableView& v)
          { v.table.setBounds (0, 0, 0, 0); } },
        { "zoom at its end", [] (TableView& v)
          { v.table.setZoomFactor (1.0); } },
        { "zoom far past its end", [] (TableView& v)
          { v.table.setZoomFactor (1.0e9); } },
        { "scrubber that is not a number", [] (TableView& v)
          { v.table.setScrubberPosition (std::nan ("")); } },
        { "a zero quantise step", [] (TableView& v)
          { v.table.setAmpRanges (range (0.0, 1.0, -1, 0.0)); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TableView view (-7, ramp (1024, 0.0f, 1.0f));
        view.table.setHandlesFromStatement (statementOf (1024, { "-7", "0", "512", "1", "512", "0" }));
        c.act (view);

        // Everything the view does next must stay finite: drawing, scrubbing, snapping, handles.
        view.table.setScrubberPosition (0.5);
        view.table.setZoomFactor (0.5);
        view.table.setHandlesFromStatement ({});
        view.render();

        EXPECT_TRUE (std::isfinite (view.table.getVisibleRange().getStart()));
        EXPECT_TRUE (std::isfinite (view.table.getVisibleRange().getEnd()));
        EXPECT_TRUE (std::isfinite (view.table.getPixelsPerSample()));
        EXPECT_TRUE (std::isfinite (view.table.getQuantiseRatio()));
        EXPECT_TRUE (std::isfinite (view.layer().snapYToGrid (33.0)));
        EXPECT_TRUE (std::isfinite (view.layer().snapXToGrid (33.0)));
        EXPECT_TRUE (std::isfinite (GenTable::ampToPixel (100.0f, view.table.getAmpRange(), 0.3f)));

        for (const auto field : view.table.getHandlePfields())
            EXPECT_TRUE (std::isfinite (field));

        for (int i = 0; i < view.layer().getNumHandles(); ++i)
        {
            EXPECT_TRUE (std::isfinite (view.layer().getHandle (i)->xRel));
            EXPECT_TRUE (std::isfinite (view.layer().getHandle (i)->yRel));
        }
    }
}

TEST (GenTable, AmplitudeRangesComeFromTheNodeOrFromTheValues)
{
    // Equal limits give way to the values' own range at the next values.
    TableView view (10, ramp (64, -0.25f, 0.75f), range (0.0, 0.0));
    EXPECT_EQ (view.table.getAmpRange(), juce::Range<float> (-0.25f, 0.75f));

    // A range naming another table leaves the limits but still sets the quantise step.
    view.table.setAmpRanges (range (-2.0, 2.0, 7, 0.5));
    EXPECT_EQ (view.table.getAmpRange(), juce::Range<float> (-0.25f, 0.75f));
    EXPECT_EQ (view.table.getQuantiseValue(), 0.5);

    // A minimum above the maximum comes down to it.
    view.table.setAmpRanges (range (3.0, 1.0));
    EXPECT_EQ (view.table.getAmpRange(), juce::Range<float> (1.0f, 1.0f));
}

TEST (GenTable, ZoomKeepsTheCentreAndTheScrubberPagesTheView)
{
    TableView view (10, sine (1024), range (-1.0, 1.0));
    EXPECT_DOUBLE_EQ (view.table.getVisibleLengthInPoints(), 1024.0);
    EXPECT_EQ (view.layer().getWidth(), 400);

    view.table.setZoomFactor (0.5);
    EXPECT_NEAR (view.table.getVisibleLengthInPoints(), 512.0, 1.0e-6);
    EXPECT_NEAR (view.table.getVisibleStartInPoints(), 256.0, 1.0e-6);
    EXPECT_EQ (view.layer().getWidth(), 800);
    EXPECT_EQ (view.layer().getX(), -200);

    view.table.setScrubberPosition (0.02);
    EXPECT_NEAR (view.table.getVisibleStartInPoints(), 0.0, 1.0e-6) << "near the start the view returns there";

    view.table.setScrubberPosition (0.5);
    EXPECT_NEAR (view.table.getVisibleStartInPoints(), 256.0, 1.0e-6) << "the view centres on the scrubber";
    EXPECT_TRUE (view.table.changeMessage.isEmpty()) << "only sound-file views tell of their paging";

    view.table.setZoomFactor (0.0);
    EXPECT_NEAR (view.table.getVisibleLengthInPoints(), 1024.0, 1.0e-6);
}

TEST (GenTable, DrawsTheFillBetweenTheCurveAndTheMiddleLine)
{
    TableView view (10, sine (1024), range (-1.0, 1.0));
    view.table.drawGrid = false;
    const auto image = view.render();
    // The drawing is 210 high (225 less the scroll bar), its bottom line at 200: the middle at 100.
    EXPECT_TRUE (isRed (image.getPixelAt (100, 50))) << "under the crest";
    EXPECT_FALSE (isRed (image.getPixelAt (100, 150))) << "below the middle at the crest";
    EXPECT_TRUE (isRed (image.getPixelAt (300, 150))) << "above the trough";
    EXPECT_FALSE (isRed (image.getPixelAt (300, 50))) << "above the middle at the trough";

    // With a range of 0..1 the baseline lies below the bottom edge, so the fill reaches it.
    TableView positive (10, ramp (1024, 0.5f, 0.5f), range (0.0, 1.0));
    positive.table.drawGrid = false;
    const auto low = positive.render();
    EXPECT_TRUE (isRed (low.getPixelAt (200, 190)));
    EXPECT_FALSE (isRed (low.getPixelAt (200, 50)));
}

TEST (GenTable, AToggleTableDrawsFacesOnlyAndNoGrid)
{
    Values steps;

    for (auto v : { 1, 0, 0, 0 })
        steps.add ((float) v);

    TableView view (-2, steps, range (0.0, 1.0, -1, 1.0));
    view.table.drawGrid = true;
    view.table.gridColour = juce::Colours::white;
    const auto image = view.render();

    auto brightPixels = [&] (int x0, int x1)
    {
        int count = 0;

        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 200; ++y)
                count += image.getPixelAt (x, y).getBrightness() > 0.3f ? 1 : 0;

        return count;
    };

    EXPECT_GT (brightPixels (0, 100), 1000) << "the step that is on shows a lit face";
    EXPECT_EQ (brightPixels (100, 400), 0) << "no curve, no grid over the steps that are off";
}

namespace
{
/** Paints like the software renderer, and keeps what the painting asked of it: the widest image
    drawn and the number of shapes in the paths filled.
*/
class RecordingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingRenderer (const juce::Image& image)
        : juce::LowLevelGraphicsSoftwareRenderer (image)
    {
    }

    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override
    {
        widestImage = juce::jmax (widestImage, image.getWidth());
        juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
    }

    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        for (juce::Path::Iterator i (path); i.next();)
            shapesFilled += i.elementType == juce::Path::Iterator::startNewSubPath ? 1 : 0;

        juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    int widestImage = 0;
    int shapesFilled = 0;
};

/** The table's own painting (not its buffered image) through a recording renderer. */
juce::Image paintRecorded (GenTable& table, RecordingRenderer*& recorder, std::unique_ptr<RecordingRenderer>& keep)
{
    juce::Image image (juce::Image::ARGB, table.getWidth(), table.getHeight(), true);
    keep = std::make_unique<RecordingRenderer> (image);
    recorder = keep.get();
    juce::Graphics g (*recorder);
    g.fillAll (juce::Colours::black);
    table.paint (g);
    return image;
}
} // namespace

// Zoomed close to 1 an on/off table of 16 steps is 400,000 pixels wide: only the steps in sight
// are drawn, straight into the view, and the step under the view still shows lit.
TEST (GenTable, AZoomedToggleTableDrawsOnlyTheStepsInSight)
{
    Values steps;

    for (int i = 0; i < 16; ++i)
        steps.add (i % 2 == 0 ? 1.0f : 0.0f);

    for (const auto zoom : { 0.0, 0.99, 0.999 })
    {
        TableView view (-2, steps, range (0.0, 1.0, -1, 1.0));
        view.table.setZoomFactor (zoom);

        std::unique_ptr<RecordingRenderer> keep;
        RecordingRenderer* recorder = nullptr;
        const auto image = paintRecorded (view.table, recorder, keep);

        EXPECT_LE (recorder->widestImage, view.table.getWidth()) << "zoom " << zoom;

        // The centre of the view lies on the edge between steps 7 (off) and 8 (on).
        const auto lit = isRed (image.getPixelAt (view.table.getWidth() / 2 + 20, 100));
        EXPECT_TRUE (lit) << "zoom " << zoom;
        EXPECT_FALSE (isRed (image.getPixelAt (zoom == 0.0 ? 180 : 20, 100))) << "zoom " << zoom;
    }
}

// A table of two points shown over a hundred thousand points: the points past the table are all 0
// and make one band, so the painting takes shapes for the table's points, not for the view's.
TEST (GenTable, ATinyTableInAVeryLongViewIsDrawnFromFewShapes)
{
    Values pair;
    pair.add (1.0f);
    pair.add (1.0f);

    for (const auto end : { 1.0e5, 1.0e9 })
    {
        TableView view (10, pair, range (-1.0, 1.0));
        view.table.gradient = juce::ColourGradient (juce::Colours::yellow, 0.0f, 0.0f, juce::Colours::red, 0.0f, 225.0f, false);
        view.table.setRangeInPoints (0.0, end);
        ASSERT_NEAR (view.table.getVisibleLengthInPoints(), end, 1.0);

        std::unique_ptr<RecordingRenderer> keep;
        RecordingRenderer* recorder = nullptr;
        const auto image = paintRecorded (view.table, recorder, keep);

        EXPECT_LT (recorder->shapesFilled, 10) << end;

        // Past the table the band runs from the middle line (0) down, over the whole width.
        EXPECT_NE (image.getPixelAt (200, 150), juce::Colours::black) << end;
        EXPECT_NE (image.getPixelAt (399, 150), juce::Colours::black) << end;
        EXPECT_EQ (image.getPixelAt (200, 50), juce::Colours::black) << end;
    }
}

// An empty or reversed range leaves the view where it was: the marker and the paging still work.
TEST (GenTable, AnEmptyRangeLeavesTheViewAsItWas)
{
    TableView view (10, sine (1024), range (-1.0, 1.0));

    for (const auto& shown : { std::pair<double, double> (0.0, -1.0), std::pair<double, double> (300.0, 300.0), std::pair<double, double> (600.0, 100.0) })
    {
        view.table.setRangeInPoints (shown.first, shown.second);
        view.table.setRange ({ shown.first / 44100.0, shown.second / 44100.0 }, false);
        EXPECT_NEAR (view.table.getVisibleLengthInPoints(), 1024.0, 1.0e-6) << shown.first << ".." << shown.second;
        EXPECT_NEAR (view.table.getVisibleRange().getLength(), 1024.0 / 44100.0, 1.0e-9) << shown.first << ".." << shown.second;
    }

    view.table.setScrubberPosition (0.5);
    EXPECT_NEAR (view.table.getScrubber().getRectangle().topLeft.x, 200.0f, 0.01f);
}

namespace
{
/** A sound-file table of 2^20 points in a 400 by 225 view: its first half alternates between two
    levels, its second half is silent.
*/
struct LongTable
{
    LongTable (float oddLevel, float evenLevel)
    {
        table.initialise (juce::Colours::red, 1, range (-1.0, 1.0));
        table.setBounds (0, 0, 400, 225);

        juce::AudioBuffer<float> buffer (1, 1 << 20);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (0, i, i < (1 << 19) ? ((i & 1) != 0 ? oddLevel : evenLevel) : 0.0f);

        table.setWaveform (buffer);
    }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, 400, 225, true);
        juce::Graphics g (image);
        table.paint (g);
        return image;
    }

    GenTable table;
};
} // namespace

TEST (GenTable, LongTablesAreDrawnFromTheirReducedCopy)
{
    // A sound-file table keeps a reduced copy of the waveform, not the points.
    LongTable view (0.9f, -0.9f);
    auto& table = view.table;
    ASSERT_EQ (table.getPeaks().getNumFrames(), 1 << 20);
    EXPECT_EQ (table.getNumValues(), 0) << "the points are not kept";
    EXPECT_NEAR (table.getVisibleRange().getEnd(), (1 << 20) / 44100.0, 1.0e-6);

    const auto image = view.paint();
    EXPECT_TRUE (isRed (image.getPixelAt (100, 40))) << "the loud first half";
    EXPECT_FALSE (isRed (image.getPixelAt (300, 40))) << "the silent second half";
}

// A long table's waveform fills each column from its lowest to its highest point, at four fifths
// of the half height for a level of 1, in a strip inset two pixels from the view and above the
// scroll bar; silent columns keep a thin line at the middle, and a zoomed view shows its part.
TEST (GenTable, LongTableWaveformsReachTheirLevelsWithinAPixel)
{
    // Alternating +0.5 and -0.25 in the first half, silence in the second.
    LongTable view (0.5f, -0.25f);

    const auto redRows = [] (const juce::Image& image, int x)
    {
        juce::Range<int> rows;

        for (int y = 0; y < image.getHeight(); ++y)
            if (isRed (image.getPixelAt (x, y)))
                rows = rows.isEmpty() ? juce::Range<int> (y, y + 1) : rows.getUnionWith ({ y, y + 1 });

        return rows;
    };

    // The strip runs from 2 to 2 + (225 - 15 - 4): its middle at 105, a level of 1 at 82.4 from it.
    const auto whole = view.paint();
    const auto middle = 105.0, reach = 0.8 * 103.0;

    for (const auto x : { 10, 100, 190 })
    {
        const auto rows = redRows (whole, x);
        EXPECT_NEAR (rows.getStart(), middle - 0.5 * reach, 1.0) << "column " << x;
        EXPECT_NEAR (rows.getEnd(), middle + 0.25 * reach, 1.0) << "column " << x;
    }

    for (const auto x : { 210, 300, 390 })
    {
        const auto rows = redRows (whole, x);
        EXPECT_LE (rows.getLength(), 2) << "column " << x;
        EXPECT_NEAR (rows.getStart(), middle, 1.0) << "column " << x;
    }

    EXPECT_TRUE (redRows (whole, 1).isEmpty()) << "nothing left of the strip";

    // Zoomed to the middle: the loud half on the left, the silence on the right.
    view.table.setRange ({ (1 << 18) / 44100.0, (3 << 18) / 44100.0 }, false);
    const auto zoomed = view.paint();
    EXPECT_NEAR (redRows (zoomed, 100).getStart(), middle - 0.5 * reach, 1.0);
    EXPECT_LE (redRows (zoomed, 300).getLength(), 2);
}

namespace
{
/** A GEN -7 table of four breakpoints (0, 1, 0.5 and 0 at points 0, 256, 512 and 1024) whose change
    messages are counted.
*/
struct BreakpointTable : public juce::ChangeListener
{
    BreakpointTable()
    {
        view.table.setHandlesFromStatement (statementOf (1024, { "-7", "0", "256", "1", "256", "0.5", "512", "0" }));
        view.table.addChangeListener (this);
    }

    ~BreakpointTable() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        view.table.removeChangeListener (this);
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        if (view.table.changeMessage == "updateFunctionTable")
            ++updates;
    }

    /** A press on the handle's middle with the buttons and keys. */
    void press (int handle, juce::ModifierKeys modifiers)
    {
        auto& component = *view.layer().getHandle (handle);
        const auto middle = component.getLocalBounds().getCentre().toFloat();
        component.mouseDown (WidgetTestSupport::mouseAt (component, middle, middle, 1, modifiers));
    }

    std::vector<double> pfields()
    {
        std::vector<double> fields;

        for (const auto field : view.table.getHandlePfields())
            fields.push_back (std::round (field * 1000.0) / 1000.0);

        return fields;
    }

    TableView view{ -7, ramp (1024, 0.0f, 1.0f) };
    int updates = 0;
};

const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys shiftAndRightButton (juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);

/** The popup menu on the screen, or null. */
juce::Component* findOpenMenu()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* window = desktop.getComponent (i); window->getName() == "menu" && window->isVisible())
            return window;

    return nullptr;
}

/** The texts of the menu's items. */
juce::StringArray menuItemTexts (juce::Component& menu)
{
    juce::StringArray texts;

    for (auto* item : menu.getChildren())
        if (auto* handler = item->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
            texts.add (handler->getTitle());

    return texts;
}
} // namespace

// Shift with the right button takes a breakpoint out at once, even one of the fixed ends, and the
// table hears of it and gives the arguments of what is left.
TEST (GenTable, ShiftAndTheRightButtonRemoveABreakpointAtOnce)
{
    BreakpointTable table;
    ASSERT_EQ (table.view.layer().getNumHandles(), 4);
    EXPECT_EQ (table.pfields(), (std::vector<double>{ 0, 0, 256, 1, 256, 0.5, 512, 0 }));

    table.press (1, shiftAndRightButton);
    EXPECT_EQ (findOpenMenu(), nullptr) << "no menu on the way";
    WidgetTestSupport::dispatchMessages (50);
    EXPECT_EQ (table.view.layer().getNumHandles(), 3);
    EXPECT_EQ (table.pfields(), (std::vector<double>{ 0, 0, 512, 0.5, 512, 0 }));
    EXPECT_GE (table.updates, 1) << "the table was not told";

    ASSERT_TRUE (table.view.layer().getHandle (0)->isFixed());
    table.press (0, shiftAndRightButton);
    EXPECT_EQ (table.view.layer().getNumHandles(), 2);
}

// The right button alone offers "Delete": chosen, it removes the breakpoint, but never a fixed
// end; a menu closed without a choice changes nothing.
TEST (GenTable, TheRightButtonsDeleteRemovesABreakpointButNotAFixedEnd)
{
    BreakpointTable table;

    // The menu is answered before the message loop runs again: a menu whose program has no
    // focused window (as in tests beside others on one display) closes itself on its next timer.
    const auto chooseDelete = [] (bool choose)
    {
        auto* menu = findOpenMenu();

        if (menu == nullptr)
            return juce::StringArray();

        const auto texts = menuItemTexts (*menu);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (choose ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        WidgetTestSupport::dispatchMessages (50);
        return texts;
    };

    table.press (2, rightButton);
    EXPECT_EQ (chooseDelete (false), juce::StringArray{ "Delete" });
    EXPECT_EQ (table.view.layer().getNumHandles(), 4) << "closed without a choice";

    table.updates = 0;
    table.press (2, rightButton);
    EXPECT_EQ (chooseDelete (true), juce::StringArray{ "Delete" });
    EXPECT_EQ (table.view.layer().getNumHandles(), 3);
    EXPECT_EQ (table.pfields(), (std::vector<double>{ 0, 0, 256, 1, 768, 0 }));
    EXPECT_GE (table.updates, 1) << "the table was not told";

    table.press (2, rightButton);
    ASSERT_TRUE (table.view.layer().getHandle (2)->isFixed());
    EXPECT_EQ (chooseDelete (true), juce::StringArray{ "Delete" });
    EXPECT_EQ (table.view.layer().getNumHandles(), 3) << "a fixed end stays";
    EXPECT_EQ (findOpenMenu(), nullptr);
}
