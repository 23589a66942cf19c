#pragma once
// The game controller: the running game with its type, players, missions
// and per-frame update: the game type and its predicates, the local and
// acting player, and the event queues toward the clients and the server. No
// game runs before a map is loaded: a frame only counts the frames. The
// game's start creates it and the game systems' shutdown deletes it.

#include "game/controller/EOrderStack.h"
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
// Every subsystem asks these instead of comparing values.
bool IsNetworkGameType(int32_t type);
bool IsHostGameType(int32_t type);
bool IsServingGameType(int32_t type);
bool IsClientGameType(int32_t type);
// The world simulation runs.
bool IsWorldRunningGameType(int32_t type);
// The host lobby and the client's loading state.
bool IsLobbyOrLoadingGameType(int32_t type);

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
    static bool IsClientGameType(int32_t type) { return ::IsClientGameType(type); }
    static bool IsLobbyOrLoadingType(int32_t type) { return IsLobbyOrLoadingGameType(type); }
    bool IsServing() const { return IsServingGameType(mGameType); }
    bool IsHost() const { return IsHostGameType(mGameType); }
    bool IsClient() const { return IsClientGameType(mGameType); }
    bool HasSinglePlayerRules() const { return mSinglePlayerRules; }

    // The slot of this machine (0 on the host and in single player).
    int32_t GetLocalPlayerIndex() const { return mLocalPlayerIndex; }
    void SetLocalPlayerIndex(int32_t index);
    // While the server executes a client's command, that client acts.
    void BeginRemoteCommand(int32_t player);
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

    // --- Pause state, selection notice and camera placement ---
    //
    // Camera flights stand still while the game is paused; the pause-mode
    // byte says whether the player may still move the camera then.
    bool IsPaused() const { return mPaused; }
    uint8_t GetPauseMode() const { return mPauseMode; }
    void SetPauseState(bool paused, uint8_t pauseMode)
    {
        mPaused = paused;
        mPauseMode = pauseMode;
    }
    // A selection changed: the in-game interface refreshes what depends on
    // it; it clears the flag when it did.
    void OnSelectionChanged() { mSelectionChanged = true; }
    bool IsSelectionChanged() const { return mSelectionChanged; }
    void ClearSelectionChanged() { mSelectionChanged = false; }
    // The camera pose that looks at the point with the rotation (yaw, pitch,
    // roll) from the distance: -1 takes the scene camera's current viewing
    // distance; the height stays within the camera's height limits.
    void ComputeCameraPose(const kit::Vector& point, const kit::Vector& rotation, float distance,
                           kit::Vector& outPosition, kit::Vector& outRotation) const;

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

    bool mPaused = false;
    uint8_t mPauseMode = 0;
    bool mSelectionChanged = false;
};

} // namespace QOR
