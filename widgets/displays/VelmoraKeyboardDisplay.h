#pragma once

#include <memory>

#include "MidiKeyboardDisplay.h"
#include "editor/VelmoraWidgetBase.h"

class WidgetHost;

/** The widget of "keyboarddisplay" nodes: a keyboard on which the instrument shows notes. It
    highlights exactly the notes its node's "keyPressed" lists (set by the framework opcodes or
    the identifier channel), plays nothing and writes no channel; the user can only scroll it.
    Message thread only.
*/
class VelmoraKeyboardDisplay : public MidiKeyboardDisplay,
                               public juce::ValueTree::Listener,
                               public VelmoraWidgetBase
{
public:
    VelmoraKeyboardDisplay (juce::ValueTree widgetTree, WidgetHost* owningHost);
    ~VelmoraKeyboardDisplay() override;

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& owningHost, juce::ValueTree widgetTree);

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** Applies the node's key, arrow and highlight colours. */
    void setColours (juce::ValueTree tree);

    /** Takes the shown notes from "keyPressed": every distinct note of a non-empty array, in its
        order; an empty array changes nothing; a single number or text is one note.
    */
    void updateShownNotes (juce::ValueTree tree);

    //==============================================================================
    int scrollbars = 0;
    float constructionKeyWidth = 16.0f;
    juce::ValueTree widgetData;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraKeyboardDisplay)
};
