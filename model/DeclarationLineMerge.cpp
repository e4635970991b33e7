/*
 * Turns an old declaration line and a widget's value tree into a line that states the tree's
 * values. updateDeclarationLine cuts the old line into identifier tokens, asks makeIdentifierText
 * for the current text of each and swaps it in place, so that order and separators survive. It
 * then walks the appendable names for what the line did not state, and sets the type word last.
 * Both passes work on the same copy of the line and share the list of handled names, which keeps
 * the second pass from repeating an identifier.
 */
#include "DeclarationLineMerge.h"

#include "DeclarationTextGenerator.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

namespace
{
// The argument is a set of characters, so a whole run of commas and blanks goes: "tableNumber(1,
// 2), " becomes "tableNumber(1, 2)".
juce::String withoutTrailingSeparators (const juce::String& text)
{
    return text.trimCharactersAtEnd (", ");
}

// A token after the first may still carry the separators that followed the previous ")", as in ",
// min(0". They must go before the token is matched against the line.
juce::String withoutLeadingSeparators (const juce::String& text)
{
    return text.trimCharactersAtStart (", ");
}

/** The part of a text before its first "(", or the empty text when it has none. */
juce::String nameBeforeParenthesis (const juce::String& text)
{
    // A "(" at position 0 has no name in front of it, so it gives the empty text as well.
    const auto open = text.indexOfChar ('(');
    return open > 0 ? text.substring (0, open) : juce::String();
}

int countOccurrences (const juce::String& text, const juce::String& word)
{
    int count = 0;

    for (int start = text.indexOf (word); start >= 0; start = text.indexOf (start + word.length(), word))
        ++count;

    return count;
}

// A match directly after one of these characters is the tail of a longer name. The colon counts
// because names such as "colour:1" contain one.
bool isNameCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == ':';
}

/** Replaces every occurrence of an identifier text that stands as an identifier of the line
    itself: outside double quotes, and not the tail of a longer name. A removed "min(0)" must
    not eat the end of "_my_min(0)" or of a quoted text.
*/
juce::String replaceIdentifierText (const juce::String& line, const juce::String& oldText, const juce::String& newText)
{
    // An empty old text would match without moving the pointer, and the loop below would not end.
    if (oldText.isEmpty() || ! line.contains (oldText))
        return line;

    juce::String result;
    auto p = line.getCharPointer();
    const auto oldLength = (size_t) oldText.length();
    bool insideQuotes = false;
    // Zero is not a name character, so an identifier at the very start of the line can match.
    juce::juce_wchar previous = 0;

    while (! p.isEmpty())
    {
        if (! insideQuotes && ! isNameCharacter (previous) && p.compareUpTo (oldText.getCharPointer(), (int) oldLength) == 0)
        {
            result << newText;

            // The old text is passed character by character so that the quote state and the
            // previous character are right for what follows. With an empty new text the identifier
            // disappears, but the separators around it stay.
            for (size_t i = 0; i < oldLength; ++i)
            {
                previous = p.getAndAdvance();

                if (previous == '"')
                    insideQuotes = ! insideQuotes;
            }

            continue;
        }

        previous = p.getAndAdvance();

        if (previous == '"')
            insideQuotes = ! insideQuotes;

        result << juce::String::charToString (previous);
    }

    return result;
}

juce::StringArray getMacroTexts (const juce::ValueTree& widgetTree)
{
    juce::StringArray texts;
    const auto macroStrings = getWidgetProperty (widgetTree, VelmoraIds::macrostrings);

    // A property that is not an array gives an empty list, and then no text is held back as
    // belonging to a macro.
    if (const auto* elements = macroStrings.getArray())
        for (auto& element : *elements)
            texts.add (element.toString());

    return texts;
}

/** The old line's tokens with the type word cut from the first one and every "$" macro
    reference split off as a token of its own in front of the text it led.
*/
juce::StringArray getIdentifierTokens (const juce::String& oldLine)
{
    auto tokens = splitDeclarationText (oldLine);

    // An empty line yields no tokens, and the type-word cut below needs a first one.
    if (tokens.isEmpty())
        tokens.add ({});

    // For "button bounds(1, 2, 3, 4)" the first token becomes "bounds(1, 2, 3, 4". A first token
    // without a blank stays whole.
    const auto firstSpace = tokens[0].indexOfChar (' ');

    if (firstSpace >= 0)
        tokens.set (0, tokens[0].substring (firstSpace + 1));

    for (int i = 0; i < tokens.size();)
    {
        if (! tokens[i].containsChar ('$'))
        {
            ++i;
            continue;
        }

        // Splits ", $big min(0" into "$big" and ",  min(0". The macro token has no "(", so
        // updateDeclarationLine passes over it and the reference stays in the line.
        const auto stripped = withoutLeadingSeparators (tokens[i]);
        const auto space = stripped.indexOfChar (' ');
        const auto macro = space > 0 ? stripped.substring (0, space) : juce::String();

        if (macro.isNotEmpty())
            tokens.set (i, tokens[i].replace (macro, {}));

        // An empty macro is inserted too and is ignored later as a nameless token. Moving on by
        // two passes both the inserted token and the remaining text; otherwise the "$" just
        // inserted would be split again.
        tokens.insert (i, macro);
        i += 2;
    }

    return tokens;
}

/** Writes one regenerated text that holds several image entries: the first replaces the old
    entry in place, the others are appended where the line lacks them.
*/
void mergeImageEntries (juce::String& line, juce::String oldText, const juce::String& newText,
                        const juce::StringArray& macroTexts, juce::StringArray& handledNames)
{
    for (auto& piece : splitDeclarationText (newText))
    {
        const auto entry = withoutLeadingSeparators (piece) + ")";
        // Recorded even when nothing is written, so that the append pass does not add the image
        // entries again.
        handledNames.add (nameBeforeParenthesis (entry));

        if (oldText.isEmpty())
        {
            if (entry.isNotEmpty() && ! macroTexts.contains (entry) && ! line.contains (entry))
                line = line + " " + entry;
        }
        else if (entry != oldText && ! macroTexts.contains (entry) && entry.isNotEmpty() && ! line.contains (entry))
        {
            line = replaceIdentifierText (line, oldText, entry);

            // The old entry is gone from the line now; the pieces after this one are
            // appended when missing, rather than replacing nothing and being lost.
            oldText = {};
        }
        else
        {
            oldText = {};
        }
    }
}

/** The line with its first word set to the node's type. */
juce::String withTypeWord (const juce::String& line, const juce::String& type)
{
    // For "bounds(0, 0, 9, 9)" the first word is "bounds(0,", which the "(" test below recognises
    // as an identifier.
    const auto firstSpace = line.indexOfChar (' ');
    const auto firstWord = firstSpace >= 0 ? line.substring (0, firstSpace) : line;

    if (firstWord == type)
        return line;

    // A line that begins with a blank has no type word: the type goes in front.
    if (firstWord.isEmpty())
        return type + line.trimEnd();

    // A first word holding "(" is an identifier, not a type word, and stays.
    if (firstWord.containsChar ('('))
        return type + " " + line.trimEnd();

    // Another type word (the "sourcebutton" of a node whose type is "loadbutton") is replaced.
    return type + line.substring (firstWord.length()).trimEnd();
}
} // namespace

juce::StringArray splitDeclarationText (const juce::String& text)
{
    juce::StringArray tokens;
    juce::String token;
    // Tells an empty remainder from a real one: "min(0)" gives one token, while "min(0) " gives
    // "min(0" and a token holding the blank.
    bool started = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c == ')')
        {
            tokens.add (token);
            token.clear();
            started = false;
            continue;
        }

        started = true;
        token << juce::String::charToString (c);

        if (c == '"')
        {
            // Copies quoted text whole, so that a ")" inside it does not end the token. Without a
            // closing quote this runs to the end of the text.
            while (! p.isEmpty())
            {
                const auto quotedChar = p.getAndAdvance();
                token << juce::String::charToString (quotedChar);

                if (quotedChar == '"')
                    break;
            }
        }
    }

    if (started)
        tokens.add (token);

    return tokens;
}

juce::StringArray getAppendableIdentifierNames()
{
    // A name for which the generator has no builder, such as "crop", appends nothing.
    // "tableColour:" and "meterColour:" end in a colon because the generator answers them with the
    // whole indexed list.
    return { "active", "activeCellColour", "address", "align", "alpha", "ampRange", "amprange_max", "amprange_min",
             "amprange_quantise", "amprange_tablenumber", "arraySize", "arrowBackgroundColour", "arrowColour",
             "automatable", "automation", "autoUpdate", "backgroundColor", "backgroundColour", "ballColour",
             "baseChannel", "blackNoteColour", "blackNoteLength", "blackNoteWidth", "bounds", "bpm", "bundle",
             "caption", "caretColour", "cellData", "cellHeight", "cellWidth", "channel", "channels", "channelType",
             "color", "color:0", "color:1", "colour", "colour:0", "colour:1", "colPrefix", "corners", "crop",
             "currentNoteColour", "defaultValue", "displayType", "doubleClickTogglesEdit", "factoryFolder", "file",
             "fill", "filmstrip", "fontColor", "fontColor:0", "fontColor:1", "fontColour", "fontColour:0",
             "fontColour:1", "fontSize", "fontStyle", "gapMarkers", "guiMode", "guiRefresh", "highlightColour",
             "highlightedItemColour", "highlightedTextColour", "identChannel", "ignoreLastOpenedDir", "imgDebug",
             "imgFile", "imgpath", "import", "increment", "isparent", "items", "keyDownColour", "keypressBaseOctave",
             "keyPressed", "keyReleased", "keySeparatorColour", "keyWidth", "kind", "latched", "latency", "light",
             "lineThickness", "macroNames", "macroStrings", "manufacturer", "markerColour", "markerEnd",
             "markerStart", "markerThickness", "matrixSize", "max", "menuColor", "meterColour", "meterColour:",
             "middleC", "min", "mode", "mouseDownKeyOutlineColour", "mouseInteraction", "mouseOverKeyColour",
             "mouseOverKeyOutlineThickness", "moveBehind", "name", "nameSpace", "numberOfClicks", "numberOfSteps",
             "opcode6Dir64", "opcodeDir", "openGL", "orientation", "outlineColour", "outlineThickness",
             "overlayColour", "parent", "plant", "pluginId", "points", "populate", "popup", "popupPostfix",
             "popupPrefix", "popupText", "pos", "position", "preCycles", "presetIgnore", "protectedItems",
             "radioGroup", "range", "rangeX", "rangeY", "refreshFiles", "reScale", "rotate", "rowPrefix",
             "sampleRange", "scale", "screw", "scrollbars", "scrollBars", "scrubberPosition",
             "scrubberposition_sample", "scrubberposition_table", "shape", "show", "showSrubber", "showStepNumbers",
             "sidechain", "signalVariable", "size", "skew", "sliderBounds", "sort", "style", "surrogatelinenumber",
             "svgElement", "tableBackgroundColour", "tableColor", "tableColour", "tableColour:", "tableGridColor",
             "tableGridColour", "tableNumber", "tableNumbers", "text", "textBox", "textBoxColour",
             "textBoxOutlineColour", "textColor", "textColour", "titleBarColour", "titleBarGradient", "toFront",
             "trackerBgColour", "trackerCentre", "trackerColor", "trackerColour", "trackerEnd", "trackerInsideRadius",
             "trackerOutsideRadius", "trackerRadius", "trackerStart", "trackerThickness", "typeface", "updateRate",
             "userFolder", "value", "valuePostfix", "valuePrefix", "valueTextBox", "valueTextBoxBounds", "velocity",
             "visible", "whiteNoteColour", "widgetArray", "wrap", "zoom" };
}

juce::String updateDeclarationLine (juce::ValueTree widgetTree, const juce::String& oldLine)
{
    auto line = oldLine;
    const auto type = getWidgetStringProperty (widgetTree, VelmoraIds::type);
    const auto macroTexts = getMacroTexts (widgetTree);
    // Built once and handed to each makeIdentifierText call, because making it parses a
    // declaration.
    const auto defaults = makeDefaultWidgetNode (widgetTree);
    juce::StringArray handledNames;

    for (auto& token : getIdentifierTokens (oldLine))
    {
        const auto name = nameBeforeParenthesis (token).trim().removeCharacters (", ");

        if (name.isEmpty())
            continue;

        // Puts back the ")" that the split dropped, so that the text matches the line exactly.
        const auto oldText = withoutLeadingSeparators (token) + ")";
        const auto newText = oldText.startsWith ("_") ? oldText
                                                      : withoutTrailingSeparators (makeIdentifierText (widgetTree, name, defaults));

        // A plain replacement would write the whole group in place of each old image token, so
        // several entries are merged one by one.
        if (countOccurrences (newText, "imgFile") >= 2)
        {
            mergeImageEntries (line, oldText, newText, macroTexts, handledNames);
            continue;
        }

        // The name comes from the new text, not the old one. "channelarray" is regenerated as
        // "widgetArray", which must not be appended again, while a removed identifier leaves its
        // name unmarked.
        handledNames.add (nameBeforeParenthesis (newText));

        if (newText != oldText && ! macroTexts.contains (newText))
            line = replaceIdentifierText (line, oldText, newText);
    }

    // Also restores what is stated under another name. On an xypad, "rangeX" and "rangeY" have no
    // builder and were removed above; "range" now writes both at the end of the line.
    // "tableColour:0" returns through "tableColour:" in the same way.
    for (auto& name : getAppendableIdentifierNames())
    {
        if (handledNames.contains (name))
            continue;

        const auto text = withoutTrailingSeparators (makeIdentifierText (widgetTree, name, defaults)).trimCharactersAtStart (",");

        if (text.isNotEmpty() && ! macroTexts.contains (text))
            line = line.trimEnd() + " " + text;
    }

    return withTypeWord (line, type);
}
