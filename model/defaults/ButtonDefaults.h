#pragma once

#include <juce_data_structures/juce_data_structures.h>

/*  Defaults of the buttons, the combo box and the list box.

    Each setter runs after the common defaults and before the line's identifiers, writes its
    type's properties in their fixed order and names the default channel and name after the type
    word and lineIndex.
*/

/** Defaults of the push button ("button"). */
void setButtonDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the checkbox ("checkbox"). */
void setCheckboxDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the option button ("optionbutton"). */
void setOptionButtonDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the file button ("filebutton"). */
void setFileButtonDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the info button ("infobutton"). */
void setInfoButtonDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the preset button ("presetbutton"). */
void setPresetButtonDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the load button ("loadbutton" and "sourcebutton"; "type" becomes "loadbutton"). */
void setLoadButtonDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the combo box ("combobox"). */
void setComboBoxDefaults (juce::ValueTree widgetTree, int lineIndex);

/** Defaults of the list box ("listbox"). */
void setListBoxDefaults (juce::ValueTree widgetTree, int lineIndex);
