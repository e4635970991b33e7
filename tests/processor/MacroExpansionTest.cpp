/*
 * Checks how macro definitions are gathered from a document's lines and then substituted into
 * widget lines. The tests run collectMacros on a fresh LoadState, then inspect the state or expand
 * a line through the same context. Collecting comes first because expansion works from the table
 * it fills. That table, state.macros, carries over from one pass to the next, while the macroNames
 * list describes the latest pass alone.
 */
#include "LoaderFixtures.h"
#include "processor/MacroExpansion.h"

namespace
{
// A var that holds no array gives an empty result, so a comparison against it fails cleanly
// instead of following a null pointer.
juce::StringArray textsOf (const juce::var& list)
{
    juce::StringArray texts;

    if (const auto* array = list.getArray())
        for (const auto& item : *array)
            texts.add (item.toString());

    return texts;
}

// Takes the line by value because expandMacros rewrites its argument in place.
juce::String expanded (LoadState& state, juce::String line)
{
    state.context.expandMacros (line);
    return line;
}
} // namespace

TEST (MacroExpansion, DefinitionInsideTheWidgetSectionExpandsInALaterLine)
{
    LoadState state;
    state.context.collectMacros (linesOf ("<Velmora>\n#define COL colour(255, 0, 0)\nrslider bounds(0,0,50,50) $COL\n</Velmora>"));

    // The stored padding travels into the expanded line: the line's own space plus the two leading
    // ones put three spaces before colour.
    EXPECT_EQ (state.macros["$COL"].toString(), "  colour(255, 0, 0) ");
    EXPECT_EQ (expanded (state, "rslider bounds(0,0,50,50) $COL"), "rslider bounds(0,0,50,50)   colour(255, 0, 0) ");
}

TEST (MacroExpansion, DefinitionOutsideTheWidgetSectionCountsToo)
{
    LoadState state;
    state.context.collectMacros (linesOf ("<CsInstruments>\n#define SIZE bounds(0,0,100,20)\n</CsInstruments>"));

    EXPECT_EQ (state.macros["$SIZE"].toString(), "  bounds(0,0,100,20) ");
    EXPECT_EQ (textsOf (state.macroNames), juce::StringArray ({ "$SIZE", "$SCREEN_WIDTH", "$SCREEN_HEIGHT" }));
    // The list entry has one leading space; the table entry checked above adds one more space on
    // each side of it.
    EXPECT_EQ (textsOf (state.macroStrings)[0], " bounds(0,0,100,20)");
}

// A comment empties the whole value, including the text before the semicolon. The name is still
// registered, and its table entry is just the two padding spaces.
TEST (MacroExpansion, DefinitionWithACommentIsEmpty)
{
    LoadState state;
    state.context.collectMacros (linesOf ("#define COL colour(255, 0, 0) ; red"));

    EXPECT_EQ (state.macros["$COL"].toString(), "  ");
    EXPECT_EQ (expanded (state, "rslider bounds(0,0,50,50) $COL").trimEnd(), "rslider bounds(0,0,50,50)");
}

// Removal runs from the dollar sign to the next space, so the closing parenthesis goes too and
// "colour($NOPE) bounds" becomes "colour( bounds". A name inside quotes is left alone.
TEST (MacroExpansion, UndefinedMacroIsRemovedWithTheRestOfItsToken)
{
    LoadState state;
    state.context.collectMacros ({});

    EXPECT_EQ (expanded (state, "rslider colour($NOPE) bounds(1,2,3,4)"), "rslider colour( bounds(1,2,3,4)");
    EXPECT_EQ (expanded (state, "label text(\"$NOPE\")"), "label text(\"$NOPE\")");
}

TEST (MacroExpansion, ScreenSizeMacrosFollowTheForm)
{
    LoadState state;
    // The sizes must be in the context before the pass, which turns them into macro values. Unlike
    // defined macros these carry no padding, and the comma after $SCREEN_WIDTH survives the
    // expansion.
    state.context.formWidth = 400;
    state.context.formHeight = 300;
    state.context.collectMacros (linesOf ("form size(400, 300)"));

    EXPECT_EQ (textsOf (state.macroNames), juce::StringArray ({ "$SCREEN_WIDTH", "$SCREEN_HEIGHT" }));
    EXPECT_EQ (textsOf (state.macroStrings), juce::StringArray ({ "400", "300" }));
    EXPECT_EQ (expanded (state, "hslider bounds(10, 10, $SCREEN_WIDTH, 60)"), "hslider bounds(10, 10, 400, 60)");
}

// The third line overwrites the first slot instead of adding one after $B. The second pass defines
// nothing, so macroNames shrinks to the screen names while both older macros stay in the table.
TEST (MacroExpansion, ARedefinitionReplacesTheValueInPlaceAndTheTableOutlivesThePass)
{
    LoadState state;
    state.context.collectMacros (linesOf ("#define A one\n#define B two\n#DEFINE A three"));
    state.context.collectMacros (linesOf ("form size(10, 10)"));

    // The table keeps every macro ever defined, in the order of first definition.
    ASSERT_GE (state.macros.size(), 2);
    EXPECT_EQ (state.macros.getName (0).toString(), "$A");
    EXPECT_EQ (state.macros["$A"].toString(), "  three ");
    EXPECT_EQ (state.macros["$B"].toString(), "  two ");
    EXPECT_EQ (textsOf (state.macroNames), juce::StringArray ({ "$SCREEN_WIDTH", "$SCREEN_HEIGHT" }));
}

// The unquoted $N triggers a replacement of every $N in the line, which reaches the quoted one
// before it as well.
TEST (MacroExpansion, QuotedUseExpandsOnceTheNameIsMetUnquoted)
{
    LoadState state;
    state.context.collectMacros (linesOf ("#define N 5"));

    EXPECT_EQ (expanded (state, "label text(\"$N\") $N"), "label text(\"  5 \")   5 ");
}

// A bare definition word and a blank line register nothing. In the last line the first word still
// holds the definition word, so $X is registered, but the semicolon empties its value.
TEST (MacroExpansion, DefinitionLinesNeedANameAndACommentedOneIsEmpty)
{
    LoadState state;
    state.context.collectMacros (linesOf ("#define\n   \n;#define X 1"));

    EXPECT_EQ (textsOf (state.macroNames), juce::StringArray ({ "$X", "$SCREEN_WIDTH", "$SCREEN_HEIGHT" }));
    EXPECT_EQ (state.macros["$X"].toString(), "  ");
}

TEST (MacroExpansion, SelfReferringMacroStopsGrowingTheLine)
{
    // Each use replaces every occurrence by the value, which holds the name twice: unchecked, forty
    // uses would make the line about a trillion characters long.
    LoadState state;
    state.context.collectMacros (linesOf ("#define A $A$A"));
    const auto line = "rslider " + juce::String::repeatedString ("$A ", 40) + "bounds(1, 2, 3, 4)";

    const auto result = expanded (state, line);

    // The line starts at 146 characters. Together the three checks show that growth stopped at the
    // cap, that some uses were expanded before that, and that the text behind the macros was kept.
    EXPECT_LE (result.length(), MacroLimits::maximumExpandedLength);
    EXPECT_GT (result.length(), line.length());
    EXPECT_TRUE (result.endsWith ("bounds(1, 2, 3, 4)"));
}

TEST (MacroExpansion, DefinitionsAreBoundedAcrossPassesAndReloads)
{
    LoadState state;
    juce::StringArray lines;

    for (int i = 0; i < MacroLimits::maximumDefinitions + 100; ++i)
        lines.add ("#define M" + juce::String (i) + " " + juce::String (i));

    state.context.collectMacros (lines);
    // The two extra names are the screen macros, which do not count against the definition limit.
    // $M4095 is the last definition kept; $M4096 came too late and is removed from the line as
    // undefined.
    EXPECT_EQ (textsOf (state.macroNames).size(), MacroLimits::maximumDefinitions + 2);
    EXPECT_EQ (expanded (state, "x $M0 $M4095 $M4096"), "x   0    4095  ");

    // Another document's definitions neither grow the table past its bound nor lose the screen macros.
    juce::StringArray others;

    for (int i = 0; i < 100; ++i)
        others.add ("#define N" + juce::String (i) + " 1");

    others.add ("#define M7 changed");
    // With the table full, the hundred new names are refused, but $M7 already has a slot and can
    // still change its value. Only accepted definitions show up in macroNames.
    state.context.collectMacros (others);
    EXPECT_EQ (state.macros.size(), MacroLimits::maximumDefinitions + 2);
    EXPECT_EQ (textsOf (state.macroNames), juce::StringArray ({ "$M7", "$SCREEN_WIDTH", "$SCREEN_HEIGHT" }));
    EXPECT_EQ (state.macros["$M7"].toString(), "  changed ");
}

// The definition word is found in any letter case and wherever the first word holds it, also on
// lines with characters beyond ASCII and after a partial match of the word.
TEST (MacroExpansion, DefinitionWordIsFoundInAnyLetterCase)
{
    struct Case
    {
        const char* line;
        const char* name;
    };

    const Case cases[] = {
        { "#define LOWER 1", "$LOWER" },
        { "#DEFINE UPPER 2", "$UPPER" },
        { "#DeFiNe MIXED 3", "$MIXED" },
        { "#dedefine PARTIAL 4", "$PARTIAL" },
        { "#defindefine RESTARTED 5", "$RESTARTED" },
        { "\t #define   SPACED 6", "$SPACED" },
        { "#define WIDE text(\"\xc3\xa9t\xc3\xa9\")", "$WIDE" },
        { "#d\xc3\xa9"
          "fine\n#define AFTER 7",
          "$AFTER" },
    };

    for (const auto& c : cases)
    {
        LoadState state;
        // The bytes must go through fromUTF8, since juce::String's plain char pointer constructor
        // expects ASCII.
        state.context.collectMacros (linesOf (juce::String::fromUTF8 (c.line)));
        EXPECT_TRUE (state.macros.contains (c.name)) << c.line;
    }

    // Counterexamples: the word cut short, split over two words, with a wrong letter, and spread
    // over single letters. In none of them does the first word hold the full definition word.
    for (const auto* line : { "#defin NONE 1", "#def ine NONE 1", "#refine NONE 1", "d e f i n e NONE" })
    {
        LoadState state;
        state.context.collectMacros (linesOf (line));
        EXPECT_FALSE (state.macros.contains ("$NONE")) << line;
    }
}
