/*
 * Turns the argument list of one parsed identifier into properties of a widget's node. Each setter
 * picks its arguments by position, cleans or translates them, and writes the result through
 * setWidgetProperty. The tree is passed by value, but a juce::ValueTree is a handle to shared
 * data, so the caller's node is what changes. No state is kept between calls except in the node
 * itself: addSubMenuItems builds on the list already there, and setPopulateProperties reads the
 * node's type, which must therefore be set beforehand.
 */
#include "TextIdentifiers.h"

#include "ChannelIdentifiers.h"
#include "IdentifierArguments.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

#include <algorithm>
#include <iterator>

using IdentifierArguments::argument;
using IdentifierArguments::textOf;

namespace
{
/** Trimmed, then double quotes removed from the end and then from the start. */
juce::String unquoted (const juce::String& text)
{
    // Trimming comes first so that the quotes stand at the very ends. Blanks inside them survive:
    // a quoted " a " keeps both of its spaces.
    return text.trim().trimCharactersAtEnd ("\"").trimCharactersAtStart ("\"");
}

/** The trimmed arguments as an array of texts; void when there are none. */
juce::var trimmedTextsOrVoid (const juce::StringArray& args)
{
    return args.isEmpty() ? juce::var() : makeTrimmedTextArray (args);
}

/** A property named by identifier text; the empty text names none (and is no Identifier). */
bool isNameable (const juce::String& identifier)
{
    return identifier.isNotEmpty();
}
} // namespace

void setTextItems (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& widgetType)
{
    // Starts void and becomes an array at the first append, so without arguments "text" is written
    // as void and "comborange" as 0.
    juce::var items;

    for (const auto& arg : args)
        items.append (unquoted (arg));

    if (args.size() == 1 && (widgetType == VelmoraTypes::button || widgetType == VelmoraTypes::filebutton))
        items.append (unquoted (args[0]));

    setWidgetProperty (widgetTree, VelmoraIds::text, items);
    // Counts the arguments, not the stored items: a button given only "Go" holds two texts but
    // gets 1 here.
    setWidgetProperty (widgetTree, VelmoraIds::comborange, args.size());
}

void addSubMenuItems (juce::StringArray args, juce::ValueTree widgetTree, const juce::String&)
{
    // A new list built from the node's one: editing the node's own array in place would change it
    // behind its listeners' backs, and writing it back would then look like no change at all.
    juce::Array<juce::var> items;

    // A "text" value that is not a list gives null here, so the new list then starts empty.
    if (const auto* current = getWidgetProperty (widgetTree, VelmoraIds::text).getArray())
        items = *current;

    const auto holdsSubMenu = std::any_of (items.begin(), items.end(), [] (const juce::var& item)
                                           { return item.toString().contains ("subM"); });

    // The first submenu drops plain items; later calls find its "subM:" entry and append after it.
    if (! holdsSubMenu)
        items.clear();

    items.add ("subM:" + textOf (argument (args, 1)));

    // argument() counts from 1 but args[] from 0, so index 1 is the first item after the submenu's
    // name.
    for (int i = 1; i < args.size(); ++i)
        items.add (unquoted (args[i]));

    // Read before the move below, which empties the array. Submenu headings count too:
    // "subM:Wave", "sine", "saw" gives 3.
    const auto count = items.size();
    setWidgetProperty (widgetTree, VelmoraIds::text, juce::var (std::move (items)));
    setWidgetProperty (widgetTree, VelmoraIds::comborange, count);
}

void setPopulateProperties (juce::StringArray args, juce::ValueTree widgetTree)
{
    const auto fileType = textOf (argument (args, 1));

    setWidgetProperty (widgetTree, VelmoraIds::populate, trimmedTextsOrVoid (args));
    setWidgetProperty (widgetTree, VelmoraIds::fileType, fileType);

    // The optional arguments are written only when present, so a shorter call leaves the node's
    // existing values alone.
    if (args.size() >= 2)
        setWidgetProperty (widgetTree, VelmoraIds::currentDir, textOf (argument (args, 2)));

    if (args.size() >= 3)
        setWidgetProperty (widgetTree, VelmoraIds::ignoreLastOpenedDir, IdentifierArguments::integerOf (argument (args, 3)));

    // With an empty file type the combo box keeps its items.
    if (getWidgetStringProperty (widgetTree, VelmoraIds::type) == VelmoraTypes::combobox && fileType.isNotEmpty())
        setWidgetProperty (widgetTree, VelmoraIds::text, juce::String());
}

void setFontStyle (juce::StringArray args, juce::ValueTree widgetTree)
{
    // The order is the encoding: index + 1 equals the sum of the style bits, as "bold underlined"
    // at index 4 gives 5 = 1 + 4. Reordering would change the stored styles.
    static const char* const styleWords[] = { "bold", "italic", "bold italic", "underlined", "bold underlined",
                                              "italic underlined", "bold italic underlined" };

    const auto word = textOf (argument (args, 1));
    int style = 0;

    // Whole phrases are compared, so "italic bold" matches nothing and leaves 0.
    for (int i = 0; i < (int) std::size (styleWords); ++i)
        if (word == styleWords[i])
            style = i + 1;

    setWidgetProperty (widgetTree, VelmoraIds::fontStyle, style);
}

void setShapeProperty (juce::StringArray args, juce::ValueTree widgetTree)
{
    const auto shape = textOf (argument (args, 1));

    if (shape == "sharp" || shape == "rounded")
    {
        setWidgetProperty (widgetTree, VelmoraIds::shape, "square");

        if (shape == "rounded")
            setWidgetProperty (widgetTree, VelmoraIds::corners, 5);

        // Without this return the write below would replace "square" with the original word.
        return;
    }

    setWidgetProperty (widgetTree, VelmoraIds::shape, shape);
}

void setImageFileProperty (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& widgetType)
{
    // A group box takes no kind word: its first argument is already the file.
    if (widgetType == VelmoraTypes::groupbox)
    {
        setWidgetProperty (widgetTree, VelmoraIds::imggroupbox, textOf (argument (args, 1)));
        return;
    }

    const auto kind = textOf (argument (args, 1));
    const auto file = textOf (argument (args, 2));

    if (widgetType.contains ("slider"))
    {
        const auto& property = kind.containsIgnoreCase ("background") ? VelmoraIds::imgsliderbg : VelmoraIds::imgslider;
        setWidgetProperty (widgetTree, property, file);
    }
    else if (widgetType.contains ("button") || widgetType.contains ("checkbox"))
    {
        // "off" first, so that a kind word such as buttonOff is not taken for "on".
        const auto& property = kind.containsIgnoreCase ("off")  ? VelmoraIds::imgbuttonoff
                               : kind.containsIgnoreCase ("on") ? VelmoraIds::imgbuttonon
                                                                : VelmoraIds::imgbuttonover;
        setWidgetProperty (widgetTree, property, file);
    }
}

void setFilmStripProperties (juce::StringArray args, juce::ValueTree widgetTree)
{
    // The order must match the argument order, since the loop pairs entry i with argument i + 1.
    const juce::Identifier* properties[] = { &VelmoraIds::filmStripImage, &VelmoraIds::filmStripFrames,
                                             &VelmoraIds::filmStripRemoveFrom1, &VelmoraIds::filmStripRemoveFrom2 };

    for (int i = 0; i < (int) std::size (properties); ++i)
        setWidgetProperty (widgetTree, *properties[i], textOf (argument (args, i + 1)));
}

void setImportFiles (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier)
{
    if (identifier == "import")
        setWidgetProperty (widgetTree, VelmoraIds::importfiles, trimmedTextsOrVoid (args));
    else if (identifier == "bundle")
        setWidgetProperty (widgetTree, VelmoraIds::bundle, trimmedTextsOrVoid (args));
}

void setAffixProperty (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier, bool isPopup)
{
    if (! isNameable (identifier))
        return;

    juce::var affixes;

    for (const auto& arg : args)
    {
        // Escapes are resolved before the removal below, so a written backslash-n also disappears
        // from a value display: a\nb becomes "ab" there, but two lines in a popup.
        auto text = arg.replace ("\\n", "\n").replace ("\\t", "\t");

        if (! isPopup)
            text = text.removeCharacters ("\n\r\t");

        affixes.append (text);
    }

    setWidgetProperty (widgetTree, juce::Identifier (identifier), affixes);
}
