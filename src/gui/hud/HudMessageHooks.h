#pragma once
// The game's way to the HUD's message windows: the message ticker, the
// objectives window, the supervisor window and player, the chat window and
// the in-game notice. Install makes the ticker and the in-game notice,
// gives the GUI root the makers of the three in-game windows and fills the
// game's hooks, which reach the windows of the moment (nothing, or the
// network front alone, while a window does not exist); Remove empties them
// again and deletes what Install made. Main thread only.

void InstallHudMessageHooks();
void RemoveHudMessageHooks();
bool HudMessageHooksInstalled();
