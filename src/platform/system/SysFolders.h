#pragma once
// The folders the program is told about by the system: where it lives, the
// working folder, and the user's data and pictures folders (XDG). All paths
// are UTF-8 without a trailing separator; "" means the system does not say.

#include <string>
#include <string_view>

namespace sys
{

// The full path of the running program file (from /proc/self/exe).
std::string ProgramFile();

std::string WorkingFolder();
bool SetWorkingFolder(std::string_view path);

// The user's home folder: $HOME when it is an absolute path, else the
// account's home from the user database.
std::string HomeFolder();

// The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
// the home folder + "/.local/share". Created (mode 0700) when missing; ""
// when it cannot be had.
std::string UserDataFolder();
// Why UserDataFolder answers "": the system's reason, with the folder it
// could not make in folder (left alone when no home folder is known); ""
// when it has the folder.
std::string UserDataFolderProblem(std::string* folder = nullptr);

// Makes the folder and every missing folder above it (mode for the levels
// it makes). False when it cannot, with the system's error number in error
// (ENOTDIR when a file stands in the way).
bool MakeFolders(std::string_view path, unsigned mode, int* error = nullptr);

// The user's pictures folder as XDG_PICTURES_DIR in user-dirs.dirs (under
// $XDG_CONFIG_HOME, else ~/.config) names it, when it exists and is not the
// home folder itself; "" otherwise.
std::string PicturesFolder();

} // namespace sys
