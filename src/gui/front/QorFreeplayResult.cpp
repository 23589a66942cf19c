/*
 * Holds the steps the freeplay result dialogs share: formatting time and points, clearing the HUD,
 * freeing the cursor, reading the score and choosing the high-score screen. It also connects the
 * dialogs to the game. The HandIn functions fill the GUI root's empty slots, and the installed
 * session and input hooks find the dialogs through those slots. The game side therefore needs
 * both: a hook whose slot is empty or holds another type does nothing, or answers false.
 */
#include "gui/front/QorFreeplayResult.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EHighscores.h"
#include "gui/front/QORInterface.h"
#include "gui/front/QorFreeplayFailed.h"
#include "gui/front/QorFreeplayFinished.h"
#include "gui/front/QorFreeplayMPScore.h"
#include "gui/front/QorFreeplayMenu.h"
#include "gui/front/QorFreeplayPlusaraMenu.h"
#include "gui/front/QorFreeplayQuit.h"
#include "gui/front/QorFreeplayRanking.h"
#include "gui/front/QorMedalReward.h"
#include "gui/front/QorPublishScore.h"
#include "input/MouseCursor.h"
#include "ui/UIManager.h"

#include <utility>

BLWString FormatFreeplayTime(int32_t seconds)
{
    // Hours are not wrapped at a day: 3725 seconds give 01:02:05, and 360000 give 100:00:00.
    return BLWString::Formatted(u"%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

BLWString FormatFreeplayPoints(int32_t points)
{
    BLWString text = BLWString::Formatted(u"%d", points);
    CQorMedalReward::FormatThousands(text);
    return text;
}

void HideHudForResult()
{
    if (QORInterface* gui = QORInterface::GetInstance())
        gui->HideHud(false);
}

void ShowCursorForResult()
{
    UIManager* manager = UIManager::GetInstance();
    if (MouseCursor* cursor = manager != nullptr ? manager->GetCursor() : nullptr)
    {
        cursor->Show();
        cursor->Unlock();
    }
    // a client tells the host it pauses and holds its network until the
    // lobby's finish dialog opens, so the host keeps its slot meanwhile
    QOR::Game* game = QOR::Game::GetInstance();
    if (game != nullptr && game->IsClient())
        game->SuspendNetwork();
}

void LoadFreeplayTable(EHighscores& table)
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    const QOR::Game* game = QOR::Game::GetInstance();
    // The table is chosen by sub-mode, player count and map. Without a game, or with a count of
    // zero, one player is assumed, so the count passed to Load is at least 1.
    const int32_t players = game != nullptr ? game->CountPlayers() : 1;
    table.Load(freeplay != nullptr ? freeplay->GetSubMode() : 0, players > 0 ? players : 1,
               game != nullptr ? game->GetFreeplayMap() : 0);
}

int32_t CurrentFreeplayPoints()
{
    const EFreeplay* freeplay = EFreeplay::GetController();
    return freeplay != nullptr ? freeplay->GetPoints() : 0;
}

int32_t TicksAsSeconds()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    const int32_t ticksPerSecond = static_cast<int32_t>(TicksPerSecond());
    // Guards the division below, which drops a started second: at 20 ticks per second, 1239 ticks
    // give 61.
    if (game == nullptr || ticksPerSecond <= 0)
        return 0;
    return game->GetTick() / ticksPerSecond;
}

FreeplayHighscoreStep& GetFreeplayHighscoreStep()
{
    // One shared set of callbacks for the whole run. While a callback is empty,
    // EnterLocalHighscores skips that step instead of calling it.
    static FreeplayHighscoreStep step;
    return step;
}

void EnterLocalHighscores(EHighscores& table, int32_t points, int32_t seconds)
{
    const FreeplayHighscoreStep& step = GetFreeplayHighscoreStep();
    // The braces keep the else tied to the score test: a high score whose callback is not set
    // shows nothing and does not fall back to the local list.
    if (table.IsHighScore(points))
    {
        if (step.showNewHighscore)
            step.showNewHighscore(&table, points, seconds, false);
    }
    else if (step.showLocalList)
        step.showLocalList(table, -1, points, seconds);
}

void EnterFreeplayHighscores(EHighscores& table, int32_t points, int32_t seconds)
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // A network game goes to the score board of all players and returns even if that board is not
    // there, so the local entry is never opened directly from here.
    if (game != nullptr && IsNetworkGameType(game->GetGameType()))
    {
        if (auto* board = dynamic_cast<CQorFreeplayMPScore*>(
                QORInterface::GetIngameDialog(QorIngame::kFreeplayMPScore)))
            board->ShowScores(table, points, seconds);
        return;
    }
    EnterLocalHighscores(table, points, seconds);
}

void HandInFreeplayMenus()
{
    // Only an empty slot is filled, so calling this again is harmless and a dialog already handed
    // in stays. The menu object is created on first use of its accessor, here only if its slot is
    // empty.
    if (QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu) == nullptr)
        QORInterface::SetGlobalDialog(QorGlobal::kFreeplayMenu, &GetQorFreeplayMenu());
    if (QORInterface::GetGlobalDialog(QorGlobal::kFreeplayPlusaraMenu) == nullptr)
        QORInterface::SetGlobalDialog(QorGlobal::kFreeplayPlusaraMenu, &GetQorFreeplayPlusaraMenu());
}

void HandInFreeplayDialogs()
{
    // Building this list calls every accessor, so all five dialogs are constructed here even if
    // their slots are already taken. They are function-local statics, so the pointers stay valid
    // for the run.
    const std::pair<QorGlobal, UIElement*> dialogs[] = {
        {QorGlobal::kFreeplayFinished, &GetQorFreeplayFinished()},
        {QorGlobal::kFreeplayFailed, &GetQorFreeplayFailed()},
        {QorGlobal::kFreeplayRanking, &GetQorFreeplayRanking()},
        {QorGlobal::kPublishScore, &GetQorPublishScore()},
        {QorGlobal::kFreeplayQuit, &GetQorFreeplayQuit()},
    };
    for (const auto& [id, dialog] : dialogs)
    {
        if (QORInterface::GetGlobalDialog(id) == nullptr)
            QORInterface::SetGlobalDialog(id, dialog);
    }
}

void InstallFreeplayDialogHooks()
{
    SessionHooks& session = GetSessionHooks();
    // The hooks capture nothing and look their dialog up when called, so they may be installed
    // before the dialogs are handed in. Without a freeplay menu the option counts as off.
    session.freeplayObjectivesOption = []
    {
        const auto* menu =
            dynamic_cast<const CQorFreeplayMenu*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayMenu));
        return menu != nullptr && menu->IsTrainingOn();
    };
    session.showLoseDialog = [](const BLWString& titleId, const BLWString& reasonId)
    {
        if (auto* failed =
                dynamic_cast<CQorFreeplayFailed*>(QORInterface::GetGlobalDialog(QorGlobal::kFreeplayFailed)))
            failed->ShowFailed(titleId, reasonId);
    };
    // Both texts are ignored: unlike the lose dialog, the finished dialog is opened without a
    // title or reason.
    session.showFreeplayResult = [](const BLWString&, const BLWString&)
    {
        if (auto* finished = dynamic_cast<CQorFreeplayFinished*>(
                QORInterface::GetGlobalDialog(QorGlobal::kFreeplayFinished)))
            finished->ShowFinished();
    };
    CQorFreeplayQuit::InstallHooks();
}

void RemoveFreeplayDialogHooks()
{
    // Mirrors InstallFreeplayDialogHooks. A hook added there must also be emptied here and tested
    // in FreeplayDialogHooksInstalled.
    SessionHooks& session = GetSessionHooks();
    session.freeplayObjectivesOption = nullptr;
    session.showLoseDialog = nullptr;
    session.showFreeplayResult = nullptr;
    CQorFreeplayQuit::RemoveHooks();
}

bool FreeplayDialogHooksInstalled()
{
    const SessionHooks& session = GetSessionHooks();
    const InputHooks& input = GetInputHooks();
    // True only if all five hooks are set, the three of the session and the two that
    // CQorFreeplayQuit installs; a partial set counts as not installed.
    return session.freeplayObjectivesOption && session.showLoseDialog && session.showFreeplayResult &&
           input.isFreeplayQuitDialogShown && input.quitDialogEscape;
}
