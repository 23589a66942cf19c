/*
 * Holds a bus or taxi at a stop until the stop's area is free of others. Each update finds the
 * stop by its id, checks the owner's function, collects nearby actors from the scene grid and
 * tests them against the exact trigger area. Nothing is remembered between updates except the
 * stop's id, so a loaded action simply asks again.
 */
#include "game/actions/EActionBusWait.h"

#include "game/map/EStoppingPoint.h"
#include "game/objects/EGenericObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

// Persons and vehicles.
constexpr int32_t kBusWaitTypeMask = 24;
// Reaches 500 to either side of the centre: a centre at x 1000 covers 500 to 1500. A trigger area
// reaching further out could hold actors the query does not return.
constexpr float kBusWaitHalfSize = 500.0f;

} // namespace

bool EActionBusWait::Init(EGenericObject* owner, EStoppingPoint* stop)
{
    // Tested before the base set-up, so a refused action has stored neither owner nor stop.
    if (stop == nullptr)
        return false;
    EAction::Init(owner);
    mStopId = stop->GetId();
    return true;
}

bool EActionBusWait::InitWithStoppingPoint(EGenericObject* owner, EStoppingPoint* stop)
{
    return Init(owner, stop);
}

int32_t EActionBusWait::Update()
{
    EScene* scene = EScene::GetInstance();
    EStoppingPoint* stop = scene != nullptr ? scene->GetStoppingPoint(mStopId) : nullptr;
    if (stop == nullptr)
        return kActionFailed;
    const EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // An owner that is no vehicle gets 0, which matches neither function and so fails below.
    const int32_t function = vehicle != nullptr ? vehicle->GetFunctionType() : 0;
    if (function != kTaxiFunction && function != kBusFunction)
        return kActionFailed;
    const kit::Vector& centre = stop->GetTriggerCentre();
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearPoint(centre.x, centre.y, centre.z, kBusWaitHalfSize, kBusWaitTypeMask))
        return kActionDone;
    // a copy: the grid's result array is shared by every query
    const std::vector<EActor*> found = grid.GetResults();
    for (EActor* actor : found)
    {
        const EGenericObject* other = EActor::AsGenericObject(actor);
        // The waiting vehicle can be among the results itself; without this test it would wait for
        // its own departure.
        if (other == nullptr || other == mOwner)
            continue;
        const kit::Vector& at = other->GetPosition();
        // The grid only narrows the choice. An actor in a collected cell but outside the area does
        // not hold the bus, and the first one inside settles the answer.
        if (stop->IsInTriggerArea(at.x, at.y))
            return kActionRunning;
    }
    return kActionDone;
}

void EActionBusWait::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mStopId);
}

bool EActionBusWait::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mStopId);
    return true;
}

bool EActionBusWait::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // The member keeps its old id if the read fails.
    int32_t stopId = -1;
    if (!maprecord::ReadInt(archive, stopId))
        return false;
    mStopId = stopId;
    return true;
}
