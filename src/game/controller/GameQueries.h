#pragma once
// Questions about the running game that objects and persons ask often: the
// controller, its mission and the kind of game. Without a controller the
// pointers are null and the answers false.

#include "game/controller/Game.h"
#include "ge_baselib/ConfigManager.h"
#include "ge_baselib/ConsoleVarHandle.h"

#include <algorithm>

inline QOR::Game* RunningGame()
{
    return QOR::Game::GetInstance();
}

inline EMission* RunningMission()
{
    QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetMission() : nullptr;
}

// Objects mirror the server's state here.
inline bool InReplicaGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsClientReplicaGameType(game->GetGameType());
}

// The client side of a network game.
inline bool InClientGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsClientGameType(game->GetGameType());
}

inline bool InNetworkGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsNetworkGameType(game->GetGameType());
}

// The multiplayer rules hold: a network game, or a game whose
// single-player rules were switched off (mission scripts may do so).
inline bool MultiplayerRulesApply()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && (IsNetworkGameType(game->GetGameType()) || !game->HasSinglePlayerRules());
}

// This machine serves the game (single player serves itself).
inline bool InServingGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsServingGameType(game->GetGameType());
}

// The acting player's index; 0 without a controller.
inline int32_t ActingPlayerIndex()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr ? game->GetActingPlayerIndex() : 0;
}

// World ticks per second (at least 1).
inline float TicksPerSecond()
{
    return static_cast<float>(std::max(1, k7_tickspersecond.GetInt()));
}

// The seconds of the current world tick.
inline float TickSeconds()
{
    if (const QOR::Game* game = RunningGame())
        return game->GetTickStep();
    return 1.0f / TicksPerSecond();
}

// The "k7_detaillevel" setting; 2 when it does not exist. Held by handle:
// every object made asks for it.
inline int32_t DetailLevel()
{
    static ConsoleVarHandle setting("k7_detaillevel");
    const ConsoleVar* level = setting.Get();
    return level != nullptr ? level->GetInt() : 2;
}

// The "k7_novistest" setting: entities skip the visibility test.
inline bool NoVisTest()
{
    static ConsoleVarHandle setting("k7_novistest");
    const ConsoleVar* var = setting.Get();
    return var != nullptr && var->GetBool();
}
