#pragma once
// The game controller's questions about the save-game dialogs: whether the
// in-game load and save dialog shows and its close by Escape, the in-game
// menu opened by Escape, and the quickload. Installed by the GUI root with
// the front end, emptied when the interface is torn down.

void InstallSaveGameGuiHooks();
void RemoveSaveGameGuiHooks();
bool SaveGameGuiHooksInstalled();
