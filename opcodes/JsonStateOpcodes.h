#pragma once

#include "OpcodeSupport.h"

/*  The instrument's JSON state text (the engine global "velmoraData"): replace or merge it, read
    it, set and get one key. The records follow the registration table's type strings.
*/
namespace JsonStateOpcodes
{
/** "velmoraWriteStateData": mode, JSON text. */
struct WriteStateData : csnd::InPlug<2>
{
    int init();
};

/** "velmoraReadStateData": the whole text, read at init time only. */
struct ReadStateData : csnd::Plugin<1, 0>
{
    int init();
};

/** "velmoraGetStateValue" with a number output ("i" or "k"). */
struct GetNumber : csnd::Plugin<1, 1>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraGetStateValue" with a number-array output ("i[]" or "k[]"). */
struct GetNumberArray : csnd::Plugin<1, 1>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraGetStateValue" with a string output. */
struct GetString : csnd::Plugin<1, 1>
{
    int init();
};

/** "velmoraGetStateValue" with a string-array output. */
struct GetStringArray : csnd::Plugin<1, 1>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraSetStateValue" with a number value. */
struct SetNumber : csnd::InPlug<2>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraSetStateValue" with a number-array value. */
struct SetNumberArray : csnd::InPlug<2>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraSetStateValue" with a string value. */
struct SetString : csnd::InPlug<2>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraSetStateValue" with a string-array value. */
struct SetStringArray : csnd::InPlug<2>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};
} // namespace JsonStateOpcodes
