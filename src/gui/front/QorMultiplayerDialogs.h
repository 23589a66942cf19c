#pragma once
// The multiplayer dialogs' place in the game GUI: the root gets the four
// global dialogs (matchmaking, create server, lobby, lobby finish), and the
// layers below get what they ask of them: the lobby's view and whether it
// is open, found games for the server list, the message box for the
// lobby's notices, the lobby dialogs' closing and the finish's score steps.
// The root runs the install when it makes the front end and the removal
// when it tears the GUI down.

void HandInMultiplayerDialogs();
void InstallMultiplayerHooks();
void RemoveMultiplayerHooks();
// Whether the install has filled every hook it fills.
bool MultiplayerHooksInstalled();
