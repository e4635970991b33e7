#include "PendingOpcodes.h"

static std::string pendingMessage (const OPDS& opcode)
{
    const char* name = (opcode.optext != nullptr && opcode.optext->t.opcod != nullptr) ? opcode.optext->t.opcod : "opcode";
    // Named as the instrument writes it, without the registration's variant tag.
    const std::string written (name);
    return written.substr (0, written.find ('.')) + " is not available in this version of the program";
}

int PendingOpcode::init()
{
    return csound->init_error (pendingMessage (*this));
}

int PendingOpcode::kperf()
{
    return csound->perf_error (pendingMessage (*this), this);
}
