#pragma once
// Start-up and shutdown of the base library. The application shell calls
// BaseInit once before the engine starts and BaseShutdown after everything
// else has shut down.
//
// BaseInit, in this order: a default console; the program folder (from the
// running program file) in fs_execdir and the program's name in
// s_modulename; the log file in the user folder (XDG data home + the
// system's subfolder, made here when missing), "../log" when there is no
// user folder; the program folder as the working folder; the single-instance
// lock in the user folder; the login and computer names; "Init
// Filesystem..." (the run's first log line, which starts a new log); the
// temporary files that an earlier run ended during a write left in the user
// folder are removed (one log line when there were any); the file system
// with the devices local, base, lang and save; the mounts; the class
// factory; the settings file; the strings meta list.
//
// A second copy of the same program file and user folder finds the lock held
// and ends at once with exit code -1 (255 to a POSIX parent) after one line
// on standard error, before it logs or opens anything: creating the log
// would delete the running copy's.
// When no lock can be taken at all (see sys::InstanceLock for the places),
// the process ends with exit code 1 after one line on standard error that
// names every place tried, again before it logs anything.
//
// BaseShutdown: the strings meta list goes; the settings are saved; the
// devices (save, lang, base, local), the file system, the command manager
// and the variable registry are deleted; the console and the log go (log
// lines that could not be written are counted on standard error); the lock
// is released. The class factory stays until exit.

// False, doing nothing, when the library is initialised already.
bool BaseInit();
bool BaseShutdown();
bool IsBaseInitialised();

// Make the singleton when it does not exist yet.
void CreateFileSystem();
void CreateClassFactory();
