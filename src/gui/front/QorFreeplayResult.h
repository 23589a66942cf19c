#pragma once
// What the freeplay's result dialogs share: the play-time text, the steps
// every result dialog takes when it opens, the high-score table of the
// running freeplay and the step into the high scores after Continue.
//
// The high-score entry and the local list are dialogs of their own; the
// result dialogs reach them through FreeplayHighscoreStep, which their
// owner fills when it is made and empties when the interface goes.

#include "ge_baselib/BLWString.h"

#include <cstdint>
#include <functional>

class EHighscores;

// "%02d:%02d:%02d" of whole seconds; the hours are not limited to two
// digits (360000 s read "100:00:00").
BLWString FormatFreeplayTime(int32_t seconds);

// The points grouped with dots as the medal reward groups them (1234567
// reads "1.234.567").
BLWString FormatFreeplayPoints(int32_t points);

// The HUD hides without closing its sliding dialogs.
void HideHudForResult();
// The cursor shows and lets go of its hold; a network client tells the
// server that its player paused and suspends its network until the lobby's
// finish dialog resumes it.
void ShowCursorForResult();

// Loads the table of the running freeplay: its sub-mode, the match's
// player count and the freeplay map.
void LoadFreeplayTable(EHighscores& table);

// The running freeplay's points, 0 without one.
int32_t CurrentFreeplayPoints();
// The game's ticks divided by the ticks per second.
int32_t TicksAsSeconds();

// The high-score entry (a table, or none when only publishing) and the
// local list (the table, the row to highlight or -1, points and seconds).
struct FreeplayHighscoreStep
{
    std::function<void(EHighscores* table, int32_t points, int32_t seconds, bool publishOnly)>
        showNewHighscore;
    std::function<void(EHighscores& table, int32_t highlightedRow, int32_t points, int32_t seconds)>
        showLocalList;
    // The freeplay high-score page of the front end for a map (1 to 4, -1
    // none), the player count and the mode (0 endless, 1 challenge).
    std::function<void(int32_t mapNumber, int32_t players, int32_t mode)> showFreeplayHighscores;
};

FreeplayHighscoreStep& GetFreeplayHighscoreStep();

// After Continue: in a network game the score board; otherwise the
// high-score entry when the table takes the points, else the local list.
void EnterFreeplayHighscores(EHighscores& table, int32_t points, int32_t seconds);
// The single-player part of it: the entry or the local list.
void EnterLocalHighscores(EHighscores& table, int32_t points, int32_t seconds);

// The freeplay's menus and result dialogs handed to the GUI root (a
// dialog handed in already, a test's own, stays): the front end's with
// the main menu, the in-game ones with the in-game set.
void HandInFreeplayMenus();
void HandInFreeplayDialogs();
// The hooks through which the game controller reaches them: the freeplay
// start's training flag, the Escape of the quit menu, the lost and the
// finished freeplay. Emptied when the interface is destroyed.
void InstallFreeplayDialogHooks();
void RemoveFreeplayDialogHooks();
bool FreeplayDialogHooksInstalled();
