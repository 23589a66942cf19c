#include "ge_baselib/BLBaseSettings.h"

ConsoleVar fs_logfile("fs_logfile", u"module.log", 0);
ConsoleVar s_debug("s_debug", false, ConsoleVar::kFlagPersistent);
ConsoleVar s_debuglevel("s_debuglevel", 2, ConsoleVar::kFlagPersistent);
