/*
 * Drives TableManager through its calls, its round buttons and a table's scroll bar, then reads
 * zoom, bounds, visibility and scrubber positions back from the tables. The Manager helper sizes
 * the component, adds the tables and gives each a flat waveform, so a test only states the table
 * sizes it needs. Tables are numbered from 1 while their buttons are indexed from 0, so button 0
 * belongs to table 1. The last test needs no manager and paints single buttons into images.
 */
#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/displays/HandleViewer.h"
#include "widgets/displays/TableManager.h"

namespace
{
using Values = juce::Array<float, juce::CriticalSection>;

// The values do not matter to these tests, only their count: it is the table size that zoom,
// scrolling and scrubber positions are worked out from.
Values flat (int size)
{
    Values values;

    for (int i = 0; i < size; ++i)
        values.add (0.5f);

    return values;
}

/** A manager of W × H holding tables of the sizes, numbered from 1. */
struct Manager
{
    explicit Manager (std::vector<int> sizes, int width = 400, int height = 225)
    {
        // The size is set before any table is added, so the tables are laid out in an area that is
        // not empty. Each table is added before its waveform, which finds it by number.
        manager.setSize (width, height);

        for (size_t i = 0; i < sizes.size(); ++i)
        {
            const auto number = (int) i + 1;
            manager.addTable (juce::Colours::red, 10, juce::var(), number, nullptr);
            manager.setWaveform (flat (sizes[i]), number, true);
        }
    }

    // Dereferences the result unchecked, so the number must be one the constructor gave out: 1 up
    // to the count of sizes.
    GenTable& table (int number) { return *manager.getTable (number); }

    // Calls the button's handler directly instead of going through a window, then runs the message
    // loop briefly so that whatever the click posted has been handled before the test looks.
    void press (juce::Component& button)
    {
        button.mouseDown (WidgetTestSupport::mouseAt (button, { 5.0f, 5.0f }));
        WidgetTestSupport::dispatchMessages (5);
    }

    TableManager manager;
};
} // namespace

TEST (TableManager, ZoomButtonsStepTheZoomUpToItsLimitAndBack)
{
    Manager m ({ 1024, 1024 });

    struct Step
    {
        int zoomInPresses;
        double expectedZoom;
    };

    // The steps add up on one manager: 3 presses give 0.3, 7 more would give 1.0 but stop at 0.9,
    // and 4 more change nothing. At 0.3 a table of 1024 points shows 1024 * 0.7 = 716.8 of them,
    // at 0.9 it shows 102.4.
    for (const auto& step : std::vector<Step>{ { 3, 0.3 }, { 7, 0.9 }, { 4, 0.9 } })
    {
        for (int i = 0; i < step.zoomInPresses; ++i)
            m.press (m.manager.getZoomInButton());

        for (int n : { 1, 2 })
        {
            EXPECT_NEAR (m.table (n).getZoom(), step.expectedZoom, 1.0e-9);
            EXPECT_NEAR (m.table (n).getVisibleLengthInPoints(), 1024.0 * (1.0 - step.expectedZoom), 1.0e-3);
        }
    }

    // A single press zooms all the way out, not by one step of 0.1.
    m.press (m.manager.getZoomOutButton());
    EXPECT_EQ (m.manager.getZoomAccumulator(), 0.0);
    EXPECT_NEAR (m.table (1).getVisibleLengthInPoints(), 1024.0, 1.0e-6);

    m.press (m.manager.getZoomInButton());
    EXPECT_NEAR (m.table (2).getZoom(), 0.1, 1.0e-9) << "the sum starts again after zooming out";
}

TEST (TableManager, ANegativeZoomOrATinyTableRemovesZoomButtonsAndScrollBars)
{
    // A negative zoom hides the controls on a table of any ordinary size, here 1024 points; with 2
    // points they go even at zoom factors that are not negative.
    for (const auto& [zoom, size] : std::vector<std::pair<double, int>>{ { -1.0, 1024 }, { 0.5, 2 }, { 0.0, 2 } })
    {
        SCOPED_TRACE (juce::String (zoom) + " / " + juce::String (size));
        Manager m ({ size });
        ASSERT_TRUE (m.manager.getZoomInButton().isVisible());

        m.manager.setZoomFactor (zoom);
        EXPECT_FALSE (m.manager.getZoomInButton().isVisible());
        EXPECT_FALSE (m.manager.getZoomOutButton().isVisible());
        EXPECT_FALSE (m.table (1).showScrollbarFlag);
        EXPECT_EQ (m.table (1).scrollbarSpace, 0);
        EXPECT_EQ (m.table (1).bottomMargin, 0);
        // The bar is judged by its place, not its visible flag: its bounds must not overlap the
        // manager's area.
        EXPECT_FALSE (m.manager.getLocalBounds().intersects (m.table (1).getScrollBar().getBoundsInParent()));
    }
}

TEST (TableManager, TableConfigurationsStackGroupsInStrips)
{
    struct Case
    {
        const char* what;
        juce::var config;
        std::vector<juce::Rectangle<int>> bounds; // tables 1, 2, 3
        bool overlaid;
    };

    // Builds nested configurations: an inner list is a group whose tables are stacked in strips,
    // and a bare number forms a group by itself.
    auto list = [] (std::initializer_list<juce::var> items)
    { return juce::var (juce::Array<juce::var> (items)); };

    // In the first case the strips are 100 and 120 high and fill 220 of the 225 pixels; table 3 is
    // not named and keeps the full height. In the second, table 3 is a group of its own and covers
    // the same 220 pixels as the stacked pair, which makes the layout overlaid.
    const std::vector<Case> cases{
        { "one group of two", list ({ list ({ 1, 2 }) }), { { 0, 0, 400, 100 }, { 0, 100, 400, 120 }, { 0, 0, 400, 225 } }, false },
        { "a group of two and one of one", list ({ list ({ 1, 2 }), 3 }), { { 0, 0, 400, 100 }, { 0, 100, 400, 120 }, { 0, 0, 400, 220 } }, true },
        { "three overlaid", list ({ 1, 2, 3 }), { { 0, 0, 400, 220 }, { 0, 0, 400, 220 }, { 0, 0, 400, 220 } }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Manager m ({ 64, 64, 64 });
        m.manager.setTableConfig (c.config);

        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ (m.table (n).getBounds(), c.bounds[(size_t) n - 1]) << "table " << n;

        EXPECT_EQ (m.manager.isOverlaid(), c.overlaid);

        // The buttons choose which overlaid table is in front, so they show just when groups cover
        // each other.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (m.manager.getTableButton (i)->isVisible(), c.overlaid);
    }

    // The upper table of a strip loses its scroll bar; the last of the group keeps it.
    Manager m ({ 64, 64 });
    m.manager.setTableConfig (juce::var (juce::Array<juce::var>{ juce::var (juce::Array<juce::var>{ 1, 2 }) }));
    EXPECT_FALSE (m.table (1).showScrollbarFlag);
    EXPECT_TRUE (m.table (2).showScrollbarFlag);
}

TEST (TableManager, DraggingOneScrollBarScrollsEveryTable)
{
    Manager m ({ 1024, 1024 });
    m.manager.setZoomFactor (0.5);

    auto& bar = m.table (2).getScrollBar();
    // The synchronous notification runs the bar's listeners before the call returns, so table 1
    // can be checked at once without dispatching messages.
    bar.setCurrentRangeStart (bar.getCurrentRangeStart() + 100.0 / 44100.0, juce::sendNotificationSync);

    EXPECT_NEAR (m.table (1).getVisibleStartInPoints(), m.table (2).getVisibleStartInPoints(), 1.0e-6);
    EXPECT_NEAR (m.table (1).getVisibleLengthInPoints(), 512.0, 1.0e-6);
    EXPECT_GT (m.table (1).getVisibleStartInPoints(), 0.0);
    EXPECT_EQ (m.table (1).getHandleViewer().getX(), m.table (2).getHandleViewer().getX());
}

TEST (TableManager, TableButtonsBringTablesForwardOrHideThem)
{
    // One table: clicks alternate between showing it (full alpha) and hiding it (crossed button).
    Manager one ({ 64 });
    auto* button = one.manager.getTableButton (0);
    one.press (*button);
    EXPECT_TRUE (one.table (1).isVisible());
    EXPECT_EQ (one.table (1).getAlpha(), 1.0f);
    EXPECT_EQ (button->getMode(), "foreground");

    one.press (*button);
    EXPECT_FALSE (one.table (1).isVisible());
    EXPECT_EQ (button->getMode(), "off");

    // Two tables: a click always brings its table to the front and dims the other.
    Manager two ({ 64, 64 });
    auto* second = two.manager.getTableButton (1);

    // Repeated clicks show that the button does not toggle here, unlike with a single table.
    for (int click = 0; click < 3; ++click)
    {
        two.press (*second);
        EXPECT_TRUE (two.table (2).isVisible()) << click;
        EXPECT_NEAR (two.table (1).getAlpha(), 0.5f, 0.01f);
        // JUCE paints children in index order, so the higher index is the table in front.
        EXPECT_EQ (two.manager.getIndexOfChildComponent (&two.table (2)) > two.manager.getIndexOfChildComponent (&two.table (1)), true);
        EXPECT_EQ (two.manager.getTableButton (0)->getMode(), "background");
    }
}

TEST (TableManager, ScrubberPositionsArePointsOfTheNamedTable)
{
    Manager m ({ 1024, 1024 });
    auto scrubberX = [&] (int n)
    { return m.table (n).getScrubber().getRectangle().topLeft.x; };

    // The position is kept as a fraction, 512 / 1024 = 0.5, and drawn at 0.5 * 400 = 200 pixels.
    // Naming table 1 moves the scrubber of table 2 as well.
    m.manager.setScrubberPosition (512.0, 1);
    EXPECT_DOUBLE_EQ (m.manager.getScrubberPosition(), 0.5);
    EXPECT_NEAR (scrubberX (1), 200.0f, 0.01f);
    EXPECT_NEAR (scrubberX (2), 200.0f, 0.01f);

    // 256 / 1024 of 400 pixels is 100.
    m.manager.setScrubberPosition (256.0, -1);
    EXPECT_NEAR (scrubberX (1), 100.0f, 0.01f);
    EXPECT_NEAR (scrubberX (2), 200.0f, 0.01f) << "-1 moves only the first table";

    // A table without points keeps the last position rather than dividing by its size.
    Manager empty ({ 0 });
    empty.manager.setScrubberPosition (100.0, 1);
    EXPECT_DOUBLE_EQ (empty.manager.getScrubberPosition(), 0.0);
}

TEST (TableManager, RoundButtonsDrawTheirKindAndMode)
{
    auto render = [] (RoundButton& button)
    {
        button.setSize (40, 40);
        juce::Image image (juce::Image::ARGB, 40, 40, true);
        juce::Graphics g (image);
        button.paint (g);
        return image;
    };

    RoundButton zoomOut ("zoomOut", juce::Colours::white), zoomIn ("zoomIn", juce::Colours::white);
    const auto minus = render (zoomOut), plus = render (zoomIn);
    // (20, 12) lies on the plus's vertical bar, above the horizontal bar both share.
    EXPECT_GT (minus.getPixelAt (20, 12).getBrightness(), 0.6f);
    EXPECT_LT (plus.getPixelAt (20, 12).getBrightness(), 0.2f);
    EXPECT_LT (minus.getPixelAt (20, 20).getBrightness(), 0.2f);

    RoundButton table ("7", juce::Colours::blue);

    // Both spellings must dim alike. At alpha 76 the blue channel goes from 0x14 = 20 towards 255
    // by 76 / 255, which gives about 90; at 255 it is fully blue.
    for (const auto& [mode, alpha] : std::vector<std::pair<juce::String, int>>{ { "bacground", 76 }, { "background", 76 }, { "foreground", 255 } })
    {
        table.setMode (mode);
        const auto image = render (table);
        const auto edge = image.getPixelAt (6, 20); // inside the circle, clear of the name
        EXPECT_NEAR (edge.getBlue(), juce::Colour (0xff050f14).interpolatedWith (juce::Colours::blue, alpha / 255.0f).getBlue(), 3) << mode;
    }

    table.setMode ("off");
    const auto crossed = render (table);
    // (4, 4) is about 22.6 pixels from the centre, outside a circle of radius 20, so only the
    // cross can brighten it.
    EXPECT_GT (crossed.getPixelAt (4, 4).getBrightness(), 0.6f) << "the cross reaches the corners";
}
