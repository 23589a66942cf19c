#pragma once
// What the mission classes ask of the layers above them: the HUD installs
// these at start-up and empties them at shutdown. Until then messages go
// nowhere. Header only.

#include "ge_baselib/BLWString.h"

#include <functional>

struct MissionHooks
{
    // The supervisor player plays the named message.
    std::function<void(const BLWString&)> playSupervisorMessage;
};

inline MissionHooks& GetMissionHooks()
{
    static MissionHooks hooks;
    return hooks;
}
