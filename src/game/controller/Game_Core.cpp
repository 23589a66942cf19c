// The game controller's construction and destruction, the particle
// listener, the mission start, the clock record and the least network
// members.

#include "audio/EMusicManager.h"
#include "game/controller/EGameServerQuery.h"
#include "game/controller/EMasterServerClient.h"
#include "game/controller/Game.h"
#include "game/controller/GameHooks.h"
#include "game/events/MPControllerEvents.h"
#include "game/freeplay/ECampaignProgress.h"
#include "game/scene/EPersonPrototype.h"
#include "game/sound/EGameSound.h"
#include "game/sound/EVoiceTable.h"
#include "ge_baselib/EArchive.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "net/EMPClient.h"
#include "net/EMPServer.h"
#include "platform/kit/KitMeshBuffer.h"
#include "platform/kit/KitProfiling.h"
#include "platform/kit/KitShader.h"
#include "render/GameClock.h"

#include <algorithm>
#include <cstddef>
#include <utility>

// Brings a controller to an idle state with no mission, client or server, and at the end gives
// back what it took from shared managers: the game timer, the particle listener slot and the
// particle effects. The camera switches below are global and outlive a controller, so the
// constructor sets them again. In between, the effect methods keep mParticleEffects free of
// pointers to destroyed effects, and StartMission zeroes the tick, clock and counters before the
// mission's own start runs.
bool CameraMoveEnabled = true;
bool CameraZoomEnabled = true;
bool CameraRotateEnabled = true;
bool CameraEntryEnabled = true;
int32_t g_profileUpdateMouseCursor = 0;

namespace
{

// The save-game version from which the clock has a record of its own.
constexpr int32_t kClockRecordVersion = 271;

// The render order of the drag-selection frame: drawn over the world.
constexpr int32_t kSelectRectStage = 1000;

} // namespace

const char* GetGenderName(int32_t index)
{
    return PersonGenderName(index);
}

// Reuses the table when one exists and creates it otherwise, then empties it in both cases, so a
// second controller does not start with strings left by the first.
void CreateArchiveStringTable()
{
    EArchiveStringTable* table = EArchiveStringTable::GetInstance();
    if (table == nullptr)
        table = EArchiveStringTable::Create();
    if (table != nullptr)
        table->Clear();
}

void CreateGameSound()
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        sound = EGameSound::Create();
    if (sound != nullptr)
        sound->Reset();
}

namespace QOR
{

Game::Game()
{
    // the members' initialisers cover steps 1 to 4: clock and order stack
    // empty, drag points and camera velocity (0, 0, 0, 1), queues empty,
    // player cameras and the last sent camera (0, 0, 0, 1)
    mShaderLibrary = "shaders/vx_game";
    kit::GetShaderLibraryManager().LoadShaderLibrary(mShaderLibrary);

    mPendingLoadIndex = 0;
    mPendingLoadFlag = false;
    mGameTimer = GameClock::Instance()->CreateTimer(1000);
    mIsFreeplay = false;
    mFireUpdatePhase = 0;
    mCycleActor = -1;
    mUnusedSavedInt = 0;
    mLastMissionResult = 0;
    // One tick's worth of time is owed from the start; at 20 ticks per second that is 0.05 s. The
    // lower bound of 1 keeps a setting of 0 from dividing by zero.
    mTickAccumulator = 1.0f / static_cast<float>(std::max(1, k7_tickspersecond.GetInt()));

    RegisterInputActions();
    if (EMusicManager* music = EMusicManager::GetInstance())
        music->LoadSoundtracks();
    if (EVoiceTable* voices = EVoiceTable::GetInstance())
    {
        voices->LoadScreams(BLWString(u"mod:/Specs/audioscreams.xml"));
        voices->LoadCommands(BLWString(u"mod:/Specs/audiocommands.xml"));
    }

    mFadeOverlay.reset();
    mFadeStartTicks = 0;
    mFadeState = 0;

    CreateSelectionFrame();

    mDragActive = false;
    mDragAllowed = true;
    mCycleIdleId = -1;
    mPendingAircraftOrders = false;
    mTraceInfo.fill(nullptr);
    mTick = 0;
    mLastServerSendTick = 0;
    mLastClientSendTick = 0;
    // A negative server tick means no report has come yet: IsTooFarAhead then returns false and
    // the client speed factor stays 1.
    mServerTick = -1;

    RegisterProfilingElements();

    mPaused = false;
    mPauseAllowsCamera = false;
    mRotateCursorShown = false;
    CameraMoveEnabled = true;
    CameraZoomEnabled = true;
    CameraRotateEnabled = true;
    CameraEntryEnabled = true;
    mInputLocked = false;
    // These countdowns run in game time: UpdateTick takes one tick length off while the matching
    // setting is on, and UpdateFrame acts once the value is below zero.
    mAutosaveCountdown = k7_autosave_time.GetFloat();
    mAutoplayCountdown = k7_autoplaygame_time.GetFloat();
    mScreenMessage = BLWString();
    mLastPingSent = 0.0;
    mHoverId = -1;
    mLastCommandPosSent = 0.0;
    mActivePlayerIndex = -1;
    mScreenMessageTime = 0.0f;
    mRecordArchive = nullptr;
    mRecordActionArchive = nullptr;
    mRecording = false;
    mReplaying = false;
    mHighlightDirty = false;
    mHighlightIconsOn = false;
    mHighlightFade = 0.0f;
    mHighlightTimer = 0.0f;
    mHighlightRefresh = 0;
    mSinglePlayerRules = true;
    mGameType = 0;
    mMpGameMode = 1;
    mLocalPlayerIndex = 0;
    mMpFreeplayMapFlagA = 0;
    mMpFreeplayMapFlagB = 0;
    mRemoteCommandActive = false;

    // The server and the player slots count as heard from right now, so the silence measured
    // against them starts at zero and not at the clock's whole reading.
    mLastServerMessageTime = GameClock::Instance()->GetTime();
    for (EPlayerInfo& slot : mPlayers)
        slot.SetLastHeard(mLastServerMessageTime);
    mLastPingSent = 0.0;
    mMaxPlayers = 4;
    mMatchStartTime = 999999995904.0;
    mClient = nullptr;
    mServer = nullptr;
    mMasterServerJoined = false;
    mNetworkSuspended = false;
    mSessionEnded = false;

    CreateGameSound();

    mGameServerQuery = nullptr;
    mMasterServerClient = nullptr;
    // The blend starts one step in. With a divider of 4 that is 0.25, where NetBlend moves a
    // quarter of the way to the target; after AdvanceNetBlend it is 0.5 and NetBlend moves a third
    // of the way.
    mNetBlend = 1.0f / static_cast<float>(std::max(1, k7_nettickdivider.GetInt()));
    mAdvertisedInfo.reset(CreatePropertyList());

    mServerName = BLWString(u"RYX_server");

    CreateArchiveStringTable();

    // The manager holds a plain pointer to this object, so the destructor has to clear it before
    // the controller is gone.
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->SetListener(this);
    mMpFreeplayLevel = 0;

    CleanPlayerNameSetting();

    mMissionTicksWhilePaused = false;
    mUnitListGroup = BLString("Injured Persons");
    mOrderCount = 0;
    mDirectionCursorShown = false;
    mDirectionCursorDelayStarted = false;
    mDirectionCursorDelay = 0.0f;
}

Game::~Game()
{
    // a session still running goes with the controller
    if (EMPServer* server = std::exchange(mServer, nullptr))
        server->Destroy();
    // The member is null before Destroy runs, so code reached from Destroy finds no client here;
    // the server above goes the same way.
    if (EMPClient* client = std::exchange(mClient, nullptr))
        client->Destroy();
    delete mMasterServerClient;
    mMasterServerClient = nullptr;
    delete mGameServerQuery;
    mGameServerQuery = nullptr;
    mAdvertisedInfo.reset();
    if (mGameTimer != nullptr)
    {
        if (GameClock* clock = GameClock::GetExisting())
            clock->DestroyTimer(mGameTimer);
        mGameTimer = nullptr;
    }

    mMission.reset();
    mFadeOverlay.reset();
    mSelectRectObject.reset();
    mSelectRectMesh.reset();
    mTraceInfo.fill(nullptr);
    mHighlightedIds.clear();

    // a replay keeps its archives open until here
    StopRecording();
    CloseRecordingArchives();
    mReplaying = false;
    ParticleManager* particles = ParticleManager::GetInstance();
    // The slot is cleared only while it still points here, so a listener set by someone else
    // stays. Doing it before the effects go keeps their destruction from calling back into a
    // half-destroyed controller.
    if (particles != nullptr && particles->GetListener() == this)
        particles->SetListener(nullptr);
    // taken out of the list before the manager destroys each
    std::vector<ParticleEffect*> effects;
    effects.swap(mParticleEffects);
    if (particles != nullptr)
    {
        for (ParticleEffect* effect : effects)
            particles->DestroyEffect(effect);
    }
    // the members go in reverse order; the queues delete what they hold
}

// The layout comes from SelectRectVertex through sizeof and offsetof, so moving its fields needs
// no change here. The buffer gets as many vertices as mSelectRectVertices holds.
void Game::CreateSelectionFrame()
{
    mSelectRectMesh = std::make_shared<kit::MeshBuffer>();
    kit::VertexLayout layout;
    layout.stride = static_cast<int32_t>(sizeof(SelectRectVertex));
    layout.positionOffset = static_cast<int32_t>(offsetof(SelectRectVertex, x));
    layout.colorOffset = static_cast<int32_t>(offsetof(SelectRectVertex, color));
    mSelectRectMesh->AllocateVertices(layout, static_cast<int32_t>(mSelectRectVertices.size()));
    mSelectRectMesh->SetPrimitiveType(kit::PrimitiveType::TriangleStrip);
    mSelectRectMesh->SetDefaultTechnique(kit::GetShaderLibraryManager().CreateTechnique("selectrect", ""));
    mSelectRectObject = kit::MeshBufferObject::Create(mSelectRectMesh);
    if (mSelectRectObject != nullptr)
    {
        mSelectRectObject->SetOrder(kSelectRectStage, 0);
        // hidden until a drag begins
        mSelectRectObject->SetVisibleBitmask(0);
    }
}

void Game::RegisterProfilingElements()
{
    kit::Profiling& profiling = kit::GetProfiling();
    mProfileRoutefinder = profiling.AddElement("Routefinder update");
    mProfileFire = profiling.AddElement("Fire update");
    mProfileObjects = profiling.AddElement("Objects update");
    mProfileLights = profiling.AddElement("Lights update");
    mProfileForces = profiling.AddElement("Forces update");
    mProfileMission = profiling.AddElement("Mission update");
    g_profileUpdateMouseCursor = profiling.AddElement("UpdateMouseCursor");
}

void Game::CleanPlayerNameSetting()
{
    // characters 27 and 28 would break the lobby's texts
    BLWString name = k7_playername.GetWideText();
    // Each of the two characters is swapped for one question mark, so the length stays: A, 27, B
    // becomes A?B. The result goes back into the setting itself, so later readers get the changed
    // name.
    name.ReplaceAny(u"\x1b\x1c", u'?');
    k7_playername.SetWideText(name);
}

void Game::OnEffectDestroyed(ParticleEffect* effect)
{
    if (effect == nullptr)
        return;
    // the manager destroys the effect: no pointer to it may stay here
    mParticleEffects.erase(std::remove(mParticleEffects.begin(), mParticleEffects.end(), effect),
                           mParticleEffects.end());
    // A remove event goes out only for an effect with a positive network id and only while this
    // game serves; other effects end without one.
    if (effect->GetNetworkId() > 0 && IsServingGameType(mGameType))
        QueueEventToClients(new MPRemoveParticleEffectEvent(effect->GetNetworkId()));
}

void Game::AddParticleEffect(ParticleEffect* effect)
{
    if (effect != nullptr &&
        std::find(mParticleEffects.begin(), mParticleEffects.end(), effect) == mParticleEffects.end())
        mParticleEffects.push_back(effect);
}

// The pointer leaves the list before the manager destroys the effect, so nothing can reach it
// through the list afterwards. Because the list shrinks, callers must not be walking it:
// PurgeFinishedEffects gathers the finished effects first.
void Game::DestroyParticleEffect(ParticleEffect* effect)
{
    if (effect == nullptr)
        return;
    mParticleEffects.erase(std::remove(mParticleEffects.begin(), mParticleEffects.end(), effect),
                           mParticleEffects.end());
    if (ParticleManager* particles = ParticleManager::GetInstance())
        particles->DestroyEffect(effect);
}

void Game::StartMission()
{
    GameHooks& hooks = GetGameHooks();
    if (hooks.refreshInterfaceForMission)
        hooks.refreshInterfaceForMission();
    mOrderCount = 0;
    mFireUpdatePhase = 0;
    mCycleActor = -1;
    mTick = 0;
    mClock.Reset();
    EMission* mission = mMission.get();
    if (mission != nullptr)
        mission->Start();
    const ECampaignProgress* campaign = ECampaignProgress::GetInstance();
    if (mission != nullptr && campaign != nullptr &&
        campaign->IsTutorialStyleStart(mission->GetMissionNumber()) && hooks.prepareTutorialStart)
        hooks.prepareTutorialStart();
    if (hooks.refreshGameSpeedWindow)
        hooks.refreshGameSpeedWindow();
    // Objects get one update between the mission's Start and OnStarted, so OnStarted finds them
    // already updated once.
    UpdateObjects();
    if (mission != nullptr)
        mission->OnStarted();
}

void Game::CancelPendingOrders()
{
    if (!mPendingAircraftOrders)
        return;
    mOrderStack.CancelPending();
    if (GetGameHooks().refreshOrderDisplay)
        GetGameHooks().refreshOrderDisplay();
    mPendingAircraftOrders = false;
}

// With the icons off and the fade at 0, the next UpdateHighlightIcons rebuilds, and that rebuild
// only clears: the icons vanish at once and return after the selection delay.
void Game::SetHighlightDirty()
{
    mHighlightDirty = true;
    mHighlightIconsOn = false;
    mHighlightFade = 0.0f;
}

bool Game::SerializeClockTo(EArchive* archive)
{
    return mClock.SerializeTo(archive);
}

// Versions up to and including 271 read nothing here and count as success; 272 is the first whose
// clock record is read.
bool Game::SerializeClockFrom(EArchive* archive)
{
    // older saves carry the clock inside the controller's own record
    if (archive->GetVersion() <= kClockRecordVersion)
        return true;
    return mClock.SerializeFrom(archive);
}

void Game::ResetTickWallTime()
{
    mClock.ResetTickWallTime();
}

} // namespace QOR
