#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Defaults of the display widgets: the function-table view, the sound-file view, the signal
    display and the on-screen keyboards.

    Each setter runs after the common defaults and before the line's identifiers, writes its
    type's properties in their fixed order and derives the default name (and, where it has one,
    the channel) from the type word and lineIndex.
*/

/** Defaults of the function-table view ("gentable"). */
void setGenTableDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the sound-file view ("soundfiler"); its "channel" is present with no value. */
void setSoundfilerDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the signal display ("signaldisplay" and "fftdisplay"; "type" becomes "signaldisplay"). */
void setSignalDisplayDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the on-screen keyboards: display false for "keyboard", true for "keyboarddisplay". */
void setKeyboardDefaults (juce::ValueTree widgetTree, int lineIndex, bool display);
