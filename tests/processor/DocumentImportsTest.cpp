/*
 * Tests how a document's text is expanded before it is compiled. addImports() takes the document's
 * lines and a load context, puts imported plain files in after the form line, and collects plant
 * files as definitions in the LoadState while their Csound code goes into the orchestra.
 * parseWidgetSection() must run after it, with the same context, since it turns the lines that
 * name a plant into that plant's widgets. The other tests cover cycles, nesting depth, escaping
 * and the form size.
 */
#include "LoaderFixtures.h"
#include "TestLogger.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/DocumentImports.h"
#include "processor/WidgetSectionParser.h"

namespace
{
// The code holds a bare < and &, which XML does not allow in text, so the plant can be read only
// if its code is escaped first and turned back afterwards.
const char* const voicePlant = R"(<plant>
<namespace>synth</namespace>
<name>voice</name>
<velmoracode>
	groupbox bounds(0, 0, 200, 100) text("Voice") {
rslider bounds(20, 10, 50, 50) channel("gain") identChannel("gainIdent")
}
</velmoracode>
<csoundcode>
instr 10
if 1 < 2 then
prints "plant & more"
endif
endin
</csoundcode>
</plant>)";

// The first widget line gets index 2, after the two opening tags, and "ksmps = 32" directly
// follows the orchestra tag. The index checks in the tests rest on this layout.
juce::String documentWith (const juce::String& widgetLines)
{
    return "<CsoundSynthesizer>\n<Velmora>\n" + widgetLines + "\n</Velmora>\n<CsOptions>\n</CsOptions>\n<CsInstruments>\nksmps = 32\n</CsInstruments>\n<CsScore>\n</CsScore>\n</CsoundSynthesizer>";
}

// Counts lines, not matches: a line that holds the text twice adds one.
int countLinesContaining (const juce::StringArray& lines, const juce::String& text)
{
    int count = 0;

    for (const auto& line : lines)
        if (line.contains (text))
            ++count;

    return count;
}
} // namespace

TEST (DocumentImports, PlainFileLinesFollowTheImportingFormLine)
{
    const TestFolder folder;
    folder.write ("widgets.txt", "rslider bounds(0,0,10,10) channel(\"a\")\nrslider bounds(0,0,10,10) channel(\"b\")\nrslider bounds(0,0,10,10) channel(\"c\")");
    const auto document = folder.write ("Doc.csd", "<CsoundSynthesizer>\n<Velmora>\n;\n;\nform size(100, 100) import(\"widgets.txt\", \"missing.txt\")\nlabel bounds(0,0,1,1)\n</Velmora>");

    // Imports resolve against the document's folder, not the working directory.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    // From the root folder a relative "widgets.txt" would not be found, so the import succeeds
    // only through the document's folder.
    juce::File ("/").setAsCurrentWorkingDirectory();

    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    const auto declaresImports = addImports (lines, state.context);
    previousDirectory.setAsCurrentWorkingDirectory();

    EXPECT_TRUE (declaresImports);
    // The form line has index 4, so the three imported lines take 5 to 7, an empty line follows at
    // 8, and the label moves from 5 to 9. The missing second file adds nothing.
    ASSERT_GE (lines.size(), 10);
    EXPECT_EQ (lines[5], "rslider bounds(0,0,10,10) channel(\"a\")");
    EXPECT_EQ (lines[7], "rslider bounds(0,0,10,10) channel(\"c\")");
    EXPECT_EQ (lines[8], "");
    EXPECT_EQ (lines[9], "label bounds(0,0,1,1)");
}

TEST (DocumentImports, MissingFilesStillCountAsImports)
{
    const TestFolder folder;
    const auto document = folder.write ("Doc.csd", documentWith ("form size(100, 100) import(\"nothing-here.txt\")"));
    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    const auto before = lines;

    // The result tells whether the form names imports, not whether a file was found: here it is
    // true while the lines stay as they were.
    EXPECT_TRUE (addImports (lines, state.context));
    EXPECT_EQ (lines, before);

    auto noImports = linesOf (documentWith ("form size(100, 100)"));
    EXPECT_FALSE (addImports (noImports, state.context));
}

TEST (DocumentImports, PlantCodeGoesAfterTheOrchestraTagAndWidgetsAreScaledAndPrefixed)
{
    const TestFolder folder;
    folder.write ("plants/voice.plant", voicePlant);
    const auto document = folder.write ("Doc.csd", documentWith ("form size(500, 400) import(\"plants/voice.plant\")\nvoice bounds(10, 20, 400, 300) channel(\"voice1_\") namespace(\"synth\")"));

    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    ASSERT_TRUE (addImports (lines, state.context));

    ASSERT_EQ (state.plants.size(), 1);
    EXPECT_EQ (state.plants[0].name, "voice");
    EXPECT_EQ (state.plants[0].nameSpace, "synth");
    EXPECT_EQ (state.plants[0].widgetCode.size(), 3);

    const auto orchestra = lines.indexOf ("<CsInstruments>");
    ASSERT_GE (orchestra, 0);
    // The five lines of plant code stand between one empty line and two more, eight lines in all,
    // so the orchestra's own first line moves from +1 to +9.
    EXPECT_EQ (lines[orchestra + 1], "");
    EXPECT_EQ (lines[orchestra + 2], "instr 10");
    EXPECT_EQ (lines[orchestra + 3], "if 1 < 2 then");
    EXPECT_EQ (lines[orchestra + 4], "prints \"plant & more\"");
    EXPECT_EQ (lines[orchestra + 7], "");
    EXPECT_EQ (lines[orchestra + 8], "");
    EXPECT_EQ (lines[orchestra + 9], "ksmps = 32");

    juce::ValueTree tree ("VelmoraWidgetData");
    int offset = 0;
    // Works on the expanded lines, and takes the plant's widgets from the definitions that
    // addImports() left in the context.
    parseWidgetSection (lines, tree, state.context, offset);

    juce::ValueTree groupbox, knob;

    for (const auto& child : tree)
    {
        if (getWidgetStringProperty (child, VelmoraIds::type) == VelmoraTypes::groupbox)
            groupbox = child;

        // The channel in the plant is "gain"; the prefix comes from the channel("voice1_") of the
        // line that uses the plant.
        if (getWidgetStringProperty (child, VelmoraIds::channel) == "voice1_gain")
            knob = child;
    }

    // Reading properties of an invalid tree would yield defaults and misleading failures below, so
    // the test stops here instead.
    ASSERT_TRUE (groupbox.isValid());
    ASSERT_TRUE (knob.isValid());
    EXPECT_EQ (getWidgetBounds (groupbox), juce::Rectangle<int> (10, 20, 400, 300));
    // The plant is drawn at 200 by 100 and used at 400 by 300, so x values double and y values
    // triple: 20, 10, 50, 50 becomes 40, 30, 100, 150. The position stays relative to the
    // groupbox, without its 10, 20.
    EXPECT_EQ (getWidgetBounds (knob), juce::Rectangle<int> (40, 30, 100, 150));
    EXPECT_EQ (getWidgetStringProperty (knob, VelmoraIds::identChannel), "voice1_gainIdent");
    EXPECT_EQ (getWidgetStringProperty (knob, VelmoraIds::parent), getWidgetStringProperty (groupbox, VelmoraIds::name));
    EXPECT_EQ (getWidgetNumberProperty (groupbox, VelmoraIds::isparent), 1.0f);
    EXPECT_EQ (getWidgetNumberProperty (knob, VelmoraIds::plant), 5.0f);
    EXPECT_EQ (offset, 4);
}

TEST (DocumentImports, PlantWithIndentedCodeTagIsInsertedAsPlainLines)
{
    const TestFolder folder;
    folder.write ("bad.plant", "<plant>\n<name>bad</name>\n  <csoundcode>\nif 1 < 2 then\n</csoundcode>\n</plant>");
    const auto document = folder.write ("Doc.csd", documentWith ("form size(100, 100) import(\"bad.plant\")"));

    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    ASSERT_TRUE (addImports (lines, state.context));

    // The bare < keeps the file from being well-formed XML when its code is not escaped, so no
    // plant is defined. The tags themselves then arrive as lines, starting right after the form
    // line at index 2.
    EXPECT_TRUE (state.plants.isEmpty());
    EXPECT_EQ (lines[3], "<plant>");
    EXPECT_EQ (lines[6], "if 1 < 2 then");
}

TEST (DocumentImports, CyclesEndWithEachFileImportedOnceAndOneLogLine)
{
    const TestFolder folder;
    // The form line names the file itself, a second file that points back here, and the document,
    // so the chain offers three ways to go round.
    folder.write ("a.txt", "form import(\"a.txt\", \"b.txt\", \"Doc.csd\")\nrslider channel(\"fromA\")");
    folder.write ("b.txt", "form import(\"a.txt\")\nrslider channel(\"fromB\")");
    const auto document = folder.write ("Doc.csd", documentWith ("form size(100, 100) import(\"a.txt\")"));

    const CapturingLogger logger;
    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    ASSERT_TRUE (addImports (lines, state.context));

    EXPECT_EQ (countLinesContaining (lines, "fromA"), 1);
    EXPECT_EQ (countLinesContaining (lines, "fromB"), 1);
    // A second orchestra tag would mean that the document had been imported into itself.
    EXPECT_EQ (countLinesContaining (lines, "<CsInstruments>"), 1);
    // Three imports lead back to a file already taken, yet the log gets a single line about it.
    EXPECT_EQ (countLinesContaining (logger.lines, "skipped"), 1);
}

TEST (DocumentImports, NestingEndsAtTheLimit)
{
    const TestFolder folder;
    // Five files more than the limit, so the chain is cut by the limit and not by its own missing
    // last file.
    const int chain = ImportLimits::maximumNesting + 5;

    for (int k = 0; k < chain; ++k)
        folder.write ("f" + juce::String (k) + ".txt", "form import(\"f" + juce::String (k + 1) + ".txt\")\nrslider channel(\"level" + juce::String (k) + "\")");

    const auto document = folder.write ("Doc.csd", documentWith ("form import(\"f0.txt\")"));
    const CapturingLogger logger;
    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    addImports (lines, state.context);

    EXPECT_EQ (countLinesContaining (lines, "channel(\"level"), ImportLimits::maximumNesting);
    // Levels count from 0, so the deepest one imported is the limit minus one. The closing quote
    // keeps level1 from matching level10.
    EXPECT_EQ (countLinesContaining (lines, "level" + juce::String (ImportLimits::maximumNesting - 1) + "\""), 1);
    EXPECT_EQ (countLinesContaining (logger.lines, "skipped"), 1);
}

// A plant file of half a million nested elements exhausted the XML parser's stack and ended the
// program; it is now no plant, and its lines are imported as a plain file's are.
TEST (DocumentImports, APlantNestedTooDeeplyIsImportedAsPlainLines)
{
    const TestFolder folder;
    // One line of 1.5 million characters, which is why the check below can look for the whole text
    // as a single entry.
    const auto deep = juce::String::repeatedString ("<a>", 500000);
    folder.write ("deep.plant", deep);
    const auto document = folder.write ("Doc.csd", documentWith ("form size(100, 100) import(\"deep.plant\")"));

    LoadState state (document);
    auto lines = linesOf (document.loadFileAsString());
    ASSERT_TRUE (addImports (lines, state.context));

    EXPECT_TRUE (state.plants.isEmpty());
    EXPECT_GE (lines.indexOf (deep), 0);
}

TEST (DocumentImports, FormSizeComesFromTheLastFormLineBeforeTheEndTag)
{
    const TestFolder folder;
    const auto document = folder.write ("Doc.csd", "<Velmora>\nform size(100, 50)\nform size(640.9, 480)\n</Velmora>\nform size(1, 1)");
    int width = 0, height = 0;
    readFormSize (document, width, height);

    // The second form line replaces the 100 by 50 of the first, 640.9 is cut to 640 rather than
    // rounded, and the form line after the end tag does not count.
    EXPECT_EQ (width, 640);
    EXPECT_EQ (height, 480);
}

TEST (DocumentImports, EscapingCoversOnlyTheLinesInsideCodeBlocks)
{
    const TestFolder folder;
    const auto file = folder.write ("p.plant", "<plant>\n<csoundcode>\na < b & \"c\" 'd' > e\n</csoundcode>\n<velmoracode>\nlabel text(\"x\")\n</velmoracode>\n</plant>");

    // The ampersands of the new entities are not escaped a second time: < gives &lt; and not
    // &amp;lt;. Double quotes become $quote; instead of an XML entity, and the quotes in the
    // widget code stay as they are.
    EXPECT_EQ (escapePlantFileText (file), "<plant>\n<csoundcode>\na &lt; b &amp; $quote;c$quote; &apos;d&apos; &gt; e\n</csoundcode>\n<velmoracode>\nlabel text(\"x\")\n</velmoracode>\n</plant>");
}

TEST (DocumentImports, PlantCodeWithoutOrchestraTagIsNotInserted)
{
    PlantDefinition plant;
    plant.csoundCode = "instr 1\nendin";
    // The blank after the tag makes the line differ from the plain tag, so there is no place to
    // insert at: the result is -1 and the lines stay untouched.
    auto lines = linesOf ("<CsInstruments> \nnothing");

    EXPECT_EQ (insertPlantCsoundCode (plant, lines), -1);
    EXPECT_EQ (lines.size(), 2);
}
