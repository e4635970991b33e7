/*
 * Checks how a node's state is merged back into the declaration line it came from. A line is
 * parsed into a node, the node is changed or left alone, updateDeclarationLine merges it with the
 * old text, and the result is compared as text or parsed again and compared property by property.
 * The merge is expected to keep macro references, underscore identifiers and separators, to
 * regenerate the identifiers it knows, and to append those the line lacks. The helpers at the top
 * do the parsing and the comparing, and all tests share one line index because default channel
 * names depend on it.
 */
#include <gtest/gtest.h>

#include "model/DeclarationLineMerge.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

namespace
{
// The index becomes part of a default channel name: a bare "rslider" on this line gets the channel
// "rslider4", which one of the expected texts spells out.
constexpr int lineIndex = 4;

// Gives a new node on each call, so a line parsed again after a merge cannot inherit properties
// from the node it is compared with.
juce::ValueTree parsed (const juce::String& line)
{
    juce::ValueTree node ("WidgetFromLine_" + juce::String (lineIndex));
    parseWidgetDeclaration (node, line, lineIndex);
    return node;
}

/** Values that every reader takes for the same: a channel written as an array of one text reads
    as that text (getWidgetStringProperty), so a default channel that comes back as channel(...)
    is the same channel.
*/
bool sameValue (const juce::var& a, const juce::var& b)
{
    // Unwraps a list of exactly one element and passes everything else through, so ["gain"] equals
    // "gain" while ["lo", "hi"] is still compared as a list.
    const auto single = [] (const juce::var& v)
    { return v.isArray() && v.size() == 1 ? v[0] : v; };
    return a == b || single (a) == single (b);
}

/** Every property of one node that the other lacks or holds with another value. The enable flags
    that "min" and "max" set are not counted as added: the range sliders always write their limits.
*/
juce::StringArray differingProperties (const juce::ValueTree& expected, const juce::ValueTree& actual)
{
    // Collects readable entries instead of returning a bool, so a failing test can print what was
    // lost, changed or added. An empty result means that the nodes agree.
    juce::StringArray differences;

    // First pass: properties that went missing or changed. A missing one reads as void, so its
    // entry ends with nothing after the arrow.
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto name = expected.getPropertyName (i);

        if (! actual.hasProperty (name) || ! sameValue (actual[name], expected[name]))
            differences.add (name.toString() + ": " + expected[name].toString() + " -> " + actual[name].toString());
    }

    // Second pass: properties that only the second node has. The enable flags are excused only
    // here; a flag that the expected node does hold must still match in the first pass.
    for (int i = 0; i < actual.getNumProperties(); ++i)
    {
        const auto name = actual.getPropertyName (i);

        if (! expected.hasProperty (name) && name != VelmoraIds::minenabled && name != VelmoraIds::maxenabled)
            differences.add ("added " + name.toString());
    }

    return differences;
}

// Counts matches that do not overlap, since each search resumes one word length past the last hit.
// Tests use it where finding a text is not enough and it must stand in the line exactly once.
int occurrences (const juce::String& text, const juce::String& word)
{
    int count = 0;

    for (int i = text.indexOf (word); i >= 0; i = text.indexOf (i + word.length(), word))
        ++count;

    return count;
}

//==============================================================================
struct SplitCase
{
    const char* text;
    // The pieces in order, each without the closing parenthesis that ended it.
    std::vector<const char*> tokens;
};

class SplitDeclarationText : public ::testing::TestWithParam<SplitCase>
{
};

// The closing parenthesis is dropped and whatever follows it opens the next piece, so the comma
// after bounds(...) leads the channel piece.
TEST_P (SplitDeclarationText, CutsAtClosingParenthesesOutsideQuotes)
{
    const auto& c = GetParam();
    juce::StringArray expected;

    for (auto* token : c.tokens)
        expected.add (token);

    EXPECT_EQ (splitDeclarationText (c.text), expected) << c.text;
}

// In "a(1)) b(2)" the second parenthesis closes nothing and yields an empty piece, and a lone ")"
// yields one empty piece, whereas empty text yields none. Text after the last parenthesis is kept
// with its trailing blanks, and a quote that never closes keeps the rest together.
INSTANTIATE_TEST_SUITE_P (
    Tokens,
    SplitDeclarationText,
    ::testing::Values (
        SplitCase{ "rslider bounds(1, 2, 3, 4), channel(\"a\")", { "rslider bounds(1, 2, 3, 4", ", channel(\"a\"" } },
        SplitCase{ "a(1)) b(2)", { "a(1", "", " b(2" } },
        SplitCase{ "", {} },
        SplitCase{ "text(\"a)b\")", { "text(\"a)b\"" } },
        SplitCase{ "x(1) tail  ", { "x(1", " tail  " } },
        SplitCase{ "text(\"open", { "text(\"open" } },
        SplitCase{ ")", { "" } }));

// The order matters beyond this list, because the merge appends missing identifiers in it. A name
// that is added or taken out changes the expected count as well.
TEST (AppendableIdentifierNames, AreTheTwoHundredNamesInCaseInsensitiveOrder)
{
    const auto names = getAppendableIdentifierNames();
    ASSERT_EQ (names.size(), 200);

    for (int i = 1; i < names.size(); ++i)
        EXPECT_LE (names[i - 1].compareIgnoreCase (names[i]), 0) << names[i - 1] << " / " << names[i];

    EXPECT_LT (names.indexOf ("channel"), names.indexOf ("colour"));
    // A plain name sorts before its indexed form because it is a prefix of it.
    EXPECT_LT (names.indexOf ("fontColour"), names.indexOf ("fontColour:1"));
    EXPECT_LT (names.indexOf ("max"), names.indexOf ("min"));
}

//==============================================================================
//==============================================================================
struct MergeCase
{
    const char* nodeLine; // parsed into the node; the old line itself when empty
    // The text whose layout is to be kept; it may be empty, and then the merge builds the whole
    // line.
    const char* oldLine;
    const char* expected;
};

// GoogleTest finds this overload through the argument's type and names a failing row by its old
// line; without it the row would be printed as raw bytes.
void PrintTo (const MergeCase& c, std::ostream* os)
{
    *os << c.oldLine;
}

class MergedLine : public ::testing::TestWithParam<MergeCase>
{
};

TEST_P (MergedLine, KeepsTheLayoutAndStatesTheNode)
{
    const auto& c = GetParam();
    // Rows without a node line test a merge in which nothing changed. The others parse one line
    // and merge into a different one, as happens when the node was edited after parsing.
    const auto node = parsed (juce::String (c.nodeLine).isEmpty() ? c.oldLine : c.nodeLine);
    EXPECT_EQ (updateDeclarationLine (node, c.oldLine), juce::String (c.expected));
}

// Appended identifiers are joined with a blank and no comma. In the $POS row the old line has no
// range, so the slider's default range(0, 1, 0, 1, 0.001) lands after channel("gain"), while
// bounds takes the node's 20, 30 in its old place.
INSTANTIATE_TEST_SUITE_P (
    Lines,
    MergedLine,
    ::testing::Values (
        // A line in the generator's own form comes back unchanged.
        MergeCase{ "", "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)",
                   "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)" },
        // Other spacing is rewritten in the generator's form.
        MergeCase{ "", "rslider bounds(10,10,60,60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)",
                   "rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)" },
        // An identifier without text goes; its separators stay.
        MergeCase{ "", "rslider bounds(10, 10, 60, 60), presetIgnore(1), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)",
                   "rslider bounds(10, 10, 60, 60), , channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)" },
        // A macro reference stays and the identifier after it is still regenerated.
        MergeCase{ "rslider bounds(20, 30, 60, 60), channel(\"gain\")", "rslider $POS bounds(10,10,60,60), channel(\"gain\")",
                   "rslider $POS bounds(20, 30, 60, 60), channel(\"gain\") range(0, 1, 0, 1, 0.001)" },
        // An empty line: the type and the appended identifiers in the list's order.
        MergeCase{ "rslider", "", "rslider bounds(10, 10, 60, 60) channel(\"rslider4\") range(0, 1, 0, 1, 0.001)" },
        // Image entries in the generator's form stay; one written another way is replaced in place.
        MergeCase{ "", "button bounds(10, 10, 80, 40), channel(\"b\"), imgFile(\"On\", \"on.png\"), imgFile(\"Off\", \"off.png\")",
                   "button bounds(10, 10, 80, 40), channel(\"b\"), imgFile(\"On\", \"on.png\"), imgFile(\"Off\", \"off.png\")" },
        MergeCase{ "", "button bounds(10, 10, 80, 40), channel(\"b\"), imgFile(\"on\", \"on.png\"), imgFile(\"Off\", \"off.png\")",
                   "button bounds(10, 10, 80, 40), channel(\"b\"), imgFile(\"On\", \"on.png\"), imgFile(\"Off\", \"off.png\")" }));

TEST (UpdateDeclarationLine, UnderscoreIdentifiersStayWordForWord)
{
    const juce::String line ("label bounds(0, 0, 100, 20), _my_setting(1, two), _extra_min(0), min(0)");
    const auto merged = updateDeclarationLine (parsed (line), line);

    EXPECT_TRUE (merged.contains ("_my_setting(1, two)")) << merged;
    EXPECT_TRUE (merged.contains ("_extra_min(0)")) << merged;
    // Searched with a leading blank, because "_extra_min(0)" contains "min(0)" and has to stay.
    EXPECT_FALSE (merged.contains (" min(0)")) << merged;
}

TEST (UpdateDeclarationLine, RemovalLeavesQuotedTextAlone)
{
    const juce::String line ("label bounds(0, 0, 100, 20), text(\"min(0)\"), min(0)");
    const auto merged = updateDeclarationLine (parsed (line), line);

    EXPECT_TRUE (merged.contains ("text(\"min(0)\")")) << merged;
    // One occurrence must remain, the one inside the quoted label text. Removal by plain text
    // replacement would leave none, and no removal at all would leave two.
    EXPECT_EQ (occurrences (merged, "min(0)"), 1) << merged;
}

TEST (UpdateDeclarationLine, MacroTextsAreNeverWritten)
{
    auto node = parsed ("rslider bounds(20, 30, 60, 60), channel(\"gain\")");
    // The stored text is exactly what the node's own bounds would generate, which marks them as
    // coming from a macro.
    setWidgetProperty (node, VelmoraIds::macrostrings, juce::Array<juce::var>{ "bounds(20, 30, 60, 60)" });

    // The line keeps its own bounds, even with the old spacing, although the node says 20, 30;
    // only the missing range is added.
    EXPECT_EQ (updateDeclarationLine (node, "rslider bounds(10,10,60,60), channel(\"gain\")"),
               "rslider bounds(10,10,60,60), channel(\"gain\") range(0, 1, 0, 1, 0.001)");
    // Without bounds in the line none are appended either, since they would repeat what the macro
    // supplies.
    EXPECT_EQ (updateDeclarationLine (node, "rslider channel(\"gain\")"),
               "rslider channel(\"gain\") range(0, 1, 0, 1, 0.001)");
}

TEST (UpdateDeclarationLine, AppendedIdentifiersFollowTheListOrder)
{
    // Merging into empty text makes the merge append everything, which brings out the order of the
    // list.
    const auto range = updateDeclarationLine (parsed ("hrange"), "");
    EXPECT_LT (range.indexOf ("channel("), range.indexOf ("max("));
    EXPECT_LT (range.indexOf ("max("), range.indexOf ("min("));

    // The line names the indexed colour first, so the result cannot merely echo the order of the
    // input. The searches include the opening parenthesis, which keeps "fontColour(" from matching
    // "fontColour:1(".
    const auto label = updateDeclarationLine (parsed ("label fontColour:1(255, 0, 0) fontColour(0, 0, 0)"), "");
    EXPECT_LT (label.indexOf ("fontColour("), label.indexOf ("fontColour:1(")) << label;
}

TEST (UpdateDeclarationLine, ImageEntryMissingFromTheLineIsAppendedNotLost)
{
    const auto node = parsed ("button bounds(10, 10, 80, 40), imgFile(\"On\", \"on.png\"), imgFile(\"Off\", \"off.png\")");
    // The old line has one entry with its kind in lower case and none for "Off". The first is
    // rewritten in the generator's spelling and the second appended, each exactly once.
    const auto merged = updateDeclarationLine (node, "button bounds(10, 10, 80, 40), imgFile(\"on\", \"on.png\")");

    EXPECT_EQ (occurrences (merged, "imgFile(\"On\", \"on.png\")"), 1) << merged;
    EXPECT_EQ (occurrences (merged, "imgFile(\"Off\", \"off.png\")"), 1) << merged;
    EXPECT_FALSE (merged.contains ("\"on\"")) << merged;
}

TEST (UpdateDeclarationLine, LeadingBlankPutsTheTypeInFront)
{
    const auto node = parsed ("rslider bounds(10, 20, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)");
    const auto merged = updateDeclarationLine (node, " rslider bounds(10, 20, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)");

    // Because of the leading blank, the old type word and bounds are not kept at the front: the
    // type is written anew, the comma stays behind and bounds moves to the end. The text looks
    // different, but the check below shows that it parses to the same properties.
    EXPECT_EQ (merged, "rslider , channel(\"gain\"), range(0, 1, 0.5, 1, 0.01) bounds(10, 20, 60, 60)");
    EXPECT_TRUE (differingProperties (node, parsed (merged)).isEmpty()) << differingProperties (node, parsed (merged)).joinIntoString ("; ");
}

TEST (UpdateDeclarationLine, IndexedTableColoursBecomeOneList)
{
    const juce::String line ("gentable bounds(0, 0, 300, 100), tableColour:0(255, 0, 0), tableColour:1(0, 0, 255)");
    const auto node = parsed (line);
    const auto merged = updateDeclarationLine (node, line);

    // Both indexed entries are removed from their places, which leaves their separators behind.
    EXPECT_TRUE (merged.startsWith ("gentable bounds(0, 0, 300, 100), , ")) << merged;
    // The whole list comes back as one appended text with alpha written out. The line ends right
    // after the last parenthesis, without the blank that the generator puts after each table
    // colour.
    EXPECT_TRUE (merged.endsWith ("tableColour:0(255, 0, 0, 255) tableColour:1(0, 0, 255, 255)")) << merged;
    EXPECT_TRUE (differingProperties (node, parsed (merged)).isEmpty()) << differingProperties (node, parsed (merged)).joinIntoString ("; ");
}

//==============================================================================
// Another type word is replaced, not glued in front of the line.
struct RenamedTypeCase
{
    const char* line;
    // The type that the parser stores, which differs from the word the line starts with.
    const char* type;
};

void PrintTo (const RenamedTypeCase& c, std::ostream* os)
{
    *os << c.line;
}

class RenamedType : public ::testing::TestWithParam<RenamedTypeCase>
{
};

TEST_P (RenamedType, ReplacesTheLinesFirstWord)
{
    const auto& c = GetParam();
    const auto node = parsed (c.line);
    // Confirms that the parser really gave the node another type than the line's word; otherwise
    // the rest would test an ordinary merge.
    ASSERT_EQ (getWidgetStringProperty (node, VelmoraIds::type), c.type);

    const auto merged = updateDeclarationLine (node, c.line);
    // The blank after the type shows that it stands as a word of its own and is not stuck to the
    // old one.
    EXPECT_TRUE (merged.startsWith (juce::String (c.type) + " ")) << merged;

    // Reading the line back shows that replacing the first word left the identifiers after it
    // intact.
    const auto again = parsed (merged);
    EXPECT_EQ (getWidgetStringProperty (again, VelmoraIds::type), c.type);
    EXPECT_EQ (getWidgetBounds (again), getWidgetBounds (node)) << merged;
    EXPECT_EQ (getWidgetStringProperty (again, VelmoraIds::channel), getWidgetStringProperty (node, VelmoraIds::channel)) << merged;
}

INSTANTIATE_TEST_SUITE_P (
    Words,
    RenamedType,
    ::testing::Values (RenamedTypeCase{ "sourcebutton bounds(20, 30, 80, 40), channel(\"src\")", "loadbutton" },
                       RenamedTypeCase{ "fftdisplay bounds(0, 0, 200, 100), channel(\"fft\")", "signaldisplay" }));

// This line starts with an identifier instead of a type word. The type must be put in front of
// bounds, not in its place, or the widget would lose its position.
TEST (UpdateDeclarationLine, FirstWordThatIsAnIdentifierStays)
{
    const auto node = parsed ("rslider bounds(10, 20, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)");
    const auto merged = updateDeclarationLine (node, "bounds(10, 20, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01)");

    EXPECT_TRUE (merged.startsWith ("rslider bounds(")) << merged;
    EXPECT_TRUE (differingProperties (node, parsed (merged)).isEmpty()) << merged << differingProperties (node, parsed (merged)).joinIntoString ("; ");
}

TEST (UpdateDeclarationLine, EncoderWithoutLimitsIsNotPinned)
{
    const juce::String line ("encoder bounds(10, 10, 60, 60), channel(\"enc\")");
    const auto merged = updateDeclarationLine (parsed (line), line);

    EXPECT_FALSE (merged.contains ("min(")) << merged;
    EXPECT_FALSE (merged.contains ("max(")) << merged;
    // Limits written into the line would switch the enable flag on when it is read again, and an
    // endless encoder would stop at them.
    EXPECT_EQ (getWidgetNumberProperty (parsed (merged), VelmoraIds::minenabled), 0.0f);
}

//==============================================================================
// The plant path: parse, move and rename, merge back, parse again.
class PlantRoundTrip : public ::testing::TestWithParam<const char*>
{
};

// The node is left unchanged between parsing and merging, so any difference after the second parse
// comes from the merge. The last check requires a stable result: a line that gained or lost text
// on each merge would drift with repeated saves.
TEST_P (PlantRoundTrip, ReparsedLineGivesTheSameNode)
{
    const juce::String line (GetParam());
    const auto node = parsed (line);
    const auto merged = updateDeclarationLine (node, line);
    const auto again = parsed (merged);

    EXPECT_TRUE (differingProperties (node, again).isEmpty())
        << merged << "\n"
        << differingProperties (node, again).joinIntoString ("\n");

    // Merging the merged line changes nothing more.
    EXPECT_EQ (updateDeclarationLine (again, merged), merged);
}

// The rows mix comma and blank separators, one and two channels, indexed and plain colours, and
// numeric and string values, since each takes its own way through the generator. An identifier
// with a new text form needs a row here to be covered.
INSTANTIATE_TEST_SUITE_P (
    Lines,
    PlantRoundTrip,
    ::testing::Values (
        "rslider bounds(10, 20, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01), text(\"Gain\"), colour(255, 0, 0)",
        "rslider bounds(10,20,60,60) channel(\"cut\") range(20, 20000, 1000, 0.5, 1) trackerColour(0, 200, 0) popupText(\"Cutoff\")",
        "hslider bounds(0, 0, 150, 50), channel(\"pan\"), range(-1, 1, 0, 1, 0.01), valueTextBox(1), fontColour(0, 0, 0)",
        "button bounds(5, 5, 80, 30), channel(\"trig\"), text(\"Off\", \"On\"), colour:0(10, 20, 30), colour:1(200, 0, 0), fontColour:0(0, 0, 0)",
        "checkbox bounds(10, 10, 100, 30), channel(\"on\"), text(\"Enable\"), value(1), shape(\"circle\")",
        "hrange bounds(10, 10, 250, 40), channel(\"lo\", \"hi\"), range(0, 100, 10:90, 1, 1)",
        "encoder bounds(0, 0, 60, 60), channel(\"enc\"), min(-10), max(10), increment(0.5)",
        "encoder bounds(0, 0, 60, 60), channel(\"free\"), increment(0.25)",
        "xypad bounds(0, 0, 200, 200), channel(\"x\", \"y\"), rangeX(0, 10, 5), rangeY(-1, 1, 0)",
        "combobox bounds(10, 10, 100, 20), channel(\"wave\"), text(\"Sine\", \"Saw\", \"Square\"), value(2)",
        "combobox bounds(10, 10, 100, 20), channelType(\"string\"), channel(\"name\"), text(\"a\", \"b\"), value(\"b\")",
        "label bounds(0, 0, 100, 20), text(\"Hello world\"), fontColour(0, 0, 0), fontColour:1(255, 0, 0), align(\"left\")",
        "gentable bounds(0, 0, 300, 100), tableNumber(1), ampRange(-1, 1, 1, 0.01), tableColour:0(255, 0, 0)",
        "rslider bounds(10, 10, 60, 60), channel(\"k\"), range(0, 1, 0, 1, 0.01), filmstrip(\"knob.png\", 64, 0, 3)",
        "image bounds(0, 0, 50, 50), rotate(0.5, 25, 25), alpha(0.5), colour(0, 0, 255)",
        "groupbox bounds(0, 0, 300, 200), text(\"Filter\"), imgFile(\"frame.png\"), outlineColour(50, 50, 50)"));

TEST (UpdateDeclarationLine, PlantMovesAndRenamesAndTheReparsedNodeFollows)
{
    const juce::String line ("rslider bounds(10, 20, 60, 60), channel(\"gain\"), range(0, 1, 0.5, 1, 0.01), _note(kept)");
    auto node = parsed (line);

    // What the plant expansion does before merging: move the widget and rename its channel.
    setWidgetBounds (node, { 110, 220, 60, 60 });
    // The channel is stored as a list of one text; the merge still writes it as a single quoted
    // argument.
    setWidgetProperty (node, VelmoraIds::channel, juce::Array<juce::var>{ "plant1_gain" });

    const auto merged = updateDeclarationLine (node, line);
    // Only bounds and channel differ from the old line. The range comes back identical and the
    // underscore note is carried over.
    EXPECT_EQ (merged, "rslider bounds(110, 220, 60, 60), channel(\"plant1_gain\"), range(0, 1, 0.5, 1, 0.01), _note(kept)");

    const auto again = parsed (merged);
    EXPECT_EQ (getWidgetBounds (again), juce::Rectangle<int> (110, 220, 60, 60));
    EXPECT_EQ (getWidgetStringProperty (again, VelmoraIds::channel), "plant1_gain");
    // The value is never written as an identifier of its own; it comes from the third argument of
    // range.
    EXPECT_EQ (getWidgetNumberProperty (again, VelmoraIds::value), 0.5f);
}

TEST (UpdateDeclarationLine, NodeIsNotChanged)
{
    const juce::String line ("button bounds(1, 2, 3, 4), imgFile(\"on\", \"a.png\"), $M colour:1(1, 2, 3)");
    auto node = parsed (line);
    // createCopy makes an independent copy. Copying the ValueTree object itself would only give a
    // second reference to the same data, and a change would show in both.
    const auto before = node.createCopy();
    updateDeclarationLine (node, line);
    EXPECT_TRUE (node.isEquivalentTo (before));
}
} // namespace
