#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Setters of the identifiers that store lists of names: channels, generated widget-array names,
    path points, signal variables, and the row and column labels and cell texts of the sequencer's
    grid. They run both on freshly parsed nodes and on live ones, so every write goes through the
    widget property accessors and notifies the node's listeners.
*/

/** Applies "channel", "channels" and "channelArray" (the trimmed channel list, "xChannel" and
    "yChannel" for exactly two, and "name" from the first) or "widgetArray" (base name and count:
    the generated widget names and identifier channels). Counts are capped at maxWidgetArraySize.
*/
void setChannelProperties (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier);

/** The most widgets one "widgetArray" generates: a line of text cannot ask for unbounded arrays. */
inline constexpr int maxWidgetArraySize = 4096;

/** Applies "points": the trimmed arguments, at least one (empty) text. */
void setShapePoints (juce::ValueTree widgetTree, juce::StringArray args);

/** The trimmed arguments as an array of texts; one empty text when there are none. */
juce::var makeTrimmedTextArray (juce::StringArray args);

/** Applies "rowPrefix" and "colPrefix": sets the labels at the indices of argument 1 ("0:5" names
    two) to the text after the last comma of argumentText, on a list of at least 64 labels. An
    index past the end appends the label; the list never grows past maxGridLabels.
*/
void setGridLabels (juce::StringArray args, const juce::String& argumentText, juce::ValueTree widgetTree, const juce::String& identifier);

/** The most labels a grid label list grows to through setGridLabels. */
inline constexpr int maxGridLabels = 4096;

/** Applies "cellData": "celldata" = row, column and the text after the last comma of
    argumentText (a backslash stands for a double quote).
*/
void setCellData (juce::StringArray args, const juce::String& argumentText, juce::ValueTree widgetTree);
