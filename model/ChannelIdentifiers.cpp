/*
 * Turns the parsed arguments of list-valued identifiers into array properties on a widget's tree.
 * Arguments are trimmed into a list that holds at least one text, while labels and cell texts are
 * cut from the raw argument text instead, which keeps their spaces. Grid labels are built up over
 * several calls: each call reads the stored list, changes some entries and writes the whole list
 * back.
 */
#include "ChannelIdentifiers.h"

#include "IdentifierArguments.h"
#include "VelmoraIdentifiers.h"
#include "WidgetProperties.h"

using IdentifierArguments::argument;
using IdentifierArguments::saturatingAtoi;

namespace
{
/** The number of labels a grid label list starts with. */
constexpr int defaultGridLabelCount = 64;

/** The trimmed arguments; one empty text when there are none. */
juce::StringArray trimmedTexts (const juce::StringArray& args)
{
    juce::StringArray texts;

    for (const auto& arg : args)
        texts.add (arg.trim());

    if (texts.isEmpty())
        texts.add ({});

    return texts;
}

// Names count from 1: base "btn" with 3 gives btn1 to btn3 and btn_ident1 to btn_ident3. A request
// for 5000 is cut to 4096, and that cut count is what arraySize stores, so it agrees with the two
// arrays.
void setWidgetArray (const juce::StringArray& args, juce::ValueTree widgetTree)
{
    const auto baseName = argument (args, 1);
    const auto requested = saturatingAtoi (argument (args, 2));
    const auto count = juce::jmin (requested, maxWidgetArraySize);

    juce::var widgetNames, identChannels;

    for (int i = 1; i <= count; ++i)
    {
        widgetNames.append (baseName + juce::String (i));
        identChannels.append (baseName + "_ident" + juce::String (i));
    }

    setWidgetProperty (widgetTree, VelmoraIds::widgetArray, widgetNames);
    setWidgetProperty (widgetTree, VelmoraIds::arraySize, count);
    setWidgetProperty (widgetTree, VelmoraIds::baseChannel, baseName);
    setWidgetProperty (widgetTree, VelmoraIds::identChannelArray, identChannels);
}

/** The text after the last "," of the argument text (all of it without one), untrimmed, with
    each backslash standing for a double quote.
*/
juce::String lastItemText (const juce::String& argumentText)
{
    // Only the last comma counts, so a label cannot hold one itself: "2, Kick, Snare" gives "
    // Snare", with its leading space.
    return argumentText.fromLastOccurrenceOf (",", false, false).replaceCharacter ('\\', '"');
}

/** The labels stored under name when they are at least the default count, else that many
    empty labels.
*/
juce::StringArray currentGridLabels (juce::ValueTree widgetTree, const juce::Identifier& name)
{
    juce::StringArray labels;

    // A stored list shorter than 64 is not extended but replaced by 64 empty labels, so the result
    // is never empty.
    if (const auto* stored = getWidgetProperty (widgetTree, name).getArray())
        if (stored->size() >= defaultGridLabelCount)
            for (const auto& label : *stored)
                labels.add (label.toString());

    if (labels.isEmpty())
        for (int i = 0; i < defaultGridLabelCount; ++i)
            labels.add ({});

    return labels;
}
} // namespace

void setChannelProperties (juce::StringArray args, juce::ValueTree widgetTree, const juce::String& identifier)
{
    if (identifier == "widgetArray")
    {
        setWidgetArray (args, widgetTree);
        return;
    }

    const auto channels = trimmedTexts (args);
    setWidgetProperty (widgetTree, VelmoraIds::channel, juce::var (channels));

    // An XY pad's two channels.
    if (channels.size() == 2)
    {
        // With any other number of channels these two properties keep the values they had.
        setWidgetProperty (widgetTree, VelmoraIds::xChannel, channels[0]);
        setWidgetProperty (widgetTree, VelmoraIds::yChannel, channels[1]);
    }

    setWidgetProperty (widgetTree, VelmoraIds::name, channels[0]);
}

void setShapePoints (juce::ValueTree widgetTree, juce::StringArray args)
{
    setWidgetProperty (widgetTree, VelmoraIds::points, makeTrimmedTextArray (args));
}

juce::var makeTrimmedTextArray (juce::StringArray args)
{
    return juce::var (trimmedTexts (args));
}

void setGridLabels (juce::StringArray args, const juce::String& argumentText, juce::ValueTree widgetTree, const juce::String& identifier)
{
    // A juce::Identifier must not be made from an empty name.
    if (identifier.isEmpty())
        return;

    const juce::Identifier name (identifier);
    auto labels = currentGridLabels (widgetTree, name);

    const auto indexText = argument (args, 1);
    juce::StringArray indices;

    // The colon separates single indices and is not a range: "0:5" means 0 and 5, not the labels
    // between.
    if (indexText.containsChar (':'))
        indices.addTokens (indexText, ":", {});
    else
        indices.add (indexText);

    const auto label = lastItemText (argumentText);

    for (const auto& index : indices)
    {
        const auto k = saturatingAtoi (index);

        if (k < 0)
            continue;

        // An index past the end lands at the end, not at its own position: on 64 labels, index 100
        // fills position 64. The size is read anew for each index, so "100:64" appends at 64 and
        // then sets that same entry again.
        if (k < labels.size())
            labels.set (k, label);
        else if (labels.size() < maxGridLabels)
            labels.add (label);
    }

    setWidgetProperty (widgetTree, name, juce::var (labels));
}

void setCellData (juce::StringArray args, const juce::String& argumentText, juce::ValueTree widgetTree)
{
    // Readers find the parts by position: row at 0, column at 1, text at 2.
    juce::var cell;
    cell.append (saturatingAtoi (argument (args, 1)));
    cell.append (saturatingAtoi (argument (args, 2)));
    cell.append (lastItemText (argumentText));

    setWidgetProperty (widgetTree, VelmoraIds::celldata, cell);
}
