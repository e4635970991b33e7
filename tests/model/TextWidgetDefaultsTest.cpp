/*
 * Pins down the default properties of four text-showing widget types, first as their setter
 * functions write them and then as they come out of the parser. A table gives the expected
 * property order and values for each type, and one loop applies it to fresh nodes. The parser
 * tests start from a declaration line and a line index instead, so they show how values written in
 * the line and defaults end up in the same ValueTree.
 */
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/defaults/TextWidgetDefaults.h"
#include "DefaultsTestCase.h"
#include "PropertyKindDescription.h"

#include <gtest/gtest.h>

using PropertyKindDescription::describe;
using PropertyKindDescription::describeProperty;
using PropertyKindDescription::Row;

namespace
{
namespace Ids = VelmoraIds;

// A row holds the setter, the line index, the property names in their expected order, a selection
// of values, and last two identifiers that do not occur in that order. The index becomes part of
// name and channel with its sign kept: 4 gives label4 and -99 gives textbox-99.
std::vector<DefaultsTestCase> textWidgetCases()
{
    // Kinds matter as well as values: colours are strings, even "0", and automatable is written as
    // 0.0 since the property holds a double, which the parsed label shows as "double 0".
    return {
        { "label",
          setLabelDefaults,
          4,
          "top left width height text min name type channelType colour fontColour align "
          "fontStyle fontSize channel identChannel corners visible mouseInteraction "
          "automatable",
          {
              { Ids::width, 80 },
              { Ids::height, 16 },
              { Ids::text, "hello" },
              { Ids::name, "label4" },
              { Ids::channel, "label4" },
              { Ids::colour, "0" },
              { Ids::fontColour, "ffa0a0a0" },
              { Ids::align, "centre" },
              { Ids::min, 1 },
              { Ids::fontStyle, 1 },
              { Ids::fontSize, 0 },
              { Ids::corners, 3 },
              { Ids::mouseInteraction, 1 },
              { Ids::automatable, 0.0 },
          },
          { Ids::wrap, Ids::file } },
        { "textbox -99",
          setTextBoxDefaults,
          -99,
          "top left width text height colour fontColour name type wrap file channelType "
          "identChannel visible channel automatable",
          {
              { Ids::width, 400 },
              { Ids::height, 200 },
              { Ids::name, "textbox-99" },
              { Ids::channel, "textbox-99" },
              { Ids::text, "" },
              { Ids::file, "" },
              { Ids::wrap, 0 },
              { Ids::colour, "ff000000" },
              { Ids::fontColour, "ffffffff" },
              { Ids::automatable, 0.0 },
          },
          { Ids::fontSize, Ids::align } },
        { "texteditor",
          setTextEditorDefaults,
          0,
          "top left width text height channel colour caretColour fontColour outlineColour "
          "name type channelType identChannel visible readOnly fontSize "
          "doubleClickTogglesEdit automatable",
          {
              { Ids::width, 100 },
              { Ids::height, 30 },
              { Ids::name, "texteditor0" },
              { Ids::channel, "texteditor0" },
              { Ids::channelType, "string" },
              { Ids::outlineColour, "0" },
              { Ids::caretColour, "ff000000" },
              { Ids::fontSize, 16 },
              { Ids::readOnly, 0 },
              { Ids::doubleClickTogglesEdit, 0 },
              { Ids::automatable, 0.0 },
          },
          { Ids::wrap, Ids::min } },
        { "csoundoutput",
          setCsoundOutputDefaults,
          12,
          "top left width text height colour fontColour name channelType wrap type "
          "identChannel visible channel automatable",
          {
              { Ids::width, 400 },
              { Ids::height, 200 },
              { Ids::name, "csoundoutput12" },
              { Ids::channel, "csoundoutput12" },
              { Ids::text, "Csound output" },
              { Ids::fontColour, "ff6495ed" },
              { Ids::colour, "ff000000" },
              { Ids::channelType, "number" },
              { Ids::wrap, 0 },
              { Ids::automatable, 0.0 },
          },
          { Ids::file, Ids::fontSize } },
    };
}
} // namespace

TEST (TextWidgetDefaults, OrderAndDistinctiveRowsOfEveryType)
{
    for (const auto& c : textWidgetCases())
        c.expectOnFreshNode();
}

TEST (TextWidgetDefaults, LabelLineKeepsTheDefaultsItDoesNotName)
{
    // The node's own type name does not show up in the result: label4 comes from the word label in
    // the line and the index 4.
    juce::ValueTree node ("WidgetFromLine_4");
    parseWidgetDeclaration (node, "label bounds(5, 6, 70, 20) text(\"Gain\")", 4);

    // The size in the line, 70 by 20, replaces the default 80 by 16.
    EXPECT_EQ (getWidgetBounds (node), juce::Rectangle<int> (5, 6, 70, 20));
    EXPECT_EQ (getWidgetStringProperty (node, Ids::text), "Gain");
    // The description puts the kind before the value, so a string and a number that look alike do
    // not compare equal.
    EXPECT_EQ (describeProperty (node, Ids::align), "text \"centre\"");
    EXPECT_EQ (describeProperty (node, Ids::fontColour), "text \"ffa0a0a0\"");
    EXPECT_EQ (describeProperty (node, Ids::name), "text \"label4\"");
    EXPECT_EQ (describeProperty (node, Ids::channel), "text \"label4\"");
    EXPECT_EQ (describeProperty (node, Ids::automatable), "double 0");
}

TEST (TextWidgetDefaults, ParsedTextWidgetsNameTheirChannelsAfterTheirType)
{
    // With just the type word in the line, name and channel both fall back to type plus index, so
    // one expected text serves for both.
    const struct
    {
        const char* line;
        int lineIndex;
        const char* channel;
        const char* channelType;
    } cases[] = {
        { "texteditor", 0, "texteditor0", "string" },
        { "csoundoutput", 12, "csoundoutput12", "number" },
        { "textbox", -99, "textbox-99", "number" },
        { "label", 7, "label7", "number" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // A new node for each case keeps properties of the previous widget from satisfying the
        // checks.
        juce::ValueTree node ("WidgetFromLine");
        parseWidgetDeclaration (node, c.line, c.lineIndex);

        EXPECT_EQ (describeProperty (node, Ids::channel), describe (c.channel));
        EXPECT_EQ (describeProperty (node, Ids::name), describe (c.channel));
        EXPECT_EQ (describeProperty (node, Ids::channelType), describe (c.channelType));
    }
}
