#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Turns one widget declaration line into a complete widget node: the common defaults, then the
    defaults of the type named by the line's first word, then the line's identifiers. lineIndex is
    stored as "lineNumber" and appended to default names and channels.
*/
void parseWidgetDeclaration (juce::ValueTree widgetTree, const juce::String& declarationLine, int lineIndex);

/** What parseWidgetDeclaration writes before the line's identifiers, written one row at a time
    as the per-type defaults list them. parseWidgetDeclaration writes the same properties, in the
    same order and with the same values, from a copy kept per type word; this is the reference.
*/
void writeWidgetDefaultsOneByOne (juce::ValueTree widgetTree, const juce::String& declarationLine, int lineIndex);

/** Every type word that has defaults of its own. */
juce::StringArray getDeclarationTypeWords();

/** The node of a line that declares the form, parsed as parseWidgetDeclaration parses it (line index
    0); an invalid tree for any other line. The one reading of "the form's line" for every scan that
    needs the form's settings before the widget section is parsed.
*/
juce::ValueTree parseFormDeclaration (const juce::String& line);
