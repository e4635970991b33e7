/*
 * Checks runPlantScript, which runs JavaScript text and turns what it prints into widget code.
 * Each printed text becomes one entry of the output array, and its separate lines are appended to
 * the plant's widgetCode. The returned string is empty on success and otherwise describes the
 * error. Lines printed before a failure stay in the plant. The later tests cover the limits on
 * time, output, memory, script length and nesting, and show that ordinary scripts stay within
 * them.
 */
#include "LoaderFixtures.h"
#include "processor/PlantScript.h"

TEST (PlantScript, PrintedDeclarationBecomesWidgetCode)
{
    PlantDefinition plant;
    plant.widgetCode.add ("groupbox bounds(0, 0, 200, 100)");
    juce::StringArray output;

    // The $quote; entities are turned into quotation marks, so the channel name arrives as "gain".
    // The frame line already in the plant stays in front of the printed one.
    const auto error = runPlantScript (plant, "Velmora.print('rslider bounds(10, 10, 50, 50) channel($quote;gain$quote;)');", output);

    EXPECT_TRUE (error.isEmpty()) << error;
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "groupbox bounds(0, 0, 200, 100)", "rslider bounds(10, 10, 50, 50) channel(\"gain\")" }));
}

TEST (PlantScript, TextWithTwoLineBreaksGivesThreeLines)
{
    PlantDefinition plant;
    juce::StringArray output;

    const auto error = runPlantScript (plant, "for (var i = 0; i $lt; 1; i++) Velmora.print(\"a\\nb\\nc\");", output);

    EXPECT_TRUE (error.isEmpty()) << error;
    // One print call gives one output entry even though its text is split into three widget code
    // lines. The loop only runs if $lt; has been decoded to a less-than sign.
    EXPECT_EQ (output.size(), 1);
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "a", "b", "c" }));
}

// The unknown function ends the run, so the second print is never reached, while the first line is
// neither lost nor rolled back.
TEST (PlantScript, ScriptErrorKeepsTheLinesPrintedBeforeIt)
{
    PlantDefinition plant;
    juce::StringArray output;

    const auto error = runPlantScript (plant, "Velmora.print('first'); undefinedFunction(); Velmora.print('second');", output);

    EXPECT_FALSE (error.isEmpty());
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "first" }));
}

TEST (PlantScript, PrintNeedsAnArgumentAndTheVelmoraObject)
{
    PlantDefinition plant;
    juce::StringArray output;

    // Printing without arguments does nothing, and so does the same function called on another
    // object. With two arguments only the first is printed. None of these counts as a script
    // error.
    const auto error = runPlantScript (plant, "Velmora.print(); var other = {}; other.print = Velmora.print; other.print('x'); Velmora.print('y', 'z');", output);

    EXPECT_TRUE (error.isEmpty()) << error;
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "y" }));
}

TEST (PlantScript, EndlessScriptIsStoppedAfterFiveSeconds)
{
    PlantDefinition plant;
    juce::StringArray output;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    const auto error = runPlantScript (plant, "Velmora.print('before'); while (true) {}", output);
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    EXPECT_FALSE (error.isEmpty());
    // The lower bound leaves 0.1 s for timer inaccuracy; the upper one leaves room for a slow
    // machine to stop the script.
    EXPECT_GE (seconds, 4.9);
    EXPECT_LT (seconds, 10.0);
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "before" }));
}

TEST (PlantScript, EndlessPrintingStopsAtTheOutputLimit)
{
    PlantDefinition plant;
    juce::StringArray output;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    const auto error = runPlantScript (plant, "while (true) Velmora.print('rslider bounds(0, 0, 10, 10)');", output);

    EXPECT_TRUE (error.contains ("printed more than")) << error;
    EXPECT_EQ (plant.widgetCode.size(), PlantScriptLimits::maximumPrintedLines);
    // Finishing in under 4 s shows that the line limit ended the script and not the five-second
    // time limit.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 4000.0);
}

TEST (PlantScript, LargePrintedTextsStopAtTheByteLimit)
{
    PlantDefinition plant;
    juce::StringArray output;

    // Seventeen doublings of one character give a text of 131072 bytes. Only whole texts are kept,
    // so the number of entries is the byte limit divided by that size.
    const auto error = runPlantScript (plant, "var s = 'x'; for (var i = 0; i $lt; 17; i++) s = s + s; while (true) Velmora.print(s);", output);

    EXPECT_FALSE (error.isEmpty());
    EXPECT_LE (output.joinIntoString ({}).getNumBytesAsUTF8(), (size_t) PlantScriptLimits::maximumPrintedBytes);
    EXPECT_EQ (output.size(), PlantScriptLimits::maximumPrintedBytes / (1 << 17));
}

// The output array describes the latest run alone, whereas each plant keeps its own lines.
TEST (PlantScript, OutputIsEmptiedBeforeEveryRun)
{
    PlantDefinition first, second;
    juce::StringArray output;

    runPlantScript (first, "Velmora.print('one');", output);
    runPlantScript (second, "Velmora.print('two');", output);

    EXPECT_EQ (first.widgetCode, juce::StringArray ({ "one" }));
    EXPECT_EQ (second.widgetCode, juce::StringArray ({ "two" }));
    EXPECT_EQ (output, juce::StringArray ({ "two" }));
}

TEST (PlantScript, RunawayScriptsAreStoppedAndKeepTheirEarlierLines)
{
    struct Case
    {
        const char* script;
        const char* expectedError; // empty: any error
    };

    const Case cases[]{
        // Each call finds its function among its own arguments, so the stack grows fast.
        { "function f (g, n) { return g (g, n + 1) + 1; } f (f, 0);", "recursed too deeply" },
        // Each call looks its function up through every calling scope: slow, but deep enough to
        // overflow an ordinary thread's stack before the time limit.
        { "function deeper (n) { return deeper (n + 1) + 1; } deeper (1);", "" },
        { "var s = 'x'; while (true) s = s + s;", "too much memory" },
        { "var a = []; while (true) a.push ([1, 2, 3, 4, 5, 6, 7, 8]);", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        PlantDefinition plant;
        juce::StringArray output;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        const auto error = runPlantScript (plant, juce::String ("Velmora.print('before'); ") + c.script, output);

        EXPECT_TRUE (error.contains (c.expectedError) && error.isNotEmpty()) << error;
        // The bound lies above the five-second time limit because a case may end by running into
        // it.
        EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 8000.0);
        EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "before" }));
    }
}

TEST (PlantScript, OverlongScriptIsNotRun)
{
    PlantDefinition plant;
    juce::StringArray output;

    // Without the cap, the parse of this one statement alone would need about a gigabyte of stack.
    const auto error = runPlantScript (plant, "Velmora.print(" + juce::String::repeatedString ("!", 8 << 20) + "1);", output);

    EXPECT_TRUE (error.contains ("longer than")) << error;
    EXPECT_TRUE (plant.widgetCode.isEmpty());

    // Within the length cap, a run of prefix operators recurses once per character: refused too.
    const auto deepRun = runPlantScript (plant, "Velmora.print(" + juce::String::repeatedString ("!", 200000) + "1);", output);
    EXPECT_TRUE (deepRun.contains ("deep")) << deepRun;
    EXPECT_TRUE (plant.widgetCode.isEmpty());

    // A long but flat script within the cap still runs.
    const auto withinCap = runPlantScript (plant, juce::String::repeatedString ("var x = -1 + 2;\n", 12000) + "Velmora.print(x);", output);
    EXPECT_TRUE (withinCap.isEmpty()) << withinCap;
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "1" }));
}

TEST (PlantScript, DeeplyNestedScriptIsNotRun)
{
    PlantDefinition plant;
    juce::StringArray output;

    // Around 200000 characters, close to the length accepted in the previous test, so here it is
    // the 100000 open parentheses that must be refused.
    const auto error = runPlantScript (plant, "Velmora.print(" + juce::String::repeatedString ("(", 100000) + "1" + juce::String::repeatedString (")", 100000) + ");", output);

    EXPECT_FALSE (error.isEmpty());
    EXPECT_TRUE (plant.widgetCode.isEmpty());
}

// The counterpart to the runaway cases: the recursion guard must leave room for 2001 nested calls,
// from depth (2000) down to depth (0), and the sums on the way back must arrive intact.
TEST (PlantScript, ModeratelyDeepRecursionRunsToItsEnd)
{
    PlantDefinition plant;
    juce::StringArray output;

    const auto error = runPlantScript (plant, "function depth (n) { return n == 0 ? 0 : depth (n - 1) + 1; } Velmora.print('depth ' + depth (2000));", output);

    EXPECT_TRUE (error.isEmpty()) << error;
    EXPECT_EQ (plant.widgetCode, juce::StringArray ({ "depth 2000" }));
}
