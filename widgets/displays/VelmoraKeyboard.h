#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

#include <memory>
#include <vector>

#include "editor/VelmoraWidgetBase.h"

class WidgetHost;

/** One corner of a pressed key's outline: its position and the radius it is rounded with. */
struct KeyOutlinePoint
{
    float x = 0.0f, y = 0.0f, radius = 0.0f;
};

/** The widget of "keyboard" nodes: an on-screen MIDI keyboard that plays into the processor's
    keyboard state with the mouse and the computer keys, and shows the notes held there (incoming
    MIDI included). JUCE's keyboard does the playing, scrolling and layout; this class adds its
    configuration from the node, its colours and its own drawing of keys: separator strips, and a
    rounded outline around pressed keys that follows the notches of their black neighbours.

    The widget writes no channel: its output is MIDI, which reaches the audio thread through the
    keyboard state's lock-free path into the processor. Message thread only.
*/
class VelmoraKeyboard : public juce::MidiKeyboardComponent,
                        public juce::ValueTree::Listener,
                        public VelmoraWidgetBase
{
public:
    VelmoraKeyboard (juce::ValueTree widgetTree, WidgetHost* owningHost, juce::MidiKeyboardState& keyboardState);
    ~VelmoraKeyboard() override;

    /** The widget table's entry: a keyboard on the host's keyboard state. */
    static std::unique_ptr<juce::Component> create (WidgetHost& owningHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Applies the node's colours, keeps the pressed-key outline colour and the black-note length. */
    void setColours (juce::ValueTree tree);

    void drawWhiteNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour lineColour, juce::Colour textColour) override;
    void drawBlackNote (int midiNoteNumber, juce::Graphics& g, juce::Rectangle<float> area, bool isDown, bool isOver,
                        juce::Colour noteFillColour) override;
    bool mouseDraggedToKey (int midiNoteNumber, const juce::MouseEvent& event) override;
    void mouseUpOnKey (int midiNoteNumber, const juce::MouseEvent& event) override;

    /** Strokes the outline of a pressed key laid out in the rectangle, two pixels wide. */
    void drawKeyOutline (juce::Graphics& g, int midiNoteNumber, juce::Rectangle<float> area);

    /** The corners of a pressed key's outline: the rectangle with the notches of its black
        neighbours cut in (for a white key) or a rectangle with rounded lower corners (black key).
        half is half the outline width of a black key; nextBottom and previousBottom are where the
        black neighbours above and below end. Laid out across a horizontal keyboard.
    */
    static std::vector<KeyOutlinePoint> getKeyOutline (int midiNoteNumber, juce::Rectangle<float> area, float half,
                                                       float nextBottom, float previousBottom);

    /** The direction of the edge leaving the point: 0 left, 1 right, 2 up, 3 down, 4 none. */
    static int getEdgeDirection (const std::vector<KeyOutlinePoint>& points, int index);

    /** The closed path through the points, rounded at every turning corner by its radius. */
    static juce::Path createRoundedOutline (const std::vector<KeyOutlinePoint>& points);

    /** Strokes createRoundedOutline with mitered joints and butt ends in the current colour. */
    static void drawRoundedOutline (juce::Graphics& g, const std::vector<KeyOutlinePoint>& points, float thickness);

    //==============================================================================
    int scrollbars = 0;
    float constructionKeyWidth = 16.0f;
    float outlineThickness = 0.0f;
    float separatorThickness = 1.0f;
    float blackNoteLength = 0.7f;
    float blackNoteWidth = 0.7f;
    juce::Colour outlineColour;
    juce::ValueTree widgetData;

private:
    /** Where the black key of that number ends along the keys; keys outside the range end where a
        black key in it would.
    */
    float getBlackKeyBottom (int midiNoteNumber, float areaTop) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraKeyboard)
};
