#pragma once

typedef struct CSOUND_ CSOUND;

/** Adds the program's opcode entries to a new engine, all of them and always in the same order:
    the engine chooses, among entries of one name, the first whose types fit, so the order is part
    of what instruments rely on.
*/
void registerFrameworkOpcodes (CSOUND* csound);

/** The number of entries registerFrameworkOpcodes adds. */
int getFrameworkOpcodeCount() noexcept;
