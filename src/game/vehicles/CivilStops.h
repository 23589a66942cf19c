#pragma once
// What the civil vehicles that halt at stopping points share (the taxi, the
// bus and the delivery car): the stop search, the drive up to a stop, one
// waiting person called aboard and watched until it sits inside, the
// passengers sent out, and the way back into the traffic.
//
// Stops, persons and drivers are held by identifier and looked up on use: a
// stop or person removed from the scene meanwhile is simply not found.
// A stop's "position" for the distance tests is its trigger centre; the
// vehicle halts at its halt position (EStoppingPoint::mPosition), facing the
// halt direction (-1, 0, 0) turned by the stop's rotation.
//
// Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EGenericObject;
class EPerson;
class EStoppingPoint;
class EVehicle;

namespace civilstops
{

// A stop is noticed within this distance of its trigger centre, and the
// stop served last is free again beyond it.
inline constexpr float kStopReach = 500.0f;

// The scene's stopping point or person of the identifier; null for -1 and
// for one that is gone.
EStoppingPoint* StopOf(int32_t id);
EPerson* PersonOf(int32_t id);

// The stop search over the scene's stopping points in ascending
// identifier: the stop served last is forgotten once the vehicle is more
// than kStopReach from it (a claiming vehicle, the bus, makes it available
// again) and skipped while nearer; stops of another kind, and for a
// claiming vehicle stops another one holds, are skipped; the first stop
// nearer than kStopReach whose trigger area holds the vehicle is taken (and
// claimed). Answers its identifier, or -1.
int32_t FindStoppingPoint(EVehicle& vehicle, int32_t& lastStop, int32_t kind, bool claims);

// The halt direction of the stop: (-1, 0, 0) turned by its rotation.
kit::Vector HaltDirection(const EStoppingPoint& stop);

// A find-path of the vehicle (abort and append) to the stop's halt position
// moved by lead along the halt direction, ending with the halt direction's
// heading; then the vehicle leaves its path.
void DriveToStop(EVehicle& vehicle, const EStoppingPoint& stop, float lead);

// Somebody is on the stop's waiting list.
bool HasWaiting(const EStoppingPoint& stop);

// The first waiting person of the stop is called aboard: a healthy one
// walks up to the vehicle, gets in and then waits waitSeconds, and lets go
// of its waiting point. Answers the identifier of what was taken off the
// list, -1 when nobody waited.
int32_t BoardOne(EVehicle& vehicle, EStoppingPoint& stop, float waitSeconds);

enum class Boarding
{
    // the person no longer exists
    kGone,
    // injured or carried: taken off the stop's list and forgotten
    kDropped,
    // inside (its head action is the wait behind the enter-car, or it has
    // nothing left to do)
    kGotIn,
    // still on its way
    kOnTheWay,
};
Boarding CheckBoarding(int32_t personId, EStoppingPoint* stop);

// A civilian's role lets go of its waiting point; nothing for other roles.
void ReleaseWaitingPoint(EPerson& person);

// The leave-car (abort and append) of a passenger, with the vehicle and
// the further arguments -1, -1.
void PushLeaveCar(EPerson& person, EVehicle& vehicle);

// Every passenger that is not leaving yet gets its leave-car.
void AlightAll(EVehicle& vehicle);

// The vehicle takes up its standard path again (the direction flag it had,
// the path's own speed) and gets a wait of waitSeconds (abort and append),
// the bus-wait at the stop it leaves and the redirect back into the traffic
// (both appended).
void LeaveStop(EVehicle& vehicle, EStoppingPoint* stop, float waitSeconds);

// A wait of the seconds on the object with the insert mode.
void PushWait(EGenericObject& object, int32_t mode, float seconds);

} // namespace civilstops
