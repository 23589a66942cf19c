#pragma once
// The game controller's console commands (Game_ConsoleCommands.cpp) register
// themselves as static objects; nothing in the program calls into their
// file. The application's start-up registrations refer to this anchor, so
// that the linker takes the file into the program.

namespace QOR
{

extern const char g_gameConsoleCommandsAnchor;

} // namespace QOR
