/*
 * Reads a line of declaration text and writes what it says into the property tree of one widget.
 * The text is cleaned of tabs, trailing remarks and the leading type word, then split into pairs
 * of name and arguments. Each name is looked up in a table that pairs it with the function that
 * applies it, found by hash in a sorted copy built on first use. The pairs are applied in the
 * order written and to the same node, so a later one can overwrite an earlier one or depend on it.
 * A name without a row is dropped unless it holds an underscore.
 */
#include "IdentifierDispatch.h"

#include "ChannelIdentifiers.h"
#include "ColourIdentifiers.h"
#include "IdentifierArguments.h"
#include "IdentifierTokeniser.h"
#include "RangeIdentifiers.h"
#include "TextIdentifiers.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

#include <algorithm>
#include <vector>

namespace
{
using namespace IdentifierArguments;

/** The texts of a list written as "a", "b": each item after the first without the one blank that
    follows its separating comma, so that it is what was written between its quotes. The
    declaration text written back separates items the same way, so saving and reading again keeps
    the texts as they were.
*/
juce::StringArray withoutSeparatorBlanks (juce::StringArray args)
{
    // The first item follows no comma, so it is left alone. Only one blank goes from the others:
    // the items "a", " b" and "  c" become "a", "b" and " c".
    for (int i = 1; i < args.size(); ++i)
        if (args[i].startsWithChar (' '))
            args.set (i, args[i].substring (1));

    return args;
}

/** One identifier of the text as the dispatch hands it to the code that applies it. */
struct IdentifierCall
{
    // Copies of a ValueTree share one node, so an action changes the caller's widget even though
    // it gets the call as const.
    juce::ValueTree widgetTree;
    juce::StringArray args;
    juce::String writtenName;  // as the tokeniser gave it, index included ("colour:1")
    juce::String matchName;    // cut after its ":" unless the text holds "svgElement"
    juce::String argumentText; // unsplit

    /** The node's type at the moment the identifier is applied (an earlier identifier may have set it). */
    juce::String typeText() const { return getWidgetStringProperty (widgetTree, VelmoraIds::type); }
};

/** Applies one identifier; property is the property the identifier is named after. */
using Action = void (*) (const IdentifierCall& call, const juce::Identifier& property);

// One row of the table. The name is compared with matchName, which keeps its colon when the index
// is cut off, so "colour" and "colour:" need a row each.
struct IdentifierEntry
{
    const char* name;
    Action action;
    const char* property = nullptr; // only where the property is not named like the identifier
};

//==============================================================================
// The plain classes: one property named like the identifier.

void writeNumber (const IdentifierCall& call, const juce::Identifier& property)
{
    // A widget with a string channel keeps these values as text.
    if (getWidgetStringProperty (call.widgetTree, VelmoraIds::channelType) == VelmoraWords::string)
        setWidgetProperty (call.widgetTree, property, textOf (argument (call.args, 1)));
    else
        setWidgetProperty (call.widgetTree, property, numberOf (argument (call.args, 1)));
}

// Reads digits up to the first other character, so "12.7" is stored as 12, and a missing or
// non-numeric argument as 0. Unlike writeNumber it does not look at the channel type: the value is
// a number even on a widget with a string channel.
void writeInteger (const IdentifierCall& call, const juce::Identifier& property)
{
    setWidgetProperty (call.widgetTree, property, integerOf (argument (call.args, 1)));
}

// Takes the first argument only; further ones are ignored, and with no argument the property
// becomes empty text rather than keeping its old value.
void writeText (const IdentifierCall& call, const juce::Identifier& property)
{
    setWidgetProperty (call.widgetTree, property, textOf (argument (call.args, 1)));
}

// A colour given as numbers arrives split at its commas, so the items are joined again before
// parsing: "255", "0", "0" is parsed as "255,0,0". A colour name is a single item and passes
// through the join unchanged. What is stored is the text made from the parsed colour, not the text
// as written.
void writeColour (const IdentifierCall& call, const juce::Identifier& property)
{
    setWidgetProperty (call.widgetTree, property, colourToText (parseColour (call.args.joinIntoString (","))));
}

// Stores the items untrimmed and as an array, even when there is just one, so code that reads the
// property must expect an array and not a plain text.
void writeList (const IdentifierCall& call, const juce::Identifier& property)
{
    setWidgetProperty (call.widgetTree, property, juce::var (call.args));
}

// Counts n from 1. An argument that is not there reads as 0 and overwrites the old value, so an
// action whose argument is optional has to check args.size() before it calls this.
void writeNumberArgument (const IdentifierCall& call, const juce::Identifier& property, int n)
{
    setWidgetProperty (call.widgetTree, property, numberOf (argument (call.args, n)));
}

/** Writes a property again with the value it holds, so it is present (void when it was not). */
void writeBack (const IdentifierCall& call, const juce::Identifier& property)
{
    setWidgetProperty (call.widgetTree, property, getWidgetProperty (call.widgetTree, property));
}

//==============================================================================
// Every identifier the dispatch knows, and what it does. The setters of other identifier
// groups are reached only from here, so a new setter is one row.

const IdentifierEntry identifierTable[] = {
    // numeric: a number, or the text when the widget's channel is a string channel
    { "active", writeNumber },
    { "alpha", writeNumber },
    { "autoUpdate", writeNumber },
    { "automatable", writeNumber },
    { "automation", writeNumber },
    { "blackNoteLength", writeNumber },
    { "blackNoteWidth", writeNumber },
    { "corners", writeNumber },
    { "defaultValue", writeNumber },
    { "doubleClickTogglesEdit", writeNumber },
    { "drawMode", writeNumber },
    { "fill", writeNumber },
    { "guiRefresh", writeNumber },
    { "imgdebug", writeNumber },
    { "increment", writeNumber },
    { "initValue", writeNumber },
    { "isparent", writeNumber },
    { "keypressBaseOctave", writeNumber },
    { "keyWidth", writeNumber },
    { "latched", writeNumber },
    { "latency", writeNumber },
    { "lineThickness", writeNumber },
    { "markerEnd", writeNumber },
    { "markerStart", writeNumber },
    { "markerThickness", writeNumber },
    { "middleC", writeNumber },
    { "mouseInteraction", writeNumber },
    { "mouseOverKeyOutlineThickness", writeNumber },
    { "numberOfClicks", writeNumber },
    { "openGL", writeNumber },
    { "outlineThickness", writeNumber },
    { "pivotX", writeNumber },
    { "pivotY", writeNumber },
    { "preCycles", writeNumber },
    { "presetIgnore", writeNumber },
    { "presetNameAsText", writeNumber },
    { "protectedItems", writeNumber },
    { "readOnly", writeNumber },
    { "scale", writeNumber },
    { "scrollbars", writeNumber },
    { "showScrubber", writeNumber },
    { "sidechain", writeNumber },
    { "sliderSkew", writeNumber },
    { "sort", writeNumber },
    { "surrogatelinenumber", writeNumber },
    { "textBox", writeNumber },
    { "titleBarGradient", writeNumber },
    { "toFront", writeNumber },
    { "trackerCentre", writeNumber },
    { "trackerEnd", writeNumber },
    { "trackerInsideRadius", writeNumber },
    { "trackerOutsideRadius", writeNumber },
    { "trackerStart", writeNumber },
    { "trackerThickness", writeNumber },
    { "updateRate", writeNumber, "updaterate" }, // the signal display reads "updaterate"
    { "value", writeNumber },
    { "valueTextBox", writeNumber },
    { "valueX", writeNumber },
    { "valueY", writeNumber },
    { "velocity", writeNumber },
    { "visible", writeNumber },
    { "wrap", writeNumber },
    { "zoom", writeNumber },

    // integer
    { "bpm", writeInteger },
    { "cellHeight", writeInteger },
    { "cellWidth", writeInteger },
    { "fontSize", writeInteger },
    { "gapMarkers", writeInteger },
    { "numberOfSteps", writeInteger },
    { "popup", writeInteger },
    { "resize", writeInteger },
    { "showStepNumbers", writeInteger },

    // text
    { "align", writeText },
    { "author", writeText },
    { "caption", writeText },
    { "channelType", writeText },
    { "child", writeText },
    { "currentDir", writeText },
    { "displayType", writeText },
    { "file", writeText },
    { "fileType", writeText },
    { "guiMode", writeText },
    { "identChannel", writeText },
    { "imgpath", writeText },
    { "kind", writeText },
    { "logger", writeText },
    { "manufacturer", writeText },
    { "mode", writeText },
    { "moveBehind", writeText },
    { "name", writeText },
    { "namespace", writeText },
    { "opcode6Dir64", writeText },
    { "opcodeDir", writeText },
    { "orientation", writeText },
    { "parent", writeText },
    { "plant", writeText },
    { "pluginId", writeText },
    { "popupText", writeText },
    { "radioGroup", writeText },
    { "show", writeText },
    { "style", writeText },
    { "type", writeText },
    { "typeface", writeText },

    // colour text
    { "activeCellColour", writeColour },
    { "arrowBackgroundColour", writeColour },
    { "arrowColour", writeColour },
    { "backgroundColour", writeColour },
    { "ballColour", writeColour },
    { "blackNoteColour", writeColour },
    { "caretColour", writeColour },
    { "fillColour", writeColour },
    { "fontColour:0", writeColour }, // reached only when the text holds "svgElement"
    { "highlightColour", writeColour },
    { "highlightedItemColour", writeColour },
    { "highlightedTextColour", writeColour },
    { "keyDownColour", writeColour },
    { "keySeparatorColour", writeColour },
    { "markerColour", writeColour },
    { "menuColour", writeColour },
    { "mouseDownKeyOutlineColour", writeColour },
    { "mouseOverKeyColour", writeColour },
    { "outlineColour", writeColour },
    { "overlayColour", writeColour },
    { "tableBackgroundColour", writeColour },
    { "tableGridColour", writeColour },
    { "textBoxColour", writeColour },
    { "textBoxOutlineColour", writeColour },
    { "textColour", writeColour },
    { "titleBarColour", writeColour },
    { "trackerBackgroundColour", writeColour },
    { "trackerColour", writeColour },
    { "whiteNoteColour", writeColour },

    // list of texts
    { "factoryFolder", writeList },
    { "sliderBounds", writeList },
    { "userFolder", writeList },
    { "valueTextBoxBounds", writeList },

    // composite: numbers whatever the channel type
    { "max",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // The flag is raised whatever the number is, so max(0) still leaves a trace in the node
          // that a maximum was written. The min row does the same with its own flag.
          setWidgetProperty (c.widgetTree, VelmoraIds::maxenabled, 1);
          writeNumberArgument (c, VelmoraIds::max, 1);
      } },
    { "min",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          setWidgetProperty (c.widgetTree, VelmoraIds::minenabled, 1);
          writeNumberArgument (c, VelmoraIds::min, 1);
      } },
    { "pos",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // With one argument top becomes 0: pos(10) moves the widget to 10, 0. Width and height
          // keep their values and are written again so that all four bounds properties are present
          // afterwards.
          writeNumberArgument (c, VelmoraIds::left, 1);
          writeNumberArgument (c, VelmoraIds::top, 2);
          writeBack (c, VelmoraIds::width);
          writeBack (c, VelmoraIds::height);
      } },
    { "size",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // Stricter than pos: with fewer than two arguments nothing changes, since a missing
          // height would otherwise be read as 0 and make the widget vanish.
          if (c.args.size() < 2)
              return;

          writeNumberArgument (c, VelmoraIds::width, 1);
          writeNumberArgument (c, VelmoraIds::height, 2);
          writeBack (c, VelmoraIds::top);
          writeBack (c, VelmoraIds::left);
      } },
    { "crop",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // Numbers left out are stored as 0, so crop(10, 20) sets a crop area of no width and no
          // height.
          writeNumberArgument (c, VelmoraIds::cropX, 1);
          writeNumberArgument (c, VelmoraIds::cropY, 2);
          writeNumberArgument (c, VelmoraIds::cropWidth, 3);
          writeNumberArgument (c, VelmoraIds::cropHeight, 4);
      } },
    { "rotate",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // The argument order is angle, pivotX, pivotY, so rotate(0.5, 30, 40) turns by 0.5 about
          // 30, 40. The pivots are written before the angle, so code that reacts to a change of
          // rotate already finds the new ones. With the angle alone, both pivots become 0.
          writeNumberArgument (c, VelmoraIds::pivotX, 2);
          writeNumberArgument (c, VelmoraIds::pivotY, 3);
          writeNumberArgument (c, VelmoraIds::rotate, 1);
      } },
    { "rescale",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // One argument does not mean the same scale both ways: rescale(2) stores 2 for scaleX
          // and 0 for scaleY.
          writeNumberArgument (c, VelmoraIds::scaleX, 1);
          writeNumberArgument (c, VelmoraIds::scaleY, 2);
      } },
    { "sampleRange",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          writeNumberArgument (c, VelmoraIds::startPos, 1);

          // The end is optional here: with one argument endPos keeps the value it had instead of
          // falling to 0.
          if (c.args.size() >= 2)
              writeNumberArgument (c, VelmoraIds::endPos, 2);
      } },
    { "refreshFiles",
      [] (const IdentifierCall& c, const juce::Identifier&)
      { setWidgetProperty (c.widgetTree, VelmoraIds::refreshFiles, 1); } },
    { "svgElement",
      [] (const IdentifierCall& c, const juce::Identifier&)
      {
          // The items are joined with nothing between them, unlike in the colour rows, which put
          // the commas back. The setter below runs second, so whatever it writes to the same node
          // has the last word.
          setWidgetProperty (c.widgetTree, VelmoraIds::svgElement, c.args.joinIntoString (""));
          setAffixProperty (c.args, c.widgetTree, c.matchName, false);
      } },

    // setters of the range and number identifiers
    { "range", [] (const IdentifierCall& c, const juce::Identifier&)
      { setRangeProperties (c.args, c.widgetTree, c.matchName); } },
    { "rangeX", [] (const IdentifierCall& c, const juce::Identifier&)
      { setRangeProperties (c.args, c.widgetTree, c.matchName); } },
    { "rangeY", [] (const IdentifierCall& c, const juce::Identifier&)
      { setRangeProperties (c.args, c.widgetTree, c.matchName); } },
    { "ampRange", [] (const IdentifierCall& c, const juce::Identifier&)
      { setAmpRangeProperties (c.args, c.widgetTree); } },
    { "bounds", [] (const IdentifierCall& c, const juce::Identifier&)
      { setBoundsProperties (c.args, c.widgetTree); } },
    { "scrubberPosition", [] (const IdentifierCall& c, const juce::Identifier&)
      { setScrubberPosition (c.args, c.widgetTree); } },
    { "keyPressed", [] (const IdentifierCall& c, const juce::Identifier&)
      { setKeyPressed (c.args, c.widgetTree); } },
    { "tableNumber", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableNumbers (c.args, c.widgetTree); } },
    { "tableNumbers", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableNumbers (c.args, c.widgetTree); } },
    { "matrixSize", [] (const IdentifierCall& c, const juce::Identifier&)
      { setMatrixSize (c.args, c.widgetTree); } },

    // setters of the colour identifiers, which take the name as written (index included)
    { "colour", [] (const IdentifierCall& c, const juce::Identifier&)
      { setColourProperty (c.args.joinIntoString (","), c.widgetTree, c.writtenName); } },
    { "colour:", [] (const IdentifierCall& c, const juce::Identifier&)
      { setColourProperty (c.args.joinIntoString (","), c.widgetTree, c.writtenName); } },
    { "fontColour", [] (const IdentifierCall& c, const juce::Identifier&)
      { setColourProperty (c.args.joinIntoString (","), c.widgetTree, c.writtenName); } },
    { "fontColour:", [] (const IdentifierCall& c, const juce::Identifier&)
      { setColourProperty (c.args.joinIntoString (","), c.widgetTree, c.writtenName); } },
    { "tableColour", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableColourProperty (c.args, c.widgetTree, c.writtenName, true); } },
    { "tableColours", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableColourProperty (c.args, c.widgetTree, c.writtenName, true); } },
    { "tableColour:", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableColourProperty (c.args, c.widgetTree, c.writtenName, true); } },
    { "meterColour", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableColourProperty (c.args, c.widgetTree, c.writtenName, false); } },
    { "meterColour:", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTableColourProperty (c.args, c.widgetTree, c.writtenName, false); } },

    // setters of the text, font, shape, image, menu and import identifiers
    { "text", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTextItems (c.args, c.widgetTree, c.typeText()); } },
    { "items", [] (const IdentifierCall& c, const juce::Identifier&)
      { setTextItems (c.args, c.widgetTree, c.typeText()); } },
    { "text:", [] (const IdentifierCall& c, const juce::Identifier&)
      { addSubMenuItems (c.args, c.widgetTree, c.writtenName); } },
    { "items:", [] (const IdentifierCall& c, const juce::Identifier&)
      { addSubMenuItems (c.args, c.widgetTree, c.writtenName); } },
    { "populate", [] (const IdentifierCall& c, const juce::Identifier&)
      { setPopulateProperties (c.args, c.widgetTree); } },
    { "fontStyle", [] (const IdentifierCall& c, const juce::Identifier&)
      { setFontStyle (c.args, c.widgetTree); } },
    { "shape", [] (const IdentifierCall& c, const juce::Identifier&)
      { setShapeProperty (c.args, c.widgetTree); } },
    { "imgFile", [] (const IdentifierCall& c, const juce::Identifier&)
      { setImageFileProperty (c.args, c.widgetTree, c.typeText()); } },
    { "filmstrip", [] (const IdentifierCall& c, const juce::Identifier&)
      { setFilmStripProperties (c.args, c.widgetTree); } },
    { "import", [] (const IdentifierCall& c, const juce::Identifier&)
      { setImportFiles (c.args, c.widgetTree, "import"); } },
    { "bundle", [] (const IdentifierCall& c, const juce::Identifier&)
      { setImportFiles (c.args, c.widgetTree, "bundle"); } },
    { "popupPrefix", [] (const IdentifierCall& c, const juce::Identifier&)
      { setAffixProperty (withoutSeparatorBlanks (c.args), c.widgetTree, c.matchName, true); } },
    { "popupPostfix", [] (const IdentifierCall& c, const juce::Identifier&)
      { setAffixProperty (withoutSeparatorBlanks (c.args), c.widgetTree, c.matchName, true); } },
    { "valuePrefix", [] (const IdentifierCall& c, const juce::Identifier&)
      { setAffixProperty (withoutSeparatorBlanks (c.args), c.widgetTree, c.matchName, false); } },
    { "valuePostfix", [] (const IdentifierCall& c, const juce::Identifier&)
      { setAffixProperty (withoutSeparatorBlanks (c.args), c.widgetTree, c.matchName, false); } },

    // setters of the channel, list and grid-label identifiers
    { "channel", [] (const IdentifierCall& c, const juce::Identifier&)
      { setChannelProperties (c.args, c.widgetTree, c.matchName); } },
    { "channels", [] (const IdentifierCall& c, const juce::Identifier&)
      { setChannelProperties (c.args, c.widgetTree, c.matchName); } },
    { "channelArray", [] (const IdentifierCall& c, const juce::Identifier&)
      { setChannelProperties (c.args, c.widgetTree, c.matchName); } },
    { "widgetArray", [] (const IdentifierCall& c, const juce::Identifier&)
      { setChannelProperties (c.args, c.widgetTree, c.matchName); } },
    { "points", [] (const IdentifierCall& c, const juce::Identifier&)
      { setShapePoints (c.widgetTree, c.args); } },
    { "signalVariable", [] (const IdentifierCall& c, const juce::Identifier&)
      { setWidgetProperty (c.widgetTree, VelmoraIds::signalVariable, makeTrimmedTextArray (c.args)); } },
    { "rowPrefix", [] (const IdentifierCall& c, const juce::Identifier&)
      { setGridLabels (c.args, c.argumentText, c.widgetTree, c.writtenName); } },
    { "colPrefix", [] (const IdentifierCall& c, const juce::Identifier&)
      { setGridLabels (c.args, c.argumentText, c.widgetTree, c.writtenName); } },
    { "cellData", [] (const IdentifierCall& c, const juce::Identifier&)
      { setCellData (c.args, c.argumentText, c.widgetTree); } },
};

//==============================================================================
struct ResolvedEntry
{
    // The sort key. Two names may share a hash, so it only narrows the search and the name
    // decides.
    std::uint64_t hash;
    juce::String name;
    // Made once per row, because building an Identifier from text means a search in JUCE's shared
    // string pool, which would otherwise be repeated for every identifier applied.
    juce::Identifier property;
    Action action;
};

/** The table sorted by name hash, built once. */
const std::vector<ResolvedEntry>& resolvedTable()
{
    // A static local is initialised on the first call, and the language guarantees this happens
    // once even when several threads arrive together. The vector is const afterwards, so the
    // pointers that findEntry returns into it stay valid.
    static const auto table = []
    {
        std::vector<ResolvedEntry> entries;

        for (const auto& entry : identifierTable)
        {
            const juce::String name (entry.name);
            // Without an override the property is named like the identifier; "updateRate" is the
            // row that has one and writes "updaterate". Composite rows and setter rows get a
            // property here as well, but their functions leave that parameter unnamed and choose
            // their properties themselves.
            entries.push_back ({ hashIdentifierName (name), name, juce::Identifier (entry.property != nullptr ? entry.property : entry.name), entry.action });
        }

        // The binary search in findEntry relies on this order. Names with equal hashes end up side
        // by side in no particular order, which is enough for the walk there.
        std::sort (entries.begin(), entries.end(), [] (const auto& a, const auto& b)
                   { return a.hash < b.hash; });
        return entries;
    }();

    return table;
}

// Gives the row for a name, or null when there is none, which applyIdentifiers takes as the sign
// to try its underscore rule. The comparison is exact, letter case included, so "Bounds" does not
// find "bounds".
const ResolvedEntry* findEntry (const juce::String& matchName)
{
    const auto& table = resolvedTable();
    const auto hash = hashIdentifierName (matchName);
    // Lands on the first row whose hash is not below the one sought. If the name is in the table,
    // it lies in the run of equal hashes that starts here, so the loop can stop at the first
    // different hash.
    auto it = std::lower_bound (table.begin(), table.end(), hash, [] (const ResolvedEntry& e, std::uint64_t h)
                                { return e.hash < h; });

    // The text is compared too, so a name outside the table whose hash collides with one in it
    // is not mistaken for it.
    for (; it != table.end() && it->hash == hash; ++it)
        if (it->name == matchName)
            return &*it;

    return nullptr;
}

/** Removes word from the start of text (at character 0 or 1) when it stands there as a whole
    word, followed by white space or the end; a longer name that merely begins with it stays.
*/
juce::String removeLeadingWord (const juce::String& text, const juce::String& word)
{
    // With no word to look for the text is only trimmed.
    if (word.isEmpty())
        return text.trim();

    // A result of -1, for a word that is not there, falls into the return below along with any
    // place past character 1. So a word that turns up later, say inside an argument, is never cut
    // out.
    const auto start = text.indexOf (word);

    if (start != 0 && start != 1)
        return text;

    const auto end = start + word.length();

    // An opening bracket is not white space either, so with the word "text" the identifier
    // text("Hi") stays, while "rslider bounds(1, 2, 3, 4)" with the word "rslider" becomes
    // "bounds(1, 2, 3, 4)".
    if (end < text.length() && ! juce::CharacterFunctions::isWhitespace (text[end]))
        return text;

    return (text.substring (0, start) + text.substring (end)).trim();
}

// Compares the whole line, letter case included: a tag with anything else beside it does not count
// as one.
bool isSectionTag (const juce::String& trimmed)
{
    return trimmed == "<Velmora>" || trimmed == "</Velmora>";
}
} // namespace

// Works on the UTF-8 bytes, so the result does not depend on how the string is held in memory. For
// "ab" the loop first takes b, giving 98, then a, giving 97 + 101 * 98 = 9995. An empty name gives
// 0. Both the table and the lookup use this function, so a change to it keeps them in step.
std::uint64_t hashIdentifierName (const juce::String& name)
{
    const auto* bytes = name.toRawUTF8();
    // The count leaves out the terminating zero, so the loop below starts at the last real byte.
    const auto length = name.getNumBytesAsUTF8();

    // h = b0 + 101 * hash (rest), each byte signed, wrapping modulo 2^64.
    std::uint64_t hash = 0;

    // Going from the last byte to the first turns the recursive formula into a loop. The cast to
    // signed char makes bytes above 127 negative on every platform, whether plain char is signed
    // there or not, and the unsigned sum wraps without undefined behaviour.
    for (auto i = length; i > 0; --i)
        hash = static_cast<std::uint64_t> (static_cast<std::int64_t> (static_cast<signed char> (bytes[i - 1]))) + 101u * hash;

    return hash;
}

// Takes the node's present type as the word that may open the line, so a declaration such as
// "rslider bounds(1, 2, 3, 4)" can be applied to an rslider node with its type word still in
// front.
void applyIdentifiers (juce::ValueTree widgetTree, const juce::String& identifierText)
{
    applyIdentifiers (widgetTree, identifierText, getWidgetStringProperty (widgetTree, VelmoraIds::type));
}

// Does the work for both overloads. The caller names the word to drop from the front, which need
// not be the node's type. Properties that the text does not mention are left as they are, so it
// can be called repeatedly to add to or change the same node.
void applyIdentifiers (juce::ValueTree widgetTree, const juce::String& identifierText, const juce::String& leadingWord)
{
    // This comes before any splitting, so tabs inside quoted arguments turn into blanks too.
    auto text = identifierText.replaceCharacter ('\t', ' ');

    // Text from the first semicolon on is dropped. Lines with svgElement or populate are exempt,
    // since a semicolon can be part of their arguments, as in the wildcard list "*.wav;*.aif". The
    // test looks at the whole text, so one such identifier exempts all others on its line.
    if (text.containsChar (';') && ! text.contains ("svgElement") && ! text.contains ("populate"))
        text = text.upToFirstOccurrenceOf (";", false, false);

    const auto trimmed = text.trim();

    // Blank lines and section tags end here with the node untouched, so a tag never reaches the
    // tokeniser.
    if (trimmed.isEmpty() || isSectionTag (trimmed))
        return;

    // Indentation has to go first, because the word is recognised only at character 0 or 1.
    text = removeLeadingWord (text.trimStart(), leadingWord);

    // Read once, before the loop. A type identifier in this same text therefore does not affect
    // the text editor test below, whereas the setters that call typeText() see the new type.
    const auto type = getWidgetStringProperty (widgetTree, VelmoraIds::type);
    // Decided for the whole text, not for each name. When it holds, "fontColour:0" is looked up
    // with its index and finds its own row instead of the "fontColour:" one.
    const bool keepsColonNames = text.contains ("svgElement");
    // Names and arguments are parallel lists: index i in both belongs to the same identifier.
    const auto tokens = tokeniseIdentifiers (text);

    for (int i = 0; i < tokens.size(); ++i)
    {
        // A fresh call for each identifier, so no arguments carry over; the text editor branch
        // adds to the list and counts on it being empty.
        IdentifierCall call;
        call.widgetTree = widgetTree;
        call.writtenName = tokens.names[i];
        call.argumentText = tokens.arguments[i];
        // The cut keeps the colon: "colour:1" is looked up as "colour:". The index survives in
        // writtenName, which the setters for indexed colours and sub-menus receive.
        call.matchName = (call.writtenName.containsChar (':') && ! keepsColonNames)
                             ? call.writtenName.upToFirstOccurrenceOf (":", true, false)
                             : call.writtenName;

        // A text editor's text is one argument, commas and all.
        if (call.matchName == "text" && type == VelmoraTypes::texteditor)
            call.args.add (call.argumentText);
        else
            call.args = splitArgumentText (call.argumentText);

        // A name with no row is stored only when it holds an underscore, as a list under its own
        // name: my_data(1, 2) gives the property my_data. Other unknown names are passed over
        // without a message, and the loop goes on with the next one.
        if (const auto* entry = findEntry (call.matchName))
            entry->action (call, entry->property);
        else if (call.matchName.containsChar ('_'))
            setWidgetProperty (widgetTree, juce::Identifier (call.matchName), juce::var (call.args));
    }
}
