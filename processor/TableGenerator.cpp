#include "TableGenerator.h"

#include "EngineControlPeriod.h"

#include <csound.h>
#include <juce_events/juce_events.h>

namespace
{
// One sample per control period: a statement takes effect within the single period that is run.
constexpr const char* generatorOrchestra = "sr = 44100\nksmps = 1\nnchnls = 1\n0dbfs = 1\n";

void dropMessages (CSOUND* csound)
{
    while (csoundGetMessageCnt (csound) > 0)
        csoundPopFirstMessage (csound);
}
} // namespace

struct TableGenerator::Engine
{
    Engine()
        : csound (csoundCreate (nullptr))
    {
    }

    ~Engine()
    {
        if (csound != nullptr)
            csoundDestroy (csound);
    }

    CSOUND* csound;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};

TableGenerator::TableGenerator() = default;

TableGenerator::~TableGenerator() = default;

bool TableGenerator::makeEngine()
{
    initialiseEngineLibrary();
    auto made = std::make_unique<Engine>();

    if (made->csound == nullptr)
        return false;

    auto* csound = made->csound;

    // Its messages (a refused statement's among them) are the playing engine's to report.
    csoundCreateMessageBuffer (csound, 0);

    for (const auto* option : { "-n", "-d", "-m0" })
        csoundSetOption (csound, option);

    // A score that never ends keeps the engine taking statements.
    if (csoundCompileOrc (csound, generatorOrchestra) != 0 || csoundReadScore (csound, "f 0 z") != 0 || csoundStart (csound) != 0)
        return false;

    dropMessages (csound);
    engine = std::move (made);
    return true;
}

juce::Array<float, juce::CriticalSection> TableGenerator::generate (const juce::String& statement, int tableNumber)
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::Array<float, juce::CriticalSection> values;

    if (engine == nullptr && ! makeEngine())
        return values;

    auto* csound = engine->csound;
    csoundInputMessage (csound, statement.toRawUTF8());

    // An engine that ended (or took one of its exits) is made again for the next statement.
    if (performEngineControlPeriod (csound) != 0)
    {
        engine = nullptr;
        return values;
    }

    dropMessages (csound);

    MYFLT* table = nullptr;
    const auto length = csoundGetTable (csound, &table, tableNumber);

    if (length <= 0 || table == nullptr)
        return values;

    values.resize (length);
    auto* out = values.getRawDataPointer();

    for (int i = 0; i < length; ++i)
        out[i] = (float) table[i];

    return values;
}
