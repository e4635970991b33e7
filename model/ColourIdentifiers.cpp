/*
 * Parses colour texts and stores them on a widget's tree in JUCE's own text form. Both setters
 * pass their text through parseColour and then colourToText, so what they store no longer depends
 * on how the colour was written. One setter picks a single property from the identifier and the
 * widget type; the other replaces one element of a colour list and pads the list when it is too
 * short.
 */
#include "ColourIdentifiers.h"

#include "IdentifierArguments.h"
#include "IdentifierTokeniser.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

namespace
{
/** A colour channel from a text: atoi, keeping the lowest eight bits (256 gives 0, -1 255). */
juce::uint8 colourComponent (const juce::String& text)
{
    // The cast to unsigned comes before the mask, so negative numbers wrap in a defined way; 300
    // gives 44.
    return static_cast<juce::uint8> (static_cast<unsigned int> (IdentifierArguments::saturatingAtoi (text)) & 0xffu);
}

/** A colour named by one part: "0" is white, 1 to 255 a grey, anything else a colour name. */
juce::Colour singlePartColour (const juce::String& part)
{
    const auto trimmed = part.trim();

    if (trimmed == "0")
        return juce::Colours::white;

    // Numbers outside 1 to 255 go on to the name lookup, which falls back to white: "128" is a mid
    // grey, but "300" ends up white.
    const auto grey = IdentifierArguments::saturatingAtoi (part);

    if (grey >= 1 && grey <= 255)
        return juce::Colour (static_cast<juce::uint8> (grey), static_cast<juce::uint8> (grey), static_cast<juce::uint8> (grey));

    return juce::Colours::findColourForName (trimmed, juce::Colours::white);
}
} // namespace

juce::Colour parseColour (const juce::String& text)
{
    const auto parts = splitArgumentText (text);

    switch (parts.size())
    {
        case 0:
        case 1:
            return singlePartColour (parts.isEmpty() ? juce::String() : parts[0]);

        case 3:
            return juce::Colour (colourComponent (parts[0]), colourComponent (parts[1]), colourComponent (parts[2]));

        case 4:
            return juce::Colour (colourComponent (parts[0]), colourComponent (parts[1]), colourComponent (parts[2]), colourComponent (parts[3]));

        // Two parts, or more than four, give transparent black rather than the white of an unknown
        // name.
        default:
            return juce::Colour (0u);
    }
}

juce::String colourToText (juce::Colour colour)
{
    // Hexadecimal with alpha first: opaque red is "ffff0000".
    return colour.toString();
}

void setColourProperty (const juce::String& colourText, juce::ValueTree widgetTree, const juce::String& identifier)
{
    const auto type = getWidgetStringProperty (widgetTree, VelmoraIds::type);
    // A part of the type name is enough to match. For these types plain "colour" means the lit
    // state and goes to onColour; for others it goes to colour, as does "colour:1".
    const bool isButton = type.contains ("checkbox") || type.contains ("button");

    const juce::Identifier* property = nullptr;

    if (identifier == "colour:0" || identifier == "colours(")
        property = &VelmoraIds::colour;
    else if (identifier == "colour:1" || identifier == "colour")
        property = isButton ? &VelmoraIds::onColour : &VelmoraIds::colour;
    else if (identifier == "fontColour")
        property = &VelmoraIds::fontColour;
    else if (identifier == "fontColour:1")
        property = &VelmoraIds::onFontColour;
    else if (identifier == "fontColour:0")
        property = &VelmoraIds::fontColour;

    // An identifier that matched nothing above leaves the tree untouched.
    if (property != nullptr)
        setWidgetStringProperty (widgetTree, *property, colourToText (parseColour (colourText)));
}

void setTableColourProperty (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier, bool isTableColour)
{
    const auto indexText = identifier.containsChar (':') ? identifier.fromFirstOccurrenceOf (":", false, false) : identifier;
    const auto index = IdentifierArguments::saturatingAtoi (indexText);

    // A negative index names no element; a huge one would make text allocate without bound.
    if (index < 0 || index > maxTableColourIndex)
        return;

    const auto& property = isTableColour ? VelmoraIds::tableColour : VelmoraIds::meterColour;
    const auto current = getWidgetProperty (widgetTree, property);

    // A deep copy: the node's own list must not change before the write below.
    auto colours = current.clone();

    const auto existing = current.isArray() ? current.size() : 0;

    // Pads up to and including index: with one colour stored and index 3, it appends 3 + 1 - 1 = 3
    // entries, making four. An index already in the list appends nothing.
    for (int k = index + 1 - existing; k > 0; --k)
        colours.append ("0");

    // The arguments are joined again because parseColour splits the text itself: 255, 0 and 0
    // become "255,0,0" and are stored as "ffff0000".
    if (auto* array = colours.getArray(); array != nullptr && juce::isPositiveAndBelow (index, array->size()))
        array->set (index, colourToText (parseColour (args.joinIntoString (","))));

    setWidgetProperty (widgetTree, property, colours);
}
