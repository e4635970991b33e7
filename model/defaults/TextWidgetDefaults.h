#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Defaults of the text widgets: label, text box, text editor and the engine console.

    Each setter runs after the common defaults and before the line's identifiers, writes its
    type's properties in their fixed order and names the default channel and name after the type
    word and lineIndex.
*/

/** Defaults of the label ("label"). */
void setLabelDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the read-only text box ("textbox"). */
void setTextBoxDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the one-line text editor ("texteditor"). */
void setTextEditorDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the engine console ("csoundoutput"). */
void setCsoundOutputDefaults (juce::ValueTree widgetTree, int lineIndex);
