/*
 * Prepares the value pop-up and leaves placing and timing to JUCE's bubble message component.
 * Attach it to the editor before showing text, because showing positions it within its parent and
 * makes it visible.
 */
#include "ValueBubble.h"

ValueBubble::ValueBubble()
{
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xffffffff));
    setBounds (0, 0, 50, 20);
    setVisible (false);
    setAlwaysOnTop (true);
}

void ValueBubble::attachTo (juce::Component* editor)
{
    if (editor != nullptr)
        editor->addChildComponent (this);
}

void ValueBubble::showText (juce::Component& target, const juce::String& text, int milliseconds)
{
    shownText = text;

    juce::AttributedString attributed;
    attributed.append (text);
    showAt (&target, attributed, milliseconds);
}

void ValueBubble::hideNow()
{
    setVisible (false);
}
