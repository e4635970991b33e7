/*
 * Sends the choice made in a combo box either to the host parameter of its name or, in resize
 * mode, to the zoom callback. The node's mode, read at each change, picks the path.
 */
#include "ComboBoxParameterAttachment.h"

#include "model/VelmoraIdentifiers.h"
#include "model/WidgetProperties.h"
#include "processor/VelmoraPluginParameter.h"
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

ComboBoxParameterAttachment::ComboBoxParameterAttachment (VelmoraPluginProcessor& processorToUse, juce::ComboBox& comboBoxToAttach,
                                                          std::function<void (int)> chooseZoom)
    : ParameterAttachment (processorToUse, comboBoxToAttach)
    , comboBox (comboBoxToAttach)
    , setZoom (std::move (chooseZoom))
{
}

void ComboBoxParameterAttachment::changed()
{
    auto node = findNode();
    auto* holder = findHolder();

    if (holder == nullptr)
        return;

    const auto selectedIndex = comboBox.getSelectedItemIndex();

    if (getWidgetStringProperty (node, VelmoraIds::mode) != "resize")
    {
        const auto range = truncateToInt (getWidgetNumberProperty (node, VelmoraIds::comborange));
        // Preset lists send the zero-based index; other boxes count from 1 up to comborange. With
        // a comborange of 4, the third item sends 3 and the sixth sends 4.
        const auto index = getWidgetStringProperty (node, VelmoraIds::fileType).contains ("snaps")
                               ? selectedIndex
                               : juce::jmin (range, selectedIndex + 1);
        setInsideGesture (*holder, normalisedValue (*holder, index));
        return;
    }

    // An index of -1 means that nothing is selected, so neither value nor zoom changes.
    if (selectedIndex != -1)
    {
        setWidgetNumberProperty (node, VelmoraIds::value, (float) (selectedIndex + 1));

        // The callback may be empty, and calling an empty std::function throws.
        if (setZoom)
            setZoom (comboBox.getSelectedId());
    }
}
