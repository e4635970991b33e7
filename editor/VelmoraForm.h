#pragma once

#include "VelmoraWidgetBase.h"

class VelmoraPluginEditor;

/** The background on which the editor's widgets sit: it paints the instrument's colour, takes text
    and file drops (reported through the drop channels) and follows the form node's "latency" and
    "openGL" while the instrument runs.
*/
class VelmoraForm : public VelmoraWidgetBase,
                    public juce::Component,
                    public juce::FileDragAndDropTarget,
                    public juce::TextDragAndDropTarget,
                    public juce::ValueTree::Listener
{
public:
    explicit VelmoraForm (VelmoraPluginEditor* owningEditor);
    ~VelmoraForm() override;

    /** Makes the node the form's own and listens to it. */
    void setWidgetData (juce::ValueTree formNode);

    void paint (juce::Graphics& g) override;

    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool isInterestedInTextDrag (const juce::String&) override { return true; }
    void textDropped (const juce::String& droppedText, int x, int y) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::Colour colour{ 0x00000000 };
    VelmoraPluginEditor* owner = nullptr;
    int lastLatency = 32;
    int lastOpenGL = 0;
    juce::ValueTree widgetData;

private:
    void reportDrop (const juce::String& channelName, const juce::String& droppedText, int x, int y);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmoraForm)
};
