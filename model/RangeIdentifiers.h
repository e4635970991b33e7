#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Setters of the identifiers whose arguments are numbers: ranges, amplitude ranges, bounds,
    scrubber positions, pressed keys, table numbers and matrix sizes. They run both on freshly
    parsed nodes and on live ones (identifier text sent by the instrument), so every write goes
    through the widget property accessors and notifies the node's listeners.
*/

/** Applies "range", "rangeX" or "rangeY" (chosen by identifier, compared exactly); any other
    identifier, or fewer than three arguments, writes nothing.
*/
void setRangeProperties (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier);

/** The number of decimal places that an increment such as "0.01" asks for, as "range" stores it
    under "decimalplaces". Never more than maxDecimalPlacesFromIncrement.
*/
int getNumberOfDecimalPlaces (const juce::String& text);

/** The largest count getNumberOfDecimalPlaces gives: the most that ten characters of increment
    text can show (a point followed by nine digits). */
inline constexpr int maxDecimalPlacesFromIncrement = 9;

/** Applies "ampRange": min, max, table number and an optional quantise step. */
void setAmpRangeProperties (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "bounds": left, top, width and height; fewer than four arguments write nothing. */
void setBoundsProperties (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "scrubberPosition": a sample position, then further numbers (the table). */
void setScrubberPosition (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "keyPressed": the integers of all arguments. */
void setKeyPressed (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "tableNumber" and "tableNumbers": the table list and its grouping ("2:3" stacks two
    tables in one group).
*/
void setTableNumbers (juce::StringArray args, juce::ValueTree widgetTree);

/** Applies "matrixSize": rows, then columns. */
void setMatrixSize (juce::StringArray args, juce::ValueTree widgetTree);
