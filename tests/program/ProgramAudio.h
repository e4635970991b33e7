#pragma once

#include "ProgramProcess.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <memory>

namespace ProgramProcess
{
/** A JACK server of our own on the dummy driver (48 kHz, 256-frame periods), named uniquely so that
    parallel tests never meet, and what its clients record. Stopped when destroyed.
*/
class JackServer
{
public:
    /** A server at the rate with the number of playback ports (the dummy driver's default when 0). */
    explicit JackServer (const juce::File& folderToUse, int sampleRate = 48000, int playbackPorts = 0)
        : folder (folderToUse)
        , rate (sampleRate)
        , ports (playbackPorts)
    {
        const auto serverName = "velmora-" + juce::String (getpid()) + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt());
        environment.set ("JACK_DEFAULT_SERVER", serverName);
        environment.set ("JACK_NO_AUDIO_RESERVATION", "1");
        environment.set ("JACK_NO_START_SERVER", "1");
    }

    /** Starts the server; true once it lists its playback ports. JACK keeps at most eight servers on a
        machine, and other tests may hold them all for a while: then it tries again for a minute.
    */
    bool waitUntilRunning()
    {
        const auto log = folder.getChildFile ("jackd.log");
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;

        do
        {
            reclaimSlotsOfEndedServers();

            juce::StringArray arguments{ "jackd", "--no-realtime", "-n", environment["JACK_DEFAULT_SERVER"], "-d", "dummy", "-r", juce::String (rate), "-p", "256" };

            if (ports > 0)
                arguments.addArray (juce::StringArray{ "-P", juce::String (ports) });

            if (! server.start (arguments, environment, log))
                return false;

            if (waitUntil ([this]
                           { return ! server.isRunning() || listPorts().contains ("system:playback_1"); },
                           20000) &&
                server.isRunning())
                return true;

            server.stop();

            if (! log.loadFileAsString().contains ("Too many servers"))
                return false;

            juce::Thread::sleep (1000 + juce::Random::getSystemRandom().nextInt (2000));
        } while (juce::Time::getMillisecondCounter() < deadline);

        return false;
    }

    /** JACK frees a server's slot in its registry only when a server of the same name starts again,
        so the slots of servers that ended without leaving (killed tests) would stay taken for good:
        this clears the slots whose server process no longer exists.
    */
    static void reclaimSlotsOfEndedServers()
    {
        // The registry's header: magic, protocol, type, size, header length, entry length, then eight
        // slots of a process id and a 256-byte name.
        constexpr size_t headerBytes = 24, slotBytes = 264, slots = 8, registryBytes = headerBytes + slotBytes * slots;
        const int file = open ("/dev/shm/jack-shm-registry", O_RDWR);

        if (file < 0)
            return;

        if (auto* memory = static_cast<unsigned char*> (mmap (nullptr, registryBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)); memory != MAP_FAILED)
        {
            juce::uint32 headerLength = 0;
            std::memcpy (&headerLength, memory + 16, sizeof (headerLength));

            if (std::memcmp (memory, "KCAJ", 4) == 0 && headerLength == registryBytes)
            {
                for (size_t i = 0; i < slots; ++i)
                {
                    auto* slot = memory + headerBytes + slotBytes * i;
                    pid_t pid = 0;
                    std::memcpy (&pid, slot, sizeof (pid));

                    if (pid > 0 && kill (pid, 0) != 0 && errno == ESRCH)
                        std::memset (slot, 0, slotBytes);
                }
            }

            munmap (memory, registryBytes);
        }

        close (file);
    }

    juce::String listPorts() const { return runToEnd ({ "jack_lsp" }, environment, folder.getChildFile ("jack_lsp.log"), 10000); }

    /** The settings file text that makes the standalone program play through JACK. */
    static juce::String getProgramSettings()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"audioSetup\">\n"
               "    <DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"system\""
               " audioDeviceRate=\"48000\" audioDeviceBufferSize=\"256\"/>\n  </VALUE>\n</PROPERTIES>\n";
    }

    /** Records the ports for the seconds; an empty buffer when the recording failed. */
    juce::AudioBuffer<float> record (const juce::StringArray& ports, int seconds, const juce::String& name = "recording")
    {
        const auto file = folder.getChildFile (name + ".wav");
        juce::StringArray arguments{ "jack_rec", "-f", file.getFullPathName(), "-d", juce::String (seconds) };
        arguments.addArray (ports);

        ProcessGroup recorder;
        int exitCode = -1;

        if (! recorder.start (arguments, environment, folder.getChildFile (name + ".log")) || ! recorder.waitForExit (30000 + seconds * 1000, exitCode))
            return {};

        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        if (reader == nullptr)
            return {};

        juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);

        if (! reader->read (&samples, 0, samples.getNumSamples(), 0, true, true))
            return {};

        return samples;
    }

    void stop() { server.stop(); }

    const juce::File folder;
    juce::StringPairArray environment;

private:
    const int rate, ports;
    ProcessGroup server;
};
} // namespace ProgramProcess
