/*
 * Fills Csound's channels before the control periods run at set-up, so that instruments find
 * widget values, folders, time and host facts in place. initAllCsoundChannels drives this on the
 * message thread under the callback lock: widget channels from the tree, globals, reserved
 * channels and transport, then one or more control periods. writeWidgetChannels sends each widget
 * to the string or the numeric writer by its channelType. The remaining processor methods bring
 * channel changes and queued updates back to the widgets and set up the form's log file.
 */
#include "ChannelInitialisation.h"

#include "CsoundPluginProcessor.h"

#include "DocumentText.h"
#include "EngineControlPeriod.h"
#include "model/VelmoraIdentifiers.h"
#include "model/DocumentPaths.h"
#include "model/WidgetProperties.h"
#include "model/WidgetTypes.h"
#include "model/IdentifierArguments.h"

using IdentifierArguments::truncateToInt;

namespace
{
/** Every number written from a widget passes through single precision, as the widget holds it. */
double singlePrecision (const juce::var& value)
{
    // The round trip through float rounds the number: 0.1 reaches the channel as about
    // 0.100000001.
    return (double) (float) (double) value;
}

bool listsPresets (const juce::String& fileType)
{
    return fileType.contains ("preset") || fileType.contains ("snaps");
}

/** The path of the listed file that the value names, with or without its extension; the first
    path when none matches; empty when the folder lists nothing.
*/
juce::String findListedFilePath (const juce::ValueTree& widget)
{
    juce::StringArray paths, names;
    int count = 0;
    findFilesInDirectory (getWidgetStringProperty (widget, VelmoraIds::currentDir),
                          getWidgetStringProperty (widget, VelmoraIds::fileType),
                          paths, names, count);

    const auto value = getWidgetStringProperty (widget, VelmoraIds::value);

    // paths and names run in parallel. For the path "/s/kick.wav", a value of "kick.wav" matches
    // through the path's last part; otherwise the name listed at the same index decides.
    for (int k = 0; k < paths.size(); ++k)
        if (value == names[k] || value == paths[k].fromLastOccurrenceOf ("/", false, false))
            return paths[k];

    // StringArray returns an empty string for an index out of range, so an empty folder needs no
    // test here.
    return paths[0];
}

void writeStringWidgetChannel (Csound& csound, const juce::ValueTree& widget, const WidgetTypes::Traits& traits, const juce::String& channel)
{
    using WidgetTypes::ChannelKind;

    if (traits.channelKind == ChannelKind::fileName)
    {
        const auto mode = getWidgetStringProperty (widget, VelmoraIds::mode);

        if (mode == "file" || mode == "save" || mode == "directory")
            writeStringChannel (csound, channel, getWidgetStringProperty (widget, VelmoraIds::file));
    }
    else if (traits.channelKind == ChannelKind::listItem)
    {
        // The order of the branches matters: a preset list that also names a folder must stop
        // here, so that the channel gets the stored value and not a file path.
        if (listsPresets (getWidgetStringProperty (widget, VelmoraIds::fileType)))
        {
            writeStringChannel (csound, channel, getWidgetProperty (widget, VelmoraIds::value).toString());
        }
        else if (getWidgetStringProperty (widget, VelmoraIds::currentDir).isNotEmpty())
        {
            writeStringChannel (csound, channel, findListedFilePath (widget).replace ("\\", "/"));
        }
        else
        {
            const auto items = getWidgetProperty (widget, VelmoraIds::text);
            const auto* itemArray = items.getArray();

            // Only a value missing from the items leads to a write, and then of the first item:
            // with items "a" and "b", a value of "c" writes "a", while "b" leaves the channel as
            // it is.
            if (itemArray != nullptr && ! itemArray->isEmpty() && ! itemArray->contains (getWidgetProperty (widget, VelmoraIds::value)))
                writeStringChannel (csound, channel, itemArray->getFirst().toString());
        }
    }
    else if (traits.channelKind == ChannelKind::text)
    {
        writeStringChannel (csound, channel, getWidgetStringProperty (widget, VelmoraIds::text));
    }
}

void writeNumericWidgetChannels (Csound& csound, juce::ValueTree& widget, const WidgetTypes::Traits& traits, const juce::String& channel, bool firstChannelInitialisation)
{
    using WidgetTypes::ValueProperties;

    if (traits.valueProperties == ValueProperties::xyValues)
    {
        csound.SetControlChannel (getWidgetStringProperty (widget, VelmoraIds::xChannel).toRawUTF8(), singlePrecision (getWidgetProperty (widget, VelmoraIds::valueX)));
        csound.SetControlChannel (getWidgetStringProperty (widget, VelmoraIds::yChannel).toRawUTF8(), singlePrecision (getWidgetProperty (widget, VelmoraIds::valueY)));
    }
    else if (traits.valueProperties == ValueProperties::minMax)
    {
        const auto channels = getWidgetProperty (widget, VelmoraIds::channel);
        const auto* names = channels.getArray();

        // Each end of the range needs a channel of its own; unless the property holds an array of
        // exactly two names, neither end is written.
        if (names != nullptr && names->size() == 2)
        {
            csound.SetControlChannel (names->getReference (0).toString().toRawUTF8(), singlePrecision (getWidgetProperty (widget, VelmoraIds::minValue)));
            csound.SetControlChannel (names->getReference (1).toString().toRawUTF8(), singlePrecision (getWidgetProperty (widget, VelmoraIds::maxValue)));
        }
    }
    else if (traits.channelKind != WidgetTypes::ChannelKind::none)
    {
        const auto value = singlePrecision (getWidgetProperty (widget, VelmoraIds::value));
        csound.SetControlChannel (channel.toRawUTF8(), value);

        // A ValueTree refers to shared data, so this changes the caller's tree. It is limited to
        // the first initialisation, because a later one may carry a value that has since moved,
        // which must not become the default.
        if (firstChannelInitialisation && traits.keepsFirstValueAsDefault)
            setWidgetNumberProperty (widget, VelmoraIds::defaultValue, (float) value);
    }
}

juce::String escapedPath (const juce::File& folder)
{
    // Doubles each backslash, so C:\Music becomes C:\\Music; paths with forward slashes pass
    // unchanged.
    return folder.getFullPathName().replace ("\\", "\\\\");
}
} // namespace

void writeStringChannel (Csound& csound, const juce::String& name, const juce::String& text)
{
    // The engine copies the text; its interface only lacks the const.
    csoundSetStringChannel (csound.GetCsound(), name.toRawUTF8(), const_cast<char*> (text.toRawUTF8()));
}

void writeWidgetChannels (Csound& csound, juce::ValueTree widgetTree, bool firstChannelInitialisation, int& latencySetting)
{
    // Only direct children are visited, in tree order, so where two widgets write the same channel
    // the later one stands.
    for (int i = 0; i < widgetTree.getNumChildren(); ++i)
    {
        auto widget = widgetTree.getChild (i);
        const auto type = getWidgetStringProperty (widget, VelmoraIds::type);

        // A form also takes the general path below once this block is done. Without a form in the
        // tree, latencySetting keeps the caller's value.
        if (type == VelmoraTypes::form)
        {
            latencySetting = truncateToInt (getWidgetNumberProperty (widget, VelmoraIds::latency));
            csound.SetControlChannel (VelmoraChannels::SCREEN_WIDTH.toRawUTF8(), getWidgetNumberProperty (widget, VelmoraIds::width));
            csound.SetControlChannel (VelmoraChannels::SCREEN_HEIGHT.toRawUTF8(), getWidgetNumberProperty (widget, VelmoraIds::height));
        }

        const auto channel = getWidgetStringProperty (widget, VelmoraIds::channel);
        const auto& traits = WidgetTypes::getTraits (type);

        if (getWidgetStringProperty (widget, VelmoraIds::channelType) == VelmoraWords::string)
            writeStringWidgetChannel (csound, widget, traits, channel);
        else
            writeNumericWidgetChannels (csound, widget, traits, channel, firstChannelInitialisation);
    }
}

void writeReservedChannels (Csound& csound, const juce::File& workingDirectory, int ksmps)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    writeStringChannel (csound, VelmoraChannels::CSD_PATH, escapedPath (workingDirectory.getParentDirectory()));
    writeStringChannel (csound, VelmoraChannels::USER_HOME_DIRECTORY, escapedPath (home));
    writeStringChannel (csound, VelmoraChannels::USER_DESKTOP_DIRECTORY, escapedPath (juce::File::getSpecialLocation (juce::File::userDesktopDirectory)));
    writeStringChannel (csound, VelmoraChannels::USER_MUSIC_DIRECTORY, escapedPath (juce::File::getSpecialLocation (juce::File::userMusicDirectory)));
    writeStringChannel (csound, VelmoraChannels::USER_APPLICATION_DIRECTORY, escapedPath (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)));
    writeStringChannel (csound, VelmoraChannels::USER_DOCUMENTS_DIRECTORY, escapedPath (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)));
    // An empty text makes the channel exist and clears a file name left from before.
    writeStringChannel (csound, VelmoraChannels::LAST_FILE_DROPPED, {});

    // This affects the whole process: relative paths opened afterwards resolve against this
    // folder.
    workingDirectory.setAsCurrentWorkingDirectory();

    const auto now = std::time (nullptr);
    csound.SetControlChannel (VelmoraChannels::HOST_BUFFER_SIZE.toRawUTF8(), ksmps);
    csound.SetControlChannel (VelmoraChannels::HOME_FOLDER_UID.toRawUTF8(), (double) home.getFileIdentifier());
    csound.SetControlChannel (VelmoraChannels::SECONDS_SINCE_EPOCH.toRawUTF8(), (double) now);
    writeStringChannel (csound, VelmoraChannels::CURRENT_DATE_TIME, formatCtimeText (now) + "\n");

    if ((juce::SystemStats::getOperatingSystemType() & juce::SystemStats::Linux) != 0)
    {
        csound.SetControlChannel ("LINUX", 1.0);
        csound.SetControlChannel ("Linux", 1.0);
    }

    csound.SetControlChannel (VelmoraChannels::IS_A_PLUGIN.toRawUTF8(), 1.0);
}

juce::String formatCtimeText (std::time_t time)
{
    static const char* const days[]{ "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
    static const char* const months[]{ "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };

    std::tm local{};

    // localtime_r fills the local struct, where localtime would share one static buffer between
    // threads. It fails for a time whose year does not fit, and the result is then just a line
    // feed.
    if (localtime_r (&time, &local) == nullptr)
        return "\n";

    char text[64];
    // A day of 5 fills three columns as two spaces and a 5, an hour of 7 becomes 07, and tm_year
    // counts from 1900, so 99 prints 1999. The limits keep both table indexes in range.
    std::snprintf (text, sizeof (text), "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n",
                   days[juce::jlimit (0, 6, local.tm_wday)], months[juce::jlimit (0, 11, local.tm_mon)],
                   local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 1900 + local.tm_year);
    return text;
}

juce::File getLogFileForDocument (const juce::File& document)
{
    // Just the last extension goes: "a.b.csd" logs to "a.b_Log.txt". Documents that differ only in
    // extension share one log.
    return document.getSiblingFile (document.getFileNameWithoutExtension() + "_Log.txt");
}

juce::String formatAddressText (const void* address)
{
    return "0x" + juce::String::toHexString ((juce::pointer_sized_uint) address);
}

//==============================================================================
void CsoundPluginProcessor::initAllCsoundChannels (juce::ValueTree widgetTree)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The engine performs here, so the audio callback must not run meanwhile.
    const juce::ScopedLock engineLock (getCallbackLock());

    // Keeps the form's log file receiving lines after every engine set-up.
    if (fileLogger != nullptr && juce::Logger::getCurrentLogger() != fileLogger.get())
        juce::Logger::setCurrentLogger (fileLogger.get());

    juce::Logger::writeToLog ("initAllCsoundChannels (ValueTree velmoraData) ...");

    // Both early returns leave firstChannelInitialisation as it was, so the next complete run can
    // still count as the first.
    if (csound == nullptr)
    {
        juce::Logger::writeToLog ("csound not initialized");
        return;
    }

    juce::Logger::writeToLog ("csound = " + formatAddressText (csound.get()));
    juce::Logger::writeToLog ("handle = " + formatAddressText (csound->GetCsound()));

    if (compileResult != 0)
    {
        juce::Logger::writeToLog ("csound not compiled");
        return;
    }

    // These writes come before the control periods below, so the instruments' first pass already
    // reads them. At least one period is due unless the engine has finished: preCycles of 0 gives
    // one, 3 gives four.
    writeWidgetChannels (*csound, widgetTree, firstChannelInitialisation, latencySetting);
    createCsoundGlobals (widgetTree);
    writeReservedChannels (*csound, workingDirectory, ksmps);

    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            transportChannels.write (*position);

    // A performance that ended (here or in the audio callback) is not run again.
    for (int cycle = 0; cycle <= juce::jlimit (0, maximumPreCycles, preCycles) && ! engineFinished; ++cycle)
        if (performEngineControlPeriod (csound->GetCsound()) != 0)
            engineFinished = true;

    // Written after the control periods, so a value that the instruments gave these channels
    // during them does not remain.
    csound->SetControlChannel (VelmoraChannels::MOUSE_DOWN_LEFT.toRawUTF8(), 0.0);
    csound->SetControlChannel (VelmoraChannels::MOUSE_DOWN_RIGHT.toRawUTF8(), 0.0);
    csound->SetControlChannel (VelmoraChannels::MOUSE_DOWN_MIDDLE.toRawUTF8(), 0.0);

    juce::Logger::writeToLog ("initAllCsoundChannels (ValueTree velmoraData) - done");
    firstChannelInitialisation = false;
}

void CsoundPluginProcessor::handleAsyncUpdate()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (guiMode == 0)
        return;

    // Every mode that polls also applies what the opcodes queued, after the channels: otherwise
    // nothing would ever take the queue in "polling" mode.
    updateWidgetsFromChannels();
    // The hook stands after the channel values and before the queued ones, so a queued update has
    // the last word on a property that both touch.
    asyncUpdateHook();
    applyQueuedWidgetUpdates();
}

void CsoundPluginProcessor::createFileLogger (juce::File csdFileToLog)
{
    auto logger = std::make_unique<juce::FileLogger> (getLogFileForDocument (csdFileToLog), "Velmora Log..");

    // The new logger is made current before the old one goes, so no line reaches a deleted logger.
    juce::Logger::setCurrentLogger (logger.get());
    // setCurrentLogger keeps a bare pointer and takes no ownership; fileLogger owns the object,
    // and this assignment deletes the previous logger.
    fileLogger = std::move (logger);
}
