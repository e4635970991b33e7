/*
 * Copies a widget node's colours into a JUCE text field, with a part that can be repeated after
 * each node change and a part meant for creation.
 */
#include "TextFieldColours.h"

#include "model/VelmoraIdentifiers.h"
#include "widgets/WidgetColours.h"

namespace TextFieldColours
{
void applyTextAndBackground (juce::TextEditor& field, juce::ValueTree widgetTree)
{
    field.setColour (juce::TextEditor::textColourId, getWidgetColour (widgetTree, VelmoraIds::fontColour));
    field.setColour (juce::TextEditor::backgroundColourId, getWidgetColour (widgetTree, VelmoraIds::colour));
}

void applyAtConstruction (juce::TextEditor& field, juce::ValueTree widgetTree)
{
    applyTextAndBackground (field, widgetTree);
    // Zero alpha makes both outlines fully transparent, so no frame appears with or without
    // keyboard focus.
    field.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    field.setColour (juce::TextEditor::highlightColourId,
                     getWidgetColour (widgetTree, VelmoraIds::fontColour).contrasting (0.5f));
}
} // namespace TextFieldColours
