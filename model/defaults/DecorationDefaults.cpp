#include "DecorationDefaults.h"

#include "../VelmoraIdentifiers.h"
#include "DefaultsTable.h"

using namespace DefaultsTable;

// The sequencer, line, light, port and screw append the index to whatever "name" the node holds,
// which on a freshly parsed line is nothing: their default name is the bare index.

void setEventSequencerDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // No "channel", and "automatable" stays the common integer 0.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 160 },
               { VelmoraIds::height, 2 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::colour, "ffffffff" },
               { VelmoraIds::type, "eventsequencer" },
               { VelmoraIds::backgroundColour, "ffffffff" },
               { VelmoraIds::activeCellColour, "ffffffff" },
               { VelmoraIds::highlightColour, "ff6495ed" },
               { VelmoraIds::fontColour, "ff000000" },
               { VelmoraIds::textColour, "ff000000" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::orientation, "vertical" },
               { VelmoraIds::matrixCols, 2 },
               { VelmoraIds::matrixRows, 8 },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::value, 1 },
               { VelmoraIds::numberOfSteps, 16 },
               { VelmoraIds::bpm, 60 },
               { VelmoraIds::cellWidth, 0 },
               { VelmoraIds::cellHeight, 0 },
           });
}

// One flag selects the type word and the orientation; the remaining rows are the same for both, so
// a vertical meter also starts 80 wide and 16 high.
void setMeterDefaults (juce::ValueTree widgetTree, int lineIndex, bool vertical)
{
    const char* typeWord = vertical ? "vmeter" : "hmeter";

    // "type" takes the name written just before it; the channel appends the index to the
    // finished name, so documents see the index twice ("hmeter33" for line 3).
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 80 },
               { VelmoraIds::height, 16 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::name, typeWord },
               { VelmoraIds::orientation, vertical ? "vertical" : "horizontal" },
               { VelmoraIds::type, typeWord },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::overlayColour, "0" },
               { VelmoraIds::meterColour, textArray ({ "ff00ff00" }) },
               { VelmoraIds::outlineColour, "ffffffff" },
               { VelmoraIds::outlineThickness, 1 },
               { VelmoraIds::value, 0.0 },
               { VelmoraIds::corners, 3 },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::channel, nameWithLineIndex },
               { VelmoraIds::automatable, 0.0 },
           });
}

void setLineDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // The type row has to precede the channel row, which reads it at the moment it is written.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 160 },
               { VelmoraIds::height, 2 },
               { VelmoraIds::channelType, "number" },
               { VelmoraIds::colour, "ffffffff" },
               { VelmoraIds::type, "line" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::identChannel, "" },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::channel, typeWithLineIndex },
               { VelmoraIds::automatable, 0.0 },
           });
}

void setPathDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    // "channel" takes its place after "height"; its final value is "Path" (capital P) and the index.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 100 },
               { VelmoraIds::text, "" },
               { VelmoraIds::height, 30 },
               { VelmoraIds::channel, "path" },
               { VelmoraIds::points, juce::Array<juce::var>{ 0, 0 } },
               { VelmoraIds::colour, "ffffffff" },
               { VelmoraIds::outlineColour, "0" },
               { VelmoraIds::name, "path" },
               { VelmoraIds::type, "path" },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::visible, 1 },
               { VelmoraIds::readOnly, 0 },
               { VelmoraIds::doubleClickTogglesEdit, 0 },
               { VelmoraIds::channel, withLineIndex ("Path", lineIndex) },
               { VelmoraIds::automatable, 0.0 },
           });
}

/** The small square decorations share their rows; only the light has a colour of its own. */
static void setSmallDecorationDefaults (juce::ValueTree widgetTree, int lineIndex, const juce::String& typeWord, bool isLight)
{
    // The rows are split over separate calls so that the optional colour can fall between the
    // height and the type, keeping the property order fixed.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::top, 10 },
               { VelmoraIds::left, 10 },
               { VelmoraIds::width, 30 },
               { VelmoraIds::height, 30 },
           });

    // Ports and the screw skip this row, so any colour they already have is left unchanged.
    if (isLight)
        write (widgetTree, lineIndex, { { VelmoraIds::colour, "ff00ff00" } });

    // typeWord goes into "type" alone. The name row reads "name", not "type", so the word does not
    // appear in the default name.
    write (widgetTree, lineIndex,
           {
               { VelmoraIds::type, typeWord },
               { VelmoraIds::name, nameWithLineIndex },
               { VelmoraIds::visible, 1 },
           });
}

// Passes true to get the green colour row that the other small decorations do without.
void setLightDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    setSmallDecorationDefaults (widgetTree, lineIndex, VelmoraTypes::light, true);
}

// The word is stored as given, so "cvinput" and "cvoutput" remain distinct types although their
// other defaults are identical.
void setPortDefaults (juce::ValueTree widgetTree, int lineIndex, const juce::String& typeWord)
{
    setSmallDecorationDefaults (widgetTree, lineIndex, typeWord, false);
}

// Has the same rows as a port and differs in the type word alone.
void setScrewDefaults (juce::ValueTree widgetTree, int lineIndex)
{
    setSmallDecorationDefaults (widgetTree, lineIndex, VelmoraTypes::screw, false);
}
