/*
 * Checks the text that makeIdentifierText gives for one identifier of a parsed widget. Most nodes
 * come from the real parser, so an expected text also depends on the defaults that it fills in for
 * the widget type; where a value has to reach the generator in a particular form, the test sets
 * the property itself. An empty result means that the identifier is not written, often because its
 * value is the default. Several tests parse the generated text again to show that it restores the
 * same properties, and the last one proves that number texts do not follow the process locale.
 */
#include <gtest/gtest.h>

#include "model/DeclarationTextGenerator.h"
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"

#include <locale>

namespace
{
// The default line index of 1 shows up in default channels: a bare "rslider" gets the channel
// "rslider1".
juce::ValueTree parsed (const juce::String& line, int lineIndex = 1)
{
    juce::ValueTree node ("WidgetFromLine_" + juce::String (lineIndex));
    parseWidgetDeclaration (node, line, lineIndex);
    return node;
}

struct TextCase
{
    const char* line;
    // The name passed to the generator, which is not always the name in the result: asking an
    // xypad for "range" gives rangeX and rangeY.
    const char* identifier;
    // Compared in full, so trailing characters count: a table number list ends with a comma and a
    // blank, and kinded image entries end with a blank.
    const char* expected;
};

// Names a failing row by its line and identifier, since many rows share the same line and differ
// only in what they ask for.
void PrintTo (const TextCase& c, std::ostream* os)
{
    *os << c.line << " -> " << c.identifier;
}

class GeneratedText : public ::testing::TestWithParam<TextCase>
{
};

// Numbers carry at most six significant digits, so 1234.5678 becomes 1234.57 and 1000000 becomes
// 1e+06, while 123456 still fits as it is.
TEST_P (GeneratedText, MatchesTheTextForm)
{
    const auto& c = GetParam();
    EXPECT_EQ (makeIdentifierText (parsed (c.line), c.identifier), juce::String (c.expected));
}

// One row per text form and rule; lines are parsed by the real parser.
INSTANTIATE_TEST_SUITE_P (
    TextForms,
    GeneratedText,
    ::testing::Values (
        // Bounds and type are written whatever the defaults.
        TextCase{ "rslider bounds(10, 20, 60, 60)", "bounds", "bounds(10, 20, 60, 60)" },
        TextCase{ "rslider", "bounds", "bounds(10, 10, 60, 60)" },
        TextCase{ "rslider", "type", "rslider" },
        // Sliders always write their range, and never value or increment on their own.
        TextCase{ "rslider range(0, 1, 0.5, 1, 0.01)", "range", "range(0, 1, 0.5, 1, 0.01)" },
        TextCase{ "rslider range(0, 1, 0.5, 1, 0.01)", "value", "" },
        TextCase{ "rslider range(0, 1, 0.5, 1, 0.01)", "increment", "" },
        TextCase{ "hslider", "range", "range(0, 1, 0, 1, 0.001)" },
        // Range sliders: the two thumbs in one argument, limits always.
        TextCase{ "hrange range(0, 100, 10:90, 1, 1)", "range", "range(0, 100, 10:90, 1, 1)" },
        TextCase{ "hrange range(0, 100, 10:90, 1, 1)", "min", "min(0)" },
        TextCase{ "hrange range(0, 100, 10:90, 1, 1)", "max", "max(100)" },
        TextCase{ "rslider", "min", "" },
        // The XY pad writes both axes.
        TextCase{ "xypad rangeX(0, 10, 5) rangeY(-1, 1, 0)", "range", "rangeX(0, 10, 5) rangeY(-1, 1, 0)" },
        // Numbers: written only when they differ from the type's default.
        TextCase{ "button corners(4)", "corners", "corners(4)" },
        TextCase{ "button", "corners", "" },
        TextCase{ "checkbox value(1)", "value", "value(1)" },
        TextCase{ "label alpha(0.5)", "alpha", "alpha(0.5)" },
        TextCase{ "button corners(1000000)", "corners", "corners(1e+06)" },
        TextCase{ "button corners(0.00001)", "corners", "corners(1e-05)" },
        TextCase{ "button corners(123456)", "corners", "corners(123456)" },
        TextCase{ "button corners(1234.5678)", "corners", "corners(1234.57)" },
        // Combo and list boxes on string channels write their value quoted, always.
        TextCase{ "combobox channelType(\"string\") value(\"Saw\")", "value", "value(\"Saw\")" },
        TextCase{ "combobox value(3)", "value", "value(3)" },
        // Lists and channels.
        TextCase{ "rslider channel(\"gain\")", "channel", "channel(\"gain\")" },
        TextCase{ "hrange channel(\"lo\", \"hi\")", "channel", "channel(\"lo\", \"hi\")" },
        TextCase{ "gentable channel(\"table\")", "channel", "" },
        TextCase{ "rslider", "channel", "channel(\"rslider1\")" },
        TextCase{ "rslider identChannel(\"ident\")", "identChannel", "identChannel(\"ident\")" },
        TextCase{ "combobox text(\"Sine\", \"Saw\")", "text", "text(\"Sine\", \"Saw\")" },
        TextCase{ "rslider", "text", "" },
        TextCase{ "gentable tableNumber(1, 2)", "tableNumber", "tableNumber(1.0, 2.0), " },
        // Quoted texts.
        TextCase{ "rslider popupText(\"Level\")", "popupText", "popupText(\"Level\")" },
        TextCase{ "label align(\"left\")", "align", "align(\"left\")" },
        TextCase{ "button shape(\"circle\")", "shape", "shape(\"circle\")" },
        TextCase{ "rslider", "popupText", "" },
        // Rotation writes the pivot too, even at its defaults.
        TextCase{ "image rotate(0.785)", "rotate", "rotate(0.785, 0, 0)" },
        TextCase{ "image rotate(1, 10, 20)", "rotate", "rotate(1, 10, 20)" },
        TextCase{ "image", "rotate", "" },
        // Film strips.
        TextCase{ "rslider filmstrip(\"knob.png\", 64)", "filmstrip", "filmstrip(\"knob.png\", 64)" },
        TextCase{ "rslider filmstrip(\"knob.png\", 64, 2, 3)", "filmstrip", "filmstrip(\"knob.png\", 64, 2, 3)" },
        TextCase{ "rslider", "filmstrip", "" },
        // Images: kinded entries end with one space; a group box's file is its only argument.
        TextCase{ "button imgFile(\"On\", \"on.png\") imgFile(\"Off\", \"off.png\")", "imgFile",
                  "imgFile(\"On\", \"on.png\") imgFile(\"Off\", \"off.png\") " },
        TextCase{ "rslider imgFile(\"Background\", \"bg.png\")", "imgFile", "imgFile(\"Background\", \"bg.png\") " },
        TextCase{ "groupbox imgFile(\"frame.png\")", "imgFile", "imgFile(\"frame.png\")" },
        TextCase{ "rslider", "imgFile", "" },
        // Colours: plain names on most types, indexed forms on buttons and checkboxes.
        TextCase{ "label fontColour(0, 0, 0)", "fontColour", "fontColour(0, 0, 0, 255)" },
        TextCase{ "button fontColour:0(0, 0, 0)", "fontColour", "" },
        TextCase{ "button fontColour:0(0, 0, 0)", "fontColour:0", "fontColour:0(0, 0, 0, 255)" },
        TextCase{ "button colour:1(200, 0, 0)", "colour:1", "colour:1(200, 0, 0, 255)" },
        TextCase{ "button colour:1(200, 0, 0)", "colour", "" },
        TextCase{ "rslider colour(2, 149, 207)", "colour", "colour(2, 149, 207, 255)" },
        TextCase{ "rslider outlineColour(0, 0, 0, 0)", "outlineColour", "outlineColour(0, 0, 0, 0)" },
        TextCase{ "rslider", "colour", "" },
        TextCase{ "checkbox fontColour:1(1, 2, 3)", "fontColour:1", "fontColour:1(1, 2, 3, 255)" },
        TextCase{ "gentable tableColour:0(255, 0, 0) tableColour:1(0, 0, 255)", "tableColour:",
                  "tableColour:0(255, 0, 0, 255) tableColour:1(0, 0, 255, 255) " },
        TextCase{ "gentable tableColour:0(255, 0, 0)", "tableColour:1", "" },
        TextCase{ "gentable tableColour:0(255, 0, 0)", "tableColour", "" },
        TextCase{ "gentable", "tableColour:", "" },
        // Names outside the table, or written another way, give nothing.
        TextCase{ "rslider presetIgnore(1)", "presetIgnore", "" },
        TextCase{ "rslider bounds(1, 2, 3, 4)", "Bounds", "" },
        TextCase{ "rslider bounds(1, 2, 3, 4)", "bounds ", "" },
        TextCase{ "rslider", "", "" }));

TEST (DeclarationTextGenerator, WidgetArrayUsesBaseChannelAndSize)
{
    const auto node = parsed ("image widgetArray(\"dot\", 4)");
    EXPECT_EQ (makeIdentifierText (node, "widgetArray"), "widgetArray(\"dot\", 4)");
    // The name "channelarray" leads to the same text, so both spellings of the request have to be
    // kept.
    EXPECT_EQ (makeIdentifierText (node, "channelarray"), "widgetArray(\"dot\", 4)");
    EXPECT_EQ (makeIdentifierText (parsed ("image"), "widgetArray"), "");
}

TEST (DeclarationTextGenerator, MultiLineTextBecomesOneQuotedArgumentPerLine)
{
    auto node = parsed ("label");
    // Set on the node directly to get real line breaks into the value. The carriage return must
    // vanish with the line feed, or it would end up inside the first quoted argument.
    setWidgetStringProperty (node, VelmoraIds::text, "first\r\nsecond");
    EXPECT_EQ (makeIdentifierText (node, "text"), "text(\"first\", \"second\")");
}

TEST (DeclarationTextGenerator, TableNumbersAreWrittenUnquoted)
{
    auto node = parsed ("gentable");
    // Integers stay integers in the text. The same list parsed from a line is written as 1.0 and
    // 2.0 in the table above, so the kind of each element decides its form.
    setWidgetProperty (node, VelmoraIds::tableNumber, juce::Array<juce::var>{ 1, 2 });
    EXPECT_EQ (makeIdentifierText (node, "tableNumber"), "tableNumber(1, 2), ");
}

TEST (DeclarationTextGenerator, ListComparisonHonoursTheValueKind)
{
    // The gentable's default "tableNumber" is the integer 0: a value equal to it as a number but of
    // another kind is written, the integer itself is not.
    struct Case
    {
        juce::var value;
        const char* expected;
    };

    // Text "0" and the double 0.0 both equal the default as numbers but are still written, the
    // double with its decimal. A single value has no trailing comma, unlike a list.
    const Case cases[] = {
        { "0", "tableNumber(0)" },
        { 0.0, "tableNumber(0.0)" },
        { 0, "" },
        { "1", "tableNumber(1)" },
    };

    for (const auto& c : cases)
    {
        auto node = parsed ("gentable");
        // Stored straight on the tree so that the value keeps its kind; the tree also replaces an
        // equal number when its type differs.
        node.setProperty (VelmoraIds::tableNumber, c.value, nullptr);
        EXPECT_EQ (makeIdentifierText (node, "tableNumber"), c.expected) << c.value.toString();
    }
}

TEST (DeclarationTextGenerator, EmptyListWritesNothing)
{
    auto node = parsed ("combobox");
    // The empty list differs from a missing property, yet it must not produce a bare text().
    juce::var emptyList (juce::Array<juce::var>{});
    node.setProperty (VelmoraIds::text, emptyList, nullptr);
    EXPECT_EQ (makeIdentifierText (node, "text"), "");
}

TEST (DeclarationTextGenerator, AmpRangeWritesQuantiseWithFourDecimals)
{
    // The last argument 0.5 is padded to 0.5000. Only the two ends of the text are compared, which
    // leaves the form of the first three numbers open.
    const auto text = makeIdentifierText (parsed ("gentable ampRange(0, 1, 3, 0.5)"), "ampRange");
    EXPECT_TRUE (text.startsWith ("ampRange(")) << text;
    EXPECT_TRUE (text.endsWith (", 0.5000)")) << text;
    EXPECT_EQ (makeIdentifierText (parsed ("gentable"), "ampRange"), "");
}

TEST (DeclarationTextGenerator, ShortAmpRangeIsWrittenWithoutReadingPastItsEnd)
{
    // A type without a default amplitude range takes three numbers and no quantise step.
    const auto node = parsed ("soundfiler ampRange(0, 1, 3)");
    const auto text = makeIdentifierText (node, "ampRange");
    // Stops here on failure, because the text is fed back to the parser below.
    ASSERT_TRUE (text.startsWith ("ampRange(")) << text;

    // Read back, the text gives the node's amplitude range again.
    const auto again = parsed ("soundfiler " + text);
    EXPECT_EQ (getWidgetProperty (again, VelmoraIds::ampRange), getWidgetProperty (node, VelmoraIds::ampRange));
    // Reading three numbers back must not invent a quantise step that the first line did not have.
    EXPECT_FALSE (again.hasProperty (VelmoraIds::amprange_quantise));

    auto single = parsed ("soundfiler");
    // A list of one number, shorter than any the line above gives, must be written with just that
    // number.
    setWidgetProperty (single, VelmoraIds::ampRange, juce::Array<juce::var>{ 0.25 });
    EXPECT_EQ (makeIdentifierText (single, "ampRange"), "ampRange(0.25)");
}

TEST (DeclarationTextGenerator, EncoderLimitsOnlyWhenTheLineSetsThem)
{
    EXPECT_EQ (makeIdentifierText (parsed ("encoder"), "min"), "");
    EXPECT_EQ (makeIdentifierText (parsed ("encoder"), "max"), "");

    // The two limits are tracked separately: setting the lower one leaves the upper one unwritten.
    const auto limited = parsed ("encoder min(-5)");
    EXPECT_EQ (makeIdentifierText (limited, "min"), "min(-5)");
    EXPECT_EQ (makeIdentifierText (limited, "max"), "");

    // A range counts as setting the limits, so its second argument 10 appears as max.
    const auto ranged = parsed ("encoder range(0, 10, 5)");
    EXPECT_EQ (makeIdentifierText (ranged, "max"), "max(10)");
}

TEST (DeclarationTextGenerator, FilmstripKeepsASecondTrimOnItsOwn)
{
    // The first trim is 0 but is written all the same. Leaving it out would move the 4 into third
    // place, and it would be read back as the first trim.
    const auto text = makeIdentifierText (parsed ("rslider filmstrip(\"knob.png\", 31, 0, 4)"), "filmstrip");
    EXPECT_EQ (text, "filmstrip(\"knob.png\", 31, 0, 4)");

    const auto again = parsed ("rslider " + text);
    EXPECT_EQ (getWidgetNumberProperty (again, VelmoraIds::filmStripRemoveFrom2), 4.0f);
}

TEST (DeclarationTextGenerator, HugeFrameCountSaturates)
{
    // 1e30 does not fit in an int, and C++ leaves such a conversion undefined, so the count has to
    // be limited before it is converted. 2147483647 is the largest 32-bit int.
    auto node = parsed ("rslider filmstrip(\"knob.png\", 1e30)");
    EXPECT_EQ (makeIdentifierText (node, "filmstrip"), "filmstrip(\"knob.png\", 2147483647)");
}

TEST (DeclarationTextGenerator, OnFontColourReadsBackIntoOnFontColour)
{
    // A plain "fontColour" would overwrite a label's off colour when read back.
    const auto node = parsed ("label fontColour(0, 0, 0) fontColour:1(255, 0, 0)");
    const auto text = makeIdentifierText (node, "fontColour:1");
    EXPECT_EQ (text, "fontColour:1(255, 0, 0, 255)");

    // Both texts are joined into one line, so each colour has to find its own property with the
    // other one present.
    const auto again = parsed ("label " + makeIdentifierText (node, "fontColour") + " " + text);
    EXPECT_EQ (getWidgetStringProperty (again, VelmoraIds::fontColour), "ff000000");
    EXPECT_EQ (getWidgetStringProperty (again, VelmoraIds::onFontColour), "ffff0000");
}

TEST (DeclarationTextGenerator, ColourWithoutHexDigitsIsTransparentBlack)
{
    auto node = parsed ("rslider");
    // Written straight to the node, since this is a value that no colour argument would produce.
    // With no digits to read, all four parts come out as 0, including alpha.
    setWidgetStringProperty (node, VelmoraIds::colour, "zz");
    EXPECT_EQ (makeIdentifierText (node, "colour"), "colour(0, 0, 0, 0)");
}

TEST (DeclarationTextGenerator, GentableSampleRangeAndScrubber)
{
    const auto node = parsed ("gentable sampleRange(100, 2000) scrubberPosition(1000, 2)");
    EXPECT_EQ (makeIdentifierText (node, "sampleRange"), "sampleRange(100, 2000)");
    EXPECT_EQ (makeIdentifierText (node, "scrubberPosition"), "scrubberPosition(1000, 2)");
    // A table without these identifiers writes neither of them, so a merge adds nothing to such a
    // line.
    EXPECT_EQ (makeIdentifierText (parsed ("gentable"), "sampleRange"), "");
    EXPECT_EQ (makeIdentifierText (parsed ("gentable"), "scrubberPosition"), "");
}

TEST (DeclarationTextGenerator, NodeIsNotChanged)
{
    auto node = parsed ("rslider bounds(1, 2, 3, 4) channel(\"a\") colour(1, 2, 3)");
    const auto before = node.createCopy();

    // Includes names that this line never sets, such as rotate and filmstrip: looking up a missing
    // value must not add a property to the node.
    for (auto* name : { "bounds", "channel", "colour", "range", "imgFile", "rotate", "filmstrip", "tableColour:" })
        makeIdentifierText (node, name);

    EXPECT_TRUE (node.isEquivalentTo (before));
}

/** Decimal comma and digit grouping, as a German locale writes numbers. */
struct CommaNumbers : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds group sizes as byte values, so "\3" means groups of three digits, not the
    // character 3. A stream with this locale prints 1234.5 as "1.234,5".
    std::string do_grouping() const override { return "\3"; }
};

TEST (DeclarationTextGenerator, NumbersIgnoreTheProcessLocale)
{
    // Streams created from here on use the comma format unless they are given another locale. The
    // locale object owns the facet and deletes it, so the new needs no matching delete.
    const auto previous = std::locale::global (std::locale (std::locale::classic(), new CommaNumbers));

    const auto rotated = makeIdentifierText (parsed ("image rotate(0.5, 1234.5, 2)"), "rotate");
    // The parsing also runs under the changed locale, so reading "0.5" has to be as independent of
    // it as writing.
    const auto amp = makeIdentifierText (parsed ("gentable ampRange(0, 1, 3, 0.5)"), "ampRange");
    const auto big = DeclarationNumberText::shortNumber (1234567.0f);

    // Restored before the checks, so that neither their failure messages nor later tests run with
    // the comma format.
    std::locale::global (previous);

    EXPECT_EQ (rotated, "rotate(0.5, 1234.5, 2)");
    EXPECT_TRUE (amp.endsWith (", 0.5000)")) << amp;
    // Six significant digits turn 1234567 into 1.23457e+06, with a point in the mantissa whatever
    // the locale says.
    EXPECT_EQ (big, "1.23457e+06");
}
} // namespace
