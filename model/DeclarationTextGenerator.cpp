/*
 * Writes the identifiers of a widget declaration from the values in its tree. makeIdentifierText
 * looks up which builder serves an identifier name, and that builder reads the node's properties
 * and formats them as a name with arguments. Many builders first compare the node with a tree of
 * defaults, made by parsing a bare declaration of the same type, and return an empty text when
 * nothing differs. The line merge takes an empty text to mean that the identifier is left out.
 */
#include "DeclarationTextGenerator.h"

#include "IdentifierArguments.h"

#include "VelmoraIdentifiers.h"
#include "WidgetDeclarationParser.h"
#include "WidgetProperties.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <map>
#include <sstream>

namespace DeclarationNumberText
{
// The classic locale keeps the point as decimal sign, since a comma would read as an argument
// separator. The stream's default of six significant digits turns the float 0.1 into "0.1" rather
// than its longer double expansion, and 1234567 into "1.23457e+06".
juce::String shortNumber (float value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << (double) value;
    return juce::String (stream.str());
}

// Fixed notation pads and rounds to four places: 0.01 gives "0.0100" and 0.00001 gives "0.0000".
juce::String fourDecimals (float value)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (4) << (double) value;
    return juce::String (stream.str());
}

// Serves the array size and the frame count below, which are read as number properties but written
// as whole numbers.
int truncatedInteger (double value)
{
    return IdentifierArguments::truncateToInt (value);
}
} // namespace DeclarationNumberText

namespace
{
using DeclarationNumberText::shortNumber;

juce::String quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}

juce::String numberOf (const juce::ValueTree& tree, const juce::Identifier& name)
{
    return shortNumber (getWidgetNumberProperty (tree, name));
}

// Compares the string readings of both trees; used for quoted texts, image files and colour text.
bool differsAsText (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::Identifier& name)
{
    return getWidgetStringProperty (node, name) != getWidgetStringProperty (defaults, name);
}

bool differsAsNumber (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::Identifier& name)
{
    // NaN on either side compares unequal, so it counts as different.
    return getWidgetNumberProperty (node, name) != getWidgetNumberProperty (defaults, name);
}

// The kind of the value counts here: the text "1" and the number 1 are different.
bool differsAsVarWithKind (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::Identifier& name)
{
    return ! getWidgetProperty (node, name).equalsWithSameType (getWidgetProperty (defaults, name));
}

// Ignores the kind of the value, so the text "1" equals the number 1. Arrays are compared element
// by element.
bool differsAsVar (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::Identifier& name)
{
    return getWidgetProperty (node, name) != getWidgetProperty (defaults, name);
}

/** "(red, green, blue, alpha)" of a colour text; characters that are not hex digits are skipped. */
juce::String colourArguments (const juce::String& colourText)
{
    // The text is ARGB but the arguments put alpha last: "ffff8000" gives "(255, 128, 0, 255)".
    // Left-out leading zeros do no harm, as "ff" reads as 000000ff and gives "(0, 0, 255, 0)".
    const auto argb = (juce::uint32) colourText.getHexValue32();
    return "(" + juce::String ((argb >> 16) & 0xff) + ", " + juce::String ((argb >> 8) & 0xff) + ", " + juce::String (argb & 0xff) + ", " + juce::String ((argb >> 24) & 0xff) + ")";
}

juce::String joined (const juce::StringArray& items, bool quoteEach)
{
    juce::StringArray pieces;

    for (auto& item : items)
        pieces.add (quoteEach ? quoted (item) : item);

    return pieces.joinIntoString (", ");
}

//==========================================================================
juce::String makeBoundsText (juce::Rectangle<int> bounds)
{
    // There is no comparison with the defaults, so bounds are stated whatever their value.
    return "bounds(" + juce::String (bounds.getX()) + ", " + juce::String (bounds.getY()) + ", " + juce::String (bounds.getWidth()) + ", " + juce::String (bounds.getHeight()) + ")";
}

juce::String makeWidgetArrayText (const juce::ValueTree& node)
{
    const auto baseChannel = getWidgetStringProperty (node, VelmoraIds::baseChannel);

    // The base channel decides alone: an array size without one writes nothing. With "gain" and 8
    // the result is widgetArray("gain", 8).
    if (baseChannel.isEmpty())
        return {};

    const auto arraySize = DeclarationNumberText::truncatedInteger (getWidgetNumberProperty (node, VelmoraIds::arraySize));
    return "widgetArray(" + quoted (baseChannel) + ", " + juce::String (arraySize) + ")";
}

juce::String makeListText (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::String& identifier)
{
    // The identifier text is also the name of the property that is read.
    const juce::Identifier name (identifier);
    if (! differsAsVarWithKind (node, defaults, name))
        return {};

    // A gentable gets no "channel" text here, even when its channel differs from the default.
    if (getWidgetStringProperty (node, VelmoraIds::type) == VelmoraTypes::gentable && identifier == "channel")
        return {};

    // Table numbers are written bare and the other lists as quoted strings: tableNumber(1, 2), but
    // text("On", "Off").
    const bool isTableNumber = (identifier == "tableNumber");

    const auto value = getWidgetProperty (node, name);

    if (const auto* elements = value.getArray())
    {
        // An empty list holds nothing to write back.
        if (elements->isEmpty())
            return {};

        juce::StringArray items;

        for (auto& element : *elements)
            items.add (element.toString());

        // The trailing separator of "tableNumber" is part of its form; the merge strips it.
        return identifier + "(" + joined (items, ! isTableNumber) + ")" + (isTableNumber ? ", " : "");
    }

    // A value that is not an array can still hold several items, one per line of text: "One" and
    // "Two" on two lines give text("One", "Two").
    const auto lines = juce::StringArray::fromLines (value.toString());

    if (lines.joinIntoString ("\n").isEmpty())
        return {};

    return identifier + "(" + joined (lines, ! isTableNumber) + ")";
}

juce::String makeAmpRangeText (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::String& identifier)
{
    const auto ampRange = getWidgetProperty (node, VelmoraIds::ampRange);
    const auto* elements = ampRange.getArray();

    // getArray gives null when the property holds no array, and then there are no elements to
    // write.
    if (elements == nullptr || identifier != "ampRange")
        return {};

    if (! differsAsVar (node, defaults, VelmoraIds::ampRange) || elements->isEmpty())
        return {};

    // Only the elements the array holds are written: a type without a default "ampRange" can
    // hold three (no quantise step), which reads back the same.
    juce::StringArray items;

    for (int i = 0; i < juce::jmin (3, elements->size()); ++i)
        items.add (elements->getReference (i).toString());

    // The fourth element has a fixed number of decimals, unlike the first three: 0, 1, -1 and 0.01
    // give ampRange(0, 1, -1, 0.0100). Elements after the fourth are not written.
    if (elements->size() >= 4)
        items.add (DeclarationNumberText::fourDecimals ((float) (double) elements->getReference (3)));

    return "ampRange(" + items.joinIntoString (", ") + ")";
}

juce::String makeImageFileText (const juce::ValueTree& node, const juce::ValueTree& defaults)
{
    // Holds a reference to the shared identifier object rather than a copy; the table made from it
    // lives only for this call.
    struct ImageEntry
    {
        const juce::Identifier& property;
        const char* kind;
    };

    // The order of this table is the order of the written entries, and the second column is the
    // kind word that becomes their first argument.
    const ImageEntry kindedEntries[] = { { VelmoraIds::imgbuttonon, "On" },
                                         { VelmoraIds::imgbuttonoff, "Off" },
                                         { VelmoraIds::imgslider, "Slider" },
                                         { VelmoraIds::imgsliderbg, "Background" } };
    juce::String text;

    // Each image is judged by itself, so a node with only a changed "Off" image yields a single
    // entry. The blank after an entry parts it from the next, and the merge trims the one left at
    // the end.
    for (auto& entry : kindedEntries)
        if (differsAsText (node, defaults, entry.property))
            text << "imgFile(" << quoted (entry.kind) << ", " << quoted (getWidgetStringProperty (node, entry.property)) << ") ";

    // This entry has no kind word, only the file.
    if (differsAsText (node, defaults, VelmoraIds::imggroupbox))
        text << "imgFile(" << quoted (getWidgetStringProperty (node, VelmoraIds::imggroupbox)) << ")";

    return text;
}

juce::String makeQuotedText (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::String& identifier)
{
    const juce::Identifier name (identifier);

    // An empty value that differs from the default is still written, as in popupText("").
    if (! differsAsText (node, defaults, name))
        return {};

    return identifier + "(" + quoted (getWidgetStringProperty (node, name)) + ")";
}

juce::String makeRotateText (const juce::ValueTree& node, const juce::ValueTree& defaults)
{
    // The arguments are positional, so a change in one of the three writes them all: a changed
    // angle of 0.5 with both pivots at 0 gives rotate(0.5, 0, 0).
    if (! differsAsNumber (node, defaults, VelmoraIds::rotate) && ! differsAsNumber (node, defaults, VelmoraIds::pivotX) && ! differsAsNumber (node, defaults, VelmoraIds::pivotY))
        return {};

    return "rotate(" + numberOf (node, VelmoraIds::rotate) + ", " + numberOf (node, VelmoraIds::pivotX) + ", " + numberOf (node, VelmoraIds::pivotY) + ")";
}

/** An encoder has no bounds unless its line asked for one ("min" and "max" set the matching
    enable flag), so its limits are written only when they are in force.
*/
bool encoderHoldsLimit (const juce::ValueTree& node, const juce::String& identifier)
{
    // Anything but "min" selects the flag of the maximum; makeNumberText calls this with "min" or
    // "max" only.
    const auto& enabled = (identifier == "min") ? VelmoraIds::minenabled : VelmoraIds::maxenabled;
    return node.hasProperty (juce::Identifier (identifier)) || getWidgetNumberProperty (node, enabled) != 0.0f;
}

juce::String makeNumberText (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::String& identifier)
{
    // The cases below run from special to general. Those for one type or a compound form must
    // return before the comparison near the end, which looks only at the property named like the
    // identifier.
    const auto type = getWidgetStringProperty (node, VelmoraIds::type);

    // Written even when all five values are defaults. Minimum 0, maximum 1, value 0.5, skew 1 and
    // increment 0.01 give range(0, 1, 0.5, 1, 0.01).
    if (type.contains ("slider") && identifier == "range")
        return "range(" + numberOf (node, VelmoraIds::min) + ", " + numberOf (node, VelmoraIds::max) + ", " + numberOf (node, VelmoraIds::value) + ", " + numberOf (node, VelmoraIds::sliderSkew) + ", " + numberOf (node, VelmoraIds::increment) + ")";

    // The third argument is a pair joined by a colon: values 20 and 80 within 0 to 100 give
    // range(0, 100, 20:80, 1, 1) when skew and increment are 1.
    if (type.contains ("range") && identifier == "range")
        return "range(" + numberOf (node, VelmoraIds::min) + ", " + numberOf (node, VelmoraIds::max) + ", " + numberOf (node, VelmoraIds::minValue) + ":" + numberOf (node, VelmoraIds::maxValue) + ", " + numberOf (node, VelmoraIds::sliderSkew) + ", " + numberOf (node, VelmoraIds::increment) + ")";

    // Types other than the two tested here get an empty text. A slider, for one, already states
    // its limits inside "range".
    if (identifier == "max" || identifier == "min")
    {
        const bool written = type.contains ("range") || (type == VelmoraTypes::encoder && encoderHoldsLimit (node, identifier));
        return written ? identifier + "(" + numberOf (node, juce::Identifier (identifier)) + ")" : juce::String();
    }

    // One identifier name yields two identifiers, such as rangeX(0, 1, 0.5) rangeY(0, 1, 0.5).
    if (type == VelmoraTypes::xypad && identifier == "range")
        return "rangeX(" + numberOf (node, VelmoraIds::minxX) + ", " + numberOf (node, VelmoraIds::maxX) + ", " + numberOf (node, VelmoraIds::valueX) + ") rangeY(" + numberOf (node, VelmoraIds::minY) + ", " + numberOf (node, VelmoraIds::maxY) + ", " + numberOf (node, VelmoraIds::valueY) + ")";

    if (type == VelmoraTypes::gentable && identifier == "sampleRange")
    {
        // A change at either end writes both, since the two arguments belong together.
        if (! differsAsVar (node, defaults, VelmoraIds::startPos) && ! differsAsVar (node, defaults, VelmoraIds::endPos))
            return {};

        return "sampleRange(" + numberOf (node, VelmoraIds::startPos) + ", " + numberOf (node, VelmoraIds::endPos) + ")";
    }

    if (type == VelmoraTypes::gentable && identifier == "scrubberPosition")
    {
        if (! differsAsVar (node, defaults, VelmoraIds::scrubberPosition))
            return {};

        return "scrubberPosition(" + numberOf (node, VelmoraIds::scrubberposition_sample) + ", " + numberOf (node, VelmoraIds::scrubberposition_table) + ")";
    }

    // With a string channel the value is text, so it is quoted and skips the numeric comparison.
    // It is therefore written even when it equals the default.
    if ((type == VelmoraTypes::combobox || type == VelmoraTypes::listbox) && getWidgetStringProperty (node, VelmoraIds::channelType) == VelmoraWords::string && identifier == "value")
        return "value(" + quoted (getWidgetProperty (node, VelmoraIds::value).toString()) + ")";

    const juce::Identifier name (identifier);

    // From here on the plain rule holds: a number equal to the type's default is not written.
    if (! differsAsNumber (node, defaults, name))
        return {};

    // A slider writes its value and increment inside "range".
    if (type.contains ("slider") && (identifier == "value" || identifier == "increment"))
        return {};

    return identifier + "(" + numberOf (node, name) + ")";
}

juce::String makeFilmstripText (const juce::ValueTree& node, const juce::ValueTree& defaults)
{
    // The image decides whether anything is written; frames and trims only shape the arguments.
    if (! differsAsText (node, defaults, VelmoraIds::filmStripImage))
        return {};

    const auto image = quoted (getWidgetStringProperty (node, VelmoraIds::filmStripImage));
    const auto frames = DeclarationNumberText::truncatedInteger (getWidgetNumberProperty (node, VelmoraIds::filmStripFrames));

    // Either trim away from its default needs the long form, or the second one is lost.
    if (! differsAsNumber (node, defaults, VelmoraIds::filmStripRemoveFrom1) && ! differsAsNumber (node, defaults, VelmoraIds::filmStripRemoveFrom2))
        return "filmstrip(" + image + ", " + juce::String (frames) + ")";

    // With frames 64 and trims 2 and 0, an image "knob.png" gives filmstrip("knob.png", 64, 2, 0).
    return "filmstrip(" + image + ", " + juce::String (frames) + ", " + numberOf (node, VelmoraIds::filmStripRemoveFrom1) + ", " + numberOf (node, VelmoraIds::filmStripRemoveFrom2) + ")";
}

/** One "prefix" + index + colour arguments + " " per element of a colour list. */
juce::String makeIndexedColourList (const juce::ValueTree& node, const juce::ValueTree& defaults,
                                    const juce::Identifier& property, const juce::String& prefix)
{
    // One changed element writes the whole list again, not just that element.
    if (! differsAsVar (node, defaults, property))
        return {};

    const auto colours = getWidgetProperty (node, property);
    juce::String text;

    // The elements "ffff0000" and "ff00ff00" under the prefix "tableColour:" give
    // tableColour:0(255, 0, 0, 255) tableColour:1(0, 255, 0, 255) and a closing blank. A value
    // that is not an array leaves the text empty.
    if (const auto* elements = colours.getArray())
        for (int i = 0; i < elements->size(); ++i)
            text << prefix << i << colourArguments (elements->getReference (i).toString()) << " ";

    return text;
}

// Matches the whole type word, unlike the type.contains tests, which accept "hslider" for
// "slider".
bool isOneOf (const juce::String& type, std::initializer_list<const char*> words)
{
    for (auto* word : words)
        if (type == word)
            return true;

    return false;
}

juce::String makeColourText (const juce::ValueTree& node, const juce::ValueTree& defaults, const juce::String& identifier)
{
    const auto type = getWidgetStringProperty (node, VelmoraIds::type);

    // The written name and the property are separate because they can differ: "colour:1" is read
    // from "onColour".
    const auto colourOf = [&] (const juce::String& written, const juce::Identifier& property) -> juce::String
    {
        if (! differsAsText (node, defaults, property))
            return {};

        return written + colourArguments (getWidgetStringProperty (node, property));
    };

    // Sliders and the listed types state this property as plain "colour" through the last line of
    // the function, so "colour:0" must not state it again.
    if (identifier == "colour:0" && ! type.contains ("slider") && ! isOneOf (type, { "combobox", "listbox", "image", "gentable", "soundfiler", "encoder", "label", "textbox", "xypad", "groupbox" }))
        return colourOf (identifier, VelmoraIds::colour);

    if (identifier == "colour:1")
        return colourOf (identifier, VelmoraIds::onColour);

    // Stands before the button test below, so buttons and checkboxes can write their outline
    // colour too.
    if (identifier == "outlineColour")
        return colourOf (identifier, VelmoraIds::outlineColour);

    // The colon is part of the test: only the indexed name writes the list, while plain
    // "tableColour" falls through to the empty result below.
    if (identifier.contains ("tableColour:"))
        return makeIndexedColourList (node, defaults, VelmoraIds::tableColour, "tableColour:");

    // "fontColour:1" is the only form that reads back into "onFontColour" on every type;
    // a plain "fontColour" would overwrite the off colour instead.
    if (identifier == "fontColour:1")
        return colourOf (identifier, VelmoraIds::onFontColour);

    // Follows the same rule as "colour:0", but with a shorter list of types.
    if (identifier == "fontColour:0" && ! type.contains ("slider") && ! isOneOf (type, { "combobox", "encoder", "label", "listbox", "groupbox", "textbox", "xypad" }))
        return colourOf (identifier, VelmoraIds::fontColour);

    if (identifier.contains ("meterColour:"))
        return makeIndexedColourList (node, defaults, VelmoraIds::meterColour, "meterColour:");

    // Buttons and checkboxes write only the forms handled above. Plain "colour" gives nothing on
    // them, as "colour:0" and "colour:1" state their two colours.
    if (type.contains ("button") || type.contains ("checkbox") || identifier.contains ("tableColour") || identifier.contains ("meterColour"))
        return {};

    // The remaining names are also the names of their properties.
    return colourOf (identifier, juce::Identifier (identifier));
}

//==========================================================================
enum class Builder
{
    // The value for names that the table lacks; makeIdentifierText answers it with an empty text.
    none,
    bounds,
    type,
    widgetArray,
    list,
    ampRange,
    imageFile,
    quoted,
    rotate,
    filmstrip,
    number,
    colour
};

// Names must match exactly, including case: "tableColour:" is found but "tableColour:0" is not. A
// new identifier needs an entry here to be written at all, and one in getAppendableIdentifierNames
// to be added to lines that lack it.
Builder findBuilder (const juce::String& identifier)
{
    // Filled on the first call and only read afterwards.
    static const std::map<juce::String, Builder> builders = []
    {
        std::map<juce::String, Builder> table;

        const auto add = [&table] (Builder builder, std::initializer_list<const char*> names)
        {
            for (auto* name : names)
                table[juce::String (name)] = builder;
        };

        add (Builder::bounds, { "bounds" });
        add (Builder::type, { "type" });
        // Both names produce the same "widgetArray(...)" text.
        add (Builder::widgetArray, { "widgetArray", "channelarray" });
        add (Builder::list, { "channel", "identChannel", "text", "populate", "tableNumber", "valuePrefix", "valuePostfix" });
        add (Builder::ampRange, { "ampRange" });
        add (Builder::imageFile, { "imgFile" });
        add (Builder::quoted, { "popupText", "popupPrefix", "popupPostfix", "channelType", "radioGroup", "shape", "plant", "style", "align", "file", "mode" });
        add (Builder::rotate, { "rotate" });
        add (Builder::filmstrip, { "filmstrip" });
        add (Builder::number, { "value", "range", "min", "max", "increment", "defaultValue", "sampleRange", "scrubberPosition", "automatable", "visible", "active", "alpha", "latched", "sort", "wrap", "zoom", "fill", "corners", "fontSize", "keyWidth", "velocity", "valueTextBox", "numberOfClicks", "protectedItems", "mouseInteraction", "lineThickness", "outlineThickness", "trackerThickness", "trackerStart", "trackerEnd", "trackerCentre", "trackerInsideRadius", "trackerOutsideRadius", "markerStart", "blackNoteLength", "surrogatelinenumber" });
        add (Builder::colour, { "colour", "colour:0", "colour:1", "fontColour", "fontColour:0", "fontColour:1", "outlineColour", "backgroundColour", "textColour", "textBoxColour", "textBoxOutlineColour", "trackerColour", "trackerBackgroundColour", "markerColour", "arrowColour", "ballColour", "fillColour", "menuColour", "overlayColour", "highlightColour", "titleBarColour", "activeCellColour", "keyDownColour", "keySeparatorColour", "mouseOverKeyColour", "whiteNoteColour", "blackNoteColour", "tableBackgroundColour", "tableGridColour", "tableColour", "tableColour:", "tableColours", "meterColour", "meterColour:" });
        return table;
    }();

    const auto found = builders.find (identifier);
    return found != builders.end() ? found->second : Builder::none;
}
} // namespace

juce::ValueTree makeDefaultWidgetNode (juce::ValueTree widgetTree)
{
    // The defaults come from the parser itself, which is given a line with nothing but the type,
    // so they are the values a widget has when its line states none. A fresh tree takes them, and
    // the node supplies only its type.
    juce::ValueTree defaults ("tempTree");
    parseWidgetDeclaration (defaults, getWidgetStringProperty (widgetTree, VelmoraIds::type) + " ", -99);
    return defaults;
}

juce::String makeIdentifierText (juce::ValueTree widgetTree, const juce::String& identifier)
{
    // Only the builders that compare need the defaults; the others skip the parse.
    const auto builder = findBuilder (identifier);
    // The builders named here ignore the defaults and receive an invalid tree. If one of them
    // starts to compare, it must leave this list.
    const bool compares = builder != Builder::none && builder != Builder::bounds && builder != Builder::type && builder != Builder::widgetArray;

    return makeIdentifierText (widgetTree, identifier, compares ? makeDefaultWidgetNode (widgetTree) : juce::ValueTree());
}

// Takes ready-made defaults, so a caller that asks for many identifiers of one widget parses them
// once. They must belong to the same widget type, or the comparisons mean nothing.
juce::String makeIdentifierText (juce::ValueTree widgetTree, const juce::String& identifier, const juce::ValueTree& defaults)
{
    switch (findBuilder (identifier))
    {
        case Builder::none:
            return {};
        case Builder::bounds:
            return makeBoundsText (getWidgetBounds (widgetTree));
        case Builder::type:
            return getWidgetStringProperty (widgetTree, VelmoraIds::type);
        case Builder::widgetArray:
            return makeWidgetArrayText (widgetTree);
        case Builder::list:
            return makeListText (widgetTree, defaults, identifier);
        case Builder::ampRange:
            return makeAmpRangeText (widgetTree, defaults, identifier);
        case Builder::imageFile:
            return makeImageFileText (widgetTree, defaults);
        case Builder::quoted:
            return makeQuotedText (widgetTree, defaults, identifier);
        case Builder::rotate:
            return makeRotateText (widgetTree, defaults);
        case Builder::filmstrip:
            return makeFilmstripText (widgetTree, defaults);
        case Builder::number:
            return makeNumberText (widgetTree, defaults, identifier).trim();
        case Builder::colour:
            return makeColourText (widgetTree, defaults, identifier);
    }

    // Each enumerator returns inside the switch; this gives the function a result on the path
    // after it.
    return {};
}
