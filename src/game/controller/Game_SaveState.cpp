// The game controller's section of a save game: its fields in a fixed
// order, the rule object's and the in-game dialogs' blocks among them; the
// reader rebuilds the interface of the loaded game as it goes.
//
// Section, in archive order (Int int32, Float, Bool one byte, WString and
// String texts with their length, Vector three floats):
//    1 Int fade start ticks      2 Int fade state        3 Int frame count
//    4 Float tick accumulator (one tick: see OneTick)    5 Bool freeplay
//    6 Int fire object id at the fire cursor (-1 none)   7 WString map file
//    8 freeplay: Int sub-mode; otherwise WString mission name and Int the
//      campaign's current mission
//    9 the rule object's block   10 the order stack      11 Int reserved
//   12 Int pending load index    13 Int tick
//   14, 15 Int k7_shadow_object and k7_shadow_terrain
//   16 the map conditions        17 Bool pending aircraft orders
//   18 WString minimap path      19-22 Bool camera move, zoom, rotate, entry
//   23 Int cycle idle id         24 Bool input locked    25 Vector camera velocity
//   26 the dialogs' blocks: objectives, base window, message ticker, info
//      bar, navigator, radar, derrick progress (version 289 on)
//   27 Bool drag select          28 Bool single-player rules
//   29 WString screen message    30 Float screen message time
//   31 Int count, each particle effect as a block
//   32 Int game type             33 Int local player     34 Int active player
//   35 Int count, each highlighted id as an Int
//   36 Bool mission ticks while paused (version 265 on)
//   37 String unit list group    38 Int freeplay map
// Before version 272 the game clock's record follows the fade state.

#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/controller/SaveGameHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/freeplay/EFreeplay.h"
#include "game/scene/EScene.h"
#include "game/scene/EScene_SaveBody.h"
#include "game/world/Conditions.h"
#include "game/world/WorldSettings.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLFileSystem.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace
{

// The first versions that hold the clock in the scene's part, the flag of
// the mission's ticks while paused, and the derrick dialog's block.
constexpr int32_t kFirstWithClockOutside = 272;
constexpr int32_t kFirstWithPausedTicks = 265;
constexpr int32_t kFirstWithDerrick = 289;

bool ReadInt(EArchive* archive, int32_t& value)
{
    return archive->ReadInt(&value) == 4;
}

bool ReadFloat(EArchive* archive, float& value)
{
    return archive->ReadFloat(&value) == 4;
}

bool ReadBool(EArchive* archive, bool& value)
{
    return archive->ReadBool(&value) > 0;
}

// The game time a load owes the fixed step: one tick. The accumulator holds
// real time, which a load does not take from the record; the record holds
// this in its place, so that the bytes do not depend on when in a frame
// the game was saved and a loaded game is written again as it was read.
float OneTick()
{
    return 1.0f / static_cast<float>(std::max(1, k7_tickspersecond.GetInt()));
}

// A count of records of at least minBytes each that the archive can hold.
bool ReadCount(EArchive* archive, int32_t minBytes, int32_t& count)
{
    return ReadInt(archive, count) && count >= 0 &&
           static_cast<int64_t>(count) * minBytes <= archive->GetBytesLeft();
}

// The dialogs' blocks, in the section's order; a dialog without a part has
// no block.
bool WriteDialogs(EArchive* archive, std::initializer_list<const SceneArchivePart*> parts)
{
    for (const SceneArchivePart* part : parts)
    {
        if (part->IsInstalled() && !part->write(archive))
            return false;
    }
    return true;
}

bool ReadDialogs(EArchive* archive, std::initializer_list<const SceneArchivePart*> parts)
{
    for (const SceneArchivePart* part : parts)
    {
        if (part->IsInstalled() && !part->read(archive))
            return false;
    }
    return true;
}

int32_t CampaignCurrentMission()
{
    const SessionHooks& hooks = GetSessionHooks();
    return hooks.campaignCurrentMission ? hooks.campaignCurrentMission() : -1;
}

} // namespace

namespace QOR
{

bool Game::SerializeTo(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    EMission* rules = mIsFreeplay ? EFreeplay::GetController() : mMission.get();
    if (rules == nullptr)
    {
        ConsolePrintf("?QOR::Game::SerializeTo: no mission to save");
        return false;
    }

    bool ok = archive->WriteInt(static_cast<int32_t>(mFadeStartTicks)) > 0 &&
              archive->WriteInt(mFadeState) > 0 && archive->WriteInt(mFrames) > 0 &&
              archive->WriteFloat(OneTick()) > 0 && archive->WriteBool(mIsFreeplay) > 0 &&
              archive->WriteInt(mCycleActor) > 0 && archive->WriteString(mMapFileName) > 0;
    if (mIsFreeplay)
        ok = ok && archive->WriteInt(EFreeplay::GetController()->GetSubMode()) > 0;
    else
        ok = ok && archive->WriteString(mMissionName) > 0 && archive->WriteInt(CampaignCurrentMission()) > 0;
    if (!ok || !rules->SerializeTo(archive) || !mOrderStack.SerializeTo(archive))
        return false;

    ok = archive->WriteInt(mUnusedSavedInt) > 0 &&
         archive->WriteInt(static_cast<int32_t>(mPendingLoadIndex)) > 0 && archive->WriteInt(mTick) > 0 &&
         archive->WriteInt(k7_shadow_object.GetInt()) > 0 &&
         archive->WriteInt(k7_shadow_terrain.GetInt()) > 0;
    Conditions noConditions;
    Conditions* conditions = Conditions::GetInstance();
    if (!ok || !(conditions != nullptr ? conditions : &noConditions)->SerializeTo(archive))
        return false;

    ok = archive->WriteBool(mPendingAircraftOrders) > 0 && archive->WriteString(mMinimapPath) > 0;
    for (bool enabled : {CameraMoveEnabled, CameraZoomEnabled, CameraRotateEnabled, CameraEntryEnabled})
        ok = ok && archive->WriteBool(enabled) > 0;
    ok = ok && archive->WriteInt(mCycleIdleId) > 0 && archive->WriteBool(mInputLocked) > 0 &&
         savebody::WriteVector(archive, mCameraVelocity);
    const SaveGameHooks& dialogs = GetSaveGameHooks();
    if (!ok || !WriteDialogs(archive, {&dialogs.objectives, &dialogs.baseWindow, &dialogs.messageTicker,
                                       &dialogs.infoBar, &dialogs.navigator, &dialogs.radar,
                                       &dialogs.derrickProgress}))
        return false;

    ok = archive->WriteBool(mDragSelectEnabled) > 0 && archive->WriteBool(mSinglePlayerRules) > 0 &&
         archive->WriteString(mScreenMessage) > 0 && archive->WriteFloat(mScreenMessageTime) > 0 &&
         archive->WriteInt(static_cast<int32_t>(mParticleEffects.size())) > 0;
    for (ParticleEffect* effect : mParticleEffects)
        ok = ok && archive->WriteParticleEffect(effect) > 0;
    ok = ok && archive->WriteInt(mGameType) > 0 && archive->WriteInt(mLocalPlayerIndex) > 0 &&
         archive->WriteInt(mActivePlayerIndex) > 0 &&
         archive->WriteInt(static_cast<int32_t>(mHighlightedIds.size())) > 0;
    for (int32_t id : mHighlightedIds)
        ok = ok && archive->WriteInt(id) > 0;
    return ok && archive->WriteBool(mMissionTicksWhilePaused) > 0 &&
           archive->WriteString(mUnitListGroup) > 0 && archive->WriteInt(mFreeplayMap) > 0;
}

bool Game::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr)
        return false;
    const int32_t version = archive->GetVersion();
    SessionHooks& session = GetSessionHooks();
    const SaveGameHooks& dialogs = GetSaveGameHooks();
    EScene* scene = EScene::GetInstance();

    int32_t fadeStart = 0;
    if (!ReadInt(archive, fadeStart) || !ReadInt(archive, mFadeState))
        return false;
    mFadeStartTicks = static_cast<uint32_t>(fadeStart);
    if (version < kFirstWithClockOutside && !mClock.SerializeFrom(archive))
        return false;
    float storedAccumulator = 0.0f;
    if (!ReadInt(archive, mFrames) || !ReadFloat(archive, storedAccumulator))
        return false;
    mTickAccumulator = OneTick();
    int32_t cycleActor = -1;
    if (!ReadBool(archive, mIsFreeplay) || !ReadInt(archive, cycleActor))
        return false;
    mCycleActor =
        cycleActor != -1 && scene != nullptr && scene->GetFireObject(cycleActor) != nullptr ? cycleActor : -1;
    if (!savebody::ReadName(archive, mMapFileName))
        return false;

    int32_t subMode = 0;
    int32_t missionIndex = -1;
    if (mIsFreeplay)
    {
        if (!ReadInt(archive, subMode))
            return false;
        EFreeplay* freeplay = EFreeplay::GetController();
        if (freeplay == nullptr)
        {
            freeplay = new EFreeplay();
            if (mMission.get() != freeplay)
                SetMission(freeplay);
        }
        freeplay->Initialise(subMode, mMapFileName);
        if (!freeplay->SerializeFrom(archive))
            return false;
    }
    else
    {
        BLWString missionName;
        if (!savebody::ReadName(archive, missionName) || !ReadInt(archive, missionIndex))
            return false;
        LoadMission(missionIndex);
        // the mission's start empties the name: the saved one stays
        mMissionName = missionName;
        if (mMission == nullptr)
        {
            ConsolePrintf("?QOR::Game::SerializeFrom: no mission of number %d", missionIndex);
            return false;
        }
        if (!mMission->SerializeFrom(archive))
            return false;
        if (session.setCampaignCurrentMission)
            session.setCampaignCurrentMission(missionIndex);
    }

    if (!mOrderStack.SerializeFrom(archive))
        return false;
    int32_t pendingLoad = 0;
    int32_t shadowObject = 0;
    int32_t shadowTerrain = 0;
    if (!ReadInt(archive, mUnusedSavedInt) || !ReadInt(archive, pendingLoad) || !ReadInt(archive, mTick) ||
        !ReadInt(archive, shadowObject) || !ReadInt(archive, shadowTerrain))
        return false;
    mPendingLoadIndex = static_cast<uint32_t>(pendingLoad);
    k7_shadow_object.SetInt(shadowObject);
    k7_shadow_terrain.SetInt(shadowTerrain);
    Conditions noConditions;
    Conditions* conditions = Conditions::GetInstance();
    if (!(conditions != nullptr ? conditions : &noConditions)->SerializeFrom(archive))
        return false;

    if (!ReadBool(archive, mPendingAircraftOrders) || !savebody::ReadName(archive, mMinimapPath))
        return false;
    for (bool* enabled : {&CameraMoveEnabled, &CameraZoomEnabled, &CameraRotateEnabled, &CameraEntryEnabled})
    {
        if (!ReadBool(archive, *enabled))
            return false;
    }
    if (!ReadInt(archive, mCycleIdleId) || !ReadBool(archive, mInputLocked) ||
        !savebody::ReadVector(archive, mCameraVelocity))
        return false;

    // the interface of the rule object
    if (mIsFreeplay)
    {
        if (session.showFreeplayHud)
            session.showFreeplayHud(subMode == EFreeplay::kMissions);
    }
    else
    {
        if (GetGameHooks().refreshInterfaceForMission)
            GetGameHooks().refreshInterfaceForMission();
        if (dialogs.setMissionTexts)
        {
            std::array<char, 24> objectives{};
            std::array<char, 24> tips{};
            std::snprintf(objectives.data(), objectives.size(), "ID_%02i", missionIndex);
            std::snprintf(tips.data(), tips.size(), "M%02i_TIPS", missionIndex);
            dialogs.setMissionTexts(BLString(objectives.data()), BLWString(tips.data()));
        }
    }
    if (dialogs.refreshHud)
        dialogs.refreshHud();
    if (!ReadDialogs(archive, {&dialogs.objectives}))
        return false;
    BLFileSystem* files = BLFileSystem::GetInstance();
    if (files != nullptr && !mMinimapPath.IsEmpty() && files->Exists(mMinimapPath, true) &&
        session.setRadarPicture)
        session.setRadarPicture(mMinimapPath);
    if (scene != nullptr)
        scene->UpdateRadarBounds();
    if (dialogs.restoreStrategicMap)
    {
        dialogs.restoreStrategicMap();
        mOrderStack.ReannounceOrders();
    }
    if (!ReadDialogs(archive, {&dialogs.baseWindow, &dialogs.messageTicker}))
        return false;
    if (scene != nullptr && dialogs.showInfoObject)
    {
        const EScene::Selection& selection = scene->GetSelectionOf(GetActingPlayerIndex());
        if (selection.size() == 1)
            dialogs.showInfoObject(selection.front());
    }
    if (mOrderStack.GetAircraftCooldownStart() > -1.0f && dialogs.lockVehicleUnit)
        dialogs.lockVehicleUnit("LF");

    if (mFadeState != 0)
    {
        mFadeStartTicks = (mTickSource != nullptr ? mTickSource : SystemTicks)();
        mFadeState = mFadeState > 0 ? 2 : -2;
        if (mFadeState < 0 && mFadeOverlay != nullptr)
            mFadeOverlay->SetVisible(true);
    }
    else if (mFadeOverlay != nullptr)
    {
        mFadeOverlay->SetVisible(false);
    }

    if (!ReadDialogs(archive, {&dialogs.infoBar, &dialogs.navigator, &dialogs.radar}))
        return false;
    if (version >= kFirstWithDerrick && !ReadDialogs(archive, {&dialogs.derrickProgress}))
        return false;

    if (!ReadBool(archive, mDragSelectEnabled) || !ReadBool(archive, mSinglePlayerRules) ||
        !savebody::ReadName(archive, mScreenMessage) || !ReadFloat(archive, mScreenMessageTime))
        return false;
    // each effect is a block with its length
    int32_t effects = 0;
    if (!ReadCount(archive, 4, effects))
        return false;
    ParticleManager* particles = ParticleManager::GetInstance();
    for (int32_t i = 0; i < effects; ++i)
    {
        if (particles == nullptr)
        {
            ParticleEffect dropped{std::string()};
            if (archive->ReadParticleEffect(&dropped) <= 0)
                return false;
            continue;
        }
        ParticleEffect* effect = particles->CreateEmptyEffect();
        if (archive->ReadParticleEffect(effect) <= 0)
        {
            particles->DestroyEffect(effect);
            return false;
        }
        mParticleEffects.push_back(effect);
    }
    PurgeFinishedEffects();

    int32_t localPlayer = 0;
    int32_t activePlayer = -1;
    if (!ReadInt(archive, mGameType) || !ReadInt(archive, localPlayer) || !ReadInt(archive, activePlayer))
        return false;
    if (localPlayer < 0 || localPlayer >= kPlayerSlots || activePlayer < -1 || activePlayer >= kPlayerSlots)
    {
        ConsolePrintf("?QOR::Game::SerializeFrom: player %d or %d out of range", localPlayer, activePlayer);
        return false;
    }
    mLocalPlayerIndex = localPlayer;
    mActivePlayerIndex = activePlayer;
    mRemoteCommandActive = false;

    RegisterInputActions();
    const ECampaignProgress* campaign = ECampaignProgress::GetInstance();
    if (mMission != nullptr && campaign != nullptr &&
        campaign->IsTutorialStyleStart(mMission->GetMissionNumber()) && GetGameHooks().prepareTutorialStart)
        GetGameHooks().prepareTutorialStart();
    mAutosaveCountdown = k7_autosave_time.GetFloat();

    mHighlightedIds.clear();
    int32_t highlighted = 0;
    if (!ReadCount(archive, 4, highlighted))
        return false;
    for (int32_t i = 0; i < highlighted; ++i)
    {
        int32_t id = 0;
        if (!ReadInt(archive, id))
            return false;
        mHighlightedIds.push_back(id);
    }
    if (version < kFirstWithPausedTicks)
        mMissionTicksWhilePaused = false;
    else if (!ReadBool(archive, mMissionTicksWhilePaused))
        return false;
    return savebody::ReadName(archive, mUnitListGroup) && ReadInt(archive, mFreeplayMap);
}

} // namespace QOR
