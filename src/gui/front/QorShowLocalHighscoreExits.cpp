#include "gui/front/QorShowLocalHighscoreExits.h"

#include "game/controller/Game.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorSlidingDialog.h"

namespace highscoreexits
{

// FIXME: the freeplay quit menu's QuitToMainMenu / QuitToFreeplayMenu, the
// publish question's AskPublish and the result dialog's ResumeAfterResult
// are not in this tree yet; until they are, the lists leave the game
// through the controller and the question is skipped.
void QuitFreeplay(bool toFreeplayMenu)
{
    if (QOR::Game* game = QOR::Game::GetInstance())
        game->LeaveGame(false);
    if (!toFreeplayMenu)
        return;
    auto* menu = dynamic_cast<CQorSlidingDialog*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
    if (menu != nullptr && !menu->IsAttached())
        menu->ShowInstantly();
}

void AskPublish(int32_t points, int32_t seconds)
{
    (void)points;
    (void)seconds;
}

void ResumeAfterResult()
{
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsPaused())
        game->Resume();
}

} // namespace highscoreexits
