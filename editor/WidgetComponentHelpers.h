#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Places a component directly behind another. Only siblings can be reordered, so components of
    different parents (or a missing one) are left as they are.
*/
void placeBehind (juce::Component* component, juce::Component* other);

// Widget switches and sizes come from instrument text and may hold any number: they are read with
// the saturating truncation of the document loader.
#include "processor/DocumentText.h"
