#include "ProgramRun.h"

#include <algorithm>
#include <csignal>
#include <iterator>
#include <functional>
#include <sys/stat.h>

using namespace ProgramProcess;

namespace
{
juce::String documentWith (const juce::String& widgets, const juce::String& orchestra, const juce::String& score = "i 1 0 3600")
{
    return "<Velmora>\nform size(400, 300), caption(\"Hostile\")\n" + widgets + "\n</Velmora>\n<CsoundSynthesizer>\n<CsOptions>\n-n -d -m0\n"
                                                                                "</CsOptions>\n<CsInstruments>\nksmps = 32\n0dbfs = 1\n" +
           orchestra + "\ninstr 1\n  outs a(0), a(0)\nendin\n</CsInstruments>\n<CsScore>\n" + score + "\n</CsScore>\n</CsoundSynthesizer>\n";
}

/** How one hostile document is put in place of the program's document. */
struct HostileDocument
{
    const char* name;
    std::function<bool (const juce::File& document)> make;
};

bool writeText (const juce::File& document, const juce::String& text)
{
    return document.replaceWithText (text);
}

const HostileDocument hostileDocuments[]{
    { "DevZero", [] (const juce::File& d)
      { return symlink ("/dev/zero", d.getFullPathName().toRawUTF8()) == 0; } },
    { "NamedPipe", [] (const juce::File& d)
      { return mkfifo (d.getFullPathName().toRawUTF8(), 0600) == 0; } },
    { "IncludeOfDevZero", [] (const juce::File& d)
      { return writeText (d, documentWith ({}, "nchnls = 2\n#include \"/dev/zero\"\n")); } },
    { "HundredThousandChannels", [] (const juce::File& d)
      { return writeText (d, documentWith ({}, "nchnls = 100000\n")); } },
    { "EndsWithExitnow", [] (const juce::File& d)
      { return writeText (d, documentWith ({}, "nchnls = 2\ninstr 2\n  exitnow\nendin\n", "i 1 0 3600\ni 2 0.5 1")); } },
    { "ExtremeBounds", [] (const juce::File& d)
      { return writeText (d, documentWith ("rslider bounds(-2147483648, 1e300, 99999999999, -5), channel(\"a\"), range(1e308, -1e308, 1e308)\n"
                                           "hslider bounds(nan, inf, 1e30, 1e30), channel(\"b\")",
                                           "nchnls = 2\n")
                                 .replace ("form size(400, 300)", "form size(99999999, 99999999)")); } },
    { "TwentyMegabyteWidgetSection", [] (const juce::File& d)
      { return writeText (d, documentWith (juce::String::repeatedString ("rslider bounds(10, 10, 60, 60), channel(\"gain\"), range(0, 1, 0.5), text(\"label\")\n", 240000),
                                           "nchnls = 2\n")); } },
    { "TenThousandWidgets", [] (const juce::File& d)
      {
          juce::String widgets;
          for (int i = 0; i < 10000; ++i)
              widgets << "rslider bounds(" << (i % 40) * 10 << ", " << (i / 40) % 30 * 10 << ", 10, 10), channel(\"w" << i << "\"), range(0, 1, 0.5)\n";
          return writeText (d, documentWith (widgets, "nchnls = 2\n"));
      } },
    { "RandomBytesInTheWidgetSection", [] (const juce::File& d)
      {
          juce::Random random (11);
          juce::MemoryOutputStream bytes;
          for (int i = 0; i < 200000; ++i)
              bytes.writeByte ((char) random.nextInt (256));
          return writeText (d, documentWith (bytes.toString(), "nchnls = 2\n")) || d.replaceWithData (bytes.getData(), bytes.getDataSize());
      } },
};
} // namespace

class ProgramHostileDocuments : public ::testing::TestWithParam<HostileDocument>
{
};

// Whatever stands in place of its document, the program either keeps running with its window, within
// 1 GiB, or ends by itself with a message; it never crashes or hangs, and SIGTERM then ends it with 0.
TEST_P (ProgramHostileDocuments, ProgramStaysUpAndQuitsOnSigterm)
{
    const auto& hostile = GetParam();

    // Ten thousand widgets measure the plain build; instrumented, they take minutes and say nothing more.
    if (sanitizerSlowdown > 1 && juce::String (hostile.name) == "TenThousandWidgets")
        GTEST_SKIP() << "scale case, run by the plain build";

    ProgramRun run (juce::String ("VelmoraHostile") + hostile.name);
    ASSERT_TRUE (hostile.make (run.getDocument())) << hostile.name;
    ASSERT_TRUE (run.start());

    // An instrumented build parses and draws the largest documents several times slower.
    const bool windowShown = run.waitForWindow (30000 * sanitizerSlowdown);

    if (! windowShown)
    {
        int exitCode = -1;
        ASSERT_TRUE (run.program.waitForExit (1000, exitCode)) << "neither a window nor an end: hung\n"
                                                               << run.getLog();
        EXPECT_TRUE (exitCode == 0 || exitCode == 1) << "ended by a crash (" << exitCode << ")\n"
                                                     << run.getLog();
        EXPECT_TRUE (run.getLog().isNotEmpty()) << "ended without a message";
        return;
    }

    juce::Thread::sleep (1500); // the performance runs (and an exitnow ends it)
    ASSERT_TRUE (run.program.isRunning()) << run.getLog();
    EXPECT_LT (run.getResidentBytes(), (juce::int64) 1 << 30) << run.getLog();

    ASSERT_TRUE (run.program.sendSignal (SIGTERM));
    int exitCode = -1;
    // Ten thousand widgets take their time to be saved and taken down on a busy machine; the two
    // seconds of an ordinary quit are the signal test's.
    ASSERT_TRUE (run.program.waitForExit (10000 * sanitizerSlowdown, exitCode)) << "still running 10 s after SIGTERM\n"
                                                                                << run.getLog();
    EXPECT_EQ (exitCode, 0) << run.getLog();
}

INSTANTIATE_TEST_SUITE_P (Documents, ProgramHostileDocuments, ::testing::ValuesIn (hostileDocuments),
                          [] (const auto& info)
                          { return std::string (info.param.name); });

// A settings file that is a pipe would hang JUCE's own reading of it: the program leaves it alone.
TEST (ProgramHostileSettings, APipeInPlaceOfTheSettingsFileIsLeftAlone)
{
    ProgramRun run ("VelmoraHostileSettings");
    ASSERT_TRUE (run.getDocument().replaceWithText (documentWith ({}, "nchnls = 2\n")));
    ASSERT_EQ (mkfifo (run.getSettingsFile().getFullPathName().toRawUTF8(), 0600), 0);
    ASSERT_TRUE (run.start());
    ASSERT_TRUE (run.waitForWindow (30000)) << run.getLog();

    ASSERT_TRUE (run.program.sendSignal (SIGTERM));
    int exitCode = -1;
    ASSERT_TRUE (run.program.waitForExit (2000, exitCode)) << run.getLog();
    EXPECT_EQ (exitCode, 0) << run.getLog();
    EXPECT_TRUE (run.getLog().contains ("the settings are neither read nor saved")) << run.getLog();
}

// Ten thousand widgets are no reason to keep the user waiting: the window is up within two seconds.
TEST (ProgramScale, TenThousandWidgetsOpenTheirWindowWithinTwoSeconds)
{
    if (sanitizerSlowdown > 1)
        GTEST_SKIP() << "timed in the plain build";

    const auto* tenThousand = std::find_if (std::begin (hostileDocuments), std::end (hostileDocuments), [] (const HostileDocument& hostile)
                                            { return juce::String (hostile.name) == "TenThousandWidgets"; });
    ASSERT_NE (tenThousand, std::end (hostileDocuments));

    ProgramRun run ("VelmoraTenThousandWidgets");
    ASSERT_TRUE (tenThousand->make (run.getDocument()));
    ASSERT_TRUE (run.start());
    const auto started = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (run.waitForWindow (30000)) << run.getLog();
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - started;
    EXPECT_LT (elapsedMs, 2000.0) << "the window took " << elapsedMs << " ms\n"
                                  << run.getLog();

    ASSERT_TRUE (run.program.sendSignal (SIGTERM));
    int exitCode = -1;
    ASSERT_TRUE (run.program.waitForExit (10000, exitCode)) << run.getLog();
    EXPECT_EQ (exitCode, 0) << run.getLog();
}
