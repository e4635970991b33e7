#include "WidgetSyncFixtures.h"

#include "processor/WidgetSectionParser.h"

// A widget section beyond the stated size would take gigabytes as widgets: it is refused with a
// message, and the document still plays without widgets.
TEST (WidgetSectionLimit, OversizedSectionIsRefusedAndTheOrchestraStillPlays)
{
    const juce::String line = "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5), text(\"a long label for the size\")\n";
    const auto repeats = (int) (maximumWidgetSectionBytes / line.length()) + 10;

    CapturingLogger logger;
    LoadedWidgets oversized ("form size(400, 300)\n" + juce::String::repeatedString (line, repeats));
    juce::Logger::setCurrentLogger (nullptr);

    EXPECT_EQ (oversized.processor->getWidgetTree().getNumChildren(), 0);
    EXPECT_TRUE (oversized.processor->csdCompiledWithoutError());
    EXPECT_TRUE (logger.lines.joinIntoString ("\n").contains ("more than the " + juce::String (maximumWidgetSectionBytes) + " allowed"))
        << logger.lines.joinIntoString ("\n").substring (0, 2000);

    // The engine reads a copy without the widget text, line for line, so its messages name the
    // document's lines; the form line stays for the engine set-up.
    const auto compiled = oversized.processor->csdFile;
    ASSERT_NE (compiled, oversized.document);
    EXPECT_LT (compiled.getSize(), oversized.document.getSize() / 20);
    juce::StringArray compiledLines, documentLines;
    compiledLines.addLines (compiled.loadFileAsString());
    documentLines.addLines (oversized.document.loadFileAsString());
    EXPECT_EQ (compiledLines.size(), documentLines.size());
    EXPECT_EQ (compiledLines.indexOf ("</CsInstruments>"), documentLines.indexOf ("</CsInstruments>"));
    EXPECT_TRUE (compiledLines.contains ("form size(400, 300)")) << compiledLines.joinIntoString ("\n").substring (0, 400);

    LoadedWidgets withinTheLimit (juce::String::repeatedString (line, 1000));
    EXPECT_EQ (withinTheLimit.processor->getWidgetTree().getNumChildren(), 1000);
}
