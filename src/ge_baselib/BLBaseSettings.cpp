/*
 * Defines the base library's settings with the values they hold until BaseInit or the application
 * shell replaces them.
 */
#include "ge_baselib/BLBaseSettings.h"

ConsoleVar fs_logfile("fs_logfile", u"module.log", 0);
ConsoleVar s_debug("s_debug", false, ConsoleVar::kFlagPersistent);
ConsoleVar s_debuglevel("s_debuglevel", 2, ConsoleVar::kFlagPersistent);
ConsoleVar fs_archiveext("fs_archiveext", u"spk", ConsoleVar::kFlagReadOnly);
ConsoleVar fs_archdeviceenabled("fs_archdeviceenabled", false, ConsoleVar::kFlagReadOnly);
ConsoleVar s_hinstance("s_hinstance", 0, ConsoleVar::kFlagReadOnly);
// The read-only flag does not keep BaseInit from filling this in through SetWideText; it then
// builds the log file's name from it.
ConsoleVar s_modulename("s_modulename", u"", ConsoleVar::kFlagReadOnly);
ConsoleVar s_username("s_username", "unknown", ConsoleVar::kFlagReadOnly);
ConsoleVar s_boxname("s_boxname", "unknown", ConsoleVar::kFlagReadOnly);
ConsoleVar s_appname("s_appname", "Unnamed", ConsoleVar::kFlagReadOnly);
ConsoleVar s_appguid("s_appguid", "00000000-0000-0000-0000-000000000000", ConsoleVar::kFlagReadOnly);
ConsoleVar s_thousands_separator("s_thousands_separator", u".", 0);
