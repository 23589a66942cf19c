#pragma once
// The game controller: the running game with its type, players, missions
// and per-frame update: the game type and its predicates, the local and
// acting player, and the event queues toward the clients and the server. No
// game runs before a map is loaded: a frame only counts the frames. The
// game's start creates it and the game systems' shutdown deletes it.

#include "game/controller/EOrderStack.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/SimulationClock.h"
#include "game/events/MPEvent.h"
#include "game/missions/EMission.h"
#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/ConsoleVar.h"
#include "platform/kit/KitMath.h"

#include <cstdint>
#include <memory>

// The game speed (1 normal; pausing sets 0.001, never 0).
extern ConsoleVar k7_gamespeed;

// Game ticks per second (read-only, 20).
extern ConsoleVar k7_tickspersecond;
// The fire list is simulated in this many slices, one per game tick
// (read-only, 5).
extern ConsoleVar k7_firesteps;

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

class Game : public BLSingleton<Game>
{
public:
    Game() = default;
    virtual ~Game() = default;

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
    void SetMission(EMission* mission) { mMission.reset(mission); }

    // After a modification switch: the string tables come from the new
    // modification ("mod:Specs/metastrings.xml").
    void ReloadModData();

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
    // The last tick number the server reported; -1 none.
    int32_t GetServerTick() const { return mServerTick; }
    void SetServerTick(int32_t tick) { mServerTick = tick; }

    // Ends a network suspension and tells the server.
    void SendNetworkResumed();
    bool IsNetworkSuspended() const { return mNetworkSuspended; }
    // The server's keeping-in-step events (see the definitions).
    void SendSync();
    void SendPing();
    void SendCommandPos();
    // Runs a network receive and a network tick in a network game type.
    void PumpNetworkNow();
    // Network sessions; nothing to do while no session exists.
    void NetworkReceive() {}
    void NetworkTick() {}
    // The master server and the game-server queries; the network sessions
    // fill these in.
    void AdvertiseToMasterServer() {}
    void ResetMasterServer() {}
    void OpenGameServerQuery() {}
    void DisconnectPlayer(int32_t slot, const char* reason);
    void WriteDisconnectionReason(const char* reason, EMemoryArchive* archive);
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

private:
    int32_t mFrames = 0;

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

    // ---- Player slots, player indices, network helpers, lobby values.
    static constexpr int32_t kPlayerSlots = 4;
    EPlayerInfo mPlayers[kPlayerSlots];
    kit::Vector mPlayerCameras[kPlayerSlots];
    kit::Vector mRemoteCommandCamera;
    int32_t mMaxPlayers = 4;
    int32_t mActivePlayerIndex = -1;
    float mTurnTimeLeft = 0.0f;
    int32_t mTick = 0;
    int32_t mServerTick = -1;
    bool mNetworkSuspended = false;
    double mLastPingSent = 0.0;
    double mLastCommandPosSent = 0.0;
    EMPServer* mServer = nullptr;
    BLWString mServerName{u"RYX_server"};
    BLWString mServerPassword;
    BLWString mLocalPlayerName;
    int32_t mMapVersions[3] = {0, 0, 0};
    bool mSessionEnded = false;
};

} // namespace QOR
