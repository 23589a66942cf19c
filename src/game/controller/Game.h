#pragma once
// The game controller: the running game with its type, players, missions
// and per-frame update: the game type and its predicates, the local and
// acting player, and the event queues toward the clients and the server. No
// game runs before a map is loaded: a frame only counts the frames. The
// game's start creates it and the game systems' shutdown deletes it.

#include "game/controller/ClientPacer.h"
#include "game/controller/EOrderStack.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/SimulationClock.h"
#include "game/events/MPEvent.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/BLWString.h"
#include "ge_baselib/ConsoleVar.h"
#include "net/MPSessionOwner.h"
#include "net/NetPropertyList.h"
#include "platform/kit/KitMath.h"
#include "render/ParticleManager.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The game speed (1 normal; pausing sets 0.001, never 0).
extern ConsoleVar k7_gamespeed;

// Game ticks per second (read-only, 20).
extern ConsoleVar k7_tickspersecond;
// The fire list is simulated in this many slices, one per game tick
// (read-only, 5).
extern ConsoleVar k7_firesteps;

// The settings of the game controller and its network sessions (the
// players' defaults, the ports, the camera and cheat switches).
extern ConsoleVar k7_checkpossible;
extern ConsoleVar k7_blkey;
extern ConsoleVar k7_leftclicksystem;
extern ConsoleVar k7_autogetequipment;
extern ConsoleVar k7_blackbar_height;
extern ConsoleVar k7_blackbar_fadetime;
extern ConsoleVar k7_autosave;
extern ConsoleVar k7_autosave_time;
extern ConsoleVar k7_autoplaygame;
extern ConsoleVar k7_autoplaygame_time;
extern ConsoleVar k7_highlightingicons;
extern ConsoleVar k7_freecamera;
// 0 lets the camera move while the game is paused (persistent, 1).
extern ConsoleVar k7_difficulty;
extern ConsoleVar cheat_developerkeys;
extern ConsoleVar cheat_mastermode;
extern ConsoleVar game_server_port;
extern ConsoleVar match_making_port;
extern ConsoleVar master_server_port;
// Never empty: an empty address would make the master-server sends a local
// broadcast.
extern ConsoleVar master_server_addr;
extern ConsoleVar k7_netcompression;
extern ConsoleVar k7_bandwidthadaptionmethod;
extern ConsoleVar k7_nettickdivider;
extern ConsoleVar k7_mptimeout;
extern ConsoleVar k7_playername;
extern ConsoleVar k7_mp_nophysics;
extern ConsoleVar k7_mp_noragdolls;

// The change handler of k7_gamespeed: every change is allowed; afterwards
// the application's animation speed follows, and a host whose world runs
// sends the speed to its clients.
bool OnGameSpeedChanged(ConsoleVar* var, int phase, const BLString& text);

// The five gender names "Man", "Woman", "Kid", "Animal", "noGender" for 0
// to 4; any other index gives the empty text.
const char* GetGenderName(int32_t index);

// The camera features a tutorial may lock; true at the controller's
// construction and when a session ends, saved with the game.
extern bool CameraMoveEnabled;
extern bool CameraZoomEnabled;
extern bool CameraRotateEnabled;
extern bool CameraEntryEnabled;
// The profiling element of the cursor update.
extern int32_t g_profileUpdateMouseCursor;

// Make the shared objects when they do not exist yet: the archive string
// table (emptied) and the game sound front end (reset).
void CreateArchiveStringTable();
void CreateGameSound();

class EArchive;
class GameTimer;
class EMPClient;
class EMPServer;
class EGameServerQuery;
class EMasterServerClient;
class EGenericObject;
class EActor;
class ECommand;
namespace kit
{
class MeshBuffer;
class MeshBufferObject;
} // namespace kit

// The screen overlay that the fade tints: shown or hidden, and a colour
// whose top byte is the alpha. The controller owns it.
class IFadeOverlay
{
public:
    virtual ~IFadeOverlay() = default;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetColor(uint32_t argb) = 0;
};

// What this machine is in a session, by game type (0 to 12; see Game).
// Every subsystem asks these instead of comparing values. For a value
// outside 0 to 12 each answers false, except IsClientReplicaGameType, which
// answers true.
bool IsNetworkGameType(int32_t type);
bool IsHostGameType(int32_t type);
// A change is sent to the clients.
bool IsServingGameType(int32_t type);
// The client side of a session.
bool IsClientGameType(int32_t type);
// Objects only mirror the server's state.
bool IsClientReplicaGameType(int32_t type);
bool IsMatchRunningGameType(int32_t type);
bool IsClientMatchRunningGameType(int32_t type);
// The fixed-step world simulation runs.
bool IsSimulatingGameType(int32_t type);
// Script commands execute on this machine.
bool IsCommandAuthorityGameType(int32_t type);
// The host lobby and the client's loading state.
bool IsLobbyOrLoadingGameType(int32_t type);
// Server started or client connected, no match yet.
bool IsSessionIdleGameType(int32_t type);
bool IsClientConnectedGameType(int32_t type);
// A vehicle order becomes a request to the server.
bool IsClientOrderRequestGameType(int32_t type);

// True when the text holds a unit other than the blank (32).
bool HasNonBlank(const BLWString& text);

class EMPServer;
class EMemoryArchive;

namespace QOR
{

class Game : public BLSingleton<Game>, public IParticleEffectListener, public IMPSessionOwner
{
public:
    Game();
    ~Game() override;

    // One frame of the running game.
    void UpdateFrame(int32_t mode);
    // Ends the running game; with keepMenus the front end stays.
    void LeaveGame(bool keepMenus);
    int32_t GetFrameCount() const { return mFrames; }

    // Game types: 0 local game; 1 host lobby; 3 host match; 4 client
    // loading; 6 client match; 7 server started; 8 client connected; 2, 5
    // and 9 to 12 are set by nobody but a save game, except that 9 and 10
    // pass through 1 and 4 so that the scene registers its actors for the
    // network first.
    int32_t GetGameType() const { return mGameType; }
    void SetGameType(int32_t type);
    bool IsServing() const { return IsServingGameType(mGameType); }
    bool IsHost() const { return IsHostGameType(mGameType); }
    bool IsClient() const { return IsClientGameType(mGameType); }
    bool HasSinglePlayerRules() const { return mSinglePlayerRules; }

    // The slot of this machine (0 on the host and in single player); a slot
    // outside 0 to 3 is refused.
    int32_t GetLocalPlayerIndex() const { return mLocalPlayerIndex; }
    void SetLocalPlayerIndex(int32_t index);
    // While the server executes a client's command, that client acts (a
    // player outside 0 to 3 starts nothing).
    void BeginRemoteCommand(const kit::Vector& camera, int32_t player);
    void EndRemoteCommand() { mRemoteCommandActive = false; }
    bool IsRemoteCommandActive() const { return mRemoteCommandActive; }
    int32_t GetActingPlayerIndex() const
    {
        return mRemoteCommandActive ? mRemoteCommandPlayer : mLocalPlayerIndex;
    }

    // The queues take the events; the network tick sends and empties them.
    void QueueEventToClients(MPEvent* event) { mEventsToClients.Push(event); }
    void QueueEventToServer(MPEvent* event) { mEventsToServer.Push(event); }
    MPEventQueue& GetEventsToClients() { return mEventsToClients; }
    MPEventQueue& GetEventsToServer() { return mEventsToServer; }

    // The running mission; null before one is set. The controller owns it:
    // setting another deletes the previous one.
    EMission* GetMission() const { return mMission.get(); }
    void SetMission(EMission* mission)
    {
        mMission.reset(mission);
        mLastMissionResult = 0;
    }

    // ---- Loading maps, missions and freeplay; ending a game.

    // Reads a ".k7m" map file (a device path) into the scene and prepares
    // the radar for it. False when the file does not open or is refused; a
    // refused container version changes nothing, and a map that failed
    // after the scene was emptied leaves the scene empty.
    bool LoadMap(const BLWString& path);
    // Ends the running game and makes the mission object of the number (0
    // the sandbox, 1 to 12 the campaign, 20 the tutorial; in freeplay the
    // freeplay controller). Any other number makes none.
    void LoadMission(int32_t number);
    // The whole start of a freeplay or network game (sub-modes 0 to 4) on
    // the map name inside "mod:Maps/" (empty: the sub-mode's default map).
    // False, with the session ended and the main menu back, when the name
    // is refused or the map is missing or does not load.
    bool StartFreeplay(int32_t subMode, const BLWString& mapName);
    // The match begins: clock stamp, fade out, tick 0, HUD back.
    void BeginPlay();
    // Ends the running game; the controller is left with no mission.
    void EndSession();
    // After a modification switch: the default map and the data that
    // depend on the modification are loaded again.
    void ResetToDefaultMap();
    // Once per frame: the mission's tick and its result.
    void UpdateMission();
    // A map name that may be used inside "mod:Maps/": no "..", '/', '\'
    // or ':'.
    static bool IsPlainMapName(const BLWString& name);
    // The "mission" command's work once it has an argument and a
    // controller: a campaign entry, else the mission of that number on the
    // map named by the argument's base name.
    bool RunMissionCommand(const BLString& argument);

    const BLWString& GetMapFileName() const { return mMapFileName; }
    // The create-server dialog names the map a hosted game advertises
    // before the map is loaded.
    void SetMapFileName(const BLWString& name) { mMapFileName = name; }
    int32_t GetFreeplayMap() const { return mFreeplayMap; }
    uint32_t GetPendingLoadIndex() const { return mPendingLoadIndex; }
    bool IsPendingLoad() const { return mPendingLoadFlag; }
    double GetMatchStartTime() const { return mMatchStartTime; }
    const BLString& GetUnitListGroup() const { return mUnitListGroup; }
    bool IsDragSelectEnabled() const { return mDragSelectEnabled; }
    // ---- Script setters of the two values above
    void SetUnitListGroup(const BLString& group) { mUnitListGroup = group; }
    void SetDragSelectEnabled(bool enabled) { mDragSelectEnabled = enabled; }
    // A click on empty ground may clear the selection; switching it off also
    // ends a drag that has begun. Back on when a session ends.
    void SetDeselectEnabled(bool enabled);
    bool IsDeselectEnabled() const { return mDragAllowed; }
    // Mission scripts may bring the single-player rules back or drop them.
    void SetSinglePlayerRules(bool on) { mSinglePlayerRules = on; }
    // ---- end of script setters
    bool IsMissionTicksWhilePaused() const { return mMissionTicksWhilePaused; }
    void SetMissionTicksWhilePaused(bool on) { mMissionTicksWhilePaused = on; }
    float GetAutosaveCountdown() const { return mAutosaveCountdown; }
    int32_t GetFireUpdatePhase() const { return mFireUpdatePhase; }

    // The game clock, advanced once per simulation tick.
    SimulationClock& GetClock() { return mClock; }
    const SimulationClock& GetClock() const { return mClock; }

    // Ordered vehicles on their way; aircraft orders parked for a target
    // set the pending flag, which the controller clears when it hands them
    // on. Orders of this machine in a network game are counted.
    EOrderStack& GetOrderStack() { return mOrderStack; }
    bool HasPendingAircraftOrders() const { return mPendingAircraftOrders; }
    void SetPendingAircraftOrders(bool pending) { mPendingAircraftOrders = pending; }
    int32_t GetOrderCount() const { return mOrderCount; }
    void CountOrder() { ++mOrderCount; }

    // ---- Player slots, player indices and the network helpers.
    // Slot numbers arrive from peers: every operation taking a slot refuses
    // one outside 0 to 3 (setters do nothing, getters answer as for an empty
    // slot).

    // The slot's record; null outside 0 to 3.
    EPlayerInfo* GetPlayerSlot(int32_t i);
    // Slots in use (connected).
    int32_t CountPlayers() const;
    // Empties all four slots; the local player becomes slot 0.
    void ResetPlayers();
    // The next slot in use after i, wrapping from 3 to 0; i when no other slot
    // is in use. For an i outside 0 to 3 (-1: no active player) the first
    // slot in use, or i when none is.
    int32_t NextPlayer(int32_t i) const;
    // A slot in use holds exactly this name (case counts); empty names never
    // match.
    bool IsPlayerNameTaken(const BLWString& name) const;
    // Slot 0's name, then ", " and the name of every other named slot in use.
    BLWString GetPlayerNames(bool formatted) const;
    // Every slot in use is named and has loaded the map.
    bool AllPlayersReady() const;
    void SetPlayerReady(int32_t i);
    void SetPlayerPing(float ms, int32_t i);
    float GetPlayerPing(int32_t i) const;
    void SetPlayerName(int32_t i, const BLWString& name);
    // The position the player points at, stamped with the GameClock time.
    void SetPlayerCamera(int32_t i, const kit::Vector& position);
    kit::Vector GetPlayerCamera(int32_t i) const;
    // The stamp is less than 1 second old.
    bool IsPlayerCameraRecent(int32_t i) const;
    // Stores the player's view position (the camera that the player reports).
    void SetPlayerView(const kit::Vector& position, int32_t i);
    // Some slot in use views from within 4000 units of p in x and in y.
    bool IsNearAnyPlayerCamera(const kit::Vector& p) const;

    // The player who holds the turn; -1 none.
    int32_t GetActivePlayerIndex() const { return mActivePlayerIndex; }
    // Takes -1 to 3; other values are refused.
    void SetActivePlayer(int32_t i);
    bool IsLocalPlayerActive() const;
    // Ordering vehicles is the active player's right once the first order of
    // a network game has been pushed.
    bool MayLocalPlayerOrder() const;
    int32_t GetTurnSecondsLeft() const;
    float GetTurnTimeLeft() const { return mTurnTimeLeft; }
    const kit::Vector& GetRemoteCommandCamera() const { return mRemoteCommandCamera; }

    // The simulation ticks since the session started.
    int32_t GetTick() const { return mTick; }
    void SetTick(int32_t tick) { mTick = tick; }
    // The player started the loaded game: its tick is the start of play
    // and the play counter waits two ticks again.
    void MarkPlayStart()
    {
        mPlayStartTick = mTick;
        mPlayCounter = -2;
    }
    int32_t GetPlayStartTick() const { return mPlayStartTick; }
    // The last tick number the server reported; -1 none.
    int32_t GetServerTick() const { return mServerTick; }
    void SetServerTick(int32_t tick) { mServerTick = tick; }

    // Before a long blocking dialog: tells the server the player's network
    // pauses, sends what is queued for it at once and stops the network
    // tick until SendNetworkResumed.
    void SuspendNetwork();
    // Sends the events queued for the server now (a client's send).
    void FlushToServer();
    // Ends a network suspension and tells the server.
    void SendNetworkResumed();
    bool IsNetworkSuspended() const { return mNetworkSuspended; }
    // The server's keeping-in-step events (see the definitions).
    void SendSync();
    void SendPing();
    void SendCommandPos();
    // Runs a network receive and a network tick in a network game type.
    void PumpNetworkNow();
    // ---- The master server and the game-server queries
    // (Game_MasterServer.cpp).
    // The game id of discovery requests and the request itself.
    static constexpr const char* kGameId = "VX4100";
    static constexpr const char* kDiscoveryRequest = "game=VX4100";
    // Keys, values and sizes of our queries to hosts: one key "pad" fills
    // the text to this many bytes, so that a host may answer with as much.
    static constexpr const char* kQueryPadKey = "pad";
    static constexpr size_t kPaddedQueryLength = 1024;
    // The server's network tick, while a master-server client exists: the
    // client works, and the game information that changed since the last
    // successful advertisement is sent.
    void AdvertiseToMasterServer();
    // Deletes the master-server client; the advertised information starts
    // empty again.
    void ResetMasterServer();
    // Makes the query socket on match_making_port once; the keep-alive
    // time goes back to 0 either way.
    void OpenGameServerQuery();
    // The query socket, made on match_making_port when there is none.
    EGameServerQuery* EnsureGameServerQuery();
    // Every network tick: the query socket reads what arrived; a joined
    // server without a master-server client tells the master server every
    // 120 seconds that it is alive.
    void MasterServerKeepAlive();
    // The game information of the running server (from the list pool; the
    // caller releases it); null without one. An entry whose value is empty
    // or cannot be stored is left out.
    NetPropertyList* BuildGameInfo() const;
    EGameServerQuery* GetGameServerQuery() const { return mGameServerQuery; }
    EMasterServerClient* GetMasterServerClient() const { return mMasterServerClient; }
    const NetPropertyList* GetAdvertisedInfo() const { return mAdvertisedInfo.get(); }
    bool IsMasterServerJoined() const { return mMasterServerJoined; }
    friend struct GameQueryTestAccess;
    // ---- end of the master server and the game-server queries
    // Sends player `slot` (1 to 3) the reason event at once and closes its
    // connection; the record is freed when the close is reported.
    void DisconnectPlayer(int32_t slot, const char* reason);
    // One MPDisconnectionReasonEvent with the reason's text id.
    void WriteDisconnectionReason(const char* reason, EMemoryArchive* archive) override;

    // ---- The sessions' owner (Game_Network.cpp)
    int32_t GetSessionGameType() const override { return mGameType; }
    int32_t CountSessionPlayers() const override { return CountPlayers(); }
    int32_t GetSessionMaxPlayers() const override { return mMaxPlayers; }
    int32_t GetBandwidthAdaptionMethod() const override;
    bool IsNetCompressionOn() const override;
    // A client's stream runs as that player's (slot + 1); a stream that
    // breaks drops the client ("ID_MULTIPLAYER_CONNECTION_BROKEN").
    void OnMessageFromClient(int32_t slot, EMemoryArchive* stream) override;
    // A new connection's first stream must open with a hello that the
    // admission takes; its name waits for the seat's OnClientConnected.
    // (Game_NetworkPlayers.cpp)
    MPJoinAnswer OnJoinRequest(const char* address, const JoinChallenge& challenge, EMemoryArchive* stream,
                               const char** reason) override;
    // One MPJoinChallengeEvent.
    void WriteJoinChallenge(const JoinChallenge& challenge, EMemoryArchive* stream) override;
    // The challenge of the join in progress: on a client the one its host
    // sent, on the host the one of the connection whose hello is read.
    const JoinChallenge& GetJoinChallenge() const { return mJoinChallenge; }
    void SetJoinChallenge(const JoinChallenge& challenge)
    {
        mJoinChallenge = challenge;
        mJoinChallenged = true;
    }
    // A client heard its host's challenge in this session.
    bool WasJoinChallenged() const { return mJoinChallenged; }
    // The server's stream runs; one that breaks ends the session as a lost
    // connection does.
    void OnMessageFromServer(EMemoryArchive* stream) override;
    // What joining, leaving, connecting and losing the server do comes with
    // the session events.
    void OnClientConnected(int32_t slot) override;
    void OnClientDisconnected(int32_t slot) override;
    void OnConnectedToServer(bool success) override;
    void OnServerConnectionLost() override;
    // A player gained a star; the award events report it.
    void ReportAwards(EPlayerInfo* player);
    // ---- end of the sessions' owner
    // k7_mptimeout, at least 2 seconds.
    float GetTimeoutSeconds() const;

    // ---- Values that the lobby sets.
    const BLWString& GetServerName() const { return mServerName; }
    void SetServerName(const BLWString& name) { mServerName = name; }
    const BLWString& GetServerPassword() const { return mServerPassword; }
    void SetServerPassword(const BLWString& password) { mServerPassword = password; }
    const BLWString& GetLocalPlayerName() const { return mLocalPlayerName; }
    // Stored without leading and trailing blanks.
    void SetLocalPlayerName(const BLWString& name);
    void SetMapVersions(int32_t ordinary, int32_t flagA, int32_t flagB);
    // 0 for an index outside 0 to 2.
    int32_t GetMapVersion(int32_t index) const;
    int32_t GetMaxPlayers() const { return mMaxPlayers; }
    void SetMaxPlayers(int32_t count) { mMaxPlayers = count; }
    bool IsSessionEnded() const { return mSessionEnded; }
    void SetSessionEnded(bool ended) { mSessionEnded = ended; }
    EMPServer* GetServer() const { return mServer; }
    bool HasServer() const { return mServer != nullptr; }

    // --- State, pause, fade and the session's small pieces ---

    // The particle manager destroys an effect: it leaves mParticleEffects,
    // and a serving host tells its clients when the effect is mirrored.
    void OnEffectDestroyed(ParticleEffect* effect) override;
    // An effect the controller made (a move marker); it owns it from now on.
    void AddParticleEffect(ParticleEffect* effect);
    // Takes the effect out of mParticleEffects and has the manager destroy
    // it.
    void DestroyParticleEffect(ParticleEffect* effect);
    const std::vector<ParticleEffect*>& GetParticleEffects() const { return mParticleEffects; }

    // Pausing sets the speed to 0.001 (never 0); the speed before the first
    // pause comes back on Resume, at least 1.0.
    void Pause(bool allowCamera, bool pauseSounds);
    void Resume();
    // Only the paused flag is cleared (a mission start after a pause).
    void ClearPaused() { mPaused = false; }
    bool IsPaused() const { return mPaused; }
    bool PauseAllowsCamera() const { return mPauseAllowsCamera; }
    bool IsInputLocked() const { return mInputLocked; }
    void SetInputLocked(bool locked) { mInputLocked = locked; }
    static float GetSpeedBeforePause();

    // Fade: a requested state (2 in, -2 out) starts at the next update;
    // fading in holds 2000 ms, then the alpha runs 0 to 255 over 2000 ms;
    // fading out runs 255 to 0 over 2000 ms; then the state is 0 and the
    // overlay hidden. Times are milliseconds of the tick source.
    void StartFadeOut();
    // Requests a fade in.
    void StartFadeIn();
    void UpdateFade();
    int32_t GetFadeState() const { return mFadeState; }
    uint32_t GetFadeStartTicks() const { return mFadeStartTicks; }
    void SetFadeOverlay(IFadeOverlay* overlay);
    IFadeOverlay* GetFadeOverlay() const { return mFadeOverlay.get(); }
    // The millisecond tick count the fade runs on; null restores the
    // system's.
    void SetTickSource(uint32_t (*source)());

    // The common start of a loaded mission (needs the mission).
    void StartMission();
    // Cancels the parked aircraft orders when there are any.
    void CancelPendingOrders();
    // The highlighting icons are rebuilt; they stay off and fade in again.
    void SetHighlightDirty();
    bool IsHighlightDirty() const { return mHighlightDirty; }
    // The frame update rebuilt the icons.
    void ClearHighlightDirty() { mHighlightDirty = false; }

    // The clock record of a save game. Archives of version 271 and older
    // hold none: the reader reads nothing and succeeds.
    bool SerializeClockTo(EArchive* archive);
    bool SerializeClockFrom(EArchive* archive);
    // The clock's last tick is now (after a load).
    void ResetTickWallTime();

    // The fire object the fire cursor points at, by identifier; -1 none.
    int32_t GetCycleActor() const { return mCycleActor; }
    void SetCycleActor(int32_t fireObjectId) { mCycleActor = fireObjectId; }
    bool IsFreeplay() const { return mIsFreeplay; }
    // ---- Heat handed to fire objects
    // The factor that objects pass to their fire objects with heat.
    float GetHeatFactor() const { return mHeatFactor; }
    void SetHeatFactor(float factor) { mHeatFactor = factor; }
    float mHeatFactor = 1.0f;
    // ---- end of heat handed to fire objects
    void SetFreeplay(bool freeplay) { mIsFreeplay = freeplay; }
    void ClearFreeplay() { mIsFreeplay = false; }
    float GetTickAccumulator() const { return mTickAccumulator; }
    int32_t GetLastMissionResult() const { return mLastMissionResult; }
    const BLWString& GetMinimapPath() const { return mMinimapPath; }
    void SetMinimapPath(const BLWString& path) { mMinimapPath = path; }
    bool IsRecording() const { return mRecording; }
    bool IsReplaying() const { return mReplaying; }

    // Filled by the controller's later parts: the named input actions and
    // their default keys; the per-tick object update and counters; the end
    // of a recording or a replay.
    void RegisterInputActions();
    void UpdateObjects();
    void StopRecording();

    // The network session. No server or client exists yet: the starts
    // answer false and the rest does nothing.
    void NetworkReceive();
    void NetworkTick();
    bool StartServer(const BLWString& hostName);
    void StopServer();
    bool StartClient(const BLString& serverAddress);
    void StopClient();
    void StartMatch();
    void StartClientMatch();
    void BroadcastGameServerQuery(const BLString& query);
    void SendGameServerQuery(const BLString& query, const BLString& host);
    void SendToMasterServer(const BLString& text);
    void JoinMasterServer();

    // ---- Frame update and fixed-step loop (Game_Frame.cpp)
    // One simulation tick of the fixed-step loop: the crosshair's shown
    // flag is cleared first, then the tick's steps run in their order.
    void UpdateTick();
    // The real time one tick takes: (1 / k7_tickspersecond) / k7_gamespeed
    // / the client speed factor.
    float GetTickStep() const;
    float GetTickLength() const { return GetTickStep(); }
    // The real time between two ticks: the tick step, stretched by a
    // client's pace. The drawn transforms cover a step in this time, so that
    // a client held below full speed does not draw ahead of its ticks.
    float GetTickInterval() const;
    // 1.0 unless this is a client ahead of the server: then 1.0 up to 5
    // ticks ahead, falling linearly to 0.25 at 20 ticks ahead.
    float GetClientSpeedFactor() const;
    // The share of full speed a client runs at to keep the host's pace (1
    // elsewhere, and until a client has heard enough of the host's ticks).
    float GetClientPace() const;
    // A client records the server's tick; one that fell more than 5 ticks
    // behind jumps to 5 behind.
    void OnServerTick(int32_t tick);
    // 20 or more ticks ahead of the server's last tick.
    bool IsTooFarAhead() const;
    // Round-robin fire update: each fire object every k7_firesteps ticks.
    void UpdateFires();
    // The screen message fades over its time; the seconds are real time.
    void DrawScreenMessage(float seconds);
    // Looks the text id up in the strings meta list.
    void ShowScreenMessage(const BLWString& textId, float seconds);
    const BLWString& GetScreenMessage() const { return mScreenMessage; }
    float GetScreenMessageTime() const { return mScreenMessageTime; }
    // Network blend: a received value is approached in k7_nettickdivider
    // equal steps; each server update resets the blend.
    void AdvanceNetBlend();
    void ResetNetBlend() { mNetBlend = 0.0f; }
    float GetNetBlend() const { return mNetBlend; }
    float NetBlend(float from, float to) const;
    float InterpolateValue(float from, float to) const { return NetBlend(from, to); }
    void NetBlendStep(kit::Quaternion& result, const kit::Quaternion& from, const kit::Quaternion& to) const;
    void BlendRotation(kit::Quaternion& result, const kit::Quaternion& from, const kit::Quaternion& to) const
    {
        NetBlendStep(result, from, to);
    }
    // A new master-server address: "a.b.c.d" (each 0 to 255) or a host name
    // (letters, digits, '-' and '.', at most 253, no empty label), either
    // with an optional ":port" (1 to 65535) that is dropped. A host name is
    // looked up. The address found becomes master_server_addr as "a.b.c.d";
    // any other text, or a name that is not found, leaves the setting as it
    // was and answers false.
    bool ApplyMasterServerAddress(const BLString& text);
    // The campaign progress asks for the pending campaign load at the next
    // frame (process-wide).
    static void RequestCampaignLoad();
    // Sets the campaign's pending load (index and flag) as the mission
    // update does.
    void SetPendingLoad(uint32_t index, bool flag)
    {
        mPendingLoadIndex = index;
        mPendingLoadFlag = flag;
    }
    uint32_t GetLastLoadIndex() const { return mLastLoadIndex; }
    float GetAutoplayCountdown() const { return mAutoplayCountdown; }
    // Test seam: while set, each step of the frame and of the tick appends
    // its name.
    void SetFrameLog(std::vector<std::string>* log) { mFrameLog = log; }
    // Filled by the controller's later parts (camera, cursors, listener,
    // recording, effects, liquids); the frame calls them in their places.
    void UpdateCamera(float frameDelta, bool force);
    // The camera control: the whole per-frame camera, or with limitsOnly
    // only its zoom limits and the playable-area boundary, re-applied after
    // the camera was placed from outside (the radar passes 1.0 and true).
    void UpdateCameraControl(float frameTime, bool limitsOnly);
    // Set by the radar when it moved the camera; the frame update clears it
    // at its start, and while it is set the radar leaves its view marker
    // where it is.
    void SetCameraMovedByRadar(bool moved) { mCameraMovedByRadar = moved; }
    bool IsCameraMovedByRadar() const { return mCameraMovedByRadar; }
    void UpdateAudioListener();
    void UpdateDirectionCursor();
    void ClearMouseWheelFlag();
    void UpdateCursor();
    void WriteRecordStep();
    void ReplayStep();
    void PurgeFinishedEffects();
    void UpdateLiquids();
    // ---- end of the frame update

    // --- Player commands (Game_Commands.cpp) ---
    // Runs the command for every selected unit of the acting player that
    // may take it (null target: none; the child id names the target's part
    // that was clicked). A client in a running match sends each order to
    // the server. True when it was issued for at least one unit, or armed
    // in the command bar instead (an arm-on-self command aimed at the unit
    // itself). Voice and move markers only outside a remote command.
    bool IssueCommand(ECommand* command, EGenericObject* target, int32_t childId, bool voiceFeedback,
                      bool skipGroupCheck);
    // A click at the screen position: the armed command, or the one the
    // command bar offers for what lies under the cursor (k7_leftclicksystem
    // and the strict flag choose).
    bool IssueCommandAtCursor(float x, float y, bool strict);
    // The parked aircraft orders take the position as their destination.
    bool PlaceOrdersAt(const kit::Vector& position);
    // While orders are parked: they go on without a target, the navigator
    // leaves its order-placement state and the flag clears. Else nothing.
    void FlushPendingOrders(bool refresh);
    // The parked orders take the position when the mission allows it there
    // (false when it does not), with the move marker above it.
    bool SetPendingOrderTarget(const kit::Vector& position);
    // A point chosen on the radar: the destination of parked orders, or the
    // armed ground move to a free spot near it.
    void OnRadarClick(const kit::Vector& position);
    // The move order's particle marker at the clicked position.
    void ShowMoveMarker();
    // The point a command acts at: the remote command's position while one
    // runs, else the command bar's clicked position (the "no position"
    // vector without a command bar).
    kit::Vector GetCommandPosition() const;
    // The "SendHome" key: on the release (a negative value), outside an
    // input lock, the selected vehicles free for orders go home.
    void OnSendHomeKey(float value);

    // --- Selection notice and camera placement ---
    // The camera pose that looks at the point (its height the surface below
    // it) with the rotation (yaw, pitch, roll) from the distance. A negative
    // distance comes from the ground along the scene camera's view ray,
    // within k7_mincamz and k7_maxcamz; without ground, from the height
    // above the ground 4500 units ahead over the sine of the pitch. With the
    // boundary flag the hard boundary push is added.
    void ComputeCameraPose(const kit::Vector& point, const kit::Vector& rotation, float distance,
                           kit::Vector& outPosition, kit::Vector& outRotation, bool boundary = false) const;

    // --- Camera control and the per-frame camera (Game_Camera.cpp,
    // Game_CameraUpdate.cpp) ---
    // Orbits the camera about its look-at point by mouse movement: the yaw
    // always applies; a pitch applies while it keeps the camera between 1
    // and 85 degrees from the vertical, a camera outside that range snaps to
    // 43 degrees.
    void OrbitCamera(float moveX, float moveY);
    // The edge-scroll cursor after 1.5 s of the frame times, the scroll
    // counter (UpdateDirectionCursor takes the last frame's time). The
    // per-frame camera (UpdateCamera, with the snap flag): keys, mouse, edge
    // scrolling, smoothing, ground following, zoom limits and the
    // playable-area boundary.
    void UpdateDirectionCursor(float frameTime);
    // Pan along the heading (x ahead, y left) times k7_scrollspeed (4 times
    // with Shift) and zoom change, the distance within 200 to 30000.
    void MoveCamera(float panX, float panY, float zoom);
    // The ground (or the water surface above it) along a ray; false for a
    // ray with |z| of 0.0001 or less or without a hit.
    bool FindGroundAlongRay(const kit::Vector& origin, const kit::Vector& direction, kit::Vector& out) const;
    // The pushes that keep the point 1500 units inside the playable area.
    void BoundaryPush(const kit::Vector& point, kit::Vector& cameraPush, kit::Vector& targetPush,
                      bool hard) const;
    // The jump keys: the press starts the jump (objectId -1: the next unit
    // after mCycleIdleId), the release ends it.
    void JumpToNextUnit(float value, int32_t objectId = -1);
    void JumpToNextIdleUnit(float value, int32_t objectId = -1);
    // The "Entry" key, on the release.
    void JumpToEntryPoint(float value);
    // UpdateAudioListener: the 3-D sound listener 500 units before the
    // camera.
    int32_t GetCycleIdleId() const { return mCycleIdleId; }
    bool IsJumpActive() const { return mJumpActive; }
    int32_t GetJumpTargetId() const { return mJumpTargetId; }
    const kit::Vector& GetCameraVelocity() const { return mCameraVelocity; }
    uint8_t GetScrollFlags() const { return mScrollFlags; }
    bool IsDirectionCursorShown() const { return mDirectionCursorShown; }
    bool IsCameraScripted() const { return mCameraScripted; }

    // ---- Saved state and save-game files (Game_SaveState.cpp,
    // Game_SaveGame.cpp).
    // The controller's section of a save game. The writer needs a rule
    // object (a mission or the freeplay controller). The reader stops at
    // the first part that fails and answers false, leaving what it read so
    // far; counts are checked against the bytes left before anything is
    // made, and a mission number that makes no mission fails.
    bool SerializeTo(EArchive* archive);
    bool SerializeFrom(EArchive* archive);
    // ---- Named input actions, default keys and hotkeys (Game_Input.cpp) ----
    // The five cheat letters, in the order of the actions "Cheat0" to
    // "Cheat4".
    static const char* const kCheatKeys[5];
    // The pages of the vehicle order menu that the base keys open.
    enum BasePage : int32_t
    {
        kBaseFireDept = 0,
        kBasePolice = 1,
        kBaseAmbulance = 2,
        kBaseTHW = 3,
    };
    // Every default binding again: the bindings emptied, the camera actions
    // unbound, the start-up hard bindings of Home, End and 1 to 3 removed,
    // the table's keys bound in context "ui", the cheat keys hard-bound.
    void BindDefaultKeys();
    // While pinned, hotkeys leave the command popup menu open; unpinning
    // hides it.
    void SetPopupMenuPinned(bool pinned);
    bool IsPopupMenuPinned() const { return mHotkeys.popupPinned; }
    // A game runs for the player: input not locked, a rule object outside
    // cutscene mode.
    bool IsPlaying() const;
    // The master keys: cheat_mastermode with Shift and Ctrl held.
    static bool IsMasterKeyHeld();
    // The hotkeys' handlers by action; each takes the control's value.
    static void OnGroupKey(int32_t group, float value);
    static void OnSpeedKey(int32_t speed, float value);
    static void OnCheatKey(int32_t index, float value);
    static void OnRobotKey(int32_t index, float value);
    static void OnSwitchMenu(float value);
    static void OnSwitchObjectives(float value);
    static void OnSwitchBase(int32_t page, float value);
    static void OnSwitchPause(float value);
    static void OnLoadGameKey(float value);
    static void OnBurnKey(float value);
    static void OnRouteFinderDebugKey(float value);
    // The disaster of the test sequence (0 vehicles break down, 1 houses
    // burn, 2 persons are injured).
    void RunTestDisaster(int32_t disaster);
    struct HotkeyState
    {
        bool groupHeld[6] = {};
        bool popupPinned = false;
        int32_t cheatStep = 0;
        int32_t cheatTime = 0;
        int32_t robotStep = 0;
        uint32_t robotTime = 0;
    };
    const HotkeyState& GetHotkeyState() const { return mHotkeys; }
    bool AreHighlightIconsOn() const { return mHighlightIconsOn; }
    // The highlighting icons switch on or off and are rebuilt.
    void ToggleHighlightIcons();
    // ---- end of the input actions ----

    // ---- Award reports and the patch notice (Game_Awards.cpp) ----
    // The slot's award state in the message ticker (slots outside 0 to 3:
    // nothing).
    void ReportAwardState(int32_t slot);
    // The slot's award as a chat line; a server tells its clients; the
    // local player sees the award notice.
    void ReportAward(int32_t slot);
    // A newer version exists: the player is told where to get it. Nothing
    // is downloaded or started; the game goes on.
    void DownloadPatch(const BLString& url);
    // ---- end of the award reports ----
    // ---- Clicks, picking, drag selection and the cursor (Game_Clicks.cpp,
    // Game_Cursor.cpp)
    // The "LeftClick" and "RightClick" actions: a value above 0 presses,
    // below 0 releases.
    void OnLeftButton(float value);
    void OnRightButton(float value);
    // The click logic at a screen position.
    void OnLeftClick(float x, float y);
    void OnRightClick(float x, float y);
    // The object under the screen point: exactly one person whose screen
    // box holds the point, else the ray pick; a carried object gives its
    // carrier. Null for none.
    EGenericObject* PickObjectAt(float x, float y);
    // The left button went down in the world.
    void BeginDragSelection();
    void FinishDragSelection();
    // The drag frame follows the cursor (nothing for a frame below 2 pixels
    // in both directions).
    void DrawDragFrame();
    bool IsDragActive() const { return mDragActive; }
    const kit::Vector& GetDragStart() const { return mDragStart; }
    const kit::Vector& GetDragEnd() const { return mDragEnd; }
    void SetDragEnd(const kit::Vector& end) { mDragEnd = end; }
    bool IsDragFrameShown() const;
    // Selection changes that a serving game mirrors to its clients first.
    void RemoveFromSelection(EGenericObject* object);
    // Adds the object when the selection is exactly {other}, or empty for a
    // null other.
    void SelectWithHint(EGenericObject* object, EGenericObject* other);
    // The hovered object (-1 none) and the objects that show highlighting
    // icons.
    int32_t GetHoverId() const { return mHoverId; }
    const std::vector<int32_t>& GetHighlightedIds() const { return mHighlightedIds; }
    float GetHighlightFade() const { return mHighlightFade; }
    // ---- end of clicks, picking and the cursor
    // ---- Developer recording (Game_Recording.cpp)
    // The recorded objects are held by identifier, in the order chosen; one
    // may be listed more than once. A recording is the base name with
    // ".rec" (the objects' starting state, then per tick the tick number and
    // each object's position, rotation and "---") and with ".reca" (per
    // tick the action records pushed onto the objects, then "endstep"). Both
    // are archive files with the save-game header's size, first int32 1,
    // and archive version 291.
    static constexpr int32_t kRecordingHeaderSize = 125040;
    static constexpr int32_t kRecordingVersion = 291;
    // Appends every generic object of the scene with that name (any case).
    bool AddRecordedObjects(const BLWString& name);
    // False without chosen objects, or when a file cannot be created.
    bool BeginRecording(const BLString& baseName);
    // Loads the starting state of a recording and starts its replay: every
    // scene object with a recorded identifier is replaced. False when a file
    // cannot be opened or the starting state is damaged.
    bool PlayRecording(const BLString& baseName);
    const std::vector<int32_t>& GetRecordedObjectIds() const { return mRecordedIds; }
    int32_t GetRecordStep() const { return mRecordStep; }
    // ---- end of the developer recording

    // ---- Quicksave, kill key and upkeep (Game_Upkeep.cpp)
    // The "SaveGame" key, on the release: while a mission runs for the
    // player (no freeplay unless k7_fp_debug, input not locked, no
    // cutscene) the game goes to "save:quicksave.vsg"; "Quicksave!" shows
    // for 6 seconds once it was written. A quicksave that is still running
    // ignores the key.
    static void OnQuicksaveKey(float value);
    // The developer key ("Kill", cheat_developerkeys), on the release: every
    // selected object is deleted, injured, killed, broken or destroyed by
    // the modifiers held. The walk goes over the identifiers the selection
    // held at the start, so objects that go meanwhile are skipped.
    static void OnKillKey(float value);
    // The scene removes a generic object: the fire cursor (mCycleActor)
    // leaves the fire objects that go with it. Nothing while the cursor
    // points at none.
    void OnActorRemoved(EActor* actor);
    // ---- end of quicksave, kill key and upkeep

    // ---- Network status (Game_ConsoleCommands.cpp)
    // The console's "netstat": the server with its players and client
    // addresses, the client and its connection, or "networking not active".
    void PrintNetStatus() const;
    // What "netstat" shows, gathered from the server and the client.
    struct NetStatus
    {
        struct Peer
        {
            bool known = false;
            BLString address;
            int32_t port = 0;
        };
        bool server = false;
        int32_t players = 0;
        // the server's connections 0 to 2
        std::array<Peer, 3> clients;
        bool client = false;
        bool clientConnected = false;
        // the server as the client reports it
        Peer serverPeer;
    };
    NetStatus GetNetStatus() const;
    static void PrintNetStatus(const NetStatus& status);
    // ---- end of the network status

private:
    friend struct GameTestAccess;
    HotkeyState mHotkeys;

    static uint32_t SystemTicks();

    // Construction, step by step.
    void CreateSelectionFrame();
    void RegisterProfilingElements();
    void CleanPlayerNameSetting();
    // The parked aircraft orders take the position (PlaceOrdersAt and a
    // radar click); the spawn voice; the drag frame and the navigator end.
    void HandPendingOrdersTo(const kit::Vector& position);
    void PlaySpawnVoice();
    void EndOrderPlacement();
    void PlayCommandVoice(const ECommand* command);
    // Set while IssueCommand armed an arm-on-self command.
    bool mArmedOnSelf = false;

    std::unique_ptr<IFadeOverlay> mFadeOverlay;
    uint32_t mFadeStartTicks = 0;
    int32_t mFadeState = 0;
    uint32_t (*mTickSource)() = nullptr;
    GameTimer* mGameTimer = nullptr;
    float mTickAccumulator = 0.0f;
    bool mIsFreeplay = false;
    int32_t mCycleActor = -1;
    // saved and read back; nothing else reads it
    int32_t mUnusedSavedInt = 0;
    bool mPaused = false;
    bool mPauseAllowsCamera = false;
    bool mRotateCursorShown = false;

    // the drag-selection frame: 10 vertices of position and colour
    struct SelectRectVertex
    {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        uint8_t color[4] = {239, 234, 144, 255};
    };
    std::shared_ptr<kit::MeshBuffer> mSelectRectMesh;
    std::shared_ptr<kit::MeshBufferObject> mSelectRectObject;
    std::array<SelectRectVertex, 10> mSelectRectVertices{};
    kit::Vector mDragStart;
    kit::Vector mDragEnd;
    bool mDragActive = false;
    bool mDragAllowed = true;
    kit::Vector mCameraVelocity;
    int32_t mCycleIdleId = -1;
    uint8_t mScrollFlags = 0;
    bool mDragSelectEnabled = true;
    bool mInputLocked = false;
    uint32_t mPendingLoadIndex = 0;
    bool mPendingLoadFlag = false;
    uint32_t mLastLoadIndex = 0;
    bool mLastLoadFlag = false;
    int32_t mTick = 0;
    // presentation: the start of play (MarkPlayStart)
    int32_t mPlayStartTick = 0;
    int32_t mPlayCounter = 0;
    int32_t mLastServerSendTick = 0;
    int32_t mLastClientSendTick = 0;
    int32_t mFireUpdatePhase = 0;
    BLWString mMissionName;
    // trace results of picking
    std::array<const void*, 16> mTraceInfo{};
    BLWString mMinimapPath;
    float mAutosaveCountdown = 0.0f;
    float mAutoplayCountdown = 0.0f;
    std::vector<int32_t> mHighlightedIds;
    bool mHighlightDirty = false;
    int32_t mHoverId = -1;
    bool mHighlightIconsOn = false;
    float mHighlightFade = 0.0f;
    float mHighlightTimer = 0.0f;
    int32_t mHighlightRefresh = 0;
    // profiling elements, in this field order
    int32_t mProfileRoutefinder = 0;
    int32_t mProfileFire = 0;
    int32_t mProfileObjects = 0;
    int32_t mProfileForces = 0;
    int32_t mProfileMission = 0;
    int32_t mProfileLights = 0;
    int32_t mLastMissionResult = 0;
    BLWString mScreenMessage;
    float mScreenMessageTime = 0.0f;
    // recording and replay (Game_Recording.cpp): the recorded objects'
    // identifiers
    std::vector<int32_t> mRecordedIds;
    std::unique_ptr<EArchive> mRecordArchive;
    std::unique_ptr<EArchive> mRecordActionArchive;
    bool mRecording = false;
    bool mReplaying = false;
    int32_t mRecordStep = 0;
    // ---- Developer recording helpers (Game_Recording.cpp)
    // Deletes both archives, closing their files.
    void CloseRecordingArchives();
    // A damaged replay ends: replaying off, both archives closed, the list
    // emptied.
    void EndReplay();
    // One object record of a ".rec" file into the scene; false when it is
    // damaged (what it made is taken out of the scene again).
    bool ReadRecordedObject(EArchive* archive);
    // The action records of one tick; false when the ".reca" file is damaged.
    bool ReplayActionRecords();
    // ---- end of the developer recording helpers
    // effects the controller made; the particle manager destroys them
    std::vector<ParticleEffect*> mParticleEffects;
    bool mNetworkSuspended = false;

    // Session and lobby state (the players' and the network's parts read
    // and set these).
    uint8_t mMpGameMode = 1;
    int32_t mMaxPlayers = 4;
    uint8_t mMpFreeplayMapFlagA = 0;
    uint8_t mMpFreeplayMapFlagB = 0;
    kit::Vector mRemoteCommandCamera;
    // the admitted name of the connection being seated, between
    // OnJoinRequest and its OnClientConnected
    BLWString mSeatingName;
    bool mSeating = false;
    JoinChallenge mJoinChallenge{};
    bool mJoinChallenged = false;
    int32_t mServerTick = -1;
    ClientPacer mClientPacer;
    double mMatchStartTime = 999999995904.0;
    std::string mShaderLibrary;
    int32_t mActivePlayerIndex = -1;
    float mTurnTimeLeft = 0.0f;
    double mLastServerMessageTime = 0.0;
    double mLastPingSent = 0.0;
    std::array<kit::Vector, 4> mPlayerCameras{};
    kit::Vector mLastSentCamera;
    double mLastSentCameraTime = 0.0;
    double mLastCommandPosSent = 0.0;
    float mNetBlend = 0.0f;
    EMPClient* mClient = nullptr;
    EMPServer* mServer = nullptr;
    bool mMasterServerJoined = false;
    double mLastKeepAliveTime = 0.0;
    EGameServerQuery* mGameServerQuery = nullptr;
    EMasterServerClient* mMasterServerClient = nullptr;
    // the game information last advertised to the master server
    struct PropertyListReleaser
    {
        void operator()(NetPropertyList* list) const { ReleasePropertyList(list); }
    };
    std::unique_ptr<NetPropertyList, PropertyListReleaser> mAdvertisedInfo;
    BLWString mServerName;
    BLWString mServerPassword;
    BLWString mLocalPlayerName;
    std::array<int32_t, 3> mMapVersions{};
    int32_t mMpFreeplayLevel = 0;
    bool mSessionEnded = false;
    bool mMissionTicksWhilePaused = false;
    BLString mUnitListGroup;
    BLWString mMapFileName;
    int32_t mFreeplayMap = 0;
    bool mDirectionCursorShown = false;
    bool mDirectionCursorDelayStarted = false;
    float mDirectionCursorDelay = 0.0f;
    // ---- Per-frame camera state.
    bool StartJump(bool idle, int32_t objectId);
    void OnJumpKey(float value, bool idle, int32_t objectId);
    bool ContinueJump();
    void ApplyEdgeScrolling(float frameTime, kit::Vector& edgeInput);
    // The zoom limits with the pitch they give, then the playable-area
    // boundary's push over frameTime.
    void ApplyCameraLimits(float frameTime);
    bool mCameraMovedByRadar = false;
    bool mJumpActive = false;
    bool mJumpIdle = false;
    int32_t mJumpTargetId = -1;
    bool mCameraScripted = false;
    float mRotateMouseX = 0.0f;
    float mRotateMouseY = 0.0f;
    uint8_t mPreviousEdgeFlags = 0;

    // ---- Clicks, picking and the cursor (Game_Clicks.cpp, Game_Cursor.cpp)
    // The generic objects of the kinds whose entities the view ray through
    // the screen point meets, nearest first, at most 16 (also kept in
    // mTraceInfo); the ray's start in rayStart.
    int32_t TraceObjectsAt(float x, float y, int32_t kinds, std::array<EGenericObject*, 16>& hits,
                           kit::Vector& rayStart);
    bool DragFrameIsLarge() const;
    void EndDrag();
    void UpdateHighlightIcons(float tickLength);
    void RebuildHighlightIcons();
    void SetCursorImage(const char* image, int32_t argument);
    // ---- end of clicks, picking and the cursor

    int32_t mFrames = 0;

    // ---- Frame update (Game_Frame.cpp); presentation, never saved
    friend struct GameFrameTestAccess;
    void NoteStep(const char* step);
    void RunTicks();
    void RunAutosave();
    void UpdateSpawnPoints();
    float mPrevFrameCoreTime = 0.0f;
    bool mPrevFrameCoreTimeTaken = false;
    int32_t mPrevTimerMs = 0;
    bool mPrevTimerMsTaken = false;
    std::vector<std::string>* mFrameLog = nullptr;
    // the spawn points of the running tick, whose room lasts
    std::vector<int32_t> mSpawnPointIds;
    // ---- end of the frame update

    int32_t mGameType = 0;
    bool mSinglePlayerRules = true;
    int32_t mLocalPlayerIndex = 0;
    bool mRemoteCommandActive = false;
    int32_t mRemoteCommandPlayer = 0;
    MPEventQueue mEventsToClients;
    MPEventQueue mEventsToServer;

    std::unique_ptr<EMission> mMission;

    SimulationClock mClock;

    EOrderStack mOrderStack;
    bool mPendingAircraftOrders = false;
    int32_t mOrderCount = 0;

    // ---- Player slots (the session and lobby values are above).
    static constexpr int32_t kPlayerSlots = 4;
    EPlayerInfo mPlayers[kPlayerSlots];
};

} // namespace QOR

// ---- Save-game files (Game_SaveGame.cpp).
// A save game is an archive file whose header block is this record
// (SaveGameHeader::kSize bytes, little-endian): int32 version (2), the
// creation time as a FILETIME (the local wall-clock time in 100 ns units
// since 1601-01-01), int32 play seconds, the comment (256 UTF-16 units,
// zero-terminated), int32 thumbnail width, height and bytes per pixel (250,
// 166, 3; all 0 without a thumbnail) and the thumbnail's pixels (blue,
// green, red, top row first). Behind the header: int32 map or mission index,
// int32 freeplay sub-mode, then the scene's body.
struct SaveGameHeader
{
    static constexpr int32_t kSize = 125040;
    static constexpr int32_t kVersion = 2;
    static constexpr int32_t kCommentUnits = 256;
    static constexpr int32_t kThumbWidth = 250;
    static constexpr int32_t kThumbHeight = 166;
    static constexpr int32_t kThumbBytesPerPixel = 3;
    static constexpr int32_t kThumbBytes = kThumbWidth * kThumbHeight * kThumbBytesPerPixel;

    int32_t version = 0;
    uint64_t creationTime = 0;
    int32_t playSeconds = 0;
    std::array<char16_t, kCommentUnits> comment{};
    int32_t thumbWidth = 0;
    int32_t thumbHeight = 0;
    int32_t thumbBytesPerPixel = 0;
    // kThumbBytes bytes
    std::vector<uint8_t> thumbnail = std::vector<uint8_t>(kThumbBytes, 0);

    // The record's kSize bytes.
    std::vector<uint8_t> ToBytes() const;
    // From a header block of kSize bytes; false for any other length.
    bool FromBytes(const uint8_t* bytes, int32_t length);
};

// A FILETIME of a local date and time, without any time-zone shift.
uint64_t LocalTimeToFileTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second, int32_t millisecond);

// Writes the running game to the device path: the header, the map or
// mission index and sub-mode, the scene. A null comment takes the default
// comment. A failed write keeps the file that was there before.
bool SaveGame(const BLWString& path, const BLWString* comment);
bool SaveGame(const BLString& path, const BLWString* comment);
// Ends the running game and reads the save game. After a failed read no game
// runs: the scene is empty and the main menu shows.
bool LoadGame(const BLWString& path);
bool LoadGame(const BLString& path);
// Reads only the header, for the pages that list save games. The comment
// always ends within its units; a thumbnail of other dimensions counts as
// none.
bool ReadSaveGameHeader(const BLWString& path, SaveGameHeader& header);
// The running mission's name, else the freeplay mode's, else "unknown
// mission".
void GetDefaultSaveGameComment(BLWString& comment);
