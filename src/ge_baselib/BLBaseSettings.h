#pragma once
// Settings of the base library: the file system's (fs_) and the process's
// (s_). They are console variables registered by static initialisation, so
// they exist before the base library starts.

#include "ge_baselib/ConsoleVar.h"

// Path of the log file; empty disables the log. Set at start-up.
extern ConsoleVar fs_logfile;
// Debug output: the console's Debug operations print only while it is on.
extern ConsoleVar s_debug;
// 1 or more enables the failure messages of files, devices and the file
// system.
extern ConsoleVar s_debuglevel;

// Registered only; nothing reads them.
extern ConsoleVar fs_archiveext;
extern ConsoleVar fs_archdeviceenabled;
// The program module's handle; Linux has none, so it stays 0.
extern ConsoleVar s_hinstance;
// The program file's name without folder and extension; names the log, the
// single-instance lock and the settings file. Set at start-up.
extern ConsoleVar s_modulename;
// The user's login name and the computer's name; set at start-up.
extern ConsoleVar s_username;
extern ConsoleVar s_boxname;
// Application title and identifier; set by the application shell.
extern ConsoleVar s_appname;
extern ConsoleVar s_appguid;
// The thousands separator of number formatting.
extern ConsoleVar s_thousands_separator;
