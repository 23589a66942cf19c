// The civil vehicles' work at stopping points, shared by the taxi, the bus
// and the delivery car.

#include "game/vehicles/CivilStops.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/map/EStoppingPoint.h"
#include "game/map/EWaitingPoint.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

#include <cmath>
#include <vector>

namespace civilstops
{

namespace
{

constexpr const char* kFindPath = "EActionFindPath";
constexpr const char* kEnterCar = "EActionEnterCar";
constexpr const char* kLeaveCar = "EActionLeaveCar";
constexpr const char* kBusWait = "EActionBusWait";
constexpr const char* kRedirectCar = "EActionRedirectCar";
constexpr const char* kWait = "EActionWait";

// Insert modes of the action list.
constexpr int32_t kAppend = 0;
constexpr int32_t kAbortAndAppend = 4;

// The redirect back into the street traffic.
constexpr int32_t kRedirectValue = 1;

// The plain edge point of the vehicle facing the person.
constexpr int32_t kEdgeApproach = 0;

// Height counts here, unlike in the trigger area test, which takes x and y only.
float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

EStoppingPoint* StopOf(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetStoppingPoint(id) : nullptr;
}

EPerson* PersonOf(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

// lastStop is read and at most reset to -1 here; storing the returned identifier in it is left to
// the caller.
int32_t FindStoppingPoint(EVehicle& vehicle, int32_t& lastStop, int32_t kind, bool claims)
{
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* stops = scene != nullptr ? scene->GetMapOfKind(kActorStoppingPoint) : nullptr;
    if (stops == nullptr)
        return -1;
    // a last stop that is gone blocks nothing any more
    if (StopOf(lastStop) == nullptr)
        lastStop = -1;
    const kit::Vector& at = vehicle.GetPosition();
    for (const EScene::ActorMap::Node* node = stops->First(); node != nullptr; node = stops->Next(node))
    {
        auto* stop = static_cast<EStoppingPoint*>(node->mValue);
        if (stop == nullptr)
            continue;
        const float distance = Distance(stop->GetTriggerCentre(), at);
        if (stop->GetId() == lastStop)
        {
            // At 600 units the last stop is forgotten and, for a claiming vehicle, free again, but
            // the continue below still passes over it in this search. At exactly 500 it stays
            // remembered, and no other stop is taken at that distance either.
            if (distance > kStopReach)
            {
                lastStop = -1;
                if (claims)
                    stop->mFree = true;
            }
            continue;
        }
        if (stop->mKind != kind || (claims && !stop->mFree))
            continue;
        if (distance < kStopReach && stop->IsInTriggerArea(at.x, at.y))
        {
            // Claiming before the return keeps other claiming vehicles away, since their search
            // skips a stop that is not free.
            if (claims)
                stop->mFree = false;
            return stop->GetId();
        }
    }
    return -1;
}

kit::Vector HaltDirection(const EStoppingPoint& stop)
{
    return stop.mRotation * kit::Vector(-1.0f, 0.0f, 0.0f, 0.0f);
}

void DriveToStop(EVehicle& vehicle, const EStoppingPoint& stop, float lead)
{
    const kit::Vector direction = HaltDirection(stop);
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kPoint;
    // With a halt direction of (0, 1, 0) and a lead of 50 the point lies 50 further along y and
    // the heading is half pi. A lead of 0 gives the halt position itself.
    leg.mPoint = kit::Vector(stop.mPosition.x + direction.x * lead, stop.mPosition.y + direction.y * lead,
                             stop.mPosition.z + direction.z * lead, 1.0f);
    leg.mHasHeading = true;
    leg.mHeading = std::atan2(direction.y, direction.x);
    // The initializer borrows leg by reference, so it can be run only while this function is still
    // active.
    ActionPush::PushByName(vehicle, kAbortAndAppend, kFindPath,
                           [&leg](EAction& action, EGenericObject* owner)
                           { return action.InitOrderLeg(owner, leg); });
    // the actions drive it now; clearing nothing that was just pushed
    vehicle.AssignPath(nullptr, vehicle.mPathForward ? 1 : 0, 0.0f, 0);
}

bool HasWaiting(const EStoppingPoint& stop)
{
    const EWaitingPoint* point = stop.GetWaitingPoint();
    return point != nullptr && point->GetWaitingCount() > 0;
}

int32_t BoardOne(EVehicle& vehicle, EStoppingPoint& stop, float waitSeconds)
{
    EWaitingPoint* point = stop.GetWaitingPoint();
    // Popping comes before the health check, so an injured person leaves the list too and its
    // identifier is still returned; CheckBoarding then reports it as dropped.
    EActor* first = point != nullptr ? point->PopFirstWaiting() : nullptr;
    if (first == nullptr)
        return -1;
    EPerson* person = EActor::AsPerson(first);
    if (person != nullptr && person->mLifeState == kPersonHealthy)
    {
        const kit::Vector edge = vehicle.GetCommandTargetPosition(person, kEdgeApproach, nullptr);
        // The walk replaces what the person was doing, then enter-car and wait queue up behind it.
        // The wait has to be last: CheckBoarding takes it at the head of the queue as the sign
        // that the steps before it are over.
        person->GoToPosition(kAbortAndAppend, &vehicle, edge, false);
        EVehicle* car = &vehicle;
        ActionPush::PushByName(*person, kAppend, kEnterCar,
                               [car](EAction& action, EGenericObject* owner)
                               { return action.InitWithObject(owner, car, 0, 0); });
        PushWait(*person, kAppend, waitSeconds);
        ReleaseWaitingPoint(*person);
    }
    return first->GetId();
}

Boarding CheckBoarding(int32_t personId, EStoppingPoint* stop)
{
    EPerson* person = PersonOf(personId);
    if (person == nullptr)
        return Boarding::kGone;
    // This test comes first because an injured person with no actions left would otherwise count
    // as got in.
    if (person->mLifeState > kPersonHealthy || person->mCarried != 0)
    {
        ReleaseWaitingPoint(*person);
        // A null stop, such as one removed meanwhile, leaves only the person's side to be
        // released.
        if (EWaitingPoint* point = stop != nullptr ? stop->GetWaitingPoint() : nullptr)
            point->RemoveWaiting(person);
        return Boarding::kDropped;
    }
    ReleaseWaitingPoint(*person);
    if (person->IsCurrentAction(kWait) || !person->HasActions())
        return Boarding::kGotIn;
    return Boarding::kOnTheWay;
}

void ReleaseWaitingPoint(EPerson& person)
{
    // The cast to the civilian role is valid only behind this check.
    if (person.IsCivilian())
        static_cast<PersonRoleCivilian*>(person.GetRole())->SetWaitingPoint(nullptr);
}

void PushLeaveCar(EPerson& person, EVehicle& vehicle)
{
    EVehicle* car = &vehicle;
    ActionPush::PushByName(person, kAbortAndAppend, kLeaveCar,
                           [car](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, car, -1, -1); });
}

void AlightAll(EVehicle& vehicle)
{
    // leaving changes the seats: walk a copy
    const std::vector<int32_t> seats = vehicle.mSeats;
    for (int32_t id : seats)
    {
        // A seat holding 0 has no passenger to look up.
        EPerson* person = id != 0 ? PersonOf(id) : nullptr;
        // A leave-car pushed again would abort the one in progress, so a person already leaving is
        // passed over and the function can be called repeatedly.
        if (person != nullptr && !person->IsCurrentAction(kLeaveCar))
            PushLeaveCar(*person, vehicle);
    }
}

void LeaveStop(EVehicle& vehicle, EStoppingPoint* stop, float waitSeconds)
{
    vehicle.SetPathByWideName(vehicle.mStandardPath, vehicle.mPathForward, 0.0f);
    // The wait clears the old actions, so it must come first; the bus-wait and the redirect then
    // follow it in the order pushed.
    PushWait(vehicle, kAbortAndAppend, waitSeconds);
    ActionPush::PushByName(vehicle, kAppend, kBusWait,
                           [stop](EAction& action, EGenericObject* owner)
                           { return action.InitWithStoppingPoint(owner, stop); });
    ActionPush::PushByName(vehicle, kAppend, kRedirectCar,
                           [](EAction& action, EGenericObject* owner)
                           { return action.InitRedirectCar(owner, kRedirectValue, 0); });
}

void PushWait(EGenericObject& object, int32_t mode, float seconds)
{
    object.PushAction<EActionWait>(mode, seconds);
}

} // namespace civilstops
