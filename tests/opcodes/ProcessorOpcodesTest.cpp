#include "processor/WidgetSyncFixtures.h"

namespace
{
/** Records the values one property of a node takes, in order. */
struct PropertyRecorder : public juce::ValueTree::Listener
{
    PropertyRecorder (juce::ValueTree nodeToWatch, const juce::Identifier& propertyToWatch)
        : node (nodeToWatch)
        , property (propertyToWatch)
    {
        node.addListener (this);
    }

    ~PropertyRecorder() override { node.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& changed) override
    {
        if (changed == property)
            values.add (tree.getProperty (property).toString());
    }

    juce::ValueTree node;
    juce::Identifier property;
    juce::StringArray values;
};
} // namespace

// The opcodes of a loaded document read its widgets, at init and every control period.
TEST (ProcessorOpcodes, InstrumentReadsTheDocumentsWidgets)
{
    LoadedWidgets loaded ("rslider bounds(10, 20, 100, 30), channel(\"gain\"), range(0, 1, 0.25)",
                          "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n"
                          "iLeft velmoraGet \"gain\", \"left\"\nchnset iLeft, \"initLeft\"\n"
                          "kTop velmoraGet \"gain\", \"top\"\nchnset kTop, \"top\"\nendin",
                          "i 1 0 3600");
    ASSERT_TRUE (loaded.processor->csdCompiledWithoutError());
    EXPECT_EQ (loaded.channel ("initLeft"), 10.0);

    // A change on the message thread reaches the instrument once published.
    setWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::top, 77.0f);
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               {
                                                   renderInBlocks (*loaded.processor, 64, 64);
                                                   return loaded.channel ("top") == 77.0; }));
}

// In "queue" mode the widget follows what the instrument posts, a table number bracketed by
// "update" true and false.
TEST (ProcessorOpcodes, QueuedUpdatesReachTheWidgets)
{
    LoadedWidgets loaded ("form guiMode(\"queue\")\n"
                          "rslider bounds(10, 20, 100, 30), channel(\"gain\"), range(0, 1, 0.25)\n"
                          "gentable bounds(0, 50, 100, 50), channel(\"table1\"), tableNumber(1)",
                          "ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\n"
                          "velmoraSetValue \"gain\", 0.75\n"
                          "ktrig init 1\nvelmoraSet ktrig, \"table1\", \"tableNumber\", 3\nktrig = 0\nendin",
                          "i 1 0 3600");
    ASSERT_TRUE (loaded.processor->csdCompiledWithoutError());
    PropertyRecorder updates (loaded.node ("table1"), VelmoraIds::update);

    renderInBlocks (*loaded.processor, 256, 64);
    loaded.processor->applyQueuedWidgetUpdates();

    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("gain"), VelmoraIds::value), 0.75f);
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("table1"), VelmoraIds::tableNumber), 3.0f);
    EXPECT_EQ (updates.values, (juce::StringArray{ "1", "0" }));
}
