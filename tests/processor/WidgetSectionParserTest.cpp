#include "LoaderFixtures.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/WidgetSectionParser.h"

namespace
{
/** Parses a widget section given as text and keeps the tree and settings for the checks. */
struct ParsedSection
{
    // The parser fills the tree while it returns the settings, so both are complete once the
    // constructor ends. The document path comes back in the widgets' csdfile property.
    explicit ParsedSection (const juce::String& text, const juce::File& document = juce::File ("/music/patches/Pad.csd"))
        : state (document)
    {
        settings = parseWidgetSection (linesOf (text), tree, state.context, plantLineOffset);
    }

    // The last argument picks a match on the name rather than the channel. The two can differ: the
    // resize combo below is found as "zoom" although its channel reads otherwise.
    juce::ValueTree byName (const juce::String& name) const { return findWidgetTree (tree, name, false); }

    juce::StringArray names() const
    {
        // Collects direct children in tree order, which the tests compare with the order of the
        // lines.
        juce::StringArray result;

        for (const auto& child : tree)
            result.add (getWidgetStringProperty (child, VelmoraIds::name));

        return result;
    }

    juce::String text (const juce::String& name, const juce::Identifier& id) const { return getWidgetStringProperty (byName (name), id); }
    float number (const juce::String& name, const juce::Identifier& id) const { return getWidgetNumberProperty (byName (name), id); }

    LoadState state;
    juce::ValueTree tree{ "VelmoraWidgetData" };
    int plantLineOffset = 0;
    WidgetSectionSettings settings;
};
} // namespace

TEST (WidgetSectionParser, StopsAtTheEndTagInAnyCaseButNotWithTrailingSpace)
{
    const ParsedSection lowerCase ("<Velmora>\nrslider bounds(0,0,50,50)\n</velmora>\nrslider bounds(0,0,50,50)");
    EXPECT_EQ (lowerCase.names(), juce::StringArray ({ "rslider1" }));

    const ParsedSection trailingSpace ("<Velmora>\nrslider bounds(0,0,50,50)\n</Velmora> \nrslider bounds(0,0,50,50)");
    EXPECT_EQ (trailingSpace.names(), juce::StringArray ({ "rslider1", "rslider3" }));
}

TEST (WidgetSectionParser, EveryChildCarriesItsLineAndDocument)
{
    const ParsedSection section ("<Velmora>\nform size(400, 300)\n    rslider bounds(1,2,3,4) channel(\"gain\")\nlabel text(\"x\") ; comment\n</Velmora>");

    // A declared channel names the widget and types its node.
    ASSERT_EQ (section.names(), juce::StringArray ({ "form", "gain", "label3" }));
    EXPECT_EQ (section.tree.getChild (1).getType().toString(), "gain");
    EXPECT_EQ (section.number ("gain", VelmoraIds::lineNumber), 2.0f);
    EXPECT_EQ (section.text ("gain", VelmoraIds::csdfile), "/music/patches/Pad.csd");
    // The indentation in front of the widget is kept as text, here four spaces.
    EXPECT_EQ (section.text ("gain", "precedingCharacters"), "    ");
    EXPECT_EQ (section.text ("label3", VelmoraIds::text), "x");
    // The property is present even though this section defines no macro.
    EXPECT_TRUE (section.byName ("label3").hasProperty (VelmoraIds::macronames));
}

TEST (WidgetSectionParser, ContinuedLinesMakeOneWidget)
{
    // The escaped pair in the literal is a backslash at the line's end. Bounds come from the first
    // line, channel and range from the second, and both must land on one node.
    const ParsedSection section ("<Velmora>\nrslider bounds(10, 20, 30, 40) \\\n channel(\"joined\") range(0, 10, 5)\n</Velmora>");

    ASSERT_EQ (section.names(), juce::StringArray ({ "joined" }));
    EXPECT_EQ (section.text ("joined", VelmoraIds::channel), "joined");
    EXPECT_EQ (section.number ("joined", VelmoraIds::max), 10.0f);
    EXPECT_EQ (section.number ("joined", VelmoraIds::left), 10.0f);
}

TEST (WidgetSectionParser, BracesMakeParentsWhetherOnTheLineOrBelowIt)
{
    for (const auto* opening : { "groupbox bounds(0,0,200,100) {", "groupbox bounds(0,0,200,100)\n{" })
    {
        SCOPED_TRACE (opening);
        const ParsedSection section (juce::String ("<Velmora>\n") + opening + "\nrslider bounds(0,0,50,50)\nhslider bounds(0,0,50,50)\n}\nvslider bounds(0,0,50,50)\n</Velmora>");

        // The brace on its own line shifts the later widgets by one, so the sliders' names differ
        // between the two forms. Reading them from the tree lets the same checks serve both.
        const auto names = section.names();
        ASSERT_EQ (names.size(), 4);
        EXPECT_EQ (section.number (names[0], VelmoraIds::isparent), 1.0f);
        EXPECT_EQ (section.text (names[1], VelmoraIds::parent), names[0]);
        EXPECT_EQ (section.text (names[2], VelmoraIds::parent), names[0]);
        // This slider follows the closing brace, so the block must no longer be its parent.
        EXPECT_EQ (section.text (names[3], VelmoraIds::parent), "");
        EXPECT_NE (section.number (names[1], VelmoraIds::isparent), 1.0f);
    }
}

TEST (WidgetSectionParser, ALineWithBothBracesClosesThenOpens)
{
    const ParsedSection section ("<Velmora>\nimage bounds(0,0,400,400) {\ngroupbox bounds(0,0,200,100) {\ngroupbox bounds(0,0,10,10) }{\nrslider bounds(0,0,5,5)\n}\n}\n</Velmora>");

    ASSERT_EQ (section.names(), juce::StringArray ({ "image1", "groupbox2", "groupbox3", "rslider4" }));
    EXPECT_EQ (section.text ("groupbox3", VelmoraIds::parent), "image1");
    EXPECT_EQ (section.number ("groupbox3", VelmoraIds::containsClosingCurlyBracket), 1.0f);
    EXPECT_EQ (section.text ("rslider4", VelmoraIds::parent), "groupbox3");
}

TEST (WidgetSectionParser, ClosingBraceWithoutBlockChangesNothing)
{
    const ParsedSection section ("<Velmora>\n}\n}\nrslider bounds(0,0,5,5)\n</Velmora>");

    EXPECT_EQ (section.names(), juce::StringArray ({ "rslider3" }));
    EXPECT_EQ (section.text ("rslider3", VelmoraIds::parent), "");
}

TEST (WidgetSectionParser, WidgetArrayAddsOneCopyPerChannel)
{
    const ParsedSection section ("<Velmora>\nrslider bounds(0,0,50,50) widgetArray(\"knob\", 3)\n</Velmora>");

    const auto names = section.names();
    // The declared widget stays first. Its copies take its name followed by a counter from 9999,
    // so rslider1 gives rslider19999, rslider110000 and rslider110001.
    ASSERT_EQ (names, juce::StringArray ({ "rslider1", "rslider19999", "rslider110000", "rslider110001" }));

    const auto* channels = getWidgetProperty (section.byName ("rslider1"), VelmoraIds::widgetArray).getArray();
    const auto* identChannels = getWidgetProperty (section.byName ("rslider1"), VelmoraIds::identChannelArray).getArray();
    // getArray returns null for a property that is not an array, so the test has to stop here
    // before the pointers are used.
    ASSERT_TRUE (channels != nullptr && identChannels != nullptr);
    ASSERT_EQ (channels->size(), 3);

    for (int k = 0; k < 3; ++k)
    {
        // Child 0 is the declared widget, so copy k sits at k + 1.
        const auto copy = section.tree.getChild (k + 1);
        EXPECT_EQ (getWidgetStringProperty (copy, VelmoraIds::channel), channels->getReference (k).toString());
        EXPECT_EQ (getWidgetStringProperty (copy, VelmoraIds::identChannel), identChannels->getReference (k).toString());
        EXPECT_EQ (copy.getType().toString(), identChannels->getReference (k).toString());
    }
}

TEST (WidgetSectionParser, SnapsComboBecomesAStringComboThatIsNoParameter)
{
    const ParsedSection section ("<Velmora>\ncombobox bounds(0,0,100,20) populate(\"*.snaps\") channel(\"presets\")\n</Velmora>");

    // Populating from "*.snaps" is enough to cause this; the line itself sets neither a channel
    // type nor automation.
    EXPECT_EQ (section.text ("presets", VelmoraIds::channelType), "string");
    EXPECT_EQ (section.number ("presets", VelmoraIds::automatable), 0.0f);
}

TEST (WidgetSectionParser, ResizeComboGetsTheResizerChannel)
{
    const ParsedSection section ("<Velmora>\ncombobox bounds(0,0,100,20) mode(\"resize\") channel(\"zoom\")\n</Velmora>");

    // The declared channel is replaced by a fixed one, yet "zoom" still names the widget and types
    // its node.
    EXPECT_EQ (section.text ("zoom", VelmoraIds::channel), "PluginResizerCombBox");
    EXPECT_EQ (section.number ("zoom", VelmoraIds::automatable), 0.0f);
    EXPECT_EQ (section.tree.getChild (0).getType().toString(), "zoom");
}

TEST (WidgetSectionParser, GuiModeWordsAndFormSettings)
{
    struct Case
    {
        const char* mode;
        int expected;
    };

    // The words are case-sensitive: "queue" gives 0, while "Queue" gives 2, the same as an unknown
    // word.
    for (const auto& c : { Case{ "polling", 1 }, Case{ "queue", 0 }, Case{ "Queue", 2 }, Case{ "other", 2 } })
    {
        SCOPED_TRACE (c.mode);
        const ParsedSection section (juce::String ("<Velmora>\nform size(400, 300) guiMode(\"") + c.mode + "\") guiRefresh(64) preCycles(3)\n</Velmora>");

        EXPECT_TRUE (section.settings.formParsed);
        EXPECT_EQ (section.settings.guiMode, c.expected);
        EXPECT_EQ (section.settings.guiRefreshRate, 64);
        EXPECT_EQ (section.settings.preCycles, 3);
        // The form here has no caption, so the default one is expected.
        EXPECT_EQ (section.settings.pluginCaption, "Untitled");
        EXPECT_FALSE (section.settings.autoUpdate);
        EXPECT_FALSE (section.settings.loggerRequested);
    }

    const ParsedSection captioned ("<Velmora>\nform caption(\"Pad\") logger(1)\n</Velmora>");
    EXPECT_EQ (captioned.settings.pluginCaption, "Pad");
    EXPECT_TRUE (captioned.settings.loggerRequested);
}

TEST (WidgetSectionParser, AutoUpdateInACommentStillCounts)
{
    const ParsedSection section ("<Velmora>\nform size(400, 300) ; autoUpdate()\n</Velmora>");

    // The word stands after the semicolon, where the parser otherwise sees a comment, and still
    // switches the setting on.
    EXPECT_TRUE (section.settings.autoUpdate);
    EXPECT_TRUE (section.settings.formScanned);
    EXPECT_EQ (section.settings.customFont.getHeight(), 999.0f);
}

TEST (WidgetSectionParser, MacrosExpandBeforeTheLineIsParsed)
{
    // The slider line holds nothing but the macro, so its width of 70, the third bounds value, and
    // its channel can only come from the expansion.
    const ParsedSection section ("<Velmora>\n#define KNOB bounds(5, 6, 70, 80) channel(\"cut\")\nrslider $KNOB\n</Velmora>");

    // The definition line itself names a channel, so it leaves a node of type "#define" in front.
    const auto slider = section.tree.getChildWithProperty (VelmoraIds::type, VelmoraTypes::rslider);
    EXPECT_EQ (getWidgetNumberProperty (slider, VelmoraIds::width), 70.0f);
    EXPECT_EQ (getWidgetStringProperty (slider, VelmoraIds::channel), "cut");
}

TEST (WidgetSectionParser, ContinuationChainIsBounded)
{
    juce::String text ("<Velmora>\nrslider bounds(0,0,5,5) \\\n");

    // Three times the bound puts the channel line far beyond what one chain may join.
    for (int i = 0; i < 3 * maximumContinuedLines; ++i)
        text << " \\\n";

    text << "channel(\"late\")\n</Velmora>";
    const ParsedSection section (text);

    // The slider keeps what was joined within the bound. Neither the leftover continuation lines
    // nor the late channel line may add a widget of its own.
    ASSERT_EQ (section.names(), juce::StringArray ({ "rslider1" }));
    EXPECT_NE (section.text ("rslider1", VelmoraIds::channel), "late");
}

TEST (WidgetSectionParser, WidgetArrayCopiesAreBoundedPerDocument)
{
    juce::String text ("<Velmora>\n");

    // Five lines ask for 5 * 4096 = 20480 copies against a bound of 1 << 14 = 16384, which four
    // lines use up. With the five declared sliders and the label, 16390 children are expected.
    for (int i = 0; i < 5; ++i)
        text << "rslider bounds(0,0,5,5) widgetArray(\"k" << i << "_\", 4096)\n";

    text << "label bounds(0,0,5,5) channel(\"after\")\n</Velmora>";
    const ParsedSection section (text);

    // Each declared line stays; their copies stop at the document's bound, and parsing goes on.
    EXPECT_EQ (section.tree.getNumChildren(), 5 + (1 << 14) + 1);
    // The label comes after the bound was reached, so finding it last shows that only the copying
    // stopped.
    EXPECT_EQ (section.tree.getChild (section.tree.getNumChildren() - 1).getType().toString(), "after");
}
