// The low loader: drives its wheel loader off behind the truck and takes it
// up again.

#include "game/vehicles/EVFLowLoader.h"

#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitEntity.h"
#include "render/GameEntities.h"

namespace
{

// The values are matched to the fields of EVFTransporter::Traits by position, so their order must
// follow that struct. One constant table serves every low loader.
const EVFTransporter::Traits kTraits = {
    u"RL",
    u"RL1",
    u"RL2",
    EVFLowLoader::kDummyPrototype,
    "?TRL: Cannot unload wheel loader, wrong ID: %S",
    "?TRL: No free position for wheel loader found",
    EVFLowLoader::kDoorValue,
};

} // namespace

EVFLowLoader::EVFLowLoader(EVehicle* vehicle, int32_t type) : EVFTransporter(vehicle, type, kTraits) {}

EVFLowLoader::~EVFLowLoader() = default;

bool EVFLowLoader::StartTransfer(bool load, EVehicle* object)
{
    return load ? StartLoad(object) : StartUnload(object);
}

void EVFLowLoader::PointDoorPartsAtTruck(EVehicle& dummy) const
{
    for (auto& [key, part] : dummy.mDoorParts)
    {
        (void)key;
        if (part.mEntity == nullptr)
            continue;
        // The entity's user data names the truck, not the dummy, so whoever reads it from a door
        // part arrives at the carrying vehicle.
        part.mEntity->SetUserData(mVehicle);
        if (BaseGameEntity* game = AsGameEntity(part.mEntity))
            game->SetOwnerType(mVehicle->GetType());
    }
}

void EVFLowLoader::AttachDummyExtras(EVehicle& dummy)
{
    PointDoorPartsAtTruck(dummy);
}

void EVFLowLoader::RelinkDummyExtras(EVehicle& dummy)
{
    // Unlike AttachDummyExtras, relinking also sets the owner type on the dummy's own entity
    // before it handles the door parts.
    if (BaseGameEntity* game = AsGameEntity(dummy.GetEntity()))
        game->SetOwnerType(mVehicle->GetType());
    PointDoorPartsAtTruck(dummy);
}

bool EVFLowLoader::StartFallbackSlide(EVehicle& dummy)
{
    const kit::Matrix3& rotation = mVehicle->GetRotation();
    // The dummy is turned like the truck before the search, because the route finder is given the
    // dummy itself. The spot starts behind the truck and holds the place found afterwards.
    dummy.SetRotation(rotation);
    kit::Vector spot = BehindPoint(dummy.GetRadius2D());
    const ERouteFinder* router = ERouteFinder::GetInstance();
    // On failure no slide has started, but the dummy keeps its new rotation.
    if (router == nullptr || !router->FindFreeSpot(&dummy, spot, kFreeSpotRadius, 0))
        return false;
    StartSlide(spot, rotation, kSlideEndSpeed);
    return true;
}

void EVFLowLoader::OnUnloadSlidesDone()
{
    mVehicle->PlayAnimCloseDoor(kLoadDoors, kDoorValue, nullptr);
}

void EVFLowLoader::OnLoadSlidesDone()
{
    // Only a load ends with the dummy held on the truck; OnUnloadSlidesDone just closes the door.
    HoldDummy();
    mVehicle->PlayAnimCloseDoor(kLoadDoors, kDoorValue, nullptr);
}

void EVFLowLoader::PrepareLoad(EVehicle& object)
{
    object.mSelectable = false;
    // Kept because the object is turned like the truck for the search and gets this rotation back
    // when no free spot is found.
    const kit::Matrix3 oldRotation = object.GetRotation();
    kit::Vector position = object.GetPosition();
    kit::Matrix3 rotation = mVehicle->GetRotation();
    object.PlaceCustom(position, rotation);
    object.SetRotation(rotation);
    kit::Vector spot = position;
    const ERouteFinder* router = ERouteFinder::GetInstance();
    if (router != nullptr && router->FindFreeSpot(&object, spot, kLoadSpotRadius, 0))
        object.SetPosition(spot);
    else
        object.SetRotation(oldRotation);
    if (QOR::Game* game = RunningGame())
        game->SelectWithHint(mVehicle, &object);
    // Comes after SelectWithHint, which is handed the object too, so the object is out of the
    // selection in the end.
    if (EScene* scene = EScene::GetInstance())
        scene->RemoveFromSelection(&object);
}

void EVFLowLoader::SetUpUnloadedVehicle(EVehicle&, const VehicleSettings*) {}

void EVFLowLoader::UnloadPose(kit::Vector& position, kit::Matrix3& rotation) const
{
    const EVehicle* dummy = GetDummy();
    // Without a dummy the radius counts as 0, so a pose is still given.
    position = BehindPoint(dummy != nullptr ? dummy->GetRadius2D() : 0.0f);
    rotation = mVehicle->GetRotation();
}

void EVFLowLoader::FinishUnloadedVehicle(EVehicle& vehicle)
{
    if (EMission* mission = RunningMission())
        mission->OnWheelLoaderUnloaded(&vehicle);
}
