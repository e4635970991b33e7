#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A widget that lists files or presets: the editor refills it through this when the files change. */
class FileListWidget
{
public:
    virtual ~FileListWidget() = default;

    /** Refills the items from the node's folder and file type. */
    virtual void populateItems (juce::ValueTree widgetNode) = 0;

    /** True when the items are presets. */
    virtual bool listsPresets() const = 0;

    /** Shows that preset as the current one (a combo box its text, a list box its last row). */
    virtual void showCurrentPreset (const juce::String& presetName) = 0;
};
