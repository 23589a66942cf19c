/*
 * Shared helpers for actions that walk a person in and around open houses: moving, turning,
 * finding room, opening the entrance door, giving hints and tidying up at the end. Step and
 * WaitForDoor do one tick's work per call and are meant to be repeated, with the caller keeping
 * the target and the door flag between calls. UpdateHouseByPosition relies on the person's present
 * position, so it belongs after a move. The hint clocks are the only state kept here, and they are
 * common to all callers.
 */
#include "game/actions/EActionHouseWalk.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionUpdateEnteredHouse.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/BLWString.h"
#include "render/CoreTime.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace housewalk
{

namespace
{

// A hint comes at most once in this many seconds, for all units together.
constexpr float kHintInterval = 10.0f;
// Closer than this the person does not turn.
constexpr float kTurnDistance = 0.01f;
// The drawn speed is the step over the frame time in fiftieths.
constexpr float kSpeedScale = 50.0f;

// The application-clock second of the last time each hint came.
std::map<std::string, float>& HintClocks()
{
    // Created on first use and kept for the whole run, until ResetHintClocks empties it.
    static std::map<std::string, float> clocks;
    return clocks;
}

float FrameTime()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    // Without a game the frame time is 0, and Step then leaves a distant owner where it is.
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

} // namespace

kit::Vector Step(EGenericObject& owner, const kit::Vector& target)
{
    const kit::Vector position = owner.GetPosition();
    const float frame = FrameTime();
    const int32_t ticks = std::max(1, k7_tickspersecond.GetInt());
    float factor = 1.0f;
    if (const ERouteFinder* router = ERouteFinder::GetInstance())
        factor = router->GetSpeedFactorFor(&owner, position);
    // With move speed 2, 20 ticks per second, a frame of 0.05 and factor 1 the step is 2 x 50 x
    // 0.05 = 5.
    float step = owner.GetMoveSpeed() * (1000.0f / static_cast<float>(ticks)) * frame * factor;

    float dx = target.x - position.x;
    float dy = target.y - position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // An owner already on the target keeps a zero direction, and the step below becomes 0.
    if (length > 0.0f)
    {
        dx /= length;
        dy /= length;
    }
    kit::Vector next;
    // Arrival takes over the target exactly, its height included, so the caller can recognise it
    // by the returned position; before that the owner's height stays unchanged. The step is cut to
    // the distance really covered, which also lowers the reported speed.
    if (step >= length)
    {
        next = target;
        step = length;
    }
    else
    {
        next = kit::Vector(position.x + dx * step, position.y + dy * step, position.z, 1.0f);
    }
    owner.SetPosition(next);
    owner.mMoveDirection = kit::Vector(dx, dy, 0.0f, 1.0f);
    owner.mMoveStepLength = step;
    // The 5 units of the example above give 5 / (0.05 x 50) = 2, the move speed again.
    owner.mReplicatedSpeed = frame > 0.0f ? step / (frame * kSpeedScale) : 0.0f;
    return next;
}

void TurnTowards(EGenericObject& owner, const kit::Vector& point)
{
    const kit::Vector& at = owner.GetPosition();
    const float dx = point.x - at.x;
    const float dy = point.y - at.y;
    const float dz = point.z - at.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < kTurnDistance)
        return;
    // Sets the heading in one go and replaces the whole rotation, so any tilt is dropped. A point
    // straight along +y gives 90 degrees.
    owner.SetRotation(kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), std::atan2(dy, dx)));
}

bool FindFreePlace(EGenericObject& owner, kit::Vector& position, std::initializer_list<FreePlaceTry> tries,
                   int32_t flags)
{
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router == nullptr)
        return false;
    for (const FreePlaceTry& attempt : tries)
    {
        // Every attempt starts from the caller's position, and the first success wins, so the list
        // must run from the preferred to the least wanted values. When all fail, the position is
        // unchanged.
        kit::Vector found = position;
        if (router->FindFreePosition(&owner, found, attempt.radius, attempt.margin, flags, nullptr))
        {
            position = found;
            return true;
        }
    }
    return false;
}

// Returns true while the person must still wait. The flag must outlive the call: on later ticks
// the door already counts as open, and only the flag tells that this person's own animation has to
// finish too.
bool WaitForDoor(EPerson& owner, EOpenHouse& house, bool& doorOpened)
{
    const int32_t door = house.GetEntranceDoorId();
    if (!house.IsDoorOpen(door))
    {
        owner.PlayAnimation(BLString("opendoor"), 0, 0, 0);
        house.OpenDoor(door);
        doorOpened = true;
    }
    if (doorOpened)
        return !owner.IsAnimationFinished() || !house.IsDoorAnimationDone(door);
    return !house.IsDoorAnimationDone(door);
}

void PlayHint(const char* name, const EGenericObject& owner)
{
    const QOR::Game* game = RunningGame();
    if (game == nullptr || !GetActionHudHooks().addMessageForPlayer || !owner.IsCommandable())
        return;
    const float now = GetCoreTime();
    auto [clock, added] = HintClocks().try_emplace(name, 0.0f);
    (void)added;
    // Each name has its own clock. With the last hint at 50, the time 55 is too early and 61 is
    // allowed; a time below 50 means the clock was restarted and is allowed as well. A new entry
    // starts at 0, so no hint comes in the first 10 seconds.
    if (!(now - clock->second > kHintInterval || now < clock->second))
        return;
    const BLWString textId(BLString(name).ToWide());
    AddTickerMessageForPlayer(textId, owner.GetOwner(), 1.0f, 1.0f, 1.0f);
    // Network games show the text without the voice, but the clock is still set.
    if (!IsNetworkGameType(game->GetGameType()))
    {
        if (EGameSound* sound = EGameSound::GetInstance())
        {
            BLWString voice(u"mod:Audio/FX/Voices/Hints/");
            voice += textId;
            voice += BLWString(u".wav");
            sound->PlaySample2D(voice, false);
        }
    }
    clock->second = now;
}

void ResetHintClocks()
{
    HintClocks().clear();
}

void UpdateHouseByPosition(EPerson& person)
{
    EOpenHouse* house = person.FindContainingOpenHouse();
    // A null house is passed on as well, so walking out clears the house of the person and of
    // those linked or carried.
    person.SetHouse(house);
    if (EPerson* follower = PersonById(person.mLinkedPersonId))
        follower->SetHouse(house);
    if (EPerson* carried = PersonById(person.mCarriedPersonId))
        carried->SetHouse(house);
    EActionUpdateEnteredHouse::MovePulledObject(person, house);
    if (house != nullptr)
        house->UpdateEntrance();
}

void StopWalking(EGenericObject* owner, bool aborted)
{
    if (owner == nullptr)
        return;
    if (!aborted)
    {
        // When the action finished normally and the next one walks on, the walking state is kept,
        // so the person does not drop into the idle pose between the two. An aborted walk skips
        // this test and always stops.
        const EAction* next = owner->GetActionList().GetAt(1);
        if (next != nullptr && (next->IsClass("EActionFindPath") || next->IsClass("EActionMove")))
            return;
    }
    owner->SetKinematic(false);
    if (EPerson* person = EActor::AsPerson(owner))
    {
        person->PlayIdleAnimation();
        person->mReplicatedSpeed = 0.0f;
    }
}

} // namespace housewalk
