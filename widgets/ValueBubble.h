#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** The bubble that sliders, encoders and range sliders pop up with their value text: white, 50 by
    20 until it is first shown, always on top, and a hidden child of the editor (not of the widget),
    so that it may reach beyond the widget's own bounds. It hides itself when its time runs out.
*/
class ValueBubble : public juce::BubbleMessageComponent
{
public:
    ValueBubble();
    ~ValueBubble() override = default;

    /** Makes the bubble a hidden child of the editor; nothing when there is none. */
    void attachTo (juce::Component* editor);

    /** Shows the text (JUCE's default font, black, left-justified, word-wrapped, lines balanced at
        most 256 pixels wide) pointing at the target, for the given milliseconds.
    */
    void showText (juce::Component& target, const juce::String& text, int milliseconds);

    /** Hides the bubble at once. */
    void hideNow();

    /** The text shown last. */
    const juce::String& getShownText() const noexcept { return shownText; }

private:
    juce::String shownText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueBubble)
};
