/*
 * Checks that enciphered orchestra and score blocks inside a Csound document are found, deciphered
 * and compiled. encipher turns known plain text into a payload, document or makeCsd sets it
 * between the marker lines, and the code under test has to give the plain text back, so the
 * helper's byte order, padding and base-64 form must match the reader's. Earlier tests call the
 * payload and block functions directly, later ones go through the key lookup and a whole
 * processor. The key lookup depends on process-wide environment variables, which ScopedVariable
 * sets and puts back.
 */
#include "ProcessorTestHelpers.h"

#include "processor/EncipheredBlocks.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sys/stat.h>

#include <cstdlib>

namespace
{
const std::string throwAwayKey = "0123456789abcdef";

// Writes the lowest byte first whatever the machine's own byte order: 0x11223344 becomes 44 33 22
// 11. getWord is the exact inverse.
void putWord (unsigned char* bytes, juce::uint32 word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = (unsigned char) (word >> (8 * i));
}

juce::uint32 getWord (const unsigned char* bytes)
{
    // Each byte is widened to 32 unsigned bits before its shift; as a plain int, a top byte of
    // 0x80 or more would be shifted into the sign bit.
    return (juce::uint32) bytes[0] | ((juce::uint32) bytes[1] << 8) | ((juce::uint32) bytes[2] << 16) | ((juce::uint32) bytes[3] << 24);
}

/** The payload text for plain bytes: padded (1 to 8 bytes holding their count), enciphered in
    8-byte blocks of little-endian words, written in juce::MemoryBlock's base-64 form.
*/
std::string encipher (const std::string& plain, const std::string& key, bool pad = true)
{
    std::string bytes = plain;

    if (pad)
    {
        // A length that is already a multiple of 8 still gets a whole block: 16 % 8 is 0, so eight
        // bytes of value 8 follow. The last byte is thus a count for every length; 13 bytes get
        // three bytes of 3.
        const auto padding = 8 - bytes.size() % 8;
        bytes.append (padding, (char) padding);
    }

    const juce::BlowFish cipher (key.data(), (int) key.size());
    juce::MemoryBlock block (bytes.data(), bytes.size());
    auto* data = static_cast<unsigned char*> (block.getData());

    // A tail shorter than 8 bytes would stay plain, so callers that pass pad = false must bring a
    // multiple of 8 bytes.
    for (size_t i = 0; i + 8 <= block.getSize(); i += 8)
    {
        // Both halves are loaded before the call because encrypt changes the two words in place.
        auto left = getWord (data + i), right = getWord (data + i + 4);
        cipher.encrypt (left, right);
        putWord (data + i, left);
        putWord (data + i + 4, right);
    }

    // JUCE's form is the byte count in decimal, a dot, then the characters, so 16 bytes give "16."
    // and 22 characters.
    return block.toBase64Encoding().toStdString();
}

// An empty payload leaves out its whole block, markers included; that is how the tests get a
// document with only one of the two.
std::string document (const std::string& orchestraPayload, const std::string& scorePayload = {})
{
    std::string text = "<CsoundSynthesizer>\n<CsInstruments>\n";

    if (! orchestraPayload.empty())
        text += "/* Encrypted orc\n" + orchestraPayload + "\nEnd of encrypted orc */\n";

    if (! scorePayload.empty())
        text += "/* Encrypted sco\n" + scorePayload + "\nEnd of encrypted sco */\n";

    return text + "</CsInstruments>\n</CsoundSynthesizer>\n";
}

std::string decipher (const std::string& payload, const std::string& key = throwAwayKey)
{
    std::string bytes;
    // An ASSERT cannot be used in a function that returns a value, so after a failure the test
    // goes on with whatever bytes holds.
    EXPECT_TRUE (EncipheredBlocks::decipherPayload (payload, key, bytes)) << payload;
    return bytes;
}

/** Sets an environment variable for the test's life. */
struct ScopedVariable
{
    ScopedVariable (const char* nameToSet, const juce::String& value)
        : name (nameToSet)
    {
        // The old value is copied into a juce::String before setenv runs, since the pointer from
        // getenv may not survive the change.
        if (const auto* old = std::getenv (name))
            previous = old, hadValue = true;

        setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedVariable()
    {
        // A variable that did not exist before is removed, not left behind as an empty one.
        if (hadValue)
            setenv (name, previous.toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    // Only the pointer is kept, so the name must outlive this object; string literals and
    // keyVariableName do.
    const char* name;
    juce::String previous;
    bool hadValue = false;
};
} // namespace

TEST (EncipheredBlocks, PayloadsDecipherWithTheirPaddingDropped)
{
    // Padding of 1 (7 bytes) and a whole block of 8 (16 bytes).
    for (const std::string plain : { "instr 1", "0123456789abcdef", "instr 2\n chnset 42, \"x\"\nendin\n" })
        EXPECT_EQ (decipher (encipher (plain, throwAwayKey)), plain);

    // A payload spread over several lines decodes as if it were one line.
    auto payload = encipher ("instr 3\nendin\n", throwAwayKey);
    // Works from the back so that an insertion never moves a position still to come, and stops
    // before the dot so that the count stays in one piece. Here the payload has 25 characters and
    // the breaks go in at 20, 13 and 6.
    for (int i = (int) payload.size() - 5; i > (int) payload.find ('.') + 1; i -= 7)
        payload.insert ((size_t) i, "\n   ");
    EXPECT_EQ (decipher (payload), "instr 3\nendin\n");

    // Data whose last byte is 0 or above 8 is returned whole.
    EXPECT_EQ (decipher (encipher (std::string ("abcdefg\0", 8), throwAwayKey, false)), std::string ("abcdefg\0", 8));
    // The letter z has the code 122, which cannot be a padding count, so no byte is dropped.
    EXPECT_EQ (decipher (encipher ("abcdefgz", throwAwayKey, false)), "abcdefgz");

    // 13 bytes are no whole number of blocks: returned undeciphered.
    const juce::MemoryBlock thirteen ("thirteen byte", 13);
    // These bytes were never enciphered, so getting them back unchanged shows that only the
    // base-64 step was applied.
    EXPECT_EQ (decipher (thirteen.toBase64Encoding().toStdString()), "thirteen byte");
}

TEST (EncipheredBlocks, DamagedPayloadsAndWrongKeysNeverCrash)
{
    const auto payload = encipher ("instr 1\nendin\n", throwAwayKey);
    std::string bytes;

    // A wrong key gives bytes, not the text.
    EXPECT_NE (decipher (payload, "fedcba9876543210"), "instr 1\nendin\n");

    // A count the characters cannot fill, a negative or absurd count, no count: unreadable.
    for (const std::string damaged : { std::string ("999999999.AAAA"), std::string ("-5.AAAA"), std::string ("99999999999999999999.A"),
                                       std::string ("AAAA"), std::string ("") })
    {
        // bytes is still empty from its declaration, so the next check shows that a failed call
        // puts nothing into it.
        EXPECT_FALSE (EncipheredBlocks::decipherPayload (damaged, throwAwayKey, bytes)) << damaged;
        EXPECT_TRUE (bytes.empty());
    }

    // A truncated payload leaves its missing bytes zero: it deciphers to nonsense, not to the text.
    const auto cut = payload.substr (0, payload.size() - 6);
    // The cut leaves "16." and 16 characters, which hold 12 of the 16 bytes. The first block is
    // intact, but the second has a zero right-hand word, and that spoils all eight of its bytes.
    ASSERT_TRUE (EncipheredBlocks::decipherPayload (cut, throwAwayKey, bytes));
    EXPECT_NE (bytes, "instr 1\nendin\n");
}

TEST (EncipheredBlocks, ScoreBlockNeedsTheOrchestraMarker)
{
    const auto orc = encipher ("instr 1\nendin\n", throwAwayKey);
    const auto sco = encipher ("i 1 0 1\n", throwAwayKey);
    TemporaryFolder folder;

    const auto both = folder.write ("both.csd", document (orc, sco));
    EXPECT_EQ (EncipheredBlocks::getDecryptedBlock (both, "orc", throwAwayKey), "instr 1\nendin\n");
    EXPECT_EQ (EncipheredBlocks::getDecryptedBlock (both, "sco", throwAwayKey), "i 1 0 1\n");

    const auto scoreOnly = folder.write ("score.csd", document ({}, sco));
    // The score block itself is well formed here. The empty result is the same as for an absent
    // block or a missing file below, so a caller cannot tell these cases apart.
    EXPECT_EQ (EncipheredBlocks::getDecryptedBlock (scoreOnly, "sco", throwAwayKey), "");

    const auto orchestraOnly = folder.write ("orc.csd", document (orc));
    EXPECT_EQ (EncipheredBlocks::getDecryptedBlock (orchestraOnly, "sco", throwAwayKey), "");
    EXPECT_EQ (EncipheredBlocks::getDecryptedBlock (folder.folder.getChildFile ("missing.csd"), "orc", throwAwayKey), "");
}

TEST (EncipheredBlocks, KeyComesFromTheEnvironmentOrAPrivateFile)
{
    TemporaryFolder folder;
    // Points the key file's folder into the temporary one, so a real key file of the user is
    // neither read nor overwritten.
    const ScopedVariable config ("XDG_CONFIG_HOME", folder.folder.getFullPathName());
    // The variable wins over the file, so it has to be absent while the file cases are tried.
    unsetenv (EncipheredBlocks::keyVariableName);
    juce::String problem;

    EXPECT_EQ (EncipheredBlocks::findKey (problem), "");
    EXPECT_TRUE (problem.contains ("no key is set")) << problem;

    const auto keyFile = EncipheredBlocks::getKeyFile();
    ASSERT_EQ (keyFile, folder.folder.getChildFile ("Velmora/block.key"));
    ASSERT_TRUE (keyFile.getParentDirectory().createDirectory());
    // The line break is written on purpose: the key found further down is expected without it.
    ASSERT_TRUE (keyFile.replaceWithText (juce::String (throwAwayKey) + "\n"));

    chmod (keyFile.getFullPathName().toRawUTF8(), 0644);
    // Cleared so that the message checked next comes from this call and not from the one before.
    problem = {};
    EXPECT_EQ (EncipheredBlocks::findKey (problem), "") << "a key others can read is refused";
    EXPECT_TRUE (problem.contains ("chmod 600")) << problem;
    EXPECT_FALSE (problem.contains (throwAwayKey)) << "the key is never shown";

    // The file's content is untouched, so the permissions alone decide between refusal and
    // acceptance.
    chmod (keyFile.getFullPathName().toRawUTF8(), 0600);
    EXPECT_EQ (EncipheredBlocks::findKey (problem), throwAwayKey);

    // The readable key file is still in place, which makes this a test of precedence.
    const ScopedVariable fromEnvironment (EncipheredBlocks::keyVariableName, "environmentKey!!");
    EXPECT_EQ (EncipheredBlocks::findKey (problem), "environmentKey!!");
}

TEST (EncipheredBlocks, CompiledAfterTheDocumentWithTheUsersKey)
{
    TemporaryFolder folder;
    const auto orchestra = encipher ("instr 2\n chnset 42, \"fromBlock\"\nendin\n", throwAwayKey);
    const auto score = encipher ("i 2 0 1\n", throwAwayKey);
    // The plain part defines only an empty instr 1. Instr 2 and the event that starts it exist
    // only in the blocks, so the channel reaches 42 only if both were deciphered and used.
    auto text = makeCsd ("ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin\n/* Encrypted orc\n" + juce::String (orchestra) + "\nEnd of encrypted orc */\n"
                                                                                                                              "/* Encrypted sco\n" +
                         juce::String (score) + "\nEnd of encrypted sco */\n");
    const auto file = folder.write ("Enciphered.csd", text);
    const ScopedVariable config ("XDG_CONFIG_HOME", folder.folder.getFullPathName());

    {
        const ScopedVariable key (EncipheredBlocks::keyVariableName, juce::String (throwAwayKey));
        TestCsoundProcessor processor (file);
        ASSERT_TRUE (processor.compile());
        // The channel is set when the score starts instr 2, so compiling without rendering would
        // leave it at 0.
        renderInBlocks (processor, 1024, 256);
        EXPECT_EQ (processor.getCsound()->GetControlChannel ("fromBlock"), 42.0);
    }

    auto messagesOf = [] (TestCsoundProcessor& processor)
    {
        juce::String all;
        auto& engine = *processor.getCsound();
        // Drains the queue, so a second call returns only newer messages. The text is copied
        // before the pop, which releases it.
        while (engine.GetMessageCnt() > 0)
        {
            all << engine.GetFirstMessage();
            engine.PopFirstMessage();
        }
        return all;
    };

    {
        const ScopedVariable key (EncipheredBlocks::keyVariableName, "a wrong key");
        TestCsoundProcessor processor (file);
        ASSERT_TRUE (processor.compile()) << "the document's own compile stays in force";
        renderInBlocks (processor, 1024, 256);
        EXPECT_EQ (processor.getCsound()->GetControlChannel ("fromBlock"), 0.0);
        EXPECT_TRUE (messagesOf (processor).contains ("do not decipher to text"));
    }

    {
        // The scopes above put back any value the process started with, so it must be removed
        // here. The redirected folder holds no key file either, which leaves no source for a key.
        unsetenv (EncipheredBlocks::keyVariableName);
        TestCsoundProcessor processor (file);
        ASSERT_TRUE (processor.compile());
        const auto messages = messagesOf (processor);
        EXPECT_TRUE (messages.contains ("Enciphered blocks skipped: no key is set")) << messages;
    }
}

TEST (EncipheredBlocks, TextEndingInZeroBytesIsCompiledUpToThem)
{
    TemporaryFolder folder;
    const ScopedVariable key (EncipheredBlocks::keyVariableName, juce::String (throwAwayKey));

    // Unpadded data whose last byte is 0 is handed over whole; its text ends at the first zero byte.
    const auto endingInZeros = [] (std::string text)
    {
        // Adds 1 to 8 zero bytes: the orchestra's 38 bytes grow to 40, and the score's 8 bytes
        // gain a whole block and become 16.
        text.append (8 - text.size() % 8, '\0');
        return text;
    };

    const auto orchestra = endingInZeros ("instr 2\n chnset 42, \"fromBlock\"\nendin\n");
    const auto score = endingInZeros ("i 2 0 1\n");
    ASSERT_EQ (orchestra.back(), '\0');
    // Both sides are std::string, so the comparison includes the zero bytes; a C string would end
    // at the first one.
    ASSERT_EQ (EncipheredBlocks::getDecryptedBlock (folder.write ("Whole.csd", document (encipher (orchestra, throwAwayKey, false))), "orc", throwAwayKey), orchestra);

    const auto text = makeCsd ("ksmps = 32\nnchnls = 2\n0dbfs = 1\ninstr 1\nendin\n/* Encrypted orc\n" + juce::String (encipher (orchestra, throwAwayKey, false)) + "\nEnd of encrypted orc */\n/* Encrypted sco\n" + juce::String (encipher (score, throwAwayKey, false)) + "\nEnd of encrypted sco */\n");
    TestCsoundProcessor processor (folder.write ("Zeros.csd", text));
    ASSERT_TRUE (processor.compile());
    renderInBlocks (processor, 1024, 256);
    EXPECT_EQ (processor.getCsound()->GetControlChannel ("fromBlock"), 42.0) << "the orchestra was compiled and the score read";
}
