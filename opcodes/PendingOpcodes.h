#pragma once

#include "OpcodeSupport.h"

/** An entry whose body this build does not carry yet: every use fails with an error that names
    the opcode, so an instrument never mistakes it for success.
*/
struct PendingOpcode : csnd::Plugin<1, OpcodeSupport::maxEngineArguments>
{
    int init();
    int kperf();
};
