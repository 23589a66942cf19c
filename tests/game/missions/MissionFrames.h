#pragma once
// For tests that run a mission through the controller's frames on a core
// clock the test moves by hand, and read the mission's texts.

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/controller/Game.h"
#include "game/objects/EGenericObject.h"
#include "game/router/ERouteFinder.h"
#include "ge_baselib/BLString.h"
#include "platform/kit/KitEntity.h"
#include "platform/kit/KitGame.h"
#include "render/CoreTime.h"

#include <cstdint>
#include <string>

namespace missiontest
{

// A wide text as narrow characters, for comparisons with literals.
inline std::string Text(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

// A core clock the test moves by hand.
class StepTime : public ICoreTime
{
public:
    double GetCoreTime() const override { return now; }
    float GetFrameDelta() const override { return delta; }
    double now = 0.0;
    float delta = 0.0f;
};

// The controller creates the game, loads the mission and then the map as the
// mission command does, and starts the mission; null when either load fails.
inline QOR::Game* LoadAndStartMission(int32_t mission, const BLWString& map)
{
    QOR::Game* game = QOR::Game::Create();
    game->SetGameType(0);
    game->LoadMission(mission);
    if (game->GetMission() == nullptr || !game->LoadMap(map))
        return nullptr;
    game->StartMission();
    return game;
}

// One frame of the controller 0.05 s later on the clock.
inline void StepFrame(StepTime& time, QOR::Game* game)
{
    time.now += 0.05;
    time.delta = 0.05f;
    game->UpdateFrame(1);
}

// One frame of the controller, then what the program's frame does after it:
// the entities' animations move on by the frame's time (actions that wait
// for an animation's end wait for them).
inline void StepFrameAndAnimations(StepTime& time, QOR::Game* game)
{
    StepFrame(time, game);
    kit::Game& engine = kit::GetGame();
    for (int32_t i = 0; i < engine.GetEntityCount(); ++i)
    {
        kit::Entity* entity = engine.GetEntity(i);
        if (entity != nullptr && entity->GetAnimConfig() != nullptr)
            entity->HandleAnimations(time.delta);
    }
}

// Steps the owner's action list, the route finder's searches first and the
// clock (when given) 0.05 s on, until the action has left the list by its own
// end or the limit runs out; whether it left. The list reports the end to the
// running mission as it does in play.
inline bool RunActionToEnd(EGenericObject& owner, const EAction* action, StepTime* time = nullptr,
                           int32_t limit = 4000)
{
    const int32_t id = action->GetId();
    const auto listed = [&owner, id]
    {
        for (int32_t k = 0; k < owner.GetActionCount(); ++k)
        {
            if (owner.GetActionList().GetAt(k)->GetId() == id)
                return true;
        }
        return false;
    };
    for (int32_t frame = 0; frame < limit && listed(); ++frame)
    {
        if (ERouteFinder* router = ERouteFinder::GetInstance())
            router->Update();
        if (time != nullptr)
        {
            time->now += 0.05;
            time->delta = 0.05f;
        }
        owner.GetActionList().Update();
    }
    return !listed();
}

// Frames until the test holds or the limit runs out; the frames taken.
template <typename Fn>
int32_t FramesUntil(StepTime& time, QOR::Game* game, Fn done, int32_t limit)
{
    int32_t frames = 0;
    while (!done() && frames < limit)
    {
        StepFrame(time, game);
        ++frames;
    }
    return frames;
}

// Frames made by the step until the test holds or the limit runs out; the
// frames taken.
template <typename Step, typename Fn>
int32_t StepsUntil(Step step, Fn done, int32_t limit)
{
    int32_t frames = 0;
    for (; !done() && frames < limit; ++frames)
        step();
    return frames;
}

} // namespace missiontest
