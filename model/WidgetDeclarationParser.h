#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Turns one widget declaration line into a complete widget node: the common defaults, then the
    defaults of the type named by the line's first word, then the line's identifiers. lineIndex is
    stored as "lineNumber" and appended to default names and channels.
*/
void parseWidgetDeclaration (juce::ValueTree widgetTree, const juce::String& declarationLine, int lineIndex);
