/*
 * Defines the file system's console variables with their starting texts. Those flagged
 * kFlagReadOnly hold folder paths; the three with flags 0 start empty, to be filled in at run
 * time.
 */
#include "ge_baselib/BLFileSystemSettings.h"

ConsoleVar fs_nomissingmsg("fs_nomissingmsg", u".v3s", ConsoleVar::kFlagPersistent);
ConsoleVar fs_execdir("fs_execdir", u"./", ConsoleVar::kFlagReadOnly);
ConsoleVar fs_basepath("fs_basepath", u"../data/", ConsoleVar::kFlagReadOnly);
ConsoleVar fs_langpath("fs_langpath", u"lang/", ConsoleVar::kFlagReadOnly);
ConsoleVar fs_savepath("fs_savepath", u"", 0);
ConsoleVar fs_savesubfolder("fs_savesubfolder", u"Palomir Games/Vantorix 4100/", ConsoleVar::kFlagReadOnly);
ConsoleVar fs_screenshotpath("fs_screenshotpath", u"", 0);
ConsoleVar s_language("s_language", u"", 0);
