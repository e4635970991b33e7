#include "WidgetSectionParser.h"

#include "DocumentText.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/FontFiles.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

namespace
{
/** Most copies that one widgetArray line makes, and that all of them make in one document. */
constexpr int maximumArrayCopies = 4096;
constexpr int maximumArrayCopiesPerDocument = 1 << 14;

/** A list of its own for the widget nodes of one parse, apart from the processor's. */
juce::var freshList (const juce::var& list)
{
    juce::var copy;

    if (const auto* elements = list.getArray())
        for (const auto& element : *elements)
            copy.append (element);

    return copy;
}

void scanFormLines (const juce::StringArray& lines, const juce::File& document, WidgetSectionSettings& settings)
{
    for (const auto& line : lines)
    {
        const auto scratch = parseFormDeclaration (line);

        if (! scratch.isValid())
            continue;

        settings.formScanned = true;

        if (line.contains ("autoUpdate()") || line.contains ("autoupdate()"))
            settings.autoUpdate = true;

        settings.customFont = juce::Font (999.0f);
        const auto typeface = getWidgetStringProperty (scratch, VelmoraIds::typeface);

        if (typeface.isEmpty())
            continue;

        const auto fontFile = resolveDocumentPath (typeface, document.getParentDirectory());

        if (! fontFile.existsAsFile())
            continue;

        settings.customTypefaceFile = fontFile;

        if (auto loaded = loadTypefaceFromFile (fontFile))
            settings.customFont = juce::Font (loaded);
    }
}

void readFormSettings (const juce::ValueTree& form, WidgetSectionSettings& settings)
{
    settings.formParsed = true;

    const auto mode = getWidgetStringProperty (form, VelmoraIds::guiMode);
    settings.guiMode = mode == VelmoraWords::polling ? 1 : (mode == VelmoraWords::queue ? 0 : 2);

    if (getWidgetNumberProperty (form, VelmoraIds::logger) == 1.0f)
        settings.loggerRequested = true;

    settings.guiRefreshRate = truncateToInt (getWidgetNumberProperty (form, VelmoraIds::guiRefresh));
    settings.preCycles = truncateToInt (getWidgetNumberProperty (form, VelmoraIds::preCycles));

    const auto caption = getWidgetStringProperty (form, VelmoraIds::caption);
    settings.pluginCaption = caption.isEmpty() ? juce::String ("Untitled") : caption;
}

/** The line without the " \\" that ends it, so the next line's first identifier keeps its name. */
juce::String withoutContinuationMarker (const juce::String& line)
{
    const auto trimmed = line.trimEnd();
    return trimmed.endsWith (" \\") ? trimmed.dropLastCharacters (1) : line;
}

/** Line i with the lines it continues appended, as the declaration parser is to see it. */
juce::String joinContinuedLines (const juce::StringArray& lines, int i)
{
    auto text = lines[i].replaceCharacter ('\t', ' ');

    if (! text.contains (" \\"))
        return text;

    text = withoutContinuationMarker (text);
    int j = i + 1;

    for (; j < lines.size() && lines[j].contains (" \\") && j - i < maximumContinuedLines; ++j)
        text << withoutContinuationMarker (lines[j]);

    return text + lines[j];
}

/** True when the first character of the text that is neither a blank nor a tab is "{". */
bool startsWithBrace (const juce::String& text)
{
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p != ' ' && *p != '\t')
            return *p == '{';

    return false;
}

/** The text inside the line's first channel("..."), empty when it has none. */
juce::String firstNamedChannel (const juce::String& text)
{
    static const juce::String opening ("channel(\"");
    const auto start = text.indexOf (opening);

    if (start < 0)
        return {};

    const auto from = start + opening.length();
    const auto end = text.indexOfChar (from, '"');
    return end > from ? text.substring (from, end) : juce::String();
}

juce::Identifier treeTypeFor (const juce::String& channel, const juce::Identifier& fallback)
{
    return channel.isNotEmpty() ? juce::Identifier (channel) : fallback;
}

void addWidgetArrayCopies (juce::ValueTree& widgetTree, const juce::ValueTree& node, int& copiesLeft)
{
    const auto* channels = node.getProperty (VelmoraIds::widgetArray).getArray();
    const auto* identChannels = node.getProperty (VelmoraIds::identChannelArray).getArray();

    if (channels == nullptr || identChannels == nullptr)
        return;

    const auto copies = juce::jmin (channels->size(), identChannels->size(), maximumArrayCopies, copiesLeft);
    copiesLeft -= copies;
    const auto name = getWidgetStringProperty (node, VelmoraIds::name);

    for (int k = 0; k < copies; ++k)
    {
        const auto identChannel = identChannels->getReference (k).toString();
        juce::ValueTree copy (treeTypeFor (identChannel, node.getType()));
        copy.copyPropertiesFrom (node, nullptr);
        setWidgetStringProperty (copy, VelmoraIds::name, name + juce::String (k + 9999));
        setWidgetStringProperty (copy, VelmoraIds::channel, channels->getReference (k).toString());
        setWidgetStringProperty (copy, VelmoraIds::identChannel, identChannel);
        widgetTree.appendChild (copy, nullptr);
    }
}
} // namespace

bool hasClosingBrace (const juce::StringArray& lines, int index)
{
    return lines[index].containsChar ('}');
}

bool opensBraceBlock (const juce::StringArray& lines, int index)
{
    return lines[index].containsChar ('{') || startsWithBrace (lines[index + 1]);
}

juce::int64 measureWidgetSection (const juce::StringArray& lines)
{
    juce::int64 bytes = 0;

    for (const auto& line : lines)
    {
        if (line.equalsIgnoreCase ("</Velmora>"))
            break;

        bytes += (juce::int64) line.getNumBytesAsUTF8() + 1;
    }

    return bytes;
}

WidgetSectionSettings parseWidgetSection (const juce::StringArray& lines,
                                          juce::ValueTree widgetTree,
                                          DocumentLoadContext& context,
                                          int& plantLineOffset)
{
    WidgetSectionSettings settings;
    scanFormLines (lines, context.document, settings);

    widgetTree.removeAllChildren (nullptr);
    context.collectMacros (lines);

    const auto csdPath = context.document.getFullPathName();
    juce::StringArray parents;
    int arrayCopiesLeft = maximumArrayCopiesPerDocument;

    // One list for all nodes of this parse: nodes replace their properties rather than change a
    // list in place, and a copy per node would grow with widgets times macros.
    const auto macroNames = freshList (context.macroNames);
    const auto macroStrings = freshList (context.macroStrings);

    static const juce::Identifier scratchType ("WidgetFromLine");

    for (int i = 0; i < lines.size(); ++i)
    {
        if (lines[i].equalsIgnoreCase ("</Velmora>"))
            break;

        auto text = joinContinuedLines (lines, i);
        context.expandMacros (text);

        // A node's type is its channel, known only once the line is parsed. The line is parsed
        // into a node of the channel the line names, which is the type nearly always; otherwise
        // into a scratch node copied into one of the right type. A line's own type is made only
        // for a widget without a channel, since every new type enters the process-wide pool.
        const auto namedChannel = firstNamedChannel (text);
        juce::ValueTree scratch (namedChannel.isNotEmpty() ? juce::Identifier (namedChannel) : scratchType);

        if (text.containsChar ('{'))
            scratch.setProperty (VelmoraIds::containsOpeningCurlyBracket, 1, nullptr);

        if (text.containsChar ('}'))
            scratch.setProperty (VelmoraIds::containsClosingCurlyBracket, 1, nullptr);

        if (text.containsChar (';') && ! text.contains ("svgElement") && ! text.contains ("populate"))
            text = text.upToFirstOccurrenceOf (";", false, false);

        const auto commentTail = text.containsChar (';') ? text.fromFirstOccurrenceOf (";", true, false) : juce::String();

        // A preset combo box listing ".snaps" files is a string-channel combo box, never a host parameter.
        if (text.contains ("populate") && text.contains ("snaps") && text.contains ("combobox"))
            text = replaceAll (text, "combobox", "combobox channelType(\"string\") automatable(0)");

        parseWidgetDeclaration (scratch, text.trimCharactersAtStart (" \t") + commentTail, i);

        const auto channel = getWidgetStringProperty (scratch, VelmoraIds::channel);
        auto node = scratch;

        // Compared as text first: the node's type is nearly always the channel already.
        if (channel.isEmpty() || channel != scratch.getType().toString())
        {
            const auto nodeType = channel.isNotEmpty() ? juce::Identifier (channel) : juce::Identifier ("WidgetFromLine_" + juce::String (i));

            if (scratch.getType() != nodeType)
            {
                node = juce::ValueTree (nodeType);
                node.copyPropertiesFrom (scratch, nullptr);
            }
        }

        if (hasClosingBrace (lines, i) && ! parents.isEmpty())
            parents.remove (parents.size() - 1);

        if (! parents.isEmpty())
            setWidgetStringProperty (node, VelmoraIds::parent, parents[parents.size() - 1]);

        setWidgetNumberProperty (node, VelmoraIds::lineNumber, (float) (i - plantLineOffset));
        setWidgetStringProperty (node, VelmoraIds::csdfile, csdPath);
        node.setProperty (VelmoraIds::macronames, macroNames, nullptr);
        node.setProperty (VelmoraIds::macrostrings, macroStrings, nullptr);

        const auto type = getWidgetStringProperty (node, VelmoraIds::type);

        for (const auto& plant : context.plantDefinitions)
            if (plant.name == type)
                plantLineOffset += plant.widgetCode.size() + 1;

        if (type == VelmoraTypes::form)
            readFormSettings (node, settings);

        static const juce::Identifier precedingCharacters ("precedingCharacters");
        setWidgetStringProperty (node, precedingCharacters,
                                 type.isNotEmpty() && text.contains (type) ? text.upToFirstOccurrenceOf (type, false, false) : juce::String());

        if (getWidgetStringProperty (node, VelmoraIds::mode) == "resize" && type == VelmoraTypes::combobox)
        {
            setWidgetStringProperty (node, VelmoraIds::channel, "PluginResizerCombBox");
            setWidgetNumberProperty (node, VelmoraIds::automatable, 0.0f);
        }

        const auto name = getWidgetStringProperty (node, VelmoraIds::name);

        if (name.isNotEmpty())
            widgetTree.appendChild (node, nullptr);

        if (opensBraceBlock (lines, i) && ! startsWithBrace (text))
        {
            parents.add (name);

            // Only the widget of this line becomes a parent, never one declared further up.
            if (name.isNotEmpty())
                widgetTree.getChild (widgetTree.getNumChildren() - 1).setProperty (VelmoraIds::isparent, 1, nullptr);
        }

        addWidgetArrayCopies (widgetTree, node, arrayCopiesLeft);
    }

    return settings;
}
