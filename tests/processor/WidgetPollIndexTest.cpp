#include "WidgetSyncFixtures.h"

#include "processor/WidgetChannelSync.h"

#include <algorithm>
#include <functional>
#include <utility>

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

    // The fastest of many ticks: a busy machine slows single ticks, the large form more than the small.
    for (int run = 0; run < 15; ++run)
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

namespace
{
/** How a value property is changed from outside polling (by a widget, a preset or a host). */
struct OutsideChange
{
    const char* widget;
    const char* node;    // the widget's first channel, which names its node
    const char* channel; // the channel polling writes into the property
    const char* property;
};
} // namespace

// Polling compares each channel with what the index holds of its widget's value. That must follow
// every other change of the property: after one, a tick writes the channel's value back, as it
// does when it reads the property itself.
TEST (WidgetPollIndex, ValuesChangedOutsidePollingAreWrittenBackFromTheirChannels)
{
    const OutsideChange changes[]{
        { "rslider channel(\"gain\"), range(0, 1, 0.5)", "gain", "gain", "value" },
        { "xypad channel(\"padX\", \"padY\") rangeX(0, 1, 0.5) rangeY(0, 1, 0.5)", "padX", "padY", "valueY" },
        { "hrange channel(\"low\", \"high\") range(0, 1, 0.2:0.8)", "low", "low", "minValue" },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.widget);
        LoadedWidgets loaded (juce::String ("form size(200, 100)\n") + change.widget);
        const juce::Identifier property (change.property);
        auto node = loaded.node (change.node);
        ASSERT_TRUE (node.isValid());

        // The first tick builds the index: the node and the channel agree.
        loaded.processor->updateWidgetsFromChannels();
        const auto polled = getWidgetNumberProperty (node, property);
        ASSERT_FLOAT_EQ ((float) loaded.channel (change.channel), polled);

        node.setProperty (property, polled + 0.375, nullptr);
        loaded.processor->updateWidgetsFromChannels();
        EXPECT_FLOAT_EQ (getWidgetNumberProperty (node, property), polled);
    }
}

namespace
{
/** Holds a widget's value at a ceiling whenever something sets it higher. */
struct CeilingListener : public juce::ValueTree::Listener
{
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override
    {
        if (property != VelmoraIds::value || (double) tree.getProperty (property) <= 0.5)
            return;

        ++raised;
        tree.setProperty (property, 0.5, nullptr);
    }

    int raised = 0;
};
} // namespace

// A listener that changes the value again while polling sets it: the index holds what the node holds
// in the end, so the next tick sees the channel differ and sets the value again, as before.
TEST (WidgetPollIndex, ValueChangedAgainByAListenerIsPolledAgain)
{
    LoadedWidgets loaded ("form size(200, 100)\nrslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 1, 0.25)");
    auto node = loaded.node ("gain");
    CeilingListener ceiling;
    node.addListener (&ceiling);

    loaded.setChannel ("gain", 0.75);
    loaded.processor->updateWidgetsFromChannels();
    loaded.processor->updateWidgetsFromChannels();
    node.removeListener (&ceiling);

    EXPECT_EQ (ceiling.raised, 2);
    EXPECT_FLOAT_EQ (getWidgetNumberProperty (node, VelmoraIds::value), 0.5f);
}

// Widgets that hold text read their string channels. Polling must not create control channels of
// those names: the engine would then refuse every string written to them, by the instrument or by
// the widget.
TEST (WidgetPollIndex, WidgetsHoldingTextLeaveTheirStringChannelsUsable)
{
    const char* const widgets[]{
        "combobox channel(\"choice\"), channelType(\"string\"), text(\"one\", \"two\"), value(\"two\")",
        "listbox channel(\"entry\"), channelType(\"string\"), text(\"a\", \"b\"), value(\"b\")",
        "filebutton channel(\"picked\"), value(\"none\")",
    };

    for (const auto* widget : widgets)
    {
        SCOPED_TRACE (widget);
        LoadedWidgets loaded (juce::String ("form size(200, 100)\n") + widget);
        const auto channel = juce::String (widget).fromFirstOccurrenceOf ("channel(\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        ASSERT_TRUE (getWidgetProperty (loaded.node (channel), VelmoraIds::value).isString());

        loaded.processor->updateWidgetsFromChannels();
        loaded.engine().SetStringChannel (channel.toRawUTF8(), const_cast<char*> ("written"));
        EXPECT_EQ (readStringChannel (loaded.engine().GetCsound(), channel), "written");
    }
}

namespace
{
/** The name of a property that comes before "value" in the node's order and that the index does
    not build on, so removing it moves "value" without changing what the widget is.
*/
juce::Identifier plainPropertyBeforeValue (const juce::ValueTree& node)
{
    for (int i = 0; i < node.getNumProperties() && node.getPropertyName (i) != VelmoraIds::value; ++i)
        if (const auto name = node.getPropertyName (i); name != VelmoraIds::type && name != VelmoraIds::channel && name != VelmoraIds::identChannel && name != VelmoraIds::widgetArray)
            return name;

    return {};
}

/** The property after "value" in the node's order, with what it holds. */
std::pair<juce::Identifier, juce::var> propertyAfterValue (const juce::ValueTree& node)
{
    for (int i = 0; i + 1 < node.getNumProperties(); ++i)
        if (node.getPropertyName (i) == VelmoraIds::value)
            return { node.getPropertyName (i + 1), node.getProperty (node.getPropertyName (i + 1)) };

    return {};
}

/** Ways to move a node's property list, so that what an index found in it is no longer there. */
struct PropertyMove
{
    const char* name;
    void (*apply) (juce::ValueTree& node);
};

const PropertyMove propertyMoves[]{
    { "many properties added", [] (juce::ValueTree& node)
      {
          for (int i = 0; i < 300; ++i)
              node.setProperty ("added" + juce::String (i), i, nullptr);
      } },
    { "a property before the value removed", [] (juce::ValueTree& node)
      { node.removeProperty (plainPropertyBeforeValue (node), nullptr); } },
    { "the value removed", [] (juce::ValueTree& node)
      { node.removeProperty (VelmoraIds::value, nullptr); } },
    { "every property written anew", [] (juce::ValueTree& node)
      {
          const auto copy = node.createCopy();
          node.removeAllProperties (nullptr);
          node.copyPropertiesFrom (copy, nullptr);
      } },
};
} // namespace

// Polling writes a value where it found the property in the node's list. Any change that moves
// the list (a property added or removed, the list written anew) must make it look again; writing
// where the value used to be would land in freed memory or in the next property.
TEST (WidgetPollIndex, ValuesAreFoundAgainWhenTheirNodesPropertiesMove)
{
    for (const auto& move : propertyMoves)
    {
        SCOPED_TRACE (move.name);
        LoadedWidgets loaded ("form size(200, 100)\nrslider bounds(0, 0, 50, 50), channel(\"gain\"), range(0, 1, 0.5)");
        auto node = loaded.node ("gain");
        ASSERT_TRUE (plainPropertyBeforeValue (node).isValid());
        const auto [neighbour, neighbourValue] = propertyAfterValue (node);
        ASSERT_TRUE (neighbour.isValid());

        loaded.setChannel ("gain", 0.25);
        loaded.processor->updateWidgetsFromChannels();
        ASSERT_FLOAT_EQ (getWidgetNumberProperty (node, VelmoraIds::value), 0.25f);

        move.apply (node);
        loaded.setChannel ("gain", 0.75);
        loaded.processor->updateWidgetsFromChannels();

        EXPECT_FLOAT_EQ (getWidgetNumberProperty (node, VelmoraIds::value), 0.75f);
        EXPECT_EQ (node.getProperty (neighbour), neighbourValue) << neighbour.toString();
    }
}

namespace
{
/** When the first widget's value changes, applies a change to another widget of the tree. */
struct TreeChangingListener : public juce::ValueTree::Listener
{
    explicit TreeChangingListener (std::function<void()> changeToMake)
        : change (std::move (changeToMake))
    {
    }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
    {
        if (property == VelmoraIds::value && ! changed)
        {
            changed = true;
            change();
        }
    }

    std::function<void()> change;
    bool changed = false;
};
} // namespace

// A listener of a value that polling sets may change the tree in the middle of the tick: move
// the properties of a widget polled later in the same tick, remove that widget, or put a new one
// in its place. The tick must not write through anything that change left stale, and the next
// tick brings every widget in the tree up to date.
TEST (WidgetPollIndex, ListenersThatChangeTheTreeDuringATickLeaveItSound)
{
    struct Case
    {
        const char* name;
        std::function<void (juce::ValueTree tree, juce::ValueTree later)> change;
    };

    VelmoraPluginProcessor* polling = nullptr;

    // Moves that leave the widget what it is, so the index keeps its entries.
    const auto moveProperties = [] (juce::ValueTree later)
    {
        propertyMoves[0].apply (later);
        propertyMoves[1].apply (later);
    };

    const Case cases[]{
        { "the later widget's properties moved", [=] (juce::ValueTree, juce::ValueTree later)
          { moveProperties (later); } },
        { "another widget removed, then a property before the later widget's value", [] (juce::ValueTree tree, juce::ValueTree later)
          {
              tree.removeChild (tree.getChildWithName ("other"), nullptr);
              propertyMoves[1].apply (later);
          } },
        { "widgets added, then a tick from the listener", [&polling] (juce::ValueTree tree, juce::ValueTree)
          {
              // The index builds again inside the tick, with more entries than it had: the
              // entries that tick holds are replaced.
              for (int i = 0; i < 64; ++i)
              {
                  juce::ValueTree added ("added" + juce::String (i));
                  added.setProperty (VelmoraIds::type, "hslider", nullptr);
                  added.setProperty (VelmoraIds::channel, juce::Array<juce::var>{ "added" + juce::String (i) }, nullptr);
                  added.setProperty (VelmoraIds::value, 0.0, nullptr);
                  tree.appendChild (added, nullptr);
              }

              polling->updateWidgetsFromChannels();
          } },
        { "the later widget removed", [] (juce::ValueTree tree, juce::ValueTree later)
          { tree.removeChild (later, nullptr); } },
        { "the later widget replaced by a copy", [] (juce::ValueTree tree, juce::ValueTree later)
          {
              const auto index = tree.indexOf (later);
              tree.removeChild (later, nullptr);
              tree.addChild (later.createCopy(), index, nullptr);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoadedWidgets loaded ("form size(200, 100)\n"
                              "rslider bounds(0, 0, 50, 50), channel(\"first\"), range(0, 1, 0.5)\n"
                              "hslider bounds(0, 50, 50, 20), channel(\"later\"), range(0, 1, 0.5)\n"
                              "button bounds(0, 70, 50, 20), channel(\"other\")");
        auto tree = loaded.processor->getWidgetTree();
        polling = loaded.processor.get();
        auto first = loaded.node ("first");
        const auto [neighbour, neighbourValue] = propertyAfterValue (loaded.node ("later"));
        loaded.processor->updateWidgetsFromChannels();

        TreeChangingListener listener ([&]
                                       { c.change (tree, loaded.node ("later")); });
        first.addListener (&listener);
        loaded.setChannel ("first", 0.25);
        loaded.setChannel ("later", 0.75);
        loaded.processor->updateWidgetsFromChannels();
        loaded.processor->updateWidgetsFromChannels();
        first.removeListener (&listener);

        ASSERT_TRUE (listener.changed);
        EXPECT_FLOAT_EQ (getWidgetNumberProperty (first, VelmoraIds::value), 0.25f);
        const auto later = loaded.node ("later");

        if (later.getType() == juce::Identifier ("later"))
        {
            EXPECT_FLOAT_EQ (getWidgetNumberProperty (later, VelmoraIds::value), 0.75f);
            EXPECT_EQ (later.getProperty (neighbour), neighbourValue) << neighbour.toString();
        }
    }
}

// Polling finds an identChannel's storage in the engine once the channel exists: a channel that the
// instrument creates only after the first tick is read from then on, and a new engine's channel is
// read instead of the old engine's (sanitizers would see the old one read).
TEST (WidgetPollIndex, IdentChannelsAreReadOnceTheEngineHasThem)
{
    LoadedWidgets loaded ("form size(200, 100)\nrslider bounds(0, 0, 50, 50), channel(\"gain\"), identChannel(\"gainIdent\")");
    auto node = loaded.node ("gain");
    loaded.processor->updateWidgetsFromChannels();
    ASSERT_EQ (getWidgetBounds (node).getX(), 0);

    loaded.engine().SetStringChannel ("gainIdent", const_cast<char*> ("bounds(5, 6, 7, 8)"));
    loaded.processor->updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (5, 6, 7, 8));
    EXPECT_EQ (readStringChannel (loaded.engine().GetCsound(), "gainIdent"), "") << "the text is taken once";

    ASSERT_TRUE (loaded.processor->SetupAndCompile (loaded.document, loaded.document.getParentDirectory(), 44100));
    loaded.processor->initAllCsoundChannels (loaded.processor->getWidgetTree());
    loaded.processor->updateWidgetsFromChannels();
    loaded.engine().SetStringChannel ("gainIdent", const_cast<char*> ("bounds(9, 10, 11, 12)"));
    loaded.processor->updateWidgetsFromChannels();
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (9, 10, 11, 12));
}
