/*
 * Saves an engine's channels to a JSON object and sets them again from such a file. Save::run
 * walks the channel list, leaves out the reserved names and writes control channels as numbers and
 * string channels as texts. Recall::run reads and parses the whole file before it sets a channel,
 * so a file it cannot read or parse changes none. Both get pass 1 from init and 2 from kperf; the
 * pass decides how Recall reports an error, while Save ignores it. Nothing is kept between calls,
 * so a performance entry repeats the file work on each run.
 */
#include "ChannelStateOpcodes.h"

#include "EngineChannels.h"
#include "InstrumentFiles.h"
#include "JsonText.h"

#include <set>

namespace ChannelStateOpcodes
{
using namespace OpcodeSupport;

namespace
{
    // The operating-system channel of this platform stands beside the Windows names.
    const char* const reservedChannels[] = {
        "CSOUND_GESTURES", "HOME_FOLDER_UID", "CURRENT_DATE_TIME", "SECONDS_SINCE_EPOCH", "HOST_BUFFER_SIZE", "LAST_FILE_DROPPED",
        "SECONDS_SINCE_EPOCH", "SECONDS_SINCE_EPOCH", "SECONDS_SINCE_EPOCH", "USER_APPLICATION_DATA_DIRECTORY", "USER_DESKTOP_DIRECTORY",
        "USER_DOCUMENTS_DIRECTORY", "USER_HOME_DIRECTORY", "USER_MUSIC_DIRECTORY", "MACOS", "WINDOWS", "Windows", "WINDOWSWindws", "Mac",
        "Macos", "FLStudio", "AbletonLive", "Logic", "LMMS", "Ardour", "Cubase", "Sonar", "Nuendo", "Reaper", "Wavelab", "Mainstage",
        "Garageband", "Samplitude", "Renoise", "StudioOne", "Bitwig", "Tracktion", "AdobeAudition", "IS_A_PLUGIN", "CSD_PATH",
        "CURRENT_WIDGET", "HOST_BPM", "HOST_PPQ_POS", "IS_EDITOR_OPEN", "IS_PLAYING", "IS_RECORDING", "MAC", "MOUSE_DOWN_LEFT",
        "MOUSE_DOWN_MIDDLE", "MOUSE_DOWN_RIGHT", "MOUSE_X", "MOUSE_Y", "SCREEN_HEIGHT", "SCREEN_WIDTH", "TIME_IN_SAMPLES",
        "TIME_IN_SECONDS", "TIME_SIG_DENOM", "TIME_SIG_NUM", "LINUX", "Linux"
    };

    /** Each pair of consecutive backslashes becomes one "/", as paths written on Windows need. */
    std::string withDoubledBackslashesAsSlashes (std::string text)
    {
        // The search resumes one past the new slash, so a run of backslashes is taken two at a
        // time: four become "//", and three become a slash and one backslash.
        for (auto found = text.find ("\\\\"); found != std::string::npos; found = text.find ("\\\\", found + 1))
            text.replace (found, 2, "/");

        return text;
    }

    void report (csnd::Csound* csound, OPDS* opcode, int pass, const std::string& text)
    {
        // An error raised during performance goes through a separate engine call, which also needs
        // the opcode's record.
        if (pass == 2)
            csound->perf_error (text, opcode);
        else
            csound->init_error (text);
    }
} // namespace

bool isReservedChannel (const std::string& name)
{
    // The comparison is exact and case-sensitive, so "MAC", "Mac" and "Macos" each need an entry
    // of their own.
    for (const auto* reserved : reservedChannels)
        if (name == reserved)
            return true;

    return false;
}

//==============================================================================
int Save::run (int)
{
    const std::string fileName (textOf (inargs.str_data (0)));

    if (fileName.empty())
    {
        csound->message ("channelSaveState - Filename is empty\n");
        return NOTOK;
    }

    auto* engine = engineOf (csound);
    // Stays JSON null when no channel qualifies. Recall accepts such a document, since it walks
    // members only when it finds an object.
    nlohmann::json state;

    for (const auto& channel : EngineChannels::listChannels (engine))
    {
        if (isReservedChannel (channel.name))
            continue;

        if (! channel.isString)
        {
            if (auto* storage = controlChannel (csound, channel.name.c_str(), CSOUND_OUTPUT_CHANNEL))
                state[channel.name] = (double) *storage;

            continue;
        }

        // Starts without storage. Whatever readStringChannel leaves in data is freed at the end of
        // this round, whether or not the read succeeded.
        STRINGDAT text{};
        if (readStringChannel (csound, channel.name.c_str(), text))
            state[channel.name] = withDoubledBackslashesAsSlashes (textOf (text));

        if (text.data != nullptr)
            engine->Free (engine, text.data);
    }

    const auto file = InstrumentFiles::resolve (juce::String::fromUTF8 (withDoubledBackslashesAsSlashes (fileName).c_str()));
    outargs[0] = InstrumentFiles::replaceFile (file, JsonText::write (state, 4) + "\n") ? 1.0 : 0.0;
    return OK;
}

template <bool withSkipList>
int Recall<withSkipList>::run (int pass)
{
    const std::string fileName (textOf (inargs.str_data (0)));
    std::set<std::string> skipped;

    // Argument 1 is an array of names only in this form. In the other it is a number, which must
    // not be cast to an array.
    if constexpr (withSkipList)
    {
        auto* names = reinterpret_cast<ARRAYDAT*> (inargs.data (1));
        for (int i = 0; i < elementCount (names); ++i)
            skipped.insert (textOf (stringElements (names)[i]));
    }

    std::string bytes;
    juce::String reason;
    // An empty name never reaches the disk and passes both file reports below, so the parser gets
    // empty bytes.
    const auto result = fileName.empty() ? InstrumentFiles::ReadResult::cannotOpen
                                         : InstrumentFiles::readFile (InstrumentFiles::resolve (juce::String::fromUTF8 (fileName.c_str())), bytes, reason);

    if (result == InstrumentFiles::ReadResult::refused)
    {
        report (csound, this, pass, quotedForMessage ("Unable to read file:\n" + fileName + "\n" + reason.toStdString()));
        outargs[0] = 0.0;
        return OK;
    }

    if (result == InstrumentFiles::ReadResult::cannotOpen && ! fileName.empty())
    {
        report (csound, this, pass, quotedForMessage ("Unable to open file:\n" + fileName) + "\nPlease make sure you have the correct filenanme and extension\n");
        outargs[0] = 0.0;
        return OK;
    }

    nlohmann::json document;

    if (! JsonText::parse (bytes, document))
    {
        report (csound, this, pass, "Found invalid JSON data in " + quotedForMessage (fileName) + (pass == 2 ? "\n" : ""));
        return OK;
    }

    if (document.is_object())
    {
        auto* engine = engineOf (csound);

        for (const auto& member : document.items())
        {
            const auto& name = member.key();
            const auto& value = member.value();

            if (skipped.count (name) != 0)
                continue;

            // Save stores control values as doubles, so floating-point members are the ones set
            // here. An integer, a boolean, null, a nested value, or a text whose channel is not a
            // string channel fits neither branch and leaves its channel as it was.
            if (value.is_number_float())
            {
                if (auto* storage = controlChannel (csound, name.c_str(), CSOUND_OUTPUT_CHANNEL))
                    *storage = value.get<double>();
            }
            else if (value.is_string() && isStringChannel (csound, name.c_str()))
            {
                const auto text = value.get<std::string>();
                EngineChannels::setStringChannel (engine, name.c_str(), text.c_str());
            }
        }
    }

    outargs[0] = 1.0;
    return OK;
}

// The body of run is visible only in this source file, so both forms the registration table names
// must be instantiated here for the program to link.
template struct Recall<false>;
template struct Recall<true>;
} // namespace ChannelStateOpcodes
