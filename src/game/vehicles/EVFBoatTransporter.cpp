// The boat transporter: loads and unloads the fire boat at a landing stage.

#include "game/vehicles/EVFBoatTransporter.h"

#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFFireBoat.h"
#include "game/vehicles/EVehicle.h"

#include <cmath>
#include <vector>

namespace
{

const EVFTransporter::Traits kTraits = {
    u"FMB",
    u"FMB1",
    u"FMB2",
    EVFBoatTransporter::kDummyPrototype,
    "?TFMB: Cannot unload boat, wrong ID: %S",
    "?TFMB: No free position for boat found",
    0.0f,
};

// A vehicle's speed value is the catalogue's speed figure / 9.
constexpr float kCatalogueSpeedDivisor = 9.0f;

float Distance(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

// The transfer sequence itself is driven from EVFTransporter; the overrides in this class supply
// the boat's own conditions, poses and side effects.
EVFBoatTransporter::EVFBoatTransporter(EVehicle* vehicle, int32_t type)
    : EVFTransporter(vehicle, type, kTraits)
{
}

EVFBoatTransporter::~EVFBoatTransporter() = default;

// A load ignores landingStage. An unload stores the id before StartUnload, because
// MayCreateUnloadedVehicle and UnloadPose read it back through ChosenStage. An unload refused for
// an empty truck leaves the earlier id untouched.
bool EVFBoatTransporter::StartTransfer(bool load, EVehicle* object, int32_t landingStage)
{
    if (load)
        return StartLoad(object);
    if (!mLoaded)
        return false;
    mLandingStageId = landingStage;
    return StartUnload(object);
}

EWaitingPoint* EVFBoatTransporter::FindLandingStage() const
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
        if (point == nullptr || !point->IsActive() || point->mKind != EWaitingPoint::kTfmbLandingStage)
            continue;
        // The distance includes height, and the edge counts as inside: a stage of radius 500
        // accepts a truck exactly 500 away.
        if (point->GetRadius() >= Distance(point->GetPosition(), at))
            return point;
    }
    return nullptr;
}

// The stage is looked up from the truck's position, then the object is measured against that same
// stage. Truck and object must both lie within its radius, so with a radius of 500 they may be up
// to 1000 apart.
bool EVFBoatTransporter::CanLoad(EGenericObject* object) const
{
    if (object == nullptr || mLoaded)
        return false;
    const EWaitingPoint* stage = FindLandingStage();
    if (stage == nullptr)
        return false;
    const kit::Vector& at = object->IsHidden() ? object->mPlacedPosition : object->GetPosition();
    return Distance(stage->GetPosition(), at) <= stage->GetRadius();
}

bool EVFBoatTransporter::CanUnload() const
{
    return mLoaded && FindLandingStage() != nullptr;
}

bool EVFBoatTransporter::UnloadWaitOver() const
{
    // The limit scales with the tick length: at 0.04 seconds per tick the wait ends once mTimer
    // reaches 0.2.
    return mTimer >= kUnloadWaitFrames * TickSeconds();
}

void EVFBoatTransporter::AttachDummyExtras(EVehicle& dummy)
{
    dummy.DisablePhysics();
    dummy.SetBlueLights(false);
}

// Uses the stage the truck stands at, not the chosen one. Without a stage it returns false and no
// slide is started.
bool EVFBoatTransporter::StartFallbackSlide(EVehicle& dummy)
{
    const EWaitingPoint* stage = FindLandingStage();
    if (stage == nullptr)
        return false;
    const kit::Vector back = -mVehicle->GetRotation().Column(0);
    const kit::Vector& from = stage->GetPosition();
    // Only the direction matters here: the look-at target is the stage's position shifted against
    // the truck's x axis, so the dummy is turned to the truck's rear wherever the stage lies.
    const kit::Matrix3 rotation = kit::MatrixLookAt(from, from + back, kit::Vector(0.0f, 0.0f, 1.0f));
    StartSlide(BehindPoint(dummy.GetRadius2D()), rotation, kSlideEndSpeed);
    return true;
}

void EVFBoatTransporter::OnLoadSlidesDone()
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3DAt(BLWString(kWinchSample), mVehicle->GetPosition());
    HoldDummy();
}

void EVFBoatTransporter::PrepareLoad(EVehicle& object)
{
    if (QOR::Game* game = RunningGame())
    {
        game->SelectWithHint(mVehicle, &object);
        game->RemoveFromSelection(&object);
    }
    object.mSelectable = false;
}

// A negative id means no stage was chosen. Callers must handle null: MayCreateUnloadedVehicle then
// refuses, and UnloadPose leaves both outputs as they were.
EWaitingPoint* EVFBoatTransporter::ChosenStage() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr && mLandingStageId >= 0 ? EActor::AsWaitingPoint(scene->GetActor(mLandingStageId))
                                                    : nullptr;
}

bool EVFBoatTransporter::MayCreateUnloadedVehicle() const
{
    const EWaitingPoint* stage = ChosenStage();
    if (stage == nullptr)
        return false;
    // the boat goes in behind the truck: it must not face the stage's way
    return mVehicle->GetRotation().Column(0).Dot(stage->GetDirection()) <= 0.0f;
}

void EVFBoatTransporter::SetUpUnloadedVehicle(EVehicle& vehicle, const VehicleSettings* settings)
{
    if (EMission* mission = RunningMission())
        mission->OnBoatUnloaded(&vehicle);
    if (auto* boat = dynamic_cast<EVFFireBoat*>(vehicle.GetEquipment()))
        boat->CollectEffects();
    if (settings != nullptr)
        vehicle.SetMoveSpeed(static_cast<float>(settings->mSpeed) / kCatalogueSpeedDivisor);
}

void EVFBoatTransporter::UnloadPose(kit::Vector& position, kit::Matrix3& rotation) const
{
    const EWaitingPoint* stage = ChosenStage();
    if (stage == nullptr)
        return;
    const kit::Vector& from = stage->GetPosition();
    // With a unit direction of (0, 1, 0), a radius of 200 and a stage at (100, 50, 0), the boat is
    // placed at (100, 190, 0).
    const kit::Vector out = stage->GetDirection() * (stage->GetRadius() * kLaunchShare);
    position = kit::Vector(from.x + out.x, from.y + out.y, from.z + out.z, 1.0f);
    // Looking from the stage to the new position turns the boat outwards, away from the landing
    // stage.
    rotation = kit::MatrixLookAt(from, position, kit::Vector(0.0f, 0.0f, 1.0f));
}

void EVFBoatTransporter::FinishUnloadedVehicle(EVehicle& vehicle)
{
    // The flag is raised before the update, and the interpolation comes last so that it follows
    // the refreshed placement.
    vehicle.mPlacementDirty = true;
    vehicle.UpdatePlacement();
    vehicle.InterpolateTransform(0.0f);
}

bool EVFBoatTransporter::MayRelinkDummy() const
{
    const EScene* scene = EScene::GetInstance();
    // Relinking is held back just while the scene builds a network copy; having no scene does not
    // block it.
    return scene == nullptr || !scene->IsBuildingNetworkCopy();
}
