#pragma once
// Settings of the file system that the files, the devices and the file system
// read. They are console variables registered by static initialisation, so
// they exist before the base library starts. All hold wide text.

#include "ge_baselib/ConsoleVar.h"

// Words (separated by spaces or commas; text in double quotes is one word)
// whose presence in a URL keeps a failed read from being reported.
extern ConsoleVar fs_nomissingmsg;
// The program folder with its trailing separator; the working folder.
extern ConsoleVar fs_execdir;
// The data folder, relative to the program folder.
extern ConsoleVar fs_basepath;
// The language folders inside the data folder.
extern ConsoleVar fs_langpath;
// The user folder with its trailing separator; set by the "save" device.
extern ConsoleVar fs_savepath;
// The user folder's path below the user's data folder.
extern ConsoleVar fs_savesubfolder;
// Where screenshots go; set by the "save" device.
extern ConsoleVar fs_screenshotpath;
// The current language folder; found at start-up when empty.
extern ConsoleVar s_language;
