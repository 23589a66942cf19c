#pragma once
// The in-game HUD's answers to the command interface's and the tutorial's
// questions: every row names a dialog by HudDialog, and the HUD finds it
// among the in-game dialogs of the moment (a department's vehicle list by
// its department). A dialog the HUD has not made, as at the main menu,
// does not exist: its rows do nothing and its questions answer no. What a
// script sets is kept by the dialog it concerns (the command bar's picked
// buttons, a list's selection, the ticker's float option, the objectives'
// option byte, the radar's message colour), so it lives and goes with the
// dialog. Main thread only.

#include "game/commands/interface/InterfaceHooks.h"

class UIElement;

// The GUI's dialog behind a HUD dialog, or null while the HUD has none.
UIElement* FindHudDialog(HudDialog dialog);

// The dialog rows and HUD state rows of InterfaceHooks (the tutorial
// boxes', the ticker's, the objectives' message rows and the base
// window's belong to their own dialogs), and the TutorialHooks rows other
// than the tutorial notice's.
void InstallHudScriptHooks();
void RemoveHudScriptHooks();
bool HudScriptHooksInstalled();
bool HudTutorialHooksInstalled();
