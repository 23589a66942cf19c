#pragma once
// Questions about the running game that objects and persons ask often: the
// controller, its mission and the kind of game. Without a controller the
// pointers are null and the answers false.

#include "game/controller/Game.h"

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

// This machine serves the game (single player serves itself).
inline bool InServingGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && IsServingGameType(game->GetGameType());
}
