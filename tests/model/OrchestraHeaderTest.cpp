#include "model/OrchestraHeader.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
juce::String orchestra (const juce::String& instrumentsSection)
{
    return "<CsoundSynthesizer>\n<CsOptions>\n-n -d\n</CsOptions>\n<CsInstruments>\n" + instrumentsSection + "\ninstr 1\nasig oscili 0.2, 440\nouts asig, asig\nendin\n</CsInstruments>\n"
                                                                                                             "<CsScore>\ni1 0 1\n</CsScore>\n</CsoundSynthesizer>\n";
}

const juce::String typicalHeader = orchestra ("; header of the instrument\n"
                                              "sr = 48000 ; sample rate\n"
                                              "ksmps = 32 ; control period\n"
                                              "nchnls_i = 4\n"
                                              "nchnls = 2\n"
                                              "0dbfs = 1\n");
} // namespace

TEST (OrchestraHeaderValue, ReadsEveryValueOfARealHeader)
{
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "sr"), 48000);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "ksmps"), 32);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "nchnls_i"), 4);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, "nchnls"), 2);
}

TEST (OrchestraHeaderValue, NameMustBeTheWholeTextBeforeTheEquals)
{
    // nchnls_i comes first; its "=" must not be read as the output channel count.
    const auto header = orchestra ("nchnls_i = 4\nnchnls = 2\n");
    EXPECT_EQ (getOrchestraHeaderValue (header, "nchnls"), 2);
    EXPECT_EQ (getOrchestraHeaderValue (header, "nchnls_i"), 4);

    // Without an nchnls line of its own the default holds, whatever nchnls_i says.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("nchnls_i = 4\n"), "nchnls"), 2);

    // The name standing after the "=" (in an assignment) is no header line either.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("giRate = sr\n"), "sr"), -1);
}

TEST (OrchestraHeaderValue, ValueForms)
{
    struct Case
    {
        const char* section;
        const char* name;
        int expected;
    };

    const Case cases[] = {
        { "ksmps = 32 ; comment", "ksmps", 32 },
        { "sr=48000", "sr", 48000 },
        { "sr = 44100.5", "sr", 44100 },
        { "sr = $RATE", "sr", 0 },
        { "\tksmps\t=\t16", "ksmps", 16 },
        { "   nchnls   =   6   ", "nchnls", 6 },
        { "nchnls = -1", "nchnls", -1 },
        { "sr = 99999999999999", "sr", INT_MAX },
        { "; nchnls = 8", "nchnls", 2 },
        { "Nchnls = 8", "nchnls", 2 },
        { "sr = 44100\nsr = 96000", "sr", 44100 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (getOrchestraHeaderValue (orchestra (c.section), c.name), c.expected) << c.section;
}

TEST (OrchestraHeaderValue, DefaultsWithoutTheMarkerLine)
{
    const juce::String noMarker = "sr = 48000\nnchnls = 4\n";
    EXPECT_EQ (getOrchestraHeaderValue (noMarker, "nchnls"), 2);
    EXPECT_EQ (getOrchestraHeaderValue (noMarker, "sr"), -1);

    // Text other than whitespace beside the marker hides it.
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments> ; orchestra\nnchnls = 4\n", "nchnls"), 2);
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\nnchnls = 4\n", "nchnls"), 4);

    EXPECT_EQ (getOrchestraHeaderValue ({}, "ksmps"), -1);
    EXPECT_EQ (getOrchestraHeaderValue (typicalHeader, {}), -1);
}

// The engine reads the orchestra from a tag line with whitespace around the tag, so the header is read there too.
TEST (OrchestraHeaderValue, MarkerLineMayBeSurroundedByWhitespace)
{
    for (const auto* tagLine : { "  <CsInstruments>", "\t<CsInstruments>", "<CsInstruments>  ", " \t <CsInstruments>\t " })
    {
        const auto text = "<CsoundSynthesizer>\n" + juce::String (tagLine) + "\nsr = 48000\nksmps = 16\nnchnls = 4\n</CsInstruments>\n";
        EXPECT_EQ (getOrchestraHeaderValue (text, "nchnls"), 4) << tagLine;
        EXPECT_EQ (getOrchestraHeaderValue (text, "sr"), 48000) << tagLine;
        EXPECT_EQ (getOrchestraHeaderValue (text, "ksmps"), 16) << tagLine;
    }
}

TEST (OrchestraHeaderValue, LineEndings)
{
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\r\nsr = 48000\r\nksmps = 16\r\n", "ksmps"), 16);
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\rsr = 48000\rksmps = 16\r", "ksmps"), 16);
    EXPECT_EQ (getOrchestraHeaderValue ("<CsInstruments>\rsr = 48000\rksmps = 16\r", "sr"), 48000);
}

TEST (OrchestraHeaderValue, BlockComments)
{
    // A commented-out header line is not read.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("/*\nksmps = 16\n*/\nksmps = 64"), "ksmps"), 64);

    // A comment spanning the line break joins the lines: ksmps now stands after sr's "=".
    const auto joined = orchestra ("sr = 44100 /* old rate\n*/ ksmps = 64");
    EXPECT_EQ (getOrchestraHeaderValue (joined, "ksmps"), -1);
    EXPECT_EQ (getOrchestraHeaderValue (joined, "sr"), 44100);

    // A stray closer in a line comment is dropped and the later comment is still stripped.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("; stray */ here\n/*\nksmps = 16\n*/\nksmps = 64"), "ksmps"), 64);

    // An opener that is never closed stays in the text and hides nothing.
    EXPECT_EQ (getOrchestraHeaderValue (orchestra ("ksmps = 10\n/* never closed"), "ksmps"), 10);

    // Comments before the marker go as well, even when they hold the marker itself.
    EXPECT_EQ (getOrchestraHeaderValue ("/*\n<CsInstruments>\nnchnls = 8\n*/\n<CsInstruments>\nnchnls = 3\n", "nchnls"), 3);
}

TEST (OrchestraHeaderValue, DocumentWithThousandsOfCommentsStaysFastAndCorrect)
{
    juce::String section;

    for (int i = 0; i < 5000; ++i)
        section << "/* voice " << i << " */ giVoice" << i << " init " << i << "\n";

    section << "/*\nnchnls = 8\n*/\nnchnls = 6\n";

    // Stray closers by the hundred thousand, and an opener that is never closed at the end.
    const auto strays = "<CsInstruments>\n" + juce::String::repeatedString ("*/", 100000) + "\nnchnls = 5\n/* open";

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_EQ (getOrchestraHeaderValue (orchestra (section), "nchnls"), 6);
    EXPECT_EQ (getOrchestraHeaderValue (strays, "nchnls"), 5);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
}

TEST (OrchestraHeaderValue, ScrambledDocumentsGiveAValueOrTheDefault)
{
    // Fragments that the reader treats specially, shuffled into many malformed documents.
    const juce::StringArray fragments{ "/*", "*/", "/", "*", ";", "=", "\n", "\r", "\r\n", "\t", " ", "nchnls", "nchnls_i",
                                       "<CsInstruments>", "4", "-7", "99999999999", ".5", "x", "$M" };
    juce::Random random (20261221);

    for (int document = 0; document < 3000; ++document)
    {
        juce::String text;

        for (int i = random.nextInt (60); --i >= 0;)
            text << fragments[random.nextInt (fragments.size())];

        const auto value = getOrchestraHeaderValue (text, "nchnls");

        if (! text.contains ("<CsInstruments>"))
            EXPECT_EQ (value, 2) << text;
    }
}
