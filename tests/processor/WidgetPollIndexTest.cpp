#include "WidgetSyncFixtures.h"

#include <algorithm>

// Polling reads the widgets through an index built once per load: it must follow a new engine, a
// widget that changes its channel, a widget added to the tree, and a reload.
TEST (WidgetPollIndex, PollingFollowsNewEnginesChannelsAndWidgets)
{
    LoadedWidgets loaded ("form size(200, 100)\nrslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 1, 0.5)");
    loaded.setChannel ("gain", 0.25);
    loaded.processor->updateWidgetsFromChannels();
    EXPECT_FLOAT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value), 0.25f);

    // A new engine: the old engine's channel pointers must not be read (sanitizers would see it).
    ASSERT_TRUE (loaded.processor->SetupAndCompile (loaded.document, loaded.document.getParentDirectory(), 44100));
    loaded.processor->initAllCsoundChannels (loaded.processor->getWidgetTree());
    loaded.setChannel ("gain", 0.75);
    loaded.processor->updateWidgetsFromChannels();
    EXPECT_FLOAT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value), 0.75f);

    // The instrument renames the widget's channel: the new channel is the one polled.
    auto node = loaded.node ("gain");
    node.setProperty (VelmoraIds::channel, juce::Array<juce::var>{ "level" }, nullptr);
    loaded.setChannel ("level", 0.5);
    loaded.setChannel ("gain", 0.125);
    loaded.processor->updateWidgetsFromChannels();
    EXPECT_FLOAT_EQ (getWidgetNumberProperty (node, VelmoraIds::value), 0.5f);

    // A widget added to the tree (as the widget-creating opcode does) is polled from then on.
    juce::ValueTree added ("extra");
    added.setProperty (VelmoraIds::type, "hslider", nullptr);
    added.setProperty (VelmoraIds::channel, juce::Array<juce::var>{ "extra" }, nullptr);
    added.setProperty (VelmoraIds::value, 0.0, nullptr);
    loaded.processor->getWidgetTree().appendChild (added, nullptr);
    loaded.setChannel ("extra", 0.625);
    loaded.processor->updateWidgetsFromChannels();
    EXPECT_FLOAT_EQ (getWidgetNumberProperty (added, VelmoraIds::value), 0.625f);
}

namespace
{
juce::String manySliders (int count)
{
    juce::String widgets ("form size(1200, 900)\n");

    for (int i = 0; i < count; ++i)
        widgets << "rslider bounds(" << (i % 40) * 30 << ", " << (i / 40) % 30 * 30 << ", 28, 28), channel(\"w" << i << "\"), range(0, 1, 0.5)\n";

    return widgets;
}

/** The shortest of several polling ticks in which every channel changed, with host gestures on. */
double fastestTickWithGestures (LoadedWidgets& loaded, int count)
{
    auto& engine = loaded.engine();
    engine.SetControlChannel ("CSOUND_GESTURES", 1.0);
    double fastest = 1.0e9, value = 0.25;

    for (int run = 0; run < 5; ++run)
    {
        value = value == 0.25 ? 0.75 : 0.25;

        for (int i = 0; i < count; ++i)
            engine.SetControlChannel (("w" + juce::String (i)).toRawUTF8(), value);

        const auto start = juce::Time::getHighResolutionTicks();
        loaded.processor->updateWidgetsFromChannels();
        fastest = std::min (fastest, juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
    }

    return fastest;
}
} // namespace

// Ten times the widgets may cost about ten times the tick, never a hundred times: with host gestures
// every changed widget used to search every host parameter, so the tick grew with the square.
TEST (WidgetPollIndex, PollingTickGrowsLinearlyWithTheWidgetCount)
{
    LoadedWidgets small (manySliders (400));
    LoadedWidgets large (manySliders (4000));
    ASSERT_EQ (large.processor->getPluginParameters().size(), 4000);

    const auto smallTick = fastestTickWithGestures (small, 400);
    const auto largeTick = fastestTickWithGestures (large, 4000);

    EXPECT_EQ (getWidgetNumberProperty (large.node ("w3999"), VelmoraIds::value), 0.75f);
    EXPECT_LT (largeTick / smallTick, 40.0) << smallTick * 1000.0 << " ms for 400 widgets, " << largeTick * 1000.0 << " ms for 4000";
}
