// The base of every vehicle equipment: it does nothing. A subclass's
// destructor runs its own Release first; this one then frees the part list's
// nodes, not the parts, which Release destroyed.

#include "game/vehicles/EVehicleFunction.h"

#include "game/map/EWaitingPoint.h"
#include "game/objects/EObject.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"

#include <algorithm>
#include <cmath>
#include <utility>

EVehicleFunction::EVehicleFunction(EVehicle* vehicle, int32_t type) : mType(type), mVehicle(vehicle) {}

EVehicleFunction::~EVehicleFunction() = default;

bool EVehicleFunction::SerializeTo(EArchive*)
{
    return true;
}

bool EVehicleFunction::SerializeFrom(EArchive*)
{
    return true;
}

void EVehicleFunction::OnLoaded() {}

bool EVehicleFunction::IsAircraft() const
{
    return false;
}

bool EVehicleFunction::WriteMapData(BLFile*)
{
    return true;
}

bool EVehicleFunction::ReadMapData(BLFile*)
{
    return true;
}

bool EVehicleFunction::Init()
{
    return true;
}

bool EVehicleFunction::Update()
{
    return true;
}

bool EVehicleFunction::UpdateReplica()
{
    return true;
}

bool EVehicleFunction::UpdateParts(const kit::Vector&)
{
    return true;
}

void EVehicleFunction::OnDestroyed() {}

void EVehicleFunction::Deinit()
{
    Release();
    mParts.clear();
}

void EVehicleFunction::Release() {}

float EVehicleFunction::GetMaxSpeed() const
{
    return mVehicle != nullptr ? mVehicle->GetMoveSpeed() : 0.0f;
}

int32_t EVehicleFunction::WriteNetworkState(EArchive*, int32_t)
{
    return 0;
}

void EVehicleFunction::ReadNetworkState(EArchive*) {}

void EVehicleFunction::InterpolateNetworkState() {}

bool EVehicleFunction::IsLanded() const
{
    EScene* scene = EScene::GetInstance();
    if (mVehicle == nullptr || scene == nullptr)
        return false;
    const float ground = scene->GetGrid().GetGroundHeight(mVehicle->GetPosition());
    return ground >= mVehicle->GetBoxMin().z - kLandedHeight;
}

EWaitingPoint* EVehicleFunction::FindWaitingPoint() const
{
    EScene* scene = EScene::GetInstance();
    if (mVehicle == nullptr || scene == nullptr)
        return nullptr;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(mVehicle, 0.0f, kActorWaitingPoint))
        return nullptr;
    // a copy of the results: the grid's list is shared by every query
    const std::vector<EActor*> near = grid.GetResults();
    const kit::Vector& at = mVehicle->GetPosition();
    for (EActor* actor : near)
    {
        EWaitingPoint* point = EActor::AsWaitingPoint(actor);
        if (point == nullptr || !point->IsActive())
            continue;
        if (point->mKind != EWaitingPoint::kTfmbLandingStage &&
            point->mKind != EWaitingPoint::kFmbLandingStage)
            continue;
        const kit::Vector d = point->GetPosition() - at;
        if (point->GetRadius() >= std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z))
            return point;
    }
    return nullptr;
}

void EVehicleFunction::NoteActorsMadeOnLoad(std::vector<int32_t> ids, int32_t idCounterBefore)
{
    mActorsMadeOnLoad = std::move(ids);
    mIdCounterBeforeLoad = idCounterBefore;
}

void EVehicleFunction::KeepActorMadeOnLoad(int32_t id)
{
    mActorsMadeOnLoad.erase(std::remove(mActorsMadeOnLoad.begin(), mActorsMadeOnLoad.end(), id),
                            mActorsMadeOnLoad.end());
}

void EVehicleFunction::DiscardActorsMadeOnLoad()
{
    std::vector<int32_t> ids = std::move(mActorsMadeOnLoad);
    mActorsMadeOnLoad.clear();
    const int32_t counter = mIdCounterBeforeLoad;
    mIdCounterBeforeLoad = -1;
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return;
    for (int32_t id : ids)
    {
        EActor* actor = scene->GetActor(id);
        if (actor == nullptr)
            continue;
        // a part of the list that leaves the scene leaves the list too
        mParts.remove_if([actor](const EObject* part) { return static_cast<const EActor*>(part) == actor; });
        scene->RemoveActor(actor);
    }
    // the counter goes back to what the save stored; identifiers still taken
    // are skipped when it hands out the next ones
    if (counter >= 0 && counter < scene->GetNextActorId())
        scene->SetNextActorId(counter);
}
