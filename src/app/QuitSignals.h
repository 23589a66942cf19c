#pragma once
// SIGINT, SIGTERM and SIGHUP ask the program to quit: the handler only
// notes the signal, and the frame loop turns the note into the same quit
// request as a closed window, so the frame ends and the orderly shutdown
// saves the settings and closes the log. A second signal ends the process
// at once (by the signal's default action), for a shutdown that hangs; a
// replacing write it cuts short leaves its temporary file, which the next
// start removes (see BaseInit).

// Installs the handlers for the three signals.
void InstallQuitSignals();
// True once a quit signal arrived (it stays true).
bool IsQuitSignalled();
// Back to no signal seen, for tests.
void ResetQuitSignals();
