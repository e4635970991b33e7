/*
 * Writes the starting values of the label, the text box, the text editor and the Csound output
 * view into a widget's property tree. In all four tables the plain type word is stored in name and
 * type first; later rows then build the indexed name and channel from it. Rows run from top to
 * bottom, and a repeated property keeps its first place but takes its last value.
 */
#include "TextWidgetDefaults.h"

#include "../VelmoraIdentifiers.h"
#include "DefaultsTable.h"

using namespace DefaultsTable;
namespace Ids = VelmoraIds;

// Starts with the text "hello" and with colour "0", which is transparent black, so what lies
// behind the label shows through.
void setLabelDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Channel is written twice: the empty text reserves its place before identChannel, and the
    // second row can only come after type, from which it is derived.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 80 },
               { Ids::height, 16 },
               { Ids::text, "hello" },
               { Ids::min, 1 },
               { Ids::name, VelmoraTypes::label },
               { Ids::type, VelmoraTypes::label },
               { Ids::channelType, "number" },
               { Ids::name, nameWithLineIndex },
               { Ids::colour, "0" },
               { Ids::fontColour, "ffa0a0a0" },
               { Ids::align, "centre" },
               { Ids::fontStyle, 1 },
               { Ids::fontSize, 0 },
               { Ids::channel, "" }, // keeps the channel's place in the order; set below
               { Ids::identChannel, "" },
               { Ids::corners, 3 },
               { Ids::visible, 1 },
               { Ids::mouseInteraction, 1 },
               { Ids::channel, typeWithLineIndex },
               { Ids::automatable, 0.0 },
           });
}

// Takes no early channel row, unlike the label and the editor, so channel is first written after
// visible.
void setTextBoxDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 400 },
               { Ids::text, "" },
               { Ids::height, 200 },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ffffffff" },
               { Ids::name, VelmoraTypes::textbox },
               { Ids::type, VelmoraTypes::textbox },
               { Ids::wrap, 0 },
               { Ids::file, "" },
               { Ids::channelType, "number" },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::channel, typeWithLineIndex },
               { Ids::automatable, 0.0 },
           });
}

// The one widget in this group whose channelType is "string"; the others use "number".
void setTextEditorDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The early channel row holds the bare type word without an index. If the later row were
    // dropped, editors on different lines would all share that one channel.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 100 },
               { Ids::text, "" },
               { Ids::height, 30 },
               { Ids::channel, VelmoraTypes::texteditor }, // keeps the channel's place in the order; set below
               { Ids::colour, "ffffffff" },
               { Ids::caretColour, "ff000000" },
               { Ids::fontColour, "ff000000" },
               { Ids::outlineColour, "0" },
               { Ids::name, VelmoraTypes::texteditor },
               { Ids::type, VelmoraTypes::texteditor },
               { Ids::channelType, "string" },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::readOnly, 0 },
               { Ids::fontSize, 16 },
               { Ids::doubleClickTogglesEdit, 0 },
               { Ids::channel, typeWithLineIndex },
               { Ids::automatable, 0.0 },
           });
}

// Resembles the text box but shows a fixed starting text and has no file row.
void setCsoundOutputDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The type row may follow channelType and wrap here, as long as it stays above the channel row
    // that reads it.
    write (widgetTree, lineIndex,
           {
               { Ids::top, 10 },
               { Ids::left, 10 },
               { Ids::width, 400 },
               { Ids::text, "Csound output" },
               { Ids::height, 200 },
               { Ids::colour, "ff000000" },
               { Ids::fontColour, "ff6495ed" },
               { Ids::name, VelmoraTypes::csoundoutput },
               { Ids::channelType, "number" },
               { Ids::wrap, 0 },
               { Ids::type, VelmoraTypes::csoundoutput },
               { Ids::name, nameWithLineIndex },
               { Ids::identChannel, "" },
               { Ids::visible, 1 },
               { Ids::channel, typeWithLineIndex },
               { Ids::automatable, 0.0 },
           });
}
