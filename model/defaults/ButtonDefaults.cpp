/*
 * Fills a widget node with the defaults of its button, combo box or list box type by handing a
 * table of rows to write, which stores them from top to bottom. Row order matters twice: it fixes
 * the order in which properties reach the node, and derived rows read what earlier rows stored.
 * The setters build "name" in two steps, first the type word and then that word plus the line
 * index. The tree is passed by value but refers to the caller's node, so the writes are seen there
 * and nothing is returned.
 */
#include "ButtonDefaults.h"

#include "../VelmoraIdentifiers.h"
#include "../WidgetProperties.h"
#include "DefaultsTable.h"

using namespace DefaultsTable;
namespace Ids = VelmoraIds;

void setButtonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The kind of each number is part of the default: 1 for "latched" is stored as an integer, 1.0
    // for "automatable" and 2.0 for "corners" as doubles. Changing 2.0 to 2 would change what the
    // node holds, even though the two compare equal as numbers.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 40 },
               { Ids::channel, channels ({ VelmoraTypes::button }, lineIndex) },
               { Ids::value, 0 },
               { Ids::min, 0 },
               { Ids::max, 1 },
               { Ids::text, textArray ({ "Push me", "Push me" }) },
               { Ids::caption, "" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::onColour, "ff000000" },
               { Ids::onFontColour, "ffffffff" },
               { Ids::latched, 1 },
               { Ids::type, VelmoraTypes::button },
               { Ids::popupText, "" },
               { Ids::name, VelmoraTypes::button },
               { Ids::channelType, "number" },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::radioGroup, "" },
               { Ids::visible, 1 },
               { Ids::imgbuttonon, "" },
               { Ids::imgbuttonoff, "" },
               { Ids::style, "flat" },
               { Ids::automatable, 1.0 },
               { Ids::corners, 2.0 },
           });
}

// A tenth of the height the checkbox has just been given, in single precision like the
// editor's float corner sizes: 3.0 for the default height of 30.
static juce::var readCheckboxCorners (juce::ValueTree widgetTree, int)
{
    // The value is read as a double and then narrowed, so the multiplication below happens in
    // single precision. Doing it in double would give slightly different digits for many heights.
    const auto height = (float) (double) getWidgetProperty (widgetTree, Ids::height);
    return (double) (height * 0.1f);
}

void setCheckboxDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The corners row calls readCheckboxCorners while the table is being written, so it has to
    // stay below the height row. The result is stored as a plain number: with height 30 it becomes
    // 3.0, and a height assigned later does not recompute it.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 100 },
               { Ids::height, 30 },
               { Ids::channel, channels ({ "check" }, lineIndex) },
               { Ids::text, "" },
               { Ids::value, 0 },
               { Ids::min, 0 },
               { Ids::max, 1 },
               { Ids::caption, "" },
               { Ids::shape, "square" },
               { Ids::channelType, "number" },
               { Ids::corners, Derived{ &readCheckboxCorners } },
               { Ids::type, VelmoraTypes::checkbox },
               { Ids::onColour, "ff00ff00" },
               { Ids::colour, "ff000000" },
               { Ids::onFontColour, "ffa0a0a0" },
               { Ids::fontColour, "ffa0a0a0" },
               { Ids::name, VelmoraTypes::checkbox },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::radioGroup, "" },
               { Ids::visible, 1 },
               { Ids::imgbuttonon, "" },
               { Ids::imgbuttonoff, "" },
               { Ids::automatable, 1.0 },
           });
}

// Takes its channel from the node's type instead of from a prefix list, so the channel is one text
// value and not an array as for the push button. No "value", "min" or "max" is written here, which
// leaves those properties as they were.
void setOptionButtonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The channel row reads "type", so it must follow the type row; above it, the index would be
    // appended to whatever type the node held before. "comborange" is 3 to match the three texts,
    // and the two should be changed together.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 40 },
               { Ids::text, textArray ({ "Item 1", "Item 2", "Item 3" }) },
               { Ids::caption, "" },
               { Ids::popupText, "" },
               { Ids::channelType, "number" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::onColour, "ff000000" },
               { Ids::onFontColour, "ffffffff" },
               { Ids::type, VelmoraTypes::optionbutton },
               { Ids::name, VelmoraTypes::optionbutton },
               { Ids::name, nameWithLineIndex },
               { Ids::channel, typeWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::imgbuttonon, "" },
               { Ids::comborange, 3 },
               { Ids::imgbuttonoff, "" },
               { Ids::automatable, 1.0 },
               { Ids::style, "flat" },
               { Ids::corners, 2.0 },
           });
}

// The file and preset buttons both open a file chooser and end with the same rows.
static void writeFileChooserTail (juce::ValueTree widgetTree, int lineIndex)
{
    write (widgetTree, lineIndex,
           {
               { Ids::channelType, "string" },
               { Ids::mode, "file" },
               { Ids::identChannel, "" },
               { Ids::name, nameWithLineIndex },
               { Ids::populate, textArray ({ "", "" }) },
               { Ids::visible, 1 },
               { Ids::fileType, "*" },
               { Ids::ignoreLastOpenedDir, 0 },
               { Ids::imgbuttonon, "" },
               { Ids::imgbuttonoff, "" },
               { Ids::style, "flat" },
               { Ids::corners, 2.0 },
           });
}

// Split in two parts: this table writes the rows peculiar to the file button and leaves "name" as
// the bare type word, then the shared tail adds the index. Neither part writes "automatable", so
// it keeps the value it had before the call.
void setFileButtonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "value" is the integer 0 here although the tail sets "channelType" to "string"; the preset
    // button starts with an empty text instead.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 40 },
               { Ids::channel, channels ({ VelmoraTypes::filebutton }, lineIndex) },
               { Ids::value, 0 },
               { Ids::text, textArray ({ "Open file", "Open file" }) },
               { Ids::caption, "" },
               { Ids::popupText, "" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::onColour, "ff000000" },
               { Ids::onFontColour, "ffffffff" },
               { Ids::type, VelmoraTypes::filebutton },
               { Ids::name, VelmoraTypes::filebutton },
           });
    writeFileChooserTail (widgetTree, lineIndex);
}

void setInfoButtonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "automatable" is 0.0, a double, unlike the 1.0 of the push button. The "text" default is a
    // single empty text, not an array as in the push, option, file and preset buttons.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 40 },
               { Ids::text, "" },
               { Ids::caption, "" },
               { Ids::popupText, "" },
               { Ids::channelType, "number" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::onColour, "ff000000" },
               { Ids::onFontColour, "ffffffff" },
               { Ids::type, VelmoraTypes::infobutton },
               { Ids::name, VelmoraTypes::infobutton },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::imgbuttonon, "" },
               { Ids::imgbuttonoff, "" },
               { Ids::style, "flat" },
               { Ids::channel, typeWithLineIndex },
               { Ids::automatable, 0.0 },
               { Ids::corners, 2.0 },
           });
}

// Follows the same two-part scheme as the file button, with extra colours and preset rows in its
// own part. The index is still missing from "name" when the first table ends.
void setPresetButtonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The "text" array has one element where the file button has two, so code reading a second
    // entry must allow for its absence. The channel already carries the index here, because
    // channels appends it directly without looking at the node.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 40 },
               { Ids::channel, channels ({ VelmoraTypes::presetbutton }, lineIndex) },
               { Ids::value, "" },
               { Ids::text, textArray ({ "Preset" }) },
               { Ids::caption, "" },
               { Ids::popupText, "" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::onColour, "ff000000" },
               { Ids::onFontColour, "ffffffff" },
               { Ids::backgroundColour, "ff222222" },
               { Ids::textColour, "ff646464" },
               { Ids::highlightedTextColour, "ff404040" },
               { Ids::highlightedItemColour, "ff404040" },
               { Ids::type, VelmoraTypes::presetbutton },
               { Ids::name, VelmoraTypes::presetbutton },
               { Ids::presetIgnore, 1 },
               { Ids::presetNameAsText, 0 },
           });
    // Completes the name with the index and sets the channel type, mode and file filter; called
    // earlier, it would extend an older name, which the table would then overwrite with the bare
    // word.
    writeFileChooserTail (widgetTree, lineIndex);
}

void setLoadButtonDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Unlike the info button, this table has no "popupText", "style" or "corners" row, so those
    // properties stay as the node already had them.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 40 },
               { Ids::text, "" },
               { Ids::caption, "" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::onColour, "ff000000" },
               { Ids::onFontColour, "ffffffff" },
               { Ids::type, VelmoraTypes::loadbutton },
               { Ids::channelType, "number" },
               { Ids::name, VelmoraTypes::loadbutton },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::imgbuttonon, "" },
               { Ids::imgbuttonoff, "" },
               { Ids::channel, typeWithLineIndex },
               { Ids::automatable, 0.0 },
           });
}

void setComboBoxDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "comborange" is 7 because seven texts are listed. "populate" is written as a void value, so
    // the property exists and keeps its place in the order but holds nothing; the file chooser
    // buttons store an array of two empty texts there.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 20 },
               { Ids::channel, channels ({ "combo" }, lineIndex) },
               { Ids::channelType, "number" },
               { Ids::text, textArray ({ "Item 1", "Item 2", "Item 3", "Item 4", "Item 5", "Item 6", "Item 7" }) },
               { Ids::align, "left" },
               { Ids::value, 1 },
               { Ids::update, 1 },
               { Ids::currentText, "" },
               { Ids::caption, "" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::menuColour, "fff5f5f5" },
               { Ids::type, VelmoraTypes::combobox },
               { Ids::comborange, 7 },
               { Ids::file, "" },
               { Ids::sort, 0 },
               { Ids::protectedItems, 0 },
               { Ids::populate, noValue },
               { Ids::ignoreLastOpenedDir, 0 },
               { Ids::name, VelmoraTypes::combobox },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::currentDir, "" },
               { Ids::refreshFiles, 0 },
               { Ids::automatable, 1.0 },
           });
}

void setListBoxDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "comborange" is 4 to agree with the four texts; adding an item means changing both rows.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 180 },
               { Ids::height, 60 },
               { Ids::channel, channels ({ VelmoraTypes::listbox }, lineIndex) },
               { Ids::channelType, "number" },
               { Ids::text, textArray ({ "Item 1", "Item 2", "Item 3", "Item 4" }) },
               { Ids::align, "left" },
               { Ids::value, 1 },
               { Ids::numberOfClicks, 1 },
               { Ids::update, 1 },
               { Ids::caption, "" },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::highlightColour, "ff646464" },
               { Ids::type, VelmoraTypes::listbox },
               { Ids::comborange, 4 },
               { Ids::file, "" },
               { Ids::populate, noValue },
               { Ids::ignoreLastOpenedDir, 0 },
               { Ids::name, VelmoraTypes::listbox },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::currentDir, "" },
           });
}
