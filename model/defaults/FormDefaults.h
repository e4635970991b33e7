#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Defaults of the surfaces of an interface: the form, the image and the group box.

    Each setter runs after the common defaults and before the line's identifiers and writes its
    type's properties in their fixed order.
*/

/** Defaults of the form ("form"), the instrument window and the processor's configuration record.
    Its name and channel are the fixed word "form", so it takes no line index.
*/
void setFormDefaults (juce::ValueTree widgetTree);

/** Defaults of the image ("image"). */
void setImageDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the group box ("groupbox"). */
void setGroupBoxDefaults (juce::ValueTree widgetTree, int lineIndex);
