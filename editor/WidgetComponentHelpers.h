#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Places a component directly behind another. Only siblings can be reordered, so components of
    different parents (or a missing one) are left as they are.
*/
void placeBehind (juce::Component* component, juce::Component* other);
