#pragma once
// The front end's dialogs that live for the whole run (the notice and the
// credits page): made once, handed to the GUI root when the main menu is
// made, and only attached and detached from then on.

class CQorCredits;
class CQorNotice;

void HandInFrontEndGlobals();
CQorNotice& GetQorNotice();
CQorCredits& GetQorCredits();

// The hooks through which the game controller and the save-game writer
// reach the front end (the main menu's state, its back step and the
// escape chain, the patch notice, the save-game thumbnail, the edition
// mode) and the scene grab from the renderer's back buffer. Installed when
// the main menu is made, emptied when the interface is destroyed.
void InstallFrontEndHooks();
void RemoveFrontEndHooks();
// Closes the main menu where it is made and open; the page state otherwise.
void CloseMainMenu();
