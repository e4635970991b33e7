/*
 * Pins the default properties of the button-like widgets, combo box and list box at two levels.
 * The table cases and a few direct tests call one defaults setter on a bare node, so they see just
 * what that setter writes. The other tests go through parseWidgetDeclaration, where the common
 * defaults are present too and the identifiers of the line are applied. Values are compared as
 * descriptions that include their kind, so an integer 0 and a double 0 count as different results.
 */
#include "model/VelmoraIdentifiers.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/defaults/ButtonDefaults.h"
#include "DefaultsTestCase.h"
#include "PropertyKindDescription.h"

#include <gtest/gtest.h>

using PropertyKindDescription::arrayOf;
using PropertyKindDescription::describe;
using PropertyKindDescription::describeProperty;
using PropertyKindDescription::Row;

namespace
{
namespace Ids = VelmoraIds;

// One entry per widget type: a label, the setter, the number passed to it, the property names in
// their expected order, selected values, and names left out of that order. The number ends up in
// the generated names, so 3 gives "button3" and -99 gives "optionbutton-99", minus sign included.
// A property added to a setter has to be added to the string at the same position. The names in
// the last list do not occur in the string of the same entry.
std::vector<DefaultsTestCase> buttonCases()
{
    // Literal types matter here: 1.0 and 1 are different kinds of juce::var, so changing one into
    // the other changes the expectation. The channel is a one-element array for some types and a
    // plain string for others, and its stem can differ from the name, as with "check3" beside
    // "checkbox3" and "combo-99" beside "combobox-99". Where comborange is listed it equals the
    // number of default items: 3, 7 and 4. A void juce::var for populate means the property is
    // expected without a value, unlike the array of two empty texts used by the file and preset
    // buttons.
    return {
        { "button",
          setButtonDefaults,
          3,
          "top left width height channel value min max text caption colour fontColour "
          "onColour onFontColour latched type popupText name channelType identChannel "
          "radioGroup visible imgbuttonon imgbuttonoff style automatable corners",
          {
              { Ids::width, 80 },
              { Ids::height, 40 },
              { Ids::channel, arrayOf ({ "button3" }) },
              { Ids::name, "button3" },
              { Ids::type, "button" },
              { Ids::text, arrayOf ({ "Push me", "Push me" }) },
              { Ids::value, 0 },
              { Ids::min, 0 },
              { Ids::max, 1 },
              { Ids::latched, 1 },
              { Ids::radioGroup, "" },
              { Ids::style, "flat" },
              { Ids::automatable, 1.0 },
              { Ids::corners, 2.0 },
          },
          {} },
        { "checkbox",
          setCheckboxDefaults,
          3,
          "top left width height channel text value min max caption shape channelType "
          "corners type onColour colour onFontColour fontColour name identChannel "
          "radioGroup visible imgbuttonon imgbuttonoff automatable",
          {
              { Ids::width, 100 },
              { Ids::height, 30 },
              { Ids::channel, arrayOf ({ "check3" }) },
              { Ids::name, "checkbox3" },
              { Ids::text, "" },
              { Ids::shape, "square" },
              { Ids::corners, 3.0 },
              { Ids::onColour, "ff00ff00" },
              { Ids::onFontColour, "ffa0a0a0" },
              { Ids::automatable, 1.0 },
          },
          { Ids::style, Ids::popupText } },
        { "optionbutton -99",
          setOptionButtonDefaults,
          -99,
          "top left width height text caption popupText channelType colour fontColour "
          "onColour onFontColour type name channel identChannel visible imgbuttonon "
          "comborange imgbuttonoff automatable style corners",
          {
              { Ids::channel, "optionbutton-99" },
              { Ids::name, "optionbutton-99" },
              { Ids::text, arrayOf ({ "Item 1", "Item 2", "Item 3" }) },
              { Ids::comborange, 3 },
              { Ids::automatable, 1.0 },
              { Ids::corners, 2.0 },
          },
          { Ids::value, Ids::min, Ids::max } },
        { "filebutton",
          setFileButtonDefaults,
          3,
          "top left width height channel value text caption popupText colour fontColour "
          "onColour onFontColour type name channelType mode identChannel populate visible "
          "fileType ignoreLastOpenedDir imgbuttonon imgbuttonoff style corners",
          {
              { Ids::channel, arrayOf ({ "filebutton3" }) },
              { Ids::name, "filebutton3" },
              { Ids::value, 0 },
              { Ids::text, arrayOf ({ "Open file", "Open file" }) },
              { Ids::channelType, "string" },
              { Ids::mode, "file" },
              { Ids::populate, arrayOf ({ "", "" }) },
              { Ids::fileType, "*" },
              { Ids::ignoreLastOpenedDir, 0 },
          },
          { Ids::automatable, Ids::min } },
        { "infobutton",
          setInfoButtonDefaults,
          3,
          "top left width height text caption popupText channelType colour fontColour "
          "onColour onFontColour type name identChannel visible imgbuttonon imgbuttonoff "
          "style channel automatable corners",
          {
              { Ids::channel, "infobutton3" },
              { Ids::name, "infobutton3" },
              { Ids::text, "" },
              { Ids::automatable, 0.0 },
              { Ids::corners, 2.0 },
          },
          { Ids::value } },
        { "presetbutton",
          setPresetButtonDefaults,
          3,
          "top left width height channel value text caption popupText colour fontColour "
          "onColour onFontColour backgroundColour textColour highlightedTextColour "
          "highlightedItemColour type name presetIgnore presetNameAsText channelType mode "
          "identChannel populate visible fileType ignoreLastOpenedDir imgbuttonon "
          "imgbuttonoff style corners",
          {
              { Ids::channel, arrayOf ({ "presetbutton3" }) },
              { Ids::name, "presetbutton3" },
              { Ids::value, "" },
              { Ids::text, arrayOf ({ "Preset" }) },
              { Ids::presetIgnore, 1 },
              { Ids::presetNameAsText, 0 },
              { Ids::channelType, "string" },
              { Ids::backgroundColour, "ff222222" },
              { Ids::highlightedItemColour, "ff404040" },
              { Ids::populate, arrayOf ({ "", "" }) },
          },
          { Ids::automatable } },
        { "loadbutton",
          setLoadButtonDefaults,
          3,
          "top left width height text caption colour fontColour onColour onFontColour type "
          "channelType name identChannel visible imgbuttonon imgbuttonoff channel "
          "automatable",
          {
              { Ids::channel, "loadbutton3" },
              { Ids::name, "loadbutton3" },
              { Ids::type, "loadbutton" },
              { Ids::automatable, 0.0 },
          },
          { Ids::popupText, Ids::style, Ids::corners, Ids::value } },
        { "combobox -99",
          setComboBoxDefaults,
          -99,
          "top left width height channel channelType text align value update currentText "
          "caption colour fontColour menuColour type comborange file sort protectedItems "
          "populate ignoreLastOpenedDir name identChannel visible currentDir refreshFiles "
          "automatable",
          {
              { Ids::width, 80 },
              { Ids::height, 20 },
              { Ids::channel, arrayOf ({ "combo-99" }) },
              { Ids::name, "combobox-99" },
              { Ids::text, arrayOf ({ "Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 7" }) },
              { Ids::value, 1 },
              { Ids::update, 1 },
              { Ids::comborange, 7 },
              { Ids::populate, juce::var() },
              { Ids::menuColour, "fff5f5f5" },
              { Ids::automatable, 1.0 },
          },
          {} },
        { "listbox",
          setListBoxDefaults,
          3,
          "top left width height channel channelType text align value numberOfClicks update "
          "caption colour fontColour highlightColour type comborange file populate "
          "ignoreLastOpenedDir name identChannel visible currentDir",
          {
              { Ids::width, 180 },
              { Ids::height, 60 },
              { Ids::channel, arrayOf ({ "listbox3" }) },
              { Ids::name, "listbox3" },
              { Ids::text, arrayOf ({ "Item 1", "Item 2", "Item 3", "Item 4" }) },
              { Ids::value, 1 },
              { Ids::numberOfClicks, 1 },
              { Ids::comborange, 4 },
              { Ids::populate, juce::var() },
              { Ids::highlightColour, "ff646464" },
          },
          { Ids::automatable, Ids::refreshFiles } },
    };
}
} // namespace

// Covers the setters alone, without the parser, so a property that comes from the common defaults
// cannot hide one that a setter fails to write.
TEST (ButtonDefaults, OrderAndDistinctiveRowsOfEveryType)
{
    for (const auto& c : buttonCases())
        c.expectOnFreshNode();
}

// Calls the setter directly on a node that is not fresh, the one situation in which an old height
// could reach the corner calculation.
TEST (ButtonDefaults, CheckboxCornersComeFromItsOwnDefaultHeight)
{
    // A height the node held before is overwritten by the default 30 before corners are derived.
    juce::ValueTree node ("WidgetFromLine");
    // The stale 80 differs from the default 30 on purpose; with 30 here the test would pass
    // whichever height was used.
    node.setProperty (Ids::height, 80, nullptr);
    setCheckboxDefaults (node, 0);

    EXPECT_EQ (describeProperty (node, Ids::corners), "double 3");
}

// Copies of a juce::var share one reference-counted array, so a setter that handed out a list kept
// between calls would give both nodes the same one.
TEST (ButtonDefaults, TextArraysAreFreshOnEveryCall)
{
    // Changing one node's default list in place must not leak into the next node's defaults.
    juce::ValueTree first ("a"), second ("b");
    setComboBoxDefaults (first, 1);
    // getArray() points at the array the property itself holds, so this edit goes past setProperty
    // and would show in every var sharing that array. It needs the property to be an array, as the
    // pointer is null otherwise.
    first.getProperty (Ids::text).getArray()->set (0, "changed");
    setComboBoxDefaults (second, 2);

    // The second node is filled after the edit, so a shared list would read "changed" here.
    EXPECT_EQ (second.getProperty (Ids::text)[0].toString(), "Item 1");
    // The channel is built from the number of this call, 2, and not kept from the first call's 1.
    EXPECT_EQ (second.getProperty (Ids::channel)[0].toString(), "combo2");
}

// The keyword of the line is not kept as the type: the node is filled as a load button, and the
// generated name and channel follow that type with the line's number 7.
TEST (ButtonDefaults, SourceButtonLineBecomesALoadButton)
{
    juce::ValueTree node ("WidgetFromLine_7");
    parseWidgetDeclaration (node, "sourcebutton", 7);

    EXPECT_EQ (describeProperty (node, Ids::type), "text \"loadbutton\"");
    EXPECT_EQ (describeProperty (node, Ids::name), "text \"loadbutton7\"");
    EXPECT_EQ (describeProperty (node, Ids::channel), "text \"loadbutton7\"");
    // The kind tells where the value comes from: the load button setter writes a double 0, while
    // the common defaults hold an integer 0.
    EXPECT_EQ (describeProperty (node, Ids::automatable), "double 0");
}

// The counterpart of the direct setter test: here the height comes from the line's own bounds, the
// fourth argument, and must reach the node without changing the corners derived from the default
// 30.
TEST (ButtonDefaults, CheckboxCornersIgnoreTheLinesHeight)
{
    juce::ValueTree node ("WidgetFromLine_1");
    parseWidgetDeclaration (node, "checkbox bounds(0, 0, 100, 80)", 1);

    // Shows that the bounds were really applied; without this check, corners of 3 could also mean
    // that the line's height was ignored altogether.
    EXPECT_EQ (getWidgetBounds (node).getHeight(), 80);
    EXPECT_EQ (describeProperty (node, Ids::corners), "double 3");
}

// Types differ in how they store the channel, so code that needs the text should go through
// getWidgetStringProperty, which gives the first element of the button's array and the option
// button's string alike. Reading the raw property means handling both forms.
TEST (ButtonDefaults, BothChannelFormsReadAsTheSameText)
{
    juce::ValueTree button ("a"), option ("b");
    parseWidgetDeclaration (button, "button", 3);
    parseWidgetDeclaration (option, "optionbutton", 3);

    EXPECT_TRUE (getWidgetProperty (button, Ids::channel).isArray());
    EXPECT_TRUE (getWidgetProperty (option, Ids::channel).isString());
    EXPECT_EQ (getWidgetStringProperty (button, Ids::channel), "button3");
    EXPECT_EQ (getWidgetStringProperty (option, Ids::channel), "optionbutton3");
}

// Complements the table of setters: a property that a setter leaves out is still on a parsed node,
// with its common value. The file button's setter writes no automatable, for example, so "int 0"
// remains, whereas the info button replaces it with "double 0".
TEST (ButtonDefaults, KindsThatReplaceOrKeepTheCommonDefaults)
{
    // The common defaults hold "automatable" as the integer 0; only some types replace it.
    const struct
    {
        // A whole declaration line; here it is the bare keyword, so no identifier can change the
        // defaults.
        const char* line;
        const char* automatable;
        const char* update;
        const char* presetIgnore;
    } cases[] = {
        { "button", "double 1", "int 0", "int 0" },
        { "checkbox", "double 1", "int 0", "int 0" },
        { "filebutton", "int 0", "int 0", "int 0" },
        { "infobutton", "double 0", "int 0", "int 0" },
        { "presetbutton", "int 0", "int 0", "int 1" },
        { "combobox", "double 1", "int 1", "int 0" },
        { "listbox", "int 0", "int 1", "int 0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        // A new node per line keeps the properties of one type from showing up in the next.
        juce::ValueTree node ("WidgetFromLine");
        parseWidgetDeclaration (node, c.line, 0);

        EXPECT_EQ (describeProperty (node, Ids::automatable), c.automatable);
        // Of these types only the combo box and the list box set update to 1.
        EXPECT_EQ (describeProperty (node, Ids::update), c.update);
        // Only the preset button sets presetIgnore to 1; the other rows show the common 0.
        EXPECT_EQ (describeProperty (node, Ids::presetIgnore), c.presetIgnore);
    }
}
