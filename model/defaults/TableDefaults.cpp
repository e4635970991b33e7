/*
 * Writes the starting values of the table view, the sound-file view, the signal display and the
 * two keyboards into a widget's property tree. Each setter passes its rows to write in a fixed
 * order, and rows that derive a name or channel rely on words stored earlier. The keyboards spread
 * their rows over up to three calls, which works because those words are read from the tree and
 * not from the table being applied.
 */
#include "TableDefaults.h"

#include "../VelmoraIdentifiers.h"
#include "DefaultsTable.h"

using namespace DefaultsTable;

// The amplitude range is stored twice: as the array ampRange and as four single properties. The
// array -1, 1, -1, 0.01 matches amprange_min, amprange_max, amprange_tablenumber and
// amprange_quantise in that order, so a change to one form needs the same change in the other. The
// channel comes from withLineIndex with the literal word, so it does not depend on the type row.
void setGenTableDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "automatable" is not written: the view keeps the common integer 0.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 300 },
               { VelmoraIds::height, 200 },
               { VelmoraIds::colour, "ffa0a0a0" },
               { VelmoraIds::fontColour, "ffa0a0a0" },
               { VelmoraIds::type, "gentable" },
               { VelmoraIds::tableColour, textArray ({ "ff00ff00" }) },
               { VelmoraIds::name, "gentable" },
               { VelmoraIds::ampRange, juce::Array<juce::var>{ -1, 1, -1, 0.01 } },
               { VelmoraIds::tableNumber, 0 },
               { VelmoraIds::amprange_max, 1 },
               { VelmoraIds::amprange_min, -1 },
               { VelmoraIds::amprange_tablenumber, -1 },
               { VelmoraIds::amprange_quantise, 0.01 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::startPos, 0 },
               { VelmoraIds::endPos, -1 },
               { VelmoraIds::fill, 1 },
               { VelmoraIds::drawMode, -1 },
               { VelmoraIds::file, "" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::channel, withLineIndex ("gentable", lineIndex) },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::active, 0 },
               { VelmoraIds::scrubberPosition, juce::Array<juce::var>{ 0, -1 } },
               { VelmoraIds::zoom, -1 },
               { VelmoraIds::outlineThickness, 1.0 },
               { VelmoraIds::tableBackgroundColour, "ff0f0f0f" },
               { VelmoraIds::tableGridColour, "ff2d2d2d" },
           });
}

// The only setter here that derives no channel from the line; the name alone carries lineIndex.
void setSoundfilerDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // Some properties have other forms than in the table view: scrubberPosition is a single 0
    // rather than the pair 0, -1, and tableNumber starts at -1 rather than 0. Code that reads them
    // for both widgets must allow for this.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 300 },
               { VelmoraIds::height, 200 },
               { VelmoraIds::channel, noValue },
               { VelmoraIds::colour, "ffa0a0a0" },
               { VelmoraIds::tableBackgroundColour, "ff000000" },
               { VelmoraIds::type, "soundfiler" },
               { VelmoraIds::name, "soundfiler" },
               { VelmoraIds::file, "" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::scrubberPosition, 0 },
               { VelmoraIds::showScrubber, 1 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::zoom, -1 },
               { VelmoraIds::startPos, 0 },
               { VelmoraIds::tableNumber, -1 },
               { VelmoraIds::automatable, 0.0 },
           });
}

// Type and name are overwritten with "signaldisplay" before the derived rows, so a line that began
// as "fftdisplay" gets the same default name and channel as a "signaldisplay" line with the same
// index. The variable list starts as an array with one empty text, not as an empty array.
void setSignalDisplayDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "fftdisplay" lines become "signaldisplay" nodes, and the channel follows the new type.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 260 },
               { VelmoraIds::height, 100 },
               { VelmoraIds::tableColour, "ff00ff00" },
               { VelmoraIds::colour, "ffffffff" },
               { VelmoraIds::fontColour, "ffffffff" },
               { VelmoraIds::tableBackgroundColour, "ff1e1e26" },
               { VelmoraIds::type, "signaldisplay" },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::name, "signaldisplay" },
               { VelmoraIds::min, 0 },
               { VelmoraIds::skew, 1 },
               { VelmoraIds::max, 2048 },
               { VelmoraIds::updaterate, 100 },
               { VelmoraIds::signalVariable, textArray ({ "" }) },
               { VelmoraIds::outlineThickness, 1 },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::displayType, "spectroscope" },
               { VelmoraIds::zoom, 0 },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::channel, typeWithLineIndex },
               { VelmoraIds::automatable, 0.0 },
           });
}

// One function serves both keyboards so that their common rows cannot drift apart. A plain
// keyboard gets 28 rows from two calls; the display keyboard gets 30 from three.
void setKeyboardDefaults (juce::ValueTree widgetTree, int lineIndex, bool display)
{
    // Feeds both type and name, and through them the derived name and channel, so the flag has to
    // be right before the first row is written.
    const char* typeWord = display ? "keyboarddisplay" : "keyboard";

    // Stops after name so that the two note properties of the display keyboard can take their
    // place between name and kind. Joining this table with the last one would move them.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 400 },
               { VelmoraIds::height, 100 },
               { VelmoraIds::value, 60 },
               { VelmoraIds::middleC, 3 },
               { VelmoraIds::lineThickness, 1 },
               { VelmoraIds::keypressBaseOctave, 3 },
               { VelmoraIds::fontColour, "ff000000" },
               { VelmoraIds::type, typeWord },
               { VelmoraIds::name, typeWord },
           });

    // Only the display keyboard carries the note properties that the engine fills in.
    if (display)
        write (widgetTree, lineIndex,
               {
                   { VelmoraIds::keyPressed, noValue },
                   { VelmoraIds::keyReleased, noValue },
               });

    // The derived rows read what the first call stored: with display true, name holds
    // "keyboarddisplay" until nameWithLineIndex replaces it, and channel is built from the same
    // word in type. This call must therefore stay after the first one.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::kind, "horizontal" },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::whiteNoteColour, "fff5f5f5" },
               { VelmoraIds::blackNoteColour, "ff000000" },
               { VelmoraIds::keySeparatorColour, "66000000" },
               { VelmoraIds::arrowBackgroundColour, "ffd3d3d3" },
               { VelmoraIds::mouseOverKeyColour, "ffffff00" },
               { VelmoraIds::keyDownColour, "80ffff00" },
               { VelmoraIds::arrowColour, "ff000000" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::keyWidth, 16 },
               { VelmoraIds::blackNoteLength, 0.7 },
               { VelmoraIds::blackNoteWidth, 0.7 },
               { VelmoraIds::scrollbars, 1 },
               { VelmoraIds::channel, typeWithLineIndex },
               { VelmoraIds::automatable, 0.0 },
           });
}
