/*
 * Restacks a component just behind a sibling, and does nothing for null pointers, a component
 * paired with itself or one without a parent.
 */
#include "WidgetComponentHelpers.h"

void placeBehind (juce::Component* component, juce::Component* other)
{
    if (component == nullptr || other == nullptr || component == other)
        return;

    if (component->getParentComponent() != nullptr && component->getParentComponent() == other->getParentComponent())
        component->toBehind (other);
}
