#pragma once
// The in-game pause page as the save-game dialogs reach it: opened with or
// without its overlay (it pauses the game), closed (it resumes the game),
// and whether it shows. The pause page installs them; without them the
// dialogs pause and resume the game themselves and no pause page shows.

#include <functional>

struct QorPauseMenuHooks
{
    std::function<void(bool showOverlay)> openPauseMenu;
    std::function<void()> closePauseMenu;
    std::function<bool()> isPausePageVisible;
};

QorPauseMenuHooks& GetQorPauseMenuHooks();

// The calls with their stand-ins.
void OpenPauseMenu(bool showOverlay);
void ClosePauseMenu();
bool IsPausePageVisible();

// Fills the hooks with the in-game set's pause page of the moment: opening
// pauses the game through the navigator (the page shown, the supervisor's
// video paused, the speed shown again) and, without the overlay, puts the
// page in menu mode (its texts hidden, its clicks ignored); closing resumes.
// Run with the front end, emptied when the interface is torn down.
void InstallQorPauseMenuHooks();
void RemoveQorPauseMenuHooks();
bool QorPauseMenuHooksInstalled();
