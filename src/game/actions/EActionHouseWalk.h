#pragma once
// What entering and leaving an open house share (EActionEnterHouse,
// EActionLeaveHouse): the straight walk along the floor, the turn towards
// the walk target, the free-place search with a list of (radius, margin)
// pairs, the entrance door that the person opens and waits for, the hints
// about a locked or burning house (one per hint in ten seconds, for all
// units together), the house taken from where a person stands, and the end
// of the walk in Stop.
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>
#include <initializer_list>

class EAction;
class EGenericObject;
class EOpenHouse;
class EPerson;

namespace housewalk
{

// One try of the free-place search: the search radius and the margin kept
// around the person.
struct FreePlaceTry
{
    float radius;
    float margin;
};

// The query flags of the searches inside a house and in front of it.
inline constexpr int32_t kInsideFlags = 1024;
inline constexpr int32_t kOutsideFlags = 9216;

// One tick of the walk towards the target: the step is the owner's speed
// (scaled to the tick rate, the frame time and the router's speed factor
// where it stands), straight in x and y; a step that reaches or passes the
// target ends on it. The owner's move direction, step length and drawn
// speed follow. Answers the new position.
kit::Vector Step(EGenericObject& owner, const kit::Vector& target);

// Turns the owner about the vertical axis to face the point, unless it
// stands on it (closer than 0.01).
void TurnTowards(EGenericObject& owner, const kit::Vector& point);

// Tries the pairs in order around the position with the flags; the first
// free place found is written back. False when none is.
bool FindFreePlace(EGenericObject& owner, kit::Vector& position, std::initializer_list<FreePlaceTry> tries,
                   int32_t flags);

// The entrance door before the walk: a closed door is opened (the person
// plays "opendoor") and doorOpened set. Answers true while the person's
// animation or the door's swing still runs; a door that opened without this
// action is waited for as well.
bool WaitForDoor(EPerson& owner, EOpenHouse& house, bool& doorOpened);

// The ticker message of the hint for the owner's player and its voice (not
// in network games), when a game and the ticker are there, the owner takes
// orders from the local player, and the same hint did not come in the last
// ten seconds of the application's clock (or the clock went back).
void PlayHint(const char* name, const EGenericObject& owner);
// The hints' clocks start again at 0 (tests).
void ResetHintClocks();

// The house of the person, of the person it leads, of the person it carries
// and of the object it pulls becomes the open house at its position (none
// outdoors); that house updates its entrance.
void UpdateHouseByPosition(EPerson& person);

// The common Stop: an action that ended well and is followed by a
// find-path or a move leaves the owner walking (kinematic); otherwise the
// kinematic mode goes off and a person stands idle with speed 0.
void StopWalking(EGenericObject* owner, bool aborted);

} // namespace housewalk
