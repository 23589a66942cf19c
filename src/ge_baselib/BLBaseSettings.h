#pragma once
// Settings of the base library: the file system's (fs_) and the system's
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
