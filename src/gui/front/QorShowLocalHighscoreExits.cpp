#include "gui/front/QorShowLocalHighscoreExits.h"

#include "game/controller/Game.h"
#include "gui/front/QorFreeplayQuit.h"
#include "gui/front/QorPublishScore.h"

namespace highscoreexits
{

void QuitFreeplay(bool toFreeplayMenu)
{
    if (toFreeplayMenu)
        CQorFreeplayQuit::QuitToFreeplayMenu();
    else
        CQorFreeplayQuit::QuitToMainMenu();
}

void AskPublish(int32_t points, int32_t seconds)
{
    GetQorPublishScore().AskPublish(points, seconds);
}

// FIXME: the mission result dialog's ResumeAfterResult (music, pause page,
// supervisor video, speed window) is not in this tree yet; until it is,
// only the game goes on.
void ResumeAfterResult()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsPaused())
        game->Resume();
}

} // namespace highscoreexits
