// The engine's services to widgets: graph windows for the signal displays, console messages,
// function tables and the event sequencer's matrices.

#include "CsoundPluginProcessor.h"

#include "TableGenerator.h"

#include "model/TextFormatting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <thread>
#include <vector>

namespace
{
CsoundPluginProcessor* processorOf (CSOUND* engine)
{
    return engine != nullptr ? static_cast<CsoundPluginProcessor*> (csoundGetHostData (engine)) : nullptr;
}

/** A console message the user never needs to see. */
bool isDroppedMessage (const juce::String& message)
{
    return message.contains ("midi channel") || message.contains ("is muted") || message.contains ("Score finished in csoundPerformKsmps()");
}

/** The table's length after a GEN routine would give it; generated tables are never longer. */
constexpr int maxEditedTableSize = 1 << 24;

/** The most GEN arguments the engine keeps for a table (its PMAX - 4). */
constexpr int maxTableArguments = 1994;

/** The most cells one sequencer matrix holds. */
constexpr juce::int64 maxSequencerCells = 1 << 20;
} // namespace

//==============================================================================
void CsoundPluginProcessor::makeGraphCallback (CSOUND* engine, WINDAT* window, const char*)
{
    auto* processor = processorOf (engine);

    if (processor == nullptr || window == nullptr)
        return;

    SignalDisplayData description;
    description.yScale = (float) window->oabsmax;
    description.windowId = (int) (juce::uint32) (window->windid & 0xffffffffu);
    description.minimum = (int) window->min;
    description.maximum = (int) window->max;
    description.numberOfPoints = (int) window->npts;
    description.caption = textFromUncheckedBytes (window->caption, strnlen (window->caption, CAPSIZE));

    // Csound 6.18 copies the caption only after making the window; such a window is kept at its first draw.
    processor->signalDisplays.addWindow (description);
}

void CsoundPluginProcessor::drawGraphCallback (CSOUND* engine, WINDAT* window)
{
    auto* processor = processorOf (engine);

    if (processor == nullptr || window == nullptr || window->fdata == nullptr)
        return;

    // The caption is the engine's own fixed-size text; it may fill its buffer without an end.
    char caption[CAPSIZE + 1];
    std::memcpy (caption, window->caption, CAPSIZE);
    caption[CAPSIZE] = 0;

    processor->signalDisplays.storePoints (caption, window->fdata, (int) window->npts, (float) window->oabsmax,
                                           (int) (juce::uint32) (window->windid & 0xffffffffu), (int) window->min, (int) window->max);
}

void CsoundPluginProcessor::killGraphCallback (CSOUND*, WINDAT*) {}

int CsoundPluginProcessor::exitGraphCallback (CSOUND*)
{
    return 0;
}

SignalDisplayData CsoundPluginProcessor::findSignalDisplay (const juce::String& variableName, const juce::String& displayType) const
{
    return signalDisplays.find (variableName, displayType);
}

bool CsoundPluginProcessor::consumeSignalUpdateFlag (const juce::String& variableName)
{
    return signalDisplays.consumeUpdateFlag (variableName);
}

//==============================================================================
juce::String CsoundPluginProcessor::collectConsoleMessages()
{
    if (csound == nullptr)
        return {};

    const auto count = csound->GetMessageCnt();
    consoleText.clear();

    if (count <= 0)
        return consoleText;

    // Bounded by the count taken first: an engine printing all the time cannot keep this loop going.
    for (int i = 0; i < count && csound->GetMessageCnt() > 0; ++i)
    {
        const char* bytes = csound->GetFirstMessage();
        const auto message = bytes != nullptr ? textFromUncheckedBytes (bytes, std::strlen (bytes)) : juce::String();

        if (! isDroppedMessage (message))
            consoleText += message;

        csound->PopFirstMessage();
    }

    juce::Logger::writeToLog (consoleText);

    // The end of the performance stops the audio once; later collections leave that alone.
    if (engineFinished && ! suspendedAfterPerformance)
    {
        suspendedAfterPerformance = true;
        suspendProcessing (true);
    }

    return consoleText;
}

//==============================================================================
namespace
{
/** What tells a table from one that took its place between two steps of a read: where its values
    are, how many there are, and the GEN arguments that made them.
*/
struct TableIdentity
{
    MYFLT* values = nullptr;
    int length = -1;
    std::vector<MYFLT> arguments;
};

/** The GEN arguments the engine keeps for the table (the GEN number first); none for no table. */
std::vector<MYFLT> tableArguments (CSOUND* engine, int tableNumber)
{
    MYFLT* arguments = nullptr;
    const auto count = csoundGetTableArgs (engine, &arguments, tableNumber);

    if (count <= 0 || arguments == nullptr)
        return {};

    return std::vector<MYFLT> (arguments, arguments + juce::jmin (count, maxTableArguments));
}

TableIdentity identifyTable (CSOUND* engine, int tableNumber)
{
    TableIdentity identity;
    identity.length = csoundGetTable (engine, &identity.values, tableNumber);
    identity.arguments = tableArguments (engine, tableNumber);
    return identity;
}

/** True when the table is still the one identified: the same values, length and arguments. */
bool isSameTable (CSOUND* engine, int tableNumber, const TableIdentity& identity)
{
    MYFLT* values = nullptr;

    if (csoundGetTable (engine, &values, tableNumber) != identity.length || values != identity.values)
        return false;

    MYFLT* arguments = nullptr;
    const auto count = csoundGetTableArgs (engine, &arguments, tableNumber);

    if (juce::jmax (0, juce::jmin (count, maxTableArguments)) != (int) identity.arguments.size())
        return false;

    return identity.arguments.empty() || std::equal (identity.arguments.begin(), identity.arguments.end(), arguments);
}
} // namespace

void CsoundPluginProcessor::letAudioThreadIn()
{
    // The audio thread may be waiting for the lock this thread just gave back; a thread that takes
    // a lock again at once would keep it waiting, so this one steps aside for a moment first.
    std::this_thread::sleep_for (tableStepPause);
}

juce::Array<float, juce::CriticalSection> CsoundPluginProcessor::readTableValues (int tableNumber)
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::Array<float, juce::CriticalSection> values;

    // The engine and the compile result change only on this thread.
    if (compileResult != 0 || csound == nullptr)
        return values;

    auto* engine = csound->GetCsound();

    // The table is copied in short steps under the callback lock, so that the audio thread never
    // waits long for it. Between two steps the engine may replace or resize the table: every step
    // first checks that the table is still the one it started on, and a read that finds another
    // begins again.
    for (int attempt = 0; attempt < maxTableReadAttempts; ++attempt)
    {
        TableIdentity identity;

        {
            const juce::ScopedLock sl (getCallbackLock());
            identity = identifyTable (engine, tableNumber);
        }

        if (identity.length <= 0 || identity.values == nullptr)
            return {};

        values.resize (identity.length);
        auto* out = values.getRawDataPointer();
        bool intact = true;

        for (int start = 0; start < identity.length && intact; start += tableStepPoints)
        {
            // A table of one step is read without a pause: nothing long held the lock before it.
            if (start > 0)
                letAudioThreadIn();

            const juce::ScopedLock sl (getCallbackLock());
            intact = isSameTable (engine, tableNumber, identity);

            if (intact)
                for (int i = start, end = juce::jmin (identity.length, start + tableStepPoints); i < end; ++i)
                    out[i] = (float) identity.values[i];
        }

        if (intact)
            return values;
    }

    juce::Logger::writeToLog ("Table " + juce::String (tableNumber) + " changed every time it was read; it is not shown");
    return {};
}

juce::String CsoundPluginProcessor::tableNumberText (double number)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic());
    stream << number;
    return stream.str();
}

juce::StringArray CsoundPluginProcessor::getTableStatement (int tableNumber)
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::StringArray statement{ juce::String() };

    if (compileResult != 0 || csound == nullptr)
        return statement;

    // Only the arguments are copied under the lock; their texts are written after it.
    int length = -1;
    std::vector<MYFLT> arguments;

    {
        const juce::ScopedLock sl (getCallbackLock());
        MYFLT* found = nullptr;

        if (csoundGetTableArgs (csound->GetCsound(), &found, tableNumber) < 0)
            return statement;

        MYFLT* values = nullptr;
        length = csound->GetTable (values, tableNumber);
        arguments = tableArguments (csound->GetCsound(), tableNumber);
    }

    statement.add (juce::String (tableNumber));
    statement.add ("0");
    statement.add (juce::String (length));

    if (arguments.empty())
        statement.add ("1");
    else
        for (const auto argument : arguments)
            statement.add (tableNumberText ((double) argument));

    return statement;
}

juce::String CsoundPluginProcessor::updateFunctionTable (int tableNumber, int tableSize, int genNumber,
                                                         const juce::Array<double>& handleValues,
                                                         juce::Array<float, juce::CriticalSection>& newValues)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto routine = std::abs (genNumber);
    const auto n = handleValues.size();

    if ((routine != 2 && routine != 5 && routine != 7) || n == 0 || tableSize <= 0 || tableSize > maxEditedTableSize || csound == nullptr)
        return {};

    // The value fields: GEN 5 and 7 skip the first handle's segment length; GEN 5 never reaches 0.
    juce::Array<double> fields;

    for (int i = routine == 2 ? 0 : 1; i < n; ++i)
        fields.add (routine == 5 ? juce::jmax (handleValues[i], 0.00001) : handleValues[i]);

    // The size and the segment lengths are whole numbers, written whole: six digits of a size
    // would give the engine another size, and every instrument playing the table would lose it.
    juce::StringArray statement{ "f", juce::String (tableNumber), tableNumberText (0.0), juce::String (tableSize),
                                 tableNumberText ((double) genNumber) };

    for (int i = 0; i < fields.size(); ++i)
    {
        const auto isLength = routine != 2 && i % 2 == 1;
        statement.add (isLength ? wholeNumberText (fields[i]) : tableNumberText (fields[i]));
    }

    if (routine != 2 && ! fields.isEmpty())
    {
        statement.add ("1");
        statement.add (tableNumberText (fields.getLast()));
    }

    const auto text = statement.joinIntoString (" ");

    // The view gets the values this very text gives, made by an engine of its own that no audio
    // thread plays, so the playing engine is never stopped for them.
    if (tableGenerator == nullptr)
        tableGenerator = std::make_unique<TableGenerator>();

    newValues = tableGenerator->generate (text, tableNumber);
    sendScoreLine (tableNumber, text);
    return text;
}

juce::String CsoundPluginProcessor::wholeNumberText (double number)
{
    const auto whole = std::abs (number) < 9.0e15 && number == std::floor (number);
    return whole ? juce::String ((juce::int64) number) : tableNumberText (number);
}

void CsoundPluginProcessor::sendScoreLine (int key, const juce::String& line)
{
    // The engine takes score lines into a buffer that it makes at the first one: made here, once
    // per engine, so that the audio thread never allocates it.
    if (scoreLineEngine != engineGeneration)
    {
        const juce::ScopedLock sl (getCallbackLock());
        csound->InputMessage ("");
        scoreLineEngine = engineGeneration;
    }

    // The audio thread hands the line to the engine at its next block; only when every slot is
    // busy does it go in at once, under the lock for the moment that takes.
    if (! scoreLines.post (key, engineGeneration, line))
    {
        const juce::ScopedLock sl (getCallbackLock());
        csound->InputMessage (line.toRawUTF8());
    }
}

//==============================================================================
void CsoundPluginProcessor::createSequencerMatrix (int rows, int columns, const juce::String& name)
{
    // A document asking for an absurd grid gets an empty one rather than all the memory.
    rows = juce::jmax (0, rows);
    columns = juce::jmax (0, columns);

    if ((juce::int64) rows * (juce::int64) columns > maxSequencerCells)
        rows = columns = 0;

    auto matrix = std::make_unique<SequencerMatrix>();
    matrix->name = name;

    for (int c = 0; c < columns; ++c)
    {
        auto* column = matrix->columns.add (new juce::StringArray());

        for (int r = 0; r < rows; ++r)
            column->add (" ");
    }

    sequencerMatrices.add (matrix.release());
    sequencerMatrixCount = sequencerMatrices.size();
}

void CsoundPluginProcessor::setSequencerMatrixCell (int column, int row, const juce::String& matrixName, const juce::String& text)
{
    if (sequencerMatrixCount <= 0 || row < 0)
        return;

    for (auto* matrix : sequencerMatrices)
    {
        if (matrix->name != matrixName || ! juce::isPositiveAndBelow (column, matrix->columns.size()))
            continue;

        auto& cells = *matrix->columns.getUnchecked (column);

        if (row < cells.size())
            cells.set (row, text);
        else
            cells.add (text);
    }
}

juce::Array<juce::StringArray> CsoundPluginProcessor::getSequencerMatrix (const juce::String& matrixName) const
{
    juce::Array<juce::StringArray> cells;

    for (const auto* matrix : sequencerMatrices)
    {
        if (matrix->name != matrixName)
            continue;

        for (const auto* column : matrix->columns)
            cells.add (*column);

        break;
    }

    return cells;
}
