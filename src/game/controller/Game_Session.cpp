// Taking a game down again, and the mission's run once per frame.

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SessionEndRequest.h"
#include "game/controller/SessionHooks.h"
#include "game/scene/EScene.h"
#include "game/world/ESceneCamera.h"
#include "game/world/WorldSettings.h"
#include "render/ParticleManager.h"

#include <memory>

namespace QOR
{

void Game::EndSession()
{
    CancelSessionEndRequest();
    // the server's stop moves the game type; the client test sees the new one
    if (mMission != nullptr)
    {
        if (IsHostGameType(mGameType))
            StopServer();
        if (IsClientGameType(mGameType))
            StopClient();
    }

    mMissionTicksWhilePaused = false;
    CancelPendingOrders();
    mOrderStack.Clear();

    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
    {
        if (ESceneCamera* camera = scene->GetCamera())
        {
            camera->SetMinHeight(k7_mincamz.GetFloat());
            camera->SetMaxHeight(k7_maxcamz.GetFloat());
            camera->SetMinPitch(k7_mincampitch.GetFloat());
            camera->SetMaxPitch(k7_maxcampitch.GetFloat());
        }
    }

    k7_gamespeed.SetFloat(1.0f);
    SessionHooks& hooks = GetSessionHooks();
    if (GetGameHooks().refreshGameSpeedWindow)
        GetGameHooks().refreshGameSpeedWindow();
    mDragAllowed = true;
    mDragSelectEnabled = true;
    if (hooks.resetHudDialogs)
        hooks.resetHudDialogs();

    // Taken out of the controller before it goes: the mission's clean-up and
    // destructor see no mission, and the freeplay controller clears its own
    // pointer, so whoever deletes it deletes it once.
    if (std::unique_ptr<EMission> mission = std::move(mMission))
    {
        mission->DestroyCutsceneController();
        mission.reset();
    }

    if (hooks.stopSupervisor)
        hooks.stopSupervisor(true);

    mPaused = false;
    mIsFreeplay = false;
    if (hooks.setCursorPicture)
        hooks.setCursorPicture("base:gui/icons/cursor/default.dds");

    mMatchStartTime = 999999995904.0;
    mActivePlayerIndex = -1;
    mUnitListGroup = BLString("Injured Persons");
    if (hooks.setCampaignCurrentMission)
        hooks.setCampaignCurrentMission(-1);
}

void Game::LeaveGame(bool keepMenus)
{
    mSessionEnded = true;
    mNetworkSuspended = false;
    EScene* scene = EScene::GetInstance();
    if (scene != nullptr)
        scene->StopAllSounds();
    SessionHooks& hooks = GetSessionHooks();
    if (hooks.hideHud)
        hooks.hideHud();

    EndSession();
    // also a game without a mission object
    if (IsHostGameType(mGameType))
        StopServer();
    if (IsClientGameType(mGameType))
        StopClient();

    if (scene != nullptr)
        scene->Clear();
    // DestroyAll tells no listener: the controller lets go of its effects
    // first
    mParticleEffects.clear();
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyAll();

    if (keepMenus)
        return;
    if (hooks.closeLobbyDialogs)
        hooks.closeLobbyDialogs();
    if (!(hooks.isMainMenuOpen && hooks.isMainMenuOpen()) && hooks.openMainMenu)
        hooks.openMainMenu();
    if (hooks.isLoadingScreenOpen && hooks.isLoadingScreenOpen() && hooks.closeLoadingScreen)
        hooks.closeLoadingScreen();
}

void Game::UpdateMission()
{
    if (mMission == nullptr)
        return;
    if (mLastMissionResult == 0)
    {
        mMission->Tick();
        // the tick may have ended the session
        EMission* mission = mMission.get();
        if (mission == nullptr)
            return;
        if (mIsFreeplay || mission->IsCutsceneMode())
        {
            // a won cutscene starts the campaign's first mission instead
            if (mission->IsCutsceneMode() && mission->GetForcedResult() == 0 && mission->GetResult() == 1)
            {
                mPendingLoadIndex = 1;
                mPendingLoadFlag = true;
                return;
            }
        }
        else
        {
            const int32_t forced = mission->GetForcedResult();
            const int32_t result = forced != 0 ? forced : mission->GetResult();
            if (result == 1 || result == 2)
            {
                SessionHooks& hooks = GetSessionHooks();
                if (hooks.missionResultDue)
                    hooks.missionResultDue(result);
                if (hooks.stopSupervisor)
                    hooks.stopSupervisor(false);
                if (hooks.showCursor)
                    hooks.showCursor(true);
                mission->GetCutsceneController().RemoveLetterbox();
                Pause(false, true);
            }
        }
    }
    EMission* mission = mMission.get();
    if (mission == nullptr)
        return;
    const int32_t forced = mission->GetForcedResult();
    mLastMissionResult = forced != 0 ? forced : mission->GetResult();
}

} // namespace QOR
