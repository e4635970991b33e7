#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Defaults of the controls with a continuously variable value: sliders, encoder, range sliders
    and the XY pad.

    Each setter runs after the common defaults and before the line's identifiers, writes its
    type's properties in their fixed order and names the default channel and name after the type
    word and lineIndex.
*/

/** Defaults of the rotary slider ("rslider"). */
void setRSliderDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the horizontal slider ("hslider"). */
void setHSliderDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the vertical slider ("vslider"). */
void setVSliderDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the number slider ("nslider"). */
void setNSliderDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the endless encoder ("encoder"). */
void setEncoderDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the horizontal range slider ("hrange"). */
void setHRangeDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the vertical range slider ("vrange"). */
void setVRangeDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the XY pad ("xypad"). */
void setXYPadDefaults (juce::ValueTree widgetTree, int lineIndex);
