#pragma once

#include "Soundfiler.h"

#include "editor/VelmoraWidgetBase.h"

#include <memory>

/** The widget of "soundfiler" nodes: a sound file (the node's "file", beside the document) or the
    engine's function tables ("tableNumber", the last one listed shown, at 44100 points a second)
    in the sound-file view. It follows the node's "file", "update", "zoom", "startPos"/"endPos"
    (samples), "scrubberPosition" (samples) and colours, and publishes the region the user marks
    as sample numbers, round(seconds × the sound's rate): the start on the first channel and, when
    the node names two, the length on the second. Message thread only.
*/
class VelmoraSoundfiler : public juce::Component,
                          public juce::ValueTree::Listener,
                          public VelmoraWidgetBase,
                          public juce::ChangeListener
{
public:
    VelmoraSoundfiler (juce::ValueTree widgetTree, WidgetHost* widgetHost);

    /** The widget table's entry. */
    static std::unique_ptr<juce::Component> create (WidgetHost& widgetHost, juce::ValueTree widgetTree);
    ~VelmoraSoundfiler() override;

    void resized() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    /** The view pressed or released: the region goes to the channels. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Shows the file, resolved against the document's folder (the working folder without one). */
    void loadFile (const juce::String& path);

    /** The marked region in samples of the shown sound. */
    juce::int64 getLoopStart() const;
    juce::int64 getLoopLength() const;

    Soundfiler& getView() noexcept { return soundfiler; }

private:
    void showTables();
    void applyShownRange();

    Soundfiler soundfiler;
    juce::String file;
    float zoom = 0.0f;
    juce::ValueTree widgetData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraSoundfiler)
};
