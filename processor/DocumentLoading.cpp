#include "VelmoraPluginProcessor.h"

#include "DocumentImports.h"
#include "DocumentText.h"
#include "PlantScript.h"
#include "WidgetSectionParser.h"
#include "model/VelmoraUtilities.h"

namespace
{
DocumentLoadContext makeLoadContext (VelmoraPluginProcessor& processor)
{
    DocumentLoadContext context (processor.loadedCsdFile, processor.macros, processor.macroNames, processor.macroStrings,
                                 processor.plantDefinitions, processor.scriptOutputLines);
    context.formWidth = processor.formWidth;
    context.formHeight = processor.formHeight;
    return context;
}

/** Queues a load's script errors; they are shown after the load, with the editor's look. */
void reportScriptErrors (VelmoraPluginProcessor& processor, const juce::StringArray& errors)
{
    processor.scriptErrorReporter.report (errors, [&processor] (const juce::String& message)
                                          {
            auto* editor = processor.getActiveEditor();
            showMessageWindow (message, editor != nullptr ? &editor->getLookAndFeel() : &juce::LookAndFeel::getDefaultLookAndFeel()); });
}
} // namespace

void VelmoraPluginProcessor::loadCsd (juce::File file, bool shouldCreateParameters)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return;

    // The user's document stays the loaded file also when a temporary copy is compiled: the reload
    // check watches it, and imports and relative names resolve against its folder on every load.
    loadedCsdFile = file;
    readFormSize();

    auto lines = readDocumentLines (file);

    // Each load reads its plants afresh, so a reload expands every plant once.
    plantDefinitions.clearQuick();
    plantLineOffset = 0;

    const auto declaresImports = addImports (lines);
    parseWidgetSection (lines);

    auto fileToCompile = file;

    if (declaresImports)
    {
        const auto text = replaceAll (unescapePlantText (lines.joinIntoString ("\n")), "\n", "\r\n");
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
    auto context = makeLoadContext (*this);
    const auto declaresImports = ::addImports (lines, context);
    reportScriptErrors (*this, context.scriptErrors);
    return declaresImports;
}

void VelmoraPluginProcessor::readPlantFile (const juce::XmlElement& plantRoot, juce::StringArray& lines)
{
    auto context = makeLoadContext (*this);
    ::readPlantFile (plantRoot, lines, context);
    reportScriptErrors (*this, context.scriptErrors);
}

void VelmoraPluginProcessor::runPlantScript (PlantDefinition& plant, const juce::String& script)
{
    const auto error = ::runPlantScript (plant, script, scriptOutputLines);

    if (error.isNotEmpty())
        reportScriptErrors (*this, juce::StringArray (error));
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
    auto context = makeLoadContext (*this);
    applyWidgetSectionSettings (::parseWidgetSection (lines, widgetTree, context, plantLineOffset));
}

void VelmoraPluginProcessor::applyWidgetSectionSettings (const WidgetSectionSettings& settings)
{
    if (settings.formScanned)
    {
        customFont = settings.customFont;

        if (settings.customTypefaceFile != juce::File())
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
