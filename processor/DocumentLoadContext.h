#pragma once

#include "MacroExpansion.h"
#include "PlantDefinition.h"

/** What one load of a document reads and fills besides the document's lines. The references are
    the processor's own members, so the loading functions can be run on their own in tests.
*/
struct DocumentLoadContext
{
    DocumentLoadContext (const juce::File& documentFile,
                         juce::NamedValueSet& macroTable,
                         juce::var& macroNameList,
                         juce::var& macroStringList,
                         juce::Array<PlantDefinition>& plants,
                         juce::StringArray& scriptOutput)
        : document (documentFile)
        , macros (macroTable)
        , macroNames (macroNameList)
        , macroStrings (macroStringList)
        , plantDefinitions (plants)
        , scriptOutputLines (scriptOutput)
    {
    }

    /** The user's document: imports and relative names resolve against its folder on every load,
        also when a temporary copy of it is compiled.
    */
    juce::File document;

    /** The form's size, the values of $SCREEN_WIDTH and $SCREEN_HEIGHT. */
    int formWidth = 0, formHeight = 0;

    juce::NamedValueSet& macros;
    juce::var& macroNames;
    juce::var& macroStrings;
    juce::Array<PlantDefinition>& plantDefinitions;
    juce::StringArray& scriptOutputLines;

    /** Plant script errors of this load, to be shown once the load has finished. */
    juce::StringArray scriptErrors;

    void collectMacros (const juce::StringArray& lines)
    {
        ::collectMacros (lines, formWidth, formHeight, macros, macroNames, macroStrings);
    }

    void expandMacros (juce::String& line) const { ::expandMacros (line, macros); }
};
