#pragma once

#include "DocumentLoadContext.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

/** Settings that the form lines of a document give the processor. */
struct WidgetSectionSettings
{
    /** A form line exists anywhere in the document: customFont (and customTypefaceFile, when it is
        not a default File) come from the last one.
    */
    bool formScanned = false;

    /** A form line holds "autoUpdate()" or "autoupdate()", a comment included. Never clears the
        processor's flag.
    */
    bool autoUpdate = false;

    juce::Font customFont{ 999.0f };
    juce::File customTypefaceFile;

    /** A form widget was parsed in the widget section: the fields below hold its settings. */
    bool formParsed = false;

    int guiMode = 1;
    int guiRefreshRate = 128;
    int preCycles = 0;
    juce::String pluginCaption;

    /** The form asks for a log file with logger(1). */
    bool loggerRequested = false;
};

/** True when the line at the index holds "}" (an index out of range reads as an empty line). */
bool hasClosingBrace (const juce::StringArray& lines, int index);

/** True when the line at the index holds "{", or the next line, spaces and tabs removed, begins with "{". */
bool opensBraceBlock (const juce::StringArray& lines, int index);

/** The largest widget section that is parsed (the text up to "</Velmora>"): about 40,000 widget
    lines. Widgets cost far more memory than their text, so a larger section is refused with a message
    and the document plays without widgets.
*/
inline constexpr juce::int64 maximumWidgetSectionBytes = 4 * 1024 * 1024;

/** The bytes of the widget section: the lines up to "</Velmora>" (ignoring case), with their line ends. */
juce::int64 measureWidgetSection (const juce::StringArray& lines);

/** Most lines that one continued declaration line may take in. */
inline constexpr int maximumContinuedLines = 256;

/** Rebuilds the children of the widget tree from the document's lines (after imports and plant
    expansion), one child per widget, up to the line "</Velmora>" (ignoring case).

    Handles comments, lines continued with " \", macros, "{" / "}" parent blocks, widget arrays, the
    ".snaps" preset combo box and the resize combo box. plantLineOffset grows by each plant
    instance's block size so that "lineNumber" counts lines of the document as written.
*/
WidgetSectionSettings parseWidgetSection (const juce::StringArray& lines,
                                          juce::ValueTree widgetTree,
                                          DocumentLoadContext& context,
                                          int& plantLineOffset);
