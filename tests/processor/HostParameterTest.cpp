/*
 * Loads small widget documents, moves their parameters as a host would, and checks where each
 * value ends up: in the parameter, the engine's channel, the widget's tree node or the host's
 * listeners. A normalised value is clamped, converted through the range and skew, stored, and
 * written to the channel at once when a working engine exists. In queue mode it is also posted to
 * the tree node, where it arrives only when the message loop runs, so tests of the tree dispatch
 * messages before they read it. Conversion and text tests mostly use holders made directly, and
 * the last tests reload a document to see existing parameters follow the new nodes and channels.
 */
#include "WidgetSyncFixtures.h"

#include "model/WidgetDeclarationParser.h"
#include "processor/VelmoraPluginParameter.h"

#include <thread>

namespace
{
using HostParameter = VelmoraPluginParameter::VelmoraHostParameter;

/** A holder made directly, for conversions that no widget line needs to describe. */
std::unique_ptr<VelmoraPluginParameter> makeHolder (VelmoraPluginProcessor& processor, float start, float end, float skew,
                                                    bool isInteger, const juce::String& prefix = {},
                                                    const juce::String& postfix = {})
{
    // The start of the range doubles as the default value. The holder works on the processor it is
    // given, so callers declare that processor first and it is destroyed last.
    return std::make_unique<VelmoraPluginParameter> (processor, juce::ValueTree ("direct"), "direct", "direct", start, end,
                                                     start, 0.0f, skew, false, prefix, postfix, isInteger);
}
} // namespace

TEST (HostParameters, ConvertWithTheWidgetsSkewBothWays)
{
    // The range arguments are minimum, maximum, default, skew and interval, so this slider starts
    // at 25 with a skew of 0.5 and an interval of 0.01.
    LoadedWidgets loaded ("rslider name(\"cutoff\") channel(\"cutoff\") range(0, 100, 25, 0.5, 0.01)");
    auto& holder = loaded.parameter ("cutoff");
    auto& host = *holder.hostParameter;

    // The default: (25 / 100) ^ 0.5.
    EXPECT_FLOAT_EQ (host.getValue(), 0.5f);
    EXPECT_FLOAT_EQ (host.getCurrentValue(), 25.0f);

    struct Case
    {
        float normalised, widgetValue;
    };

    // From normalised: p ^ (1 / 0.5); out-of-range inputs are clamped first.
    for (const auto& c : { Case{ 0.0f, 0.0f }, Case{ 0.25f, 6.25f }, Case{ 0.5f, 25.0f }, Case{ 0.9f, 81.0f },
                           Case{ 1.0f, 100.0f }, Case{ 1.5f, 100.0f }, Case{ -0.5f, 0.0f } })
    {
        // With the skew of 0.5 the input is squared: 0.25 becomes 0.0625 of 100, or 6.25, and 0.9
        // becomes 81. An input of 1.5 is first held at 1 and gives 100.
        host.setValue (c.normalised);
        EXPECT_NEAR (host.getCurrentValue(), c.widgetValue, 1.0e-4f) << c.normalised;
        EXPECT_NEAR (loaded.channel ("cutoff"), c.widgetValue, 1.0e-4) << "the channel carries the widget value";
        // Reading back undoes the skew: 6.25 is 0.0625 of the range, whose square root is the 0.25
        // that went in.
        EXPECT_NEAR (host.getValue(), juce::jlimit (0.0f, 1.0f, c.normalised), 1.0e-6f);
    }

    // The interval is kept in the range but does not snap the conversion.
    host.setValue (0.123f);
    // The exact result is 1.5129. Snapped to the interval of 0.01 it would be 1.51, which is
    // outside the tolerance.
    EXPECT_NEAR (host.getCurrentValue(), 100.0f * 0.123f * 0.123f, 1.0e-4f);
}

TEST (HostParameters, IntegerParametersRoundHalfToEven)
{
    LoadedWidgets loaded ("form size(100, 100)");
    auto holder = makeHolder (*loaded.processor, 0.0f, 4.0f, 1.0f, true);
    auto& host = *holder->hostParameter;

    struct Case
    {
        float normalised, stored;
    };

    // The first four inputs fall halfway between integers on 0 to 4: 2.5 goes to 2, 3.5 to 4, 0.5
    // to 0 and 1.5 to 2. They are exact in binary, so the ties are real. The rest round to the
    // nearest as usual, such as 0.65, which gives 2.6 and then 3.
    for (const auto& c : { Case{ 0.625f, 2.0f }, Case{ 0.875f, 4.0f }, Case{ 0.125f, 0.0f }, Case{ 0.375f, 2.0f },
                           Case{ 0.6f, 2.0f }, Case{ 0.65f, 3.0f }, Case{ 0.2f, 1.0f } })
    {
        host.setValue (c.normalised);
        EXPECT_EQ (host.getCurrentValue(), c.stored) << c.normalised;
    }

    // A document's combo box is an integer parameter on min..comborange.
    LoadedWidgets combo ("combobox name(\"wave\") channel(\"wave\") items(\"a\", \"b\", \"c\", \"d\", \"e\") value(1)");
    auto& wave = *combo.parameter ("wave").hostParameter;
    EXPECT_TRUE (wave.isInteger);
    const auto& range = wave.getNormalisableRange();
    // Going through the parameter's own range puts the raw value at 2.5, midway between two items.
    // The channel must receive the rounded 2, not the raw value.
    wave.setValue (range.convertTo0to1 (2.5f));
    EXPECT_EQ (wave.getCurrentValue(), 2.0f);
    EXPECT_EQ (combo.channel ("wave"), 2.0);
}

TEST (HostParameters, TextCarriesPrefixAndPostfixWithinTheLength)
{
    LoadedWidgets loaded ("form size(100, 100)");
    auto decorated = makeHolder (*loaded.processor, 0.0f, 1000.0f, 1.0f, false, "f=", "Hz");
    auto bare = makeHolder (*loaded.processor, -2.0f, 2.0f, 1.0f, false, "", "dB");
    auto& host = *decorated->hostParameter;

    struct Case
    {
        HostParameter* parameter;
        float normalised;
        int maximumLength;
        const char* text;
    };

    // A maximum length of 0 means no limit. The decoration "f=" and "Hz" takes 4 characters, so a
    // limit of 8 leaves 4 for the number, "440.", and 7 leaves "440". A limit of 6, or of 4 with
    // only "dB", would leave 2, and then the full number is returned even though it is longer than
    // the limit.
    for (const auto& c : { Case{ &host, 0.44f, 0, "f=440.000Hz" },
                           Case{ &host, 0.44f, 100, "f=440.000Hz" },
                           Case{ &host, 0.44f, 8, "f=440.Hz" }, // cut before the postfix
                           Case{ &host, 0.44f, 7, "f=440Hz" },
                           Case{ &host, 0.44f, 6, "440.000" }, // no room for the decoration: the bare number, uncut
                           Case{ bare->hostParameter, 0.1875f, 4, "-1.250" },
                           Case{ bare->hostParameter, 0.5f, 0, "0.000dB" } })
        EXPECT_EQ (c.parameter->getText (c.normalised, c.maximumLength), juce::String (c.text)) << c.text;
}

// Reading text depends on the getText call before it: that call decides whether characters are
// dropped from both ends. The order of the calls below therefore matters.
TEST (HostParameters, ValueForTextDropsTheDecorationOfTheLastText)
{
    LoadedWidgets loaded ("form size(100, 100)");
    auto holder = makeHolder (*loaded.processor, 0.0f, 1000.0f, 1.0f, false, "f=", "Hz");
    auto& host = *holder->hostParameter;

    // Decorated: the prefix and postfix are dropped by their lengths, whatever those characters are.
    ASSERT_EQ (host.getText (0.25f, 0), "f=250.000Hz");
    EXPECT_FLOAT_EQ (host.getValueForText ("f=250.000Hz"), 0.25f);
    // Two characters go from each end, leaving 500 out of 1000.
    EXPECT_FLOAT_EQ (host.getValueForText ("xx500yy"), 0.5f);
    EXPECT_FLOAT_EQ (host.getValueForText ("500"), 0.0f) << "the first two characters go, leaving 0";
    // Text shorter than the decoration leaves no number to read and counts as 0.
    EXPECT_FLOAT_EQ (host.getValueForText ("f"), 0.0f);

    // After a bare number the whole text is read.
    ASSERT_EQ (host.getText (0.25f, 4), "250.000");
    // The limit of 4 left no room for the decoration, so nothing is stripped now and all three
    // digits count.
    EXPECT_FLOAT_EQ (host.getValueForText ("750"), 0.75f);
    // Leading spaces and an exponent are accepted: 1e3 is 1000, the top of the range.
    EXPECT_FLOAT_EQ (host.getValueForText ("  1e3"), 1.0f);
    EXPECT_FLOAT_EQ (host.getValueForText ("5000"), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ (host.getValueForText ("words"), 0.0f);
    // The text parses as a real NaN in many number readers, so it needs the same fallback to 0 as
    // text without a number.
    EXPECT_FLOAT_EQ (host.getValueForText ("nan"), 0.0f);
}

TEST (HostParameters, PollingModeWritesTheChannelAndLeavesTheTree)
{
    LoadedWidgets loaded ("form size(100, 100)\nhslider name(\"level\") channel(\"level\") range(0, 10, 1)");
    // Mode 1 is what a form without a guiMode setting gets.
    ASSERT_EQ (loaded.processor->getGuiMode(), 1);
    auto& holder = loaded.parameter ("level");

    holder.setValue (0.5f);
    EXPECT_EQ (loaded.channel ("level"), 5.0);
    // Gives a posted change time to arrive. Without this wait the check below would pass even if
    // one were on its way.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (getWidgetNumberProperty (loaded.node ("level"), VelmoraIds::value), 1.0f) << "nothing is posted";
}

TEST (HostParameters, QueueModePostsToTheWidgetOnTheMessageThread)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\n"
                          "hslider name(\"level\") channel(\"level\") range(0, 10, 1)\n"
                          "vrange channel(\"low\", \"high\") name(\"band\") range(0, 10, 2:8)\n"
                          "xypad channel(\"padX\", \"padY\") name(\"pad\") rangeX(0, 10, 5) rangeY(0, 10, 5)");
    // Mode 0 is the queue.
    ASSERT_EQ (loaded.processor->getGuiMode(), 0);
    const auto level = loaded.node ("level");

    loaded.parameter ("level").setValue (0.5f);
    EXPECT_EQ (loaded.channel ("level"), 5.0) << "the channel is written at once";
    EXPECT_EQ (getWidgetNumberProperty (level, VelmoraIds::value), 1.0f) << "the tree changes later, on the message thread";
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (level, VelmoraIds::value) == 5.0f; }));

    // Two-value widgets: the channel picks the property.
    loaded.parameter ("band_min").setValue (0.1f);
    // On a range of 0 to 10 the four values become 1, 9, 2 and 7, all different, so a value that
    // reached the wrong property would show.
    loaded.parameter ("band_max").setValue (0.9f);
    loaded.parameter ("pad_x").setValue (0.2f);
    loaded.parameter ("pad_y").setValue (0.7f);
    // These nodes are looked up by the widget's first channel, not by its name or a parameter id.
    const auto band = loaded.node ("low");
    const auto pad = loaded.node ("padX");
    // Only the value set last is waited for. The other three are then read without a further wait,
    // so the test relies on values arriving in the order they were set.
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (pad, VelmoraIds::valueY) == 7.0f; }));
    EXPECT_EQ (getWidgetNumberProperty (band, VelmoraIds::minValue), 1.0f);
    EXPECT_EQ (getWidgetNumberProperty (band, VelmoraIds::maxValue), 9.0f);
    EXPECT_EQ (getWidgetNumberProperty (pad, VelmoraIds::valueX), 2.0f);
}

TEST (HostParameters, QueueModeValuesFromAnotherThreadReachTheTreeThroughTheTimer)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\nhslider name(\"level\") channel(\"level\") range(0, 10, 1)");
    auto& holder = loaded.parameter ("level");
    const auto level = loaded.node ("level");

    // Host automation: the tree is never touched off the message thread.
    std::thread automation ([&holder]
                            { holder.setValue (0.3f); });
    // After the join the call has finished, but no message has been dispatched yet. The channel
    // must already hold 3 while the tree still shows its default of 1.
    automation.join();
    EXPECT_EQ (loaded.channel ("level"), 3.0);
    EXPECT_EQ (getWidgetNumberProperty (level, VelmoraIds::value), 1.0f);
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (level, VelmoraIds::value) == 3.0f; }));

    // Whichever way the last value went, it is the one the widget ends with.
    holder.setValue (0.6f);
    // The 0.6 was set on the message thread and this 0.8 comes from another, so two values are
    // pending by different routes when the loop starts. The older 6 must not arrive after the 8
    // and replace it.
    std::thread later ([&holder]
                       { holder.setValue (0.8f); });
    later.join();
    // Runs for a fixed time instead of stopping at the first 8, so an older value delivered late
    // would still be caught.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (getWidgetNumberProperty (level, VelmoraIds::value), 8.0f);

    // The same race the other way round: the value from the other thread is now the older one, and
    // its later delivery must not overwrite the 4.
    std::thread earlier ([&holder]
                         { holder.setValue (0.1f); });
    earlier.join();
    holder.setValue (0.4f);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (getWidgetNumberProperty (level, VelmoraIds::value), 4.0f);
}

TEST (HostParameters, WithoutAnEngineTheValueIsStoredAndPosted)
{
    // A processor whose document is missing never makes an engine.
    TestFolder folder;
    SyncTestProcessor processor (folder.folder.getChildFile ("Missing.csd"));
    ASSERT_EQ (processor.getCsound(), nullptr);
    // No document was loaded to choose a mode, so the queue mode is set by hand; otherwise nothing
    // would be posted to the node.
    processor.guiMode = 0;

    juce::ValueTree node ("level");
    // The node stands alone, outside the processor's widget tree. Parsing gives it the default of
    // 1, so the 2 awaited below can come only from the parameter.
    parseWidgetDeclaration (node, "hslider channel(\"level\") range(0, 10, 1)", 0);
    VelmoraPluginParameter holder (processor, node, "level", "level", 0.0f, 10.0f, 1.0f, 0.0f, 1.0f, true, {}, {}, false);

    holder.setValue (0.2f);
    EXPECT_EQ (holder.hostParameter->getCurrentValue(), 2.0f);
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (node, VelmoraIds::value) == 2.0f; }));
}

TEST (HostParameters, WithAnEngineThatFailedToCompileTheValueIsStoredAndPosted)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\nhslider name(\"level\") channel(\"level\") range(0, 10, 1)",
                          "instr 1\n this is not csound\nendin");
    // The widget section is still read when the orchestra does not compile, so the parameter and
    // its node exist and have to keep working without a usable engine.
    ASSERT_FALSE (loaded.processor->csdCompiledWithoutError());
    auto& holder = loaded.parameter ("level");

    holder.setValue (0.2f);
    EXPECT_EQ (holder.hostParameter->getCurrentValue(), 2.0f);
    const auto level = loaded.node ("level");
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (level, VelmoraIds::value) == 2.0f; }));
}

//==============================================================================
namespace
{
struct ExpectedParameter
{
    const char* parameterId;
    const char* channel;
    // All three are in the widget's own units, not normalised.
    float start, end, defaultValue;
    bool automatable;
};
} // namespace

// Eight widgets besides the form give seven parameters. The range slider and the XY pad with two
// channels give two each; the range slider with one channel, the label and the slider with an
// empty channel give none.
TEST (HostParameters, WidgetsGiveOneOrTwoParametersByType)
{
    LoadedWidgets loaded ("form size(400, 400)\n"
                          "rslider name(\"gain\") channel(\"gain\") range(0, 1, 0.5)\n"
                          "hslider name(\"flat\") channel(\"flat\") range(3, 3, 3)\n"
                          "hrange channel(\"bandLow\", \"bandHigh\") name(\"band\") range(0, 1, 0.25:0.75)\n"
                          "vrange channel(\"singleLow\") name(\"single\") range(0, 1, 0.25:0.75)\n"
                          "xypad channel(\"padX\", \"padY\") name(\"pad\") rangeX(-1, 1, 0) rangeY(0, 100, 50) value(0.5)\n"
                          "checkbox name(\"power\") channel(\"power\") value(1) automatable(0)\n"
                          "label name(\"title\") channel(\"title\") automatable(1)\n"
                          "hslider name(\"nochannel\") channel(\"\") range(0, 1, 0.5)");
    auto& processor = *loaded.processor;

    const ExpectedParameter expected[] = {
        { "gain", "gain", 0.0f, 1.0f, 0.5f, true },
        { "flat", "flat", 3.0f, 4.0f, 3.0f, true },         // max not above min: min..min + 1
        { "band_min", "bandLow", 0.0f, 1.0f, 0.25f, true }, // the fraction of the default stays
        { "band_max", "bandHigh", 0.0f, 1.0f, 0.75f, true },
        { "pad_x", "padX", -1.0f, 1.0f, 0.5f, true }, // an XY pad's defaults are its "value"
        { "pad_y", "padY", 0.0f, 100.0f, 0.5f, true },
        { "power", "power", 0.0f, 1.0f, 1.0f, false },
    };

    // Has to stop the test on a mismatch, because the loop below indexes the processor's list by
    // the rows of the table.
    ASSERT_EQ (processor.getPluginParameters().size(), (int) std::size (expected));

    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        const auto& e = expected[i];
        const auto& holder = *processor.getPluginParameters()[i];
        const auto& range = holder.hostParameter->getNormalisableRange();
        SCOPED_TRACE (e.parameterId);
        EXPECT_EQ (holder.parameterId, e.parameterId);
        EXPECT_EQ (holder.hostParameter->getChannel(), e.channel);
        EXPECT_EQ (holder.hostParameter->getName (100), e.channel) << "the host sees the channel as the name";
        EXPECT_EQ (range.start, e.start);
        EXPECT_EQ (range.end, e.end);
        EXPECT_FLOAT_EQ (holder.hostParameter->getCurrentValue(), e.defaultValue);
        EXPECT_EQ (holder.isAutomatable, e.automatable);
        // Ownership follows the automatable flag. JUCE's processor owns the parameters added to
        // it, so one that is not added needs another owner, and the flag records which case holds.
        EXPECT_EQ (holder.ownedByProcessor, e.automatable);
        EXPECT_FALSE (holder.gestureInProgress);
    }

    // Only automatable parameters are host-visible, in creation order.
    const auto& visible = processor.getParameters();
    // The checkbox is left out of the seven. With "gain" at 0 and "flat" at 1, the lower end of
    // the band is at index 2.
    ASSERT_EQ (visible.size(), 6);
    ASSERT_NE (processor.findPluginParameter ("band_min"), nullptr);
    EXPECT_EQ (visible[2], processor.findPluginParameter ("band_min")->hostParameter);
    EXPECT_EQ (processor.findPluginParameter ("single_min"), nullptr);
    EXPECT_EQ (processor.findPluginParameter ("title"), nullptr);
    EXPECT_EQ (processor.findPluginParameter ("nochannel"), nullptr);
    EXPECT_EQ (processor.findPluginParameter ("Gain"), nullptr) << "ids compare exactly";

    // A parameter the host never sees still writes its channel, and tells no listener.
    auto& power = loaded.parameter ("power");
    HostRecorder recorder (*power.hostParameter);
    power.setValue (0.0f);
    EXPECT_EQ (loaded.channel ("power"), 0.0);
    EXPECT_TRUE (recorder.events.empty());

    // An automatable one tells its listeners.
    HostRecorder gainRecorder (*loaded.parameter ("gain").hostParameter);
    loaded.parameter ("gain").setValue (0.25f);
    // The comparison covers the whole list, so one call must give exactly one event and no others.
    EXPECT_EQ (gainRecorder.events, std::vector<juce::String>{ "value 0.250" });
}

TEST (HostParameters, DegenerateRangesNeverGiveNaN)
{
    // The first pad range has no width and the second runs backwards, and normalising by a width
    // of 0 would be 0 / 0. The negative skew would raise 0 to a negative power, which is infinite.
    LoadedWidgets loaded ("form size(100, 100)\n"
                          "xypad channel(\"padX\", \"padY\") name(\"pad\") rangeX(2, 2, 2) rangeY(5, 1, 3)\n"
                          "rslider name(\"skewed\") channel(\"skewed\") range(0, 1, 0.5, -2)");

    for (const auto* id : { "pad_x", "pad_y", "skewed" })
    {
        auto& host = *loaded.parameter (id).hostParameter;
        EXPECT_TRUE (std::isfinite (host.getValue())) << id;
        host.setValue (0.5f);
        EXPECT_TRUE (std::isfinite (host.getCurrentValue())) << id;
        EXPECT_TRUE (std::isfinite (host.getValueForText ("3"))) << id;
    }

    auto& host = *loaded.parameter ("pad_x").hostParameter;
    // Clamping by comparison lets a NaN through, since comparing with it is false either way, so
    // it needs a check of its own. As 0 it maps to the start of the range, 2.
    host.setValue (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (loaded.channel ("padX"), 2.0) << "a NaN from a host counts as 0";
}

TEST (HostParameters, AReloadBindsTheParametersToTheNewNodes)
{
    LoadedWidgets loaded ("form size(100, 100) guiMode(\"queue\")\n"
                          "hslider name(\"level\") channel(\"level\") range(0, 10, 1)\n"
                          "hslider name(\"gone\") channel(\"gone\") range(0, 10, 1)");
    auto& processor = *loaded.processor;
    auto* level = processor.findPluginParameter ("level");
    ASSERT_NE (level, nullptr);
    // Copying a ValueTree shares the node, so this still refers to the node of the first load
    // after the reload has replaced it.
    const auto firstNode = level->hostParameter->widgetTree;
    ASSERT_TRUE (firstNode.getParent() == processor.getWidgetTree());

    loaded.document.replaceWithText (makeCsd ("ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin", "f 0 3600",
                                              "form size(100, 100) guiMode(\"queue\")\n"
                                              "hslider name(\"level\") channel(\"level\") range(0, 10, 7)"));
    // The working directory belongs to the whole process, so it is put back after the load and
    // later tests are not affected by a change.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    processor.loadCsd (loaded.document, false);
    previousDirectory.setAsCurrentWorkingDirectory();

    // "gone" stays in the list although the new document has no such widget, so pointers held to
    // existing parameters, such as level here, remain usable.
    EXPECT_EQ (processor.getPluginParameters().size(), 2) << "a reload creates no parameters";
    const auto newNode = loaded.node ("level");
    // Equality of ValueTrees means the same underlying node, not equal contents, so this shows
    // that the reload made a new one.
    ASSERT_FALSE (newNode == firstNode);
    EXPECT_TRUE (level->hostParameter->widgetTree == newNode);
    EXPECT_FALSE (processor.findPluginParameter ("gone")->hostParameter->widgetTree.isValid())
        << "a parameter whose widget went points at no node of the old load";

    // The old node holds 1 and the new declaration starts at 7, so a 3 in one and an unchanged 1
    // in the other shows which node the parameter posts to.
    level->setValue (0.3f);
    EXPECT_TRUE (LoadedWidgets::dispatchUntil ([&]
                                               { return getWidgetNumberProperty (newNode, VelmoraIds::value) == 3.0f; }));
    EXPECT_EQ (getWidgetNumberProperty (firstNode, VelmoraIds::value), 1.0f);
}

TEST (HostParameters, AReloadThatRenamesAChannelWritesTheNewOne)
{
    LoadedWidgets loaded ("hslider channel(\"oldLevel\") name(\"level\") range(0, 10, 1)");
    // The name stays "level" and only the channel changes. The parameter's id comes from the name,
    // so the existing parameter is matched and has to take over the new channel.
    loaded.document.replaceWithText (makeCsd ("ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin", "f 0 3600",
                                              "hslider channel(\"newLevel\") name(\"level\") range(0, 10, 1)"));
    loaded.processor->loadCsd (loaded.document, false);

    loaded.parameter ("level").setValue (0.5f);
    // Half of 0 to 10 is 5, which differs from the default of 1, so finding it here shows that
    // this call wrote the channel.
    EXPECT_EQ (loaded.channel ("newLevel"), 5.0);
    EXPECT_NE (loaded.channel ("oldLevel"), 5.0) << "the old channel is no longer written";
}
