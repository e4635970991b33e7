#pragma once

#include <csound.h>

/*  How the program drives the Csound library itself: the one-time library initialisation and one
    control period that survives the engine's own exits.

    Csound 6.18 sets the jump point for its exits (exitnow, fatal errors) only in the first
    csoundPerformKsmps call an engine ever makes, and leaves its API lock taken when it jumps. A
    later exit, from another call or another thread, would jump into a dead stack frame, and the
    engine could then never be destroyed from another thread. performEngineControlPeriod makes every
    call set its own jump point and gives the lock back after an exit, so an exit ends the
    performance like the end of the score.
*/

/** Initialises the engine library once per process, without its signal and exit handlers: the
    program handles quit signals itself. Call before the first engine is made; later calls do nothing.
*/
void initialiseEngineLibrary();

/** Runs one control period; 0 while the performance goes on, non-zero once it has ended (score end
    or an engine exit). Safe on any thread, also when earlier periods ran on another one.
*/
int performEngineControlPeriod (CSOUND* engine);

/** True when a control period's result says that the engine took one of its exits. */
bool isEngineExit (int performResult) noexcept;

/** True when this engine library's exit handling is known to the program (its layout checked). */
bool canGuardEngineExits();
