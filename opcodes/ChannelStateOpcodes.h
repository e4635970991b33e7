#pragma once

#include "OpcodeSupport.h"

/*  The instrument's channels saved to and recalled from a JSON file of its own choosing. */
namespace ChannelStateOpcodes
{
/** "velmoraChannelStateSave" (.i at init, .k every control period): 1 when the file was written. */
struct Save : csnd::Plugin<1, 1>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** "velmoraChannelStateRecall" (.i, .k with an unused number, .k with names to skip). */
template <bool withSkipList>
struct Recall : csnd::Plugin<1, 2>
{
    int init() { return run (1); }
    int kperf() { return run (2); }
    int run (int pass);
};

/** True for the channels the program itself keeps, which are never saved. */
bool isReservedChannel (const std::string& name);
} // namespace ChannelStateOpcodes
