/*
 * Fills a widget's property tree with the starting values of three widget types. Each setter hands
 * one table of rows to write, which applies them in the order listed, so a later row for the same
 * property replaces the earlier value. A juce::ValueTree is a handle to shared data, so the
 * setters change the caller's node although they take it by value. The image and the group box
 * build their name and channel from words that earlier rows of the same table have put in place.
 */
#include "FormDefaults.h"

#include "../VelmoraIdentifiers.h"
#include "DefaultsTable.h"

using namespace DefaultsTable;

// Must run before the line's own identifiers are applied: the rows are written whatever the tree
// already holds, so a later call would put 600 by 300 and the other defaults back over them.
void setFormDefaults (juce::ValueTree widgetTree)
{
    // No row derives from the line index: the form is always named and channelled "form".
    constexpr int unusedLineIndex = 0;

    // The index is passed only because write asks for one. A row added here with nameWithLineIndex
    // or typeWithLineIndex would be built from 0, not from the real line.
    write (widgetTree, unusedLineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 600 },
               { VelmoraIds::height, 300 },
               { VelmoraIds::caption, "" },
               { VelmoraIds::name, "form" },
               { VelmoraIds::type, "form" },
               { VelmoraIds::guiRefresh, 128 },
               { VelmoraIds::preCycles, 0 },
               { VelmoraIds::channel, "form" },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::automatable, 0.0 },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::scrollbars, 0 },
               { VelmoraIds::titleBarColour, "ff39464c" },
               // The gradient is read from declarations in single precision, so its default is too.
               { VelmoraIds::titleBarGradient, (double) 0.15f },
               { VelmoraIds::style, "" },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::sidechain, 0 },
               { VelmoraIds::fontColour, "" },
               { VelmoraIds::colour, "ff0295cf" },
           });
}

// The plain word "image" goes into name first, and nameWithLineIndex replaces it further down with
// a name that also carries lineIndex.
void setImageDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The channel row has to stay below the type row, because typeWithLineIndex is worked out from
    // the type the tree holds when that row is reached.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 160 },
               { VelmoraIds::height, 120 },
               { VelmoraIds::cropX, 0 },
               { VelmoraIds::cropY, 0 },
               { VelmoraIds::cropWidth, 0 },
               { VelmoraIds::cropHeight, 0 },
               { VelmoraIds::shape, "square" },
               { VelmoraIds::corners, 0 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::colour, "ffffffff" },
               { VelmoraIds::outlineColour, "ffffffff" },
               { VelmoraIds::outlineThickness, 0 },
               { VelmoraIds::popup, 0 },
               { VelmoraIds::plant, "" },
               { VelmoraIds::type, "image" },
               { VelmoraIds::file, "" },
               { VelmoraIds::name, "image" },
               { VelmoraIds::svgElement, "" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::channel, typeWithLineIndex },
               { VelmoraIds::automatable, 0.0 },
           });
}

// Works like the image setter: type and the plain name come first, then the rows that combine them
// with lineIndex.
void setGroupBoxDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Literals choose the stored type: 0 and 1 become integers, while 0.0 for automatable becomes
    // a double. Keep the decimal point when editing, or the property changes type.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 180 },
               { VelmoraIds::height, 122 },
               { VelmoraIds::corners, 5 },
               { VelmoraIds::colour, "ff232323" },
               { VelmoraIds::fontColour, "ffa0a0a0" },
               { VelmoraIds::outlineColour, "ffa0a0a0" },
               { VelmoraIds::popup, 0 },
               { VelmoraIds::plant, "" },
               { VelmoraIds::child, 0 },
               { VelmoraIds::outlineThickness, 1 },
               { VelmoraIds::lineThickness, 1 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::align, "centre" },
               { VelmoraIds::type, "groupbox" },
               { VelmoraIds::name, "groupbox" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::imggroupbox, "" },
               { VelmoraIds::channel, typeWithLineIndex },
               { VelmoraIds::automatable, 0.0 },
           });
}
