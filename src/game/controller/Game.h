#pragma once
// The game controller: the running game with its type, players, missions
// and per-frame update. No game runs before a map is loaded: a frame only
// counts the frames. The game's start creates it and the game systems'
// shutdown deletes it.

#include "ge_baselib/BLSingleton.h"
#include "ge_baselib/ConsoleVar.h"

#include <cstdint>

// The game speed (1 normal; pausing sets 0.001, never 0).
extern ConsoleVar k7_gamespeed;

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

private:
    int32_t mFrames = 0;
};

} // namespace QOR
