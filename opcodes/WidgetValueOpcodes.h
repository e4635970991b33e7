#pragma once

#include "OpcodeSupport.h"
#include "WidgetUpdateQueue.h"

/*  Widget values through their channels: velmoraSetValue writes a channel and posts the value for
    the widget; velmoraGetValue and velmoraChanged read channels, with change triggers. Where two
    registrations share a body, one record serves both: the engine calls init only for entries that
    run at init time and kperf only for those that run every control period.
*/
namespace WidgetValueOpcodes
{
/** "velmoraSetValue" "Si" (init) and "SkP" (every control period, acting on a trigger of 1). */
struct SetNumber : csnd::InPlug<3>
{
    int init() { return run (false); }
    int kperf() { return run (true); }
    int run (bool triggered);

    /** What a performance form keeps between posts: its channel text and its queue entry. */
    struct Kept
    {
        OpcodeSupport::CachedText channel;
        WidgetUpdateQueue::ValuePosition position;
    };

    Kept* kept;
};

/** "velmoraSetValue" "SS" (init) and "SSk" (every control period, acting on a trigger of 1). */
struct SetText : csnd::InPlug<3>
{
    int init() { return run (false); }
    int kperf() { return run (true); }
    int run (bool triggered);

    /** What a performance form keeps between posts: its channel and value texts and its queue entry. */
    struct Kept
    {
        OpcodeSupport::CachedText channel, text;
        WidgetUpdateQueue::ValuePosition position;
    };

    Kept* kept;
};

/** "velmoraGetValue" "k"/"i" from "S", and "velmoraGet" "k" from "S". */
struct GetNumber : csnd::Plugin<1, 1>
{
    int init() { return kperf(); }
    int kperf();
};

/** "velmoraGetValue" "k[]" from "S[]". */
struct GetNumbers : csnd::Plugin<1, 1>
{
    int kperf();
};

/** "velmoraGetValue" "kk" from "S", and "velmoraGet" "kk" from "S" (which also runs at init). */
struct GetNumberChange : csnd::Plugin<2, 1>
{
    int init() { return kperf(); }
    int kperf();

    MYFLT previous;
};

/** "velmoraGetValue" "k[]k[]" from "S[]". */
struct GetNumberChanges : csnd::Plugin<2, 1>
{
    int kperf();

    MYFLT* previous;
    int previousCount;
};

/** "velmoraGetValue" "S" from "S", and "velmoraGet" "S" from "S". */
struct GetText : csnd::Plugin<1, 1>
{
    int init() { return kperf(); }
    int kperf();
};

/** "velmoraGetValue" "S[]" from "S[]". */
struct GetTexts : csnd::Plugin<1, 1>
{
    int init() { return kperf(); }
    int kperf();
};

/** "velmoraGetValue" "Sk" from "S", and "velmoraGet" "Sk" from "S". */
struct GetTextChange : csnd::Plugin<2, 1>
{
    int init() { return kperf(); }
    int kperf();

    STRINGDAT stored;
};

/** "velmoraGetValue" "S[]k[]" from "S[]": init sizes the remembered texts. */
struct GetTextChanges : csnd::Plugin<2, 1>
{
    int init();
    int kperf();

    STRINGDAT* stored;
    int storedCount;
};

/** "velmoraChanged": the name or index of the channel that changed, and a trigger. */
template <bool reportsName>
struct Changed : csnd::Plugin<2, OpcodeSupport::maxEngineArguments>
{
    int init();
    int kperf();

    MYFLT* previous;
    STRINGDAT* stored;
    int storedCount;
};
} // namespace WidgetValueOpcodes
