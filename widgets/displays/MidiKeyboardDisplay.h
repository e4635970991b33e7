#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** A piano keyboard that shows notes and plays none. It has the key geometry, scrolling, octave
    scroll buttons, note names and colour ids of JUCE's MIDI keyboard, but no keyboard state, no
    timer and no computer-keyboard note keys: it highlights the notes of its own list, shownNotes,
    which its owner fills before calling refreshShownNotes.

    Shown notes are drawn in the mouse-over colour laid over the key; the mouse position itself is
    never drawn and no key is ever drawn as pressed, so clicks change nothing. Only the mouse wheel
    and the scroll buttons act. Message thread only.
*/
class MidiKeyboardDisplay : public juce::KeyboardComponentBase
{
public:
    /** The colour ids of JUCE's MIDI keyboard, so look-and-feels colour both alike. */
    enum ColourIds
    {
        whiteNoteColourId = juce::MidiKeyboardComponent::whiteNoteColourId,
        blackNoteColourId = juce::MidiKeyboardComponent::blackNoteColourId,
        keySeparatorLineColourId = juce::MidiKeyboardComponent::keySeparatorLineColourId,
        mouseOverKeyOverlayColourId = juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
        keyDownOverlayColourId = juce::MidiKeyboardComponent::keyDownOverlayColourId,
        textLabelColourId = juce::MidiKeyboardComponent::textLabelColourId,
        shadowColourId = juce::MidiKeyboardComponent::shadowColourId
    };

    MidiKeyboardDisplay();
    ~MidiKeyboardDisplay() override;

    /** Compares shownNotes with the keys drawn highlighted, and repaints each key that differs.
        Notes outside the keyboard's range are ignored. Returns the notes whose highlight changed.
    */
    juce::Array<int> refreshShownNotes();

    /** True when the key is drawn highlighted since the last refresh. */
    bool isNoteShown (int midiNoteNumber) const { return drawnHighlighted[midiNoteNumber]; }

    /** Repaints the key's rectangle, when the note is on the keyboard. */
    void repaintNote (int midiNoteNumber);

    //==============================================================================
    void drawKeyboardBackground (juce::Graphics& g, juce::Rectangle<float> area) override;
    void drawWhiteKey (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area) override;
    void drawBlackKey (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area) override;

    virtual void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                bool isOver, juce::Colour lineColour, juce::Colour textColour);
    virtual void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown,
                                bool isOver, juce::Colour noteFillColour);

    /** The note name with its octave on C keys, counted from the octave of middle C; empty elsewhere. */
    virtual juce::String getWhiteNoteText (int midiNoteNumber);

    void colourChanged() override;

    //==============================================================================
    /** The notes drawn highlighted; the owner replaces them and then calls refreshShownNotes. */
    juce::Array<int> shownNotes;

private:
    juce::BigInteger drawnHighlighted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiKeyboardDisplay)
};
