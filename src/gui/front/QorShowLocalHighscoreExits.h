#pragma once
// The ways out of the two result lists that belong to the result dialogs:
// leaving a freeplay game for the main menu or the freeplay menu, the
// publish question, and the end of the result's pause. Kept in one place
// so that the lists do not depend on how those dialogs do it.

#include <cstdint>

namespace highscoreexits
{
// Ends the freeplay game for the main menu, or with the freeplay menu open
// over it.
void QuitFreeplay(bool toFreeplayMenu);
// Asks whether the result goes to the online list.
void AskPublish(int32_t points, int32_t seconds);
// The game paused for a result goes on.
void ResumeAfterResult();
} // namespace highscoreexits
