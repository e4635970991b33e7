#pragma once

#include "ParameterAttachment.h"

#include <functional>

/** Bridges a combo box to the host parameter of its name: the chosen item's number (limited by the
    node's "comborange"; the item index itself for a preset list). A combo box in "resize" mode
    chooses the editor's zoom instead, and only while a parameter of its name exists.
*/
class ComboBoxParameterAttachment : public ParameterAttachment
{
public:
    ComboBoxParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::ComboBox& comboBoxToAttach,
                                 std::function<void (int zoomIndex)> chooseZoom);

    void changed();

private:
    juce::ComboBox& comboBox;
    std::function<void (int)> setZoom;
};
