#include "VelmoraPluginProcessor.h"

#include "DocumentImports.h"
#include "DocumentText.h"
#include "PlantScript.h"
#include "WidgetSectionParser.h"
#include "model/BoundedFile.h"
#include "model/VelmoraIdentifiers.h"
#include "processor/MessageWindow.h"

DocumentLoadContext VelmoraPluginProcessor::makeLoadContext()
{
    DocumentLoadContext context (loadedCsdFile, macros, macroNames, macroStrings, plantDefinitions, scriptOutputLines);
    context.formWidth = formWidth;
    context.formHeight = formHeight;
    return context;
}

void VelmoraPluginProcessor::reportScriptErrors (const juce::StringArray& errors)
{
    scriptErrorReporter.report (errors, [this] (const juce::String& message)
                                {
            auto* editor = getActiveEditor();
            showMessageWindow (message, editor != nullptr ? &editor->getLookAndFeel() : &juce::LookAndFeel::getDefaultLookAndFeel()); });
}

void VelmoraPluginProcessor::loadCsd (juce::File file, bool shouldCreateParameters)
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::String refusal;

    // A device, a pipe or an oversized file is refused with a message and then treated as missing.
    if (BoundedFile::checkFile (file, &refusal) != BoundedFile::Check::readable)
    {
        if (refusal.isNotEmpty())
            juce::Logger::writeToLog (refusal);

        return;
    }

    // The user's document stays the loaded file also when a temporary copy is compiled: the reload
    // check watches it, and imports and relative names resolve against its folder on every load.
    loadedCsdFile = file;
    auto lines = readDocumentLines (file);
    juce::String refusedSectionText;
    const auto sectionBytes = measureWidgetSection (lines);

    // Checked before any line is parsed: widgets cost far more memory and time than their text.
    if (sectionBytes > maximumWidgetSectionBytes)
    {
        juce::Logger::writeToLog ("The widget section of " + file.getFullPathName() + " holds " + juce::String (sectionBytes) + " bytes, more than the " + juce::String (maximumWidgetSectionBytes) + " allowed; it makes no widgets");

        int end = 0;

        while (end < lines.size() && ! lines[end].equalsIgnoreCase ("</Velmora>"))
            ++end;

        // The engine compiles a copy in which the section's lines are empty but for form lines (the
        // engine set-up reads the form's settings), so neither the engine's reader, which grows its
        // buffer a little at a time, nor any later reading goes through megabytes of widget text,
        // and the orchestra keeps its line numbers.
        for (int i = 0; i < end; ++i)
            refusedSectionText << (lines[i].contains (VelmoraTypes::form) ? lines[i] : juce::String()) << "\n";

        lines.removeRange (0, end);

        formWidth = formHeight = 0;
    }
    else
    {
        readFormSize();
    }

    // Each load reads its plants afresh, so a reload expands every plant once.
    plantDefinitions.clearQuick();
    plantLineOffset = 0;

    const auto declaresImports = addImports (lines);
    parseWidgetSection (lines);

    auto fileToCompile = file;

    if (declaresImports || refusedSectionText.isNotEmpty())
    {
        const auto text = declaresImports ? replaceAll (unescapePlantText (lines.joinIntoString ("\n")), "\n", "\r\n")
                                          : refusedSectionText + lines.joinIntoString ("\n");
        const auto copy = temporaryCopy.write (text, file.getFileNameWithoutExtension() + "_temp.csd");

        if (copy == juce::File())
            juce::Logger::writeToLog ("Could not write the temporary copy of " + file.getFullPathName() + ", compiling the document itself");
        else
            fileToCompile = copy;
    }

    {
        // Held from the engine's replacement to its channels' initialisation, so the audio callback
        // never runs a new engine whose channels are not yet written.
        const juce::ScopedLock engineLock (getCallbackLock());

        if (! SetupAndCompile (fileToCompile, file.getParentDirectory(), sampleRate))
            suspendProcessing (true);

        initAllCsoundChannels (widgetTree);
    }

    // A reload makes no new parameters but points the existing ones at the rebuilt widget nodes.
    if (shouldCreateParameters)
        createParameters();
    else
        rebindPluginParameters();

    csdModificationTime = file.getLastModificationTime().toMilliseconds();
}

void VelmoraPluginProcessor::readFormSize()
{
    ::readFormSize (loadedCsdFile, formWidth, formHeight);
}

bool VelmoraPluginProcessor::addImports (juce::StringArray& lines)
{
    auto context = makeLoadContext();
    const auto declaresImports = ::addImports (lines, context);
    reportScriptErrors (context.scriptErrors);
    return declaresImports;
}

void VelmoraPluginProcessor::readPlantFile (const juce::XmlElement& plantRoot, juce::StringArray& lines)
{
    auto context = makeLoadContext();
    ::readPlantFile (plantRoot, lines, context);
    reportScriptErrors (context.scriptErrors);
}

void VelmoraPluginProcessor::runPlantScript (PlantDefinition& plant, const juce::String& script)
{
    const auto error = ::runPlantScript (plant, script, scriptOutputLines);

    if (error.isNotEmpty())
        reportScriptErrors (juce::StringArray (error));
}

void VelmoraPluginProcessor::collectMacros (const juce::StringArray& lines)
{
    ::collectMacros (lines, formWidth, formHeight, macros, macroNames, macroStrings);
}

void VelmoraPluginProcessor::expandMacros (juce::String& line)
{
    ::expandMacros (line, macros);
}

juce::File VelmoraPluginProcessor::getCsdFile() const
{
    return loadedCsdFile;
}

void VelmoraPluginProcessor::parseWidgetSection (const juce::StringArray& lines)
{
    auto context = makeLoadContext();
    applyWidgetSectionSettings (::parseWidgetSection (lines, widgetTree, context, plantLineOffset));
}

void VelmoraPluginProcessor::applyWidgetSectionSettings (const WidgetSectionSettings& settings)
{
    if (settings.formScanned)
    {
        // Font and file go together: a reload whose form names no typeface drops the old file too.
        customFont = settings.customFont;
        customTypefaceFile = settings.customTypefaceFile;
    }

    if (settings.autoUpdate)
        autoUpdate = true;

    if (settings.formParsed)
    {
        guiMode = settings.guiMode;
        guiRefreshRate = settings.guiRefreshRate;
        preCycles = settings.preCycles;
        pluginCaption = settings.pluginCaption;
    }

    if (settings.loggerRequested)
        createFileLogger (getCsdFile());
}

void VelmoraPluginProcessor::timerCallback()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (timerTick == 0 && autoUpdate)
    {
        const auto modificationTime = loadedCsdFile.getLastModificationTime().toMilliseconds();

        if (modificationTime != csdModificationTime && loadedCsdFile.existsAsFile())
        {
            csdModificationTime = modificationTime;
            loadCsd (loadedCsdFile, false);
        }
    }

    if (guiMode == 0)
        applyQueuedWidgetUpdates();

    timerTick = timerTick >= 50 ? 0 : timerTick + 1;
}
