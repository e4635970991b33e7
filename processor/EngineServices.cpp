// The engine's services to widgets: graph windows for the signal displays, console messages,
// function tables and the event sequencer's matrices.

#include "CsoundPluginProcessor.h"

#include "model/TextFormatting.h"

#include <cstring>
#include <locale>
#include <sstream>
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
juce::Array<float, juce::CriticalSection> CsoundPluginProcessor::readTableValues (int tableNumber)
{
    juce::Array<float, juce::CriticalSection> values;
    // The audio thread may be changing the engine's tables while it performs.
    const juce::ScopedLock sl (getCallbackLock());

    if (compileResult != 0 || csound == nullptr)
        return values;

    const auto length = csound->TableLength (tableNumber);

    if (length <= 0)
        return values;

    std::vector<MYFLT> buffer ((size_t) length);
    csound->TableCopyOut (tableNumber, buffer.data());
    values.ensureStorageAllocated (length);

    for (const auto value : buffer)
        values.add ((float) value);

    return values;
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
    juce::StringArray statement{ juce::String() };
    const juce::ScopedLock sl (getCallbackLock());

    if (compileResult != 0 || csound == nullptr)
        return statement;

    MYFLT* arguments = nullptr;
    const auto argumentCount = csoundGetTableArgs (csound->GetCsound(), &arguments, tableNumber);

    if (argumentCount < 0)
        return statement;

    MYFLT* values = nullptr;
    statement.add (juce::String (tableNumber));
    statement.add ("0");
    statement.add (juce::String (csound->GetTable (values, tableNumber)));

    if (argumentCount == 0 || arguments == nullptr)
        statement.add ("1");
    else
        for (int i = 0; i < argumentCount; ++i)
            statement.add (tableNumberText ((double) arguments[i]));

    return statement;
}

juce::String CsoundPluginProcessor::updateFunctionTable (int tableNumber, int tableSize, int genNumber,
                                                         const juce::Array<double>& handleValues,
                                                         juce::Array<float, juce::CriticalSection>& newValues)
{
    const auto routine = std::abs (genNumber);
    const auto n = handleValues.size();

    if ((routine != 2 && routine != 5 && routine != 7) || n == 0 || tableSize <= 0 || tableSize > maxEditedTableSize)
        return {};

    // The value fields: GEN 5 and 7 skip the first handle's segment length; GEN 5 never reaches 0.
    juce::Array<double> fields;

    for (int i = routine == 2 ? 0 : 1; i < n; ++i)
        fields.add (routine == 5 ? juce::jmax (handleValues[i], 0.00001) : handleValues[i]);

    juce::StringArray statement{ "f", juce::String (tableNumber), tableNumberText (0.0), tableNumberText ((double) tableSize),
                                 tableNumberText ((double) genNumber) };
    juce::StringArray scratchArguments{ "0", "0", juce::String (tableSize), juce::String (genNumber) };

    for (const auto field : fields)
    {
        statement.add (tableNumberText (field));
        scratchArguments.add (juce::String (field, 17));
    }

    if (routine != 2 && ! fields.isEmpty())
    {
        statement.add ("1");
        statement.add (tableNumberText (fields.getLast()));
    }

    const juce::ScopedLock sl (getCallbackLock());

    if (csound == nullptr)
        return {};

    // A scratch table (the first free number above 100) shows the new shape before the engine
    // rebuilds the real one from the score line.
    const auto code = "itable ftgen " + scratchArguments.joinIntoString (", ") + "\nreturn itable\n";
    const auto scratch = (int) csound->EvalCode (code.toRawUTF8());
    const auto length = scratch > 0 ? csound->TableLength (scratch) : -1;

    newValues.clearQuick();

    if (length > 0)
    {
        std::vector<MYFLT> buffer ((size_t) length);
        csound->TableCopyOut (scratch, buffer.data());
        newValues.ensureStorageAllocated (length);

        for (const auto value : buffer)
            newValues.add ((float) value);
    }

    if (scratch > 0)
        releaseScratchTable (scratch);

    const auto text = statement.joinIntoString (" ");
    csound->InputMessage (text.toRawUTF8());
    return text;
}

void CsoundPluginProcessor::releaseScratchTable (int tableNumber)
{
    // Each edit makes a scratch table; without this every drag step would leave one in the engine.
    const auto line = "f -" + juce::String (tableNumber) + " 0";
    csound->InputMessage (line.toRawUTF8());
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
