#pragma once

#include <juce_core/juce_core.h>

/** One plant read from an imported plant file: a reusable group of widgets with its own Csound code.
    The document places a plant by writing a line whose widget type is the plant's name.
*/
struct PlantDefinition
{
    /** Text of the plant file's "namespace" element; empty when there is none. */
    juce::String nameSpace;

    /** Text of the "name" element: the widget type by which the document places the plant. */
    juce::String name;

    /** Csound code that is put into the orchestra, with "$quote;" turned back into double quotes. */
    juce::String csoundCode;

    /** The plant's widget declaration lines, from its widget code and the lines its script printed. */
    juce::StringArray widgetCode;
};
