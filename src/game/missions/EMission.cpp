#include "game/missions/EMission.h"

#include "game/controller/Game.h"

namespace
{

EMission* CurrentMission()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetMission() : nullptr;
}

} // namespace

int32_t EMission::GetCounter(const char* name) const
{
    if (name == nullptr)
        return 0;
    const auto it = mCounters.find(name);
    return it != mCounters.end() ? it->second : 0;
}

int32_t EMission::SetCounter(const char* name, int32_t value)
{
    if (name == nullptr)
        return value;
    mCounters[name] = value;
    return value;
}

int32_t MissionOnActionStart(const char* className, const EActionInfo& info)
{
    EMission* mission = CurrentMission();
    return mission != nullptr ? mission->OnActionStart(className, info) : 0;
}

int32_t MissionOnActionFinished(const char* className, const EActionInfo& info)
{
    EMission* mission = CurrentMission();
    return mission != nullptr ? mission->OnActionFinished(className, info) : 0;
}

int32_t MissionOnActionAborted(const char* className, const EActionInfo& info)
{
    EMission* mission = CurrentMission();
    return mission != nullptr ? mission->OnActionAborted(className, info) : 0;
}

int32_t MissionOnTag(EGenericObject* owner, const char* tag)
{
    EMission* mission = CurrentMission();
    return mission != nullptr ? mission->OnTag(owner, tag) : 1;
}
