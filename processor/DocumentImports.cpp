/*
 * Merges the files a document imports into its array of lines, growing that array while it is
 * being walked. Each imported file is escaped and tried as XML: what parses goes to the plant
 * reader, which stores a definition in the load context and puts its Csound code into the
 * orchestra, and what does not parse is inserted as plain lines. Plant instances are expanded
 * last, when the definitions from all imports are known.
 */
#include "DocumentImports.h"

#include "DocumentText.h"
#include "PlantExpansion.h"
#include "PlantScript.h"
#include "model/BoundedFile.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetDeclarationParser.h"
#include "model/WidgetProperties.h"
#include "model/XmlParsing.h"

#include <set>
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

namespace
{
/** Inserts the new lines before index at, in one move of the lines after it. */
void insertLines (juce::StringArray& lines, int at, const juce::StringArray& newLines)
{
    lines.strings.insertArray (at, newLines.strings.begin(), newLines.size());
}

bool isTagLine (const juce::String& line, const char* openingOrClosing1, const char* openingOrClosing2)
{
    return line == openingOrClosing1 || line == openingOrClosing2;
}
} // namespace

// Lines are parsed without macro expansion, because the size found here is itself an input to
// collecting the macros.
void readFormSize (const juce::File& document, int& formWidth, int& formHeight)
{
    for (const auto& line : readDocumentLines (document))
    {
        if (line.contains ("</Velmora>"))
            break;

        if (const auto scratch = parseFormDeclaration (line); scratch.isValid())
        {
            formHeight = truncateToInt (getWidgetNumberProperty (scratch, VelmoraIds::height));
            formWidth = truncateToInt (getWidgetNumberProperty (scratch, VelmoraIds::width));
        }
    }
}

juce::String escapePlantFileText (const juce::File& file)
{
    auto lines = readDocumentLines (file);

    if (lines.size() < 2)
        return lines.joinIntoString ("\n");

    bool inCodeBlock = false;

    // Stops one line early because the body looks ahead to the next line for the closing tag. That
    // look-ahead ends the block before the closing tag line is reached, so the tag itself stays
    // unescaped.
    for (int i = 0; i < lines.size() - 1; ++i)
    {
        if (inCodeBlock)
        {
            // The ampersand goes first, or it would escape the entities added after it. For
            // example, a<"b" becomes a&lt;$quote;b$quote;, and readPlantFile turns $quote; back
            // into a quotation mark in Csound code.
            auto line = replaceAll (lines[i], "&", "&amp;");
            line = replaceAll (replaceAll (line, "<", "&lt;"), ">", "&gt;");
            lines.set (i, replaceAll (replaceAll (line, "\"", "$quote;"), "'", "&apos;"));
        }

        if (isTagLine (lines[i], "<velmoracodescript>", "<csoundcode>"))
            inCodeBlock = true;
        else if (isTagLine (lines[i + 1], "</velmoracodescript>", "</csoundcode>"))
            inCodeBlock = false;
    }

    return lines.joinIntoString ("\n");
}

int insertPlantCsoundCode (const PlantDefinition& plant, juce::StringArray& lines)
{
    const auto orchestraTag = lines.indexOf ("<CsInstruments>");

    if (orchestraTag < 0)
        return -1;

    auto code = juce::StringArray::fromLines (plant.csoundCode);
    code.add ({});
    insertLines (lines, orchestraTag + 1, code);

    return orchestraTag + 1;
}

int readPlantFile (const juce::XmlElement& root, juce::StringArray& lines, DocumentLoadContext& context)
{
    if (! root.getTagName().equalsIgnoreCase ("plant"))
        return -1;

    PlantDefinition plant;

    for (auto* element : root.getChildIterator())
    {
        const auto& tag = element->getTagName();
        const auto text = element->getAllSubText();

        if (tag == "namespace")
            plant.nameSpace = text;
        else if (tag == "name")
            plant.name = text;
        else if (tag == "velmoracode")
            plant.widgetCode.addArray (juce::StringArray::fromLines (text.replaceCharacter ('\t', ' ').trim()));
        else if (tag == "csoundcode")
            plant.csoundCode = replaceAll (text, "$quote;", "\"");
        else if (tag == "velmoracodescript")
        {
            // The script gets the plant as filled by the elements before it, so the order of
            // elements in the file matters. An error is only collected, and the plant is still
            // added.
            const auto error = runPlantScript (plant, text, context.scriptOutputLines);

            if (error.isNotEmpty())
                context.scriptErrors.add (error);
        }
    }

    const auto inserted = insertPlantCsoundCode (plant, lines);
    // The definition is kept even when the document has no orchestra tag and the result is -1.
    context.plantDefinitions.add (plant);
    return inserted;
}

bool addImports (juce::StringArray& lines, DocumentLoadContext& context)
{
    context.collectMacros (lines);

    // Nesting depth of every line: 0 for the document's own lines, one more for each import level.
    juce::Array<int> depth;
    // Must stay as long as lines: every insertion into lines needs a matching one here, or
    // depth[i] describes the wrong line.
    depth.insertMultiple (0, 0, lines.size());

    // Starts with the document itself, so a file importing the document back does not insert it
    // again.
    std::set<juce::String> importedFiles{ context.document.getFullPathName() };
    const auto folder = context.document.getParentDirectory();
    bool declaresImports = false, skipLogged = false;

    for (int i = 0; i < lines.size(); ++i)
    {
        auto line = lines[i];
        // Expands a copy, so imports can be named through macros while the document's line stays
        // as written.
        context.expandMacros (line);
        const auto scratch = parseFormDeclaration (line);

        if (! scratch.isValid())
            continue;

        const auto importFiles = getWidgetProperty (scratch, VelmoraIds::importfiles);
        const auto* entries = importFiles.getArray();

        if (entries == nullptr || entries->isEmpty())
            continue;

        declaresImports = true;

        for (const auto& entry : *entries)
        {
            const auto path = entry.toString().trim();

            if (path.isEmpty())
                continue;

            const auto file = resolveDocumentPath (path, folder);

            juce::String refusal;

            if (BoundedFile::checkFile (file, &refusal, ImportLimits::maximumFileBytes) != BoundedFile::Check::readable)
            {
                if (refusal.isNotEmpty())
                    juce::Logger::writeToLog (refusal);

                continue;
            }

            // A line at depth 15 can still import, giving its lines depth 16; a line at depth 16
            // cannot.
            if (depth[i] >= ImportLimits::maximumNesting || importedFiles.count (file.getFullPathName()) > 0 || file.getSize() > ImportLimits::maximumFileBytes)
            {
                if (! skipLogged)
                    juce::Logger::writeToLog ("Import of " + file.getFullPathName() + " skipped: imported already, nested too deeply or too large");

                skipLogged = true;
                continue;
            }

            importedFiles.insert (file.getFullPathName());

            // XML with another root also takes this branch and adds nothing, rather than being
            // inserted as text.
            if (auto xml = parseXmlText (escapePlantFileText (file)))
            {
                const auto sizeBefore = lines.size();
                const auto at = readPlantFile (*xml, lines, context);

                if (at >= 0)
                {
                    // The reader returns only the position, so the count comes from the growth: 40
                    // lines becoming 46 means 6 added.
                    const auto added = lines.size() - sizeBefore;
                    depth.insertMultiple (at, depth[i] + 1, added);

                    // Code inserted above the importing line must not make the loop visit it again.
                    if (at <= i)
                        i += added;
                }
            }
            else
            {
                auto fileLines = readDocumentLines (file);
                fileLines.add ({});
                // Each file goes directly below the importing line, so of two text files listed as
                // a, b, the lines of b end up above those of a.
                insertLines (lines, i + 1, fileLines);
                depth.insertMultiple (i + 1, depth[i] + 1, fileLines.size());
            }
        }
    }

    expandPlantBlocks (lines, context);
    return declaresImports;
}
