// The controller's work of every frame and the fixed-step simulation loop
// inside it: the game timer's real time is owed to the simulation, which
// pays it in ticks of 1 / k7_tickspersecond game seconds at the current
// speed; a network client paces itself against the server's tick.

#include "audio/EMusicManager.h"
#include "game/controller/CQorLobby.h"
#include "game/controller/FrameHooks.h"
#include "game/controller/Game.h"
#include "game/controller/SessionEndRequest.h"
#include "game/map/ESpawnPoint.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/scene/EditorHooks.h"
#include "game/world/ECrosshair.h"
#include "game/world/EFireObject.h"
#include "ge_baselib/StringsMetaList.h"
#include "platform/kit/KitRenderer.h"
#include "platform/sockets/SockSocket.h"
#include "render/CoreTime.h"
#include "render/Terrain.h"
#include "render/TextManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Set by the campaign progress; the next frame starts the pending load.
bool g_campaignLoadRequested = false;
bool g_sessionEndRequested = false;

constexpr float kMaxCameraFrameDelta = 0.0333333f;
constexpr float kMinTickStep = 0.005f;
constexpr float kOwedTicks = 10.0f;
constexpr int32_t kMaxTicksAhead = 20;
constexpr int32_t kTicksBehindAfterJump = 5;
constexpr float kMaxScreenMessageStep = 0.2f;
constexpr const char* kAutosavePath = "save:autosave.vsg";

float TickLengthSetting()
{
    return 1.0f / k7_tickspersecond.GetFloat();
}

// The screen message's font, and its layers: the shadow behind the text.
constexpr const char16_t* kScreenMessageFont = u"base:Fonts/small";
constexpr int32_t kScreenMessageLayer = 1;
constexpr int32_t kScreenMessageShadowLayer = 2;

} // namespace

namespace QOR
{

void Game::RequestCampaignLoad()
{
    g_campaignLoadRequested = true;
}

void RequestSessionEnd()
{
    g_sessionEndRequested = true;
}

bool IsSessionEndRequested()
{
    return g_sessionEndRequested;
}

void CancelSessionEndRequest()
{
    g_sessionEndRequested = false;
}

void Game::NoteStep(const char* step)
{
    if (mFrameLog != nullptr)
        mFrameLog->emplace_back(step);
}

void Game::UpdateFrame(int32_t mode)
{
    FrameHooks& hooks = GetFrameHooks();
    // the radar's camera move of the last GUI update has reached the game
    mCameraMovedByRadar = false;

    // 1. a session end that the mission asked for, then a campaign load,
    // take the whole frame
    if (g_sessionEndRequested)
    {
        NoteStep("session end");
        g_sessionEndRequested = false;
        EndSession();
        if (EScene* scene = EScene::GetInstance())
            scene->Reset();
        if (mPendingLoadIndex == 0 && !g_campaignLoadRequested)
            return;
    }
    if (mPendingLoadIndex != 0 || g_campaignLoadRequested)
    {
        NoteStep("campaign load");
        mLastLoadIndex = mPendingLoadIndex;
        mLastLoadFlag = mPendingLoadFlag;
        g_campaignLoadRequested = false;
        if (EMusicManager* music = EMusicManager::GetInstance())
            music->PauseAll();
        if (hooks.startCampaignMission)
            hooks.startCampaignMission(static_cast<int32_t>(mPendingLoadIndex), mPendingLoadFlag);
        mPendingLoadIndex = 0;
        mPendingLoadFlag = false;
        return;
    }

    // 2. the version query and a new master-server address
    NoteStep("version query");
    BLString address;
    if (hooks.updateVersionQuery && hooks.updateVersionQuery(&address))
    {
        ApplyMasterServerAddress(address);
        if (hooks.consumeMasterServerAddress)
            hooks.consumeMasterServerAddress();
    }
    // 3. the network quality meter shows the link as it is this frame
    NoteStep("quality meter");
    if (hooks.updateNetQualityMeter)
        hooks.updateNetQualityMeter();
    // 4. last frame's wheel turn is spent; only a new one counts
    ClearMouseWheelFlag();

    // 5. the camera's step is at most 1/30 s
    const float coreNow = GetCoreTime();
    const float frameDelta = std::min(coreNow - mPrevFrameCoreTime, kMaxCameraFrameDelta);
    mPrevFrameCoreTime = coreNow;

    // 6. to 15. what follows the camera: fade, cutscene, scene camera,
    // terrain visibility, listener, music, supervisor, direction cursor
    NoteStep("fade");
    UpdateFade();
    UpdateCamera(frameDelta, false);
    EScene* scene = EScene::GetInstance();
    if (EMission* mission = mMission.get())
    {
        NoteStep("cutscene");
        mission->GetCutsceneController().Update();
        if (mission->GetCutsceneController().IsCutsceneRunning())
            mission->OnCutsceneFrame();
    }
    if (scene != nullptr)
    {
        NoteStep("scene camera");
        scene->UpdateCamera();
        if (mMission != nullptr)
            scene->UpdateForCamera();
    }
    if (hooks.takeCameraSnapshot)
        hooks.takeCameraSnapshot();
    if (scene != nullptr)
    {
        if (Terrain* terrain = Terrain::GetInstance())
            terrain->UpdateVisibility();
    }
    UpdateAudioListener();
    NoteStep("players");
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->Update();
    if (hooks.updateSupervisor)
        hooks.updateSupervisor();
    UpdateDirectionCursor();

    // 16. the game timer's real time: the screen message fades by all of
    // it, the simulation is owed at most one tick of it
    const int32_t nowMs = GetCoreTimeMs();
    if (!mPrevTimerMsTaken)
    {
        mPrevTimerMs = nowMs;
        mPrevTimerMsTaken = true;
    }
    float seconds = static_cast<float>(static_cast<double>(nowMs - mPrevTimerMs) / 1000.0);
    DrawScreenMessage(seconds);
    mPrevTimerMs = nowMs;
    seconds = std::clamp(seconds, 0.0f, TickLengthSetting());
    if (IsClientGameType(mGameType))
        mClientPacer.AddOwedTicks(static_cast<double>(seconds) * k7_tickspersecond.GetFloat() *
                                  k7_gamespeed.GetFloat());

    // 17. at most ten ticks' worth at the current speed is owed
    mTickAccumulator += seconds;
    const float cap = kOwedTicks / k7_tickspersecond.GetFloat() / k7_gamespeed.GetFloat();
    if (mTickAccumulator > cap)
        mTickAccumulator = cap;

    bool simulated = false;
    if (mPaused)
    {
        // 18. only the mission runs, and only when it asked to
        if (mMissionTicksWhilePaused && mMission != nullptr)
        {
            NoteStep("mission while paused");
            mMission->Tick();
        }
    }
    else if (IsSimulatingGameType(mGameType))
    {
        // 19. the simulation: owed ticks, the route finder's one slice per
        // frame, autosave and the unattended test run
        simulated = true;
        if (mode != 0)
            RunTicks();
        ++mFrames;
        NoteStep("route finder");
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->Update();
        if (k7_autosave.GetBool() && !mInputLocked && mAutosaveCountdown < 0.0f)
        {
            mAutosaveCountdown = k7_autosave_time.GetFloat();
            RunAutosave();
        }
        if (k7_autoplaygame.GetBool() && !mInputLocked && mAutoplayCountdown < 0.0f)
        {
            mAutoplayCountdown = k7_autoplaygame_time.GetFloat();
            const int32_t index = hooks.nextTestRunMission ? hooks.nextTestRunMission() : -1;
            if (index > -1 && hooks.startCampaignMission)
            {
                NoteStep("test run");
                hooks.startCampaignMission(index, true);
            }
        }
    }
    // the lobby starts the session and keeps its rows in step
    if (CQorLobby* lobby = CQorLobby::GetInstance())
        lobby->Update();
    if (!simulated)
    {
        // 20. the network still runs while paused or outside a match
        if (IsNetworkGameType(mGameType))
            NoteStep("network");
        PumpNetworkNow();
        if ((mGameType == 1 || mGameType == 4) && IsHost() && AllPlayersReady())
        {
            NoteStep("start match");
            StartMatch();
        }
    }
    // 21. effects that ended this frame are freed before the next one
    PurgeFinishedEffects();
}

void Game::RunTicks()
{
    FrameHooks& hooks = GetFrameHooks();
    if (!IsSimulatingGameType(mGameType) || mPaused || IsTooFarAhead())
    {
        if (IsNetworkGameType(mGameType))
            NoteStep("network");
        PumpNetworkNow();
        return;
    }
    // at most 200 ticks per second of real time; a client's pace stretches
    // the real time between its ticks, never the game time in one
    const auto pacedStep = [this] { return std::max(GetTickInterval(), kMinTickStep); };
    float step = pacedStep();
    bool ticked = false;
    while (mTickAccumulator >= step)
    {
        ticked = true;
        NoteStep("tick");
        if (Terrain* terrain = Terrain::GetInstance())
            terrain->UploadStreamedTiles();
        NetworkReceive();
        if (mMission == nullptr)
            return;
        if (IsTooFarAhead())
        {
            if (hooks.noteTick)
                hooks.noteTick(false);
        }
        else
        {
            if (hooks.noteTick)
                hooks.noteTick(true);
            UpdateTick();
        }
        NetworkTick();
        mTickAccumulator -= step;
        // a client's pace follows its lead tick by tick: a step taken once a
        // frame would spend, after a wait, all the time owed meanwhile in
        // one burst of ticks
        if (IsClientGameType(mGameType))
            step = pacedStep();
    }
    // a client its pace holds back still hears the host, as one held at the
    // most lead does: the report that lets it go on comes in here
    if (!ticked && IsClientGameType(mGameType) && GetClientPace() < 1.0f)
    {
        NoteStep("network");
        PumpNetworkNow();
    }
}

void Game::UpdateTick()
{
    FrameHooks& hooks = GetFrameHooks();
    EScene* scene = EScene::GetInstance();
    // the crosshair shows only while an aiming person sets it in this tick
    if (scene != nullptr)
    {
        if (ECrosshair* crosshair = scene->FindCrosshair())
            crosshair->SetShown(0);
    }
    ++mTick;
    if (hooks.addPhysicsTime)
        hooks.addPhysicsTime(TickLengthSetting());
    const float tickLength = mClock.GetTickLength();
    if (hooks.advanceStrategicMapTimer)
        hooks.advanceStrategicMapTimer(tickLength);
    NoteStep("orders");
    mOrderStack.Update(tickLength);
    if (scene != nullptr && !IsEditorMode())
        scene->AdvanceClock(tickLength);
    if (hooks.popupMenuExists && hooks.popupMenuExists())
        UpdateCursor();
    if (mRecording)
        WriteRecordStep();
    else if (mReplaying)
        ReplayStep();
    NoteStep("objects");
    UpdateObjects();
    NoteStep("fires");
    UpdateFires();
    UpdateLiquids();
    NoteStep("spawn points");
    UpdateSpawnPoints();
    // The mission's trigger scan while no result is forced, then its tick,
    // once per tick, inside the mission update, which also latches its
    // result.
    NoteStep("mission");
    if (mMission != nullptr && mMission->GetForcedResult() == 0)
        mMission->FixedStep();
    UpdateMission();
    if (k7_autosave.GetBool())
        mAutosaveCountdown -= tickLength;
    if (k7_autoplaygame.GetBool())
        mAutoplayCountdown -= tickLength;
    NoteStep("clock");
    mClock.Tick();
}

void Game::UpdateSpawnPoints()
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    const EScene::ActorMap* points = scene->GetMapOfKind(kActorSpawnPoint);
    if (points == nullptr)
        return;
    // a spawn point's update may add and remove actors: each is looked up
    // again by its identifier before it runs
    mSpawnPointIds.clear();
    for (const EScene::ActorMap::Node* node = points->First(); node != nullptr; node = points->Next(node))
        mSpawnPointIds.push_back(node->mKey);
    for (int32_t id : mSpawnPointIds)
    {
        if (ESpawnPoint* point = scene->GetSpawnPoint(id))
            point->Tick();
    }
}

void Game::RunAutosave()
{
    FrameHooks& hooks = GetFrameHooks();
    BLWString comment(u"Autosave ");
    if (hooks.defaultSaveComment)
        comment += hooks.defaultSaveComment();
    NoteStep("autosave");
    if (hooks.saveGame)
        hooks.saveGame(kAutosavePath, comment);
}

float Game::GetClientSpeedFactor() const
{
    if (!IsClientGameType(mGameType) || mServerTick < 0 || mTick <= mServerTick)
        return 1.0f;
    const float ahead = static_cast<float>(mTick - mServerTick);
    const float x = std::clamp((ahead - 5.0f) / 15.0f, 0.0f, 1.0f);
    return 1.0f - 0.75f * x;
}

float Game::GetClientPace() const
{
    if (!IsClientGameType(mGameType))
        return 1.0f;
    if (mServerTick >= 0)
        return mClientPacer.GetFactor(mTick - mServerTick);
    return mClientPacer.IsAwaitingFirstReport() ? mClientPacer.GetFactor(mTick) : 1.0f;
}

float Game::GetTickStep() const
{
    return TickLengthSetting() / k7_gamespeed.GetFloat() / GetClientSpeedFactor();
}

float Game::GetTickInterval() const
{
    return GetTickStep() / GetClientPace();
}

void Game::OnServerTick(int32_t tick)
{
    mServerTick = tick;
    if (tick < 0)
    {
        mClientPacer.Reset();
        return;
    }
    mClientPacer.NoteServerTick(tick);
    if (static_cast<int64_t>(mTick) + kTicksBehindAfterJump < tick)
        mTick = tick - kTicksBehindAfterJump;
}

bool Game::IsTooFarAhead() const
{
    return mServerTick >= 0 && mTick >= mServerTick + kMaxTicksAhead;
}

void Game::UpdateFires()
{
    const int32_t steps = k7_firesteps.GetInt();
    mFireUpdatePhase = mFireUpdatePhase < steps - 1 ? mFireUpdatePhase + 1 : 0;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr || steps <= 0)
        return;
    const ESceneActorTable& list = scene->GetFireList();
    for (int32_t index = mFireUpdatePhase; index < ESceneActorTable::kCapacity;)
    {
        // each entry is read afresh: an update may take fire objects, its
        // own among them, out of the list, whose last entry then moves into
        // the freed slot
        EActor* actor = list.GetAt(index);
        if (actor == nullptr)
            break;
        if (EFireObject* fire = EActor::AsFireObject(actor))
            fire->Update();
        // the entry that moved into this slot is walked in its place
        if (list.GetAt(index) != actor && list.GetAt(index) != nullptr)
            continue;
        index += steps;
    }
}

void Game::DrawScreenMessage(float seconds)
{
    if (mScreenMessageTime <= 0.0f)
        return;
    seconds = std::min(seconds, kMaxScreenMessageStep);
    const auto alpha = static_cast<uint8_t>(
        mScreenMessageTime < 1.0f ? static_cast<uint32_t>(mScreenMessageTime * 255.0f) : 255u);
    if (TextManager* texts = TextManager::GetInstance())
    {
        // the message is the program's own text, drawn through the plain form
        texts->SetFont(BLWString(kScreenMessageFont));
        texts->SetTextScale(1.0f);
        texts->SetCharSpacing(0.0f);
        texts->SetLineSpacing(0.0f);
        texts->SetTextColor(BLColor(uint8_t(0), uint8_t(0), uint8_t(0), alpha));
        texts->DrawTextAt(51.0f, 41.0f, kScreenMessageShadowLayer, mScreenMessage);
        texts->SetTextColor(BLColor(uint8_t(255), uint8_t(255), uint8_t(255), alpha));
        texts->DrawTextAt(50.0f, 40.0f, kScreenMessageLayer, mScreenMessage);
    }
    mScreenMessageTime = std::max(mScreenMessageTime - seconds / k7_gamespeed.GetFloat(), 0.0f);
}

void Game::ShowScreenMessage(const BLWString& textId, float seconds)
{
    mScreenMessage = StringsMetaList::GetInstance()->Lookup(textId);
    mScreenMessageTime = seconds;
}

void Game::AdvanceNetBlend()
{
    mNetBlend += 1.0f / k7_nettickdivider.GetFloat();
    if (mNetBlend > 0.99f)
        mNetBlend = 1.0f;
}

float Game::NetBlend(float from, float to) const
{
    if (mNetBlend >= 1.0f)
        return to;
    const float d = 1.0f / k7_nettickdivider.GetFloat();
    const float f = d / (1.0f - (mNetBlend - d));
    if (f >= 1.0f)
        return to;
    return from + f * (to - from);
}

void Game::NetBlendStep(kit::Quaternion& result, const kit::Quaternion& from, const kit::Quaternion& to) const
{
    const float s = 1.0f / k7_nettickdivider.GetFloat();
    const float a = s / (1.0f - mNetBlend + s);
    if (mNetBlend >= 1.0f || a >= 1.0f)
    {
        result = to;
        return;
    }
    result = kit::Quaternion::Slerp(from, to, a);
}

// ---- Filled by the controller's later parts (camera, cursors, listener,
// recording, effects, liquids); each notes its place in the frame.

void Game::ClearMouseWheelFlag()
{
    NoteStep("mouse wheel");
}

void Game::PurgeFinishedEffects()
{
    NoteStep("purge effects");
    std::vector<ParticleEffect*> finished;
    for (ParticleEffect* effect : mParticleEffects)
    {
        if (effect->IsFinished())
            finished.push_back(effect);
    }
    for (ParticleEffect* effect : finished)
        DestroyParticleEffect(effect);
}

} // namespace QOR
