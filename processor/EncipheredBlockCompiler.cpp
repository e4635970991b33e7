#include "EncipheredBlockCompiler.h"

#include "EncipheredBlocks.h"
#include "opcodes/InstrumentFiles.h"

#include <algorithm>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wsign-conversion", "-Wconversion", "-Wshadow", "-Wold-style-cast", "-Wzero-as-null-pointer-constant", "-Wcast-align")
#include <csound.hpp>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

namespace
{
/** The text of deciphered bytes, which ends at the first zero byte (data that ends in zeros is
    whole: they are not taken as padding); false when that text is no UTF-8, or nothing of a
    block that was there.
*/
bool cutToText (std::string& bytes)
{
    const auto wasEmpty = bytes.empty();
    bytes.resize (std::min (bytes.size(), bytes.find ('\0')));
    return (wasEmpty || ! bytes.empty()) && juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size());
}
} // namespace

void compileEncipheredBlocksOf (Csound& engine, const juce::File& compiledFile)
{
    std::string text;
    juce::String reason;

    if (InstrumentFiles::readFile (compiledFile, text, reason) != InstrumentFiles::ReadResult::ok || ! EncipheredBlocks::hasEncipheredBlocks (text))
        return;

    juce::String problem;
    const auto key = EncipheredBlocks::findKey (problem);

    if (key.empty())
    {
        engine.Message ("%s\n", problem.toRawUTF8());
        return;
    }

    std::string orchestra, score;
    const bool orchestraRead = EncipheredBlocks::decipherPayload (EncipheredBlocks::getPayload (text, "orc"), key, orchestra);
    const bool scoreRead = EncipheredBlocks::decipherPayload (EncipheredBlocks::getPayload (text, "sco"), key, score);

    if ((orchestraRead && ! cutToText (orchestra)) || (scoreRead && ! cutToText (score)))
    {
        engine.Message ("%s\n", "Enciphered blocks skipped: they do not decipher to text (a wrong key or a damaged block)");
        return;
    }

    if (! orchestra.empty())
        engine.CompileOrc (orchestra.c_str());

    if (! score.empty())
        engine.ReadScore (score.c_str());
}
