#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Defaults of the event sequencer, the level meters and the decorations.

    Each setter runs after the common defaults and before the line's identifiers and writes its
    type's properties in their fixed order. Where a setter appends lineIndex to the node's current
    name without writing a name first, a freshly parsed node is named by the bare index.
*/

/** Defaults of the event sequencer ("eventsequencer"). */
void setEventSequencerDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the level meters: vertical false for "hmeter", true for "vmeter". */
void setMeterDefaults (juce::ValueTree widgetTree, int lineIndex, bool vertical);

/** Defaults of the drawn line ("line"). */
void setLineDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the drawn path ("path"). */
void setPathDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the indicator lamp ("light"). */
void setLightDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the ports ("cvoutput" and "cvinput"); typeWord is the word the line used. */
void setPortDefaults (juce::ValueTree widgetTree, int lineIndex, const juce::String& typeWord);

/** Defaults of the drawn screw head ("screw"). */
void setScrewDefaults (juce::ValueTree widgetTree, int lineIndex);
