#pragma once

/*  Quit signals (SIGTERM, SIGINT, SIGHUP): the first asks the application to quit as closing its
    window does, on the message thread, so that the settings and the plug-in state are written; a
    second one ends the process at once.
*/

/** Installs the program's handlers for the quit signals, replacing any earlier ones. */
void installQuitSignalHandlers();

/** True once a quit signal has arrived (and stays true). Safe to poll from any thread. */
bool quitSignalReceived() noexcept;
