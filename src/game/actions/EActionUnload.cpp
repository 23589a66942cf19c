/*
 * Empties a vehicle in one of three ways, chosen anew at each Update: delivery outside the map, a
 * transfer run by the vehicle's own equipment, or a door sequence timed here. UnloadTransporter is
 * asked before the doors and answers -1 to pass the vehicle on. State and timer serve the door
 * sequence alone, while the value is handed to the boat transfer.
 */
#include "game/actions/EActionUnload.h"

#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/controller/UnitCatalogue.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFBoatTransporter.h"
#include "game/vehicles/EVFLowLoader.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

// The vehicle turned half round about the vertical axis.
kit::Matrix3 FacingBackwards(const kit::Matrix3& rotation)
{
    // The half turn stands on the right, so it is made about the vehicle's own vertical axis, even
    // on a slope. On level ground a heading of 30 degrees becomes 210.
    kit::Matrix3 half;
    MakeRotationZDegrees(180.0f, half);
    return rotation * half;
}

EGenericObject* FirstContained(const EGenericObject& owner)
{
    const EScene* scene = EScene::GetInstance();
    const std::vector<int32_t>& contained = owner.GetContainedIds();
    if (scene == nullptr || contained.empty())
        return nullptr;
    // Looks at the front of the list alone: further objects stay contained, and an identifier the
    // scene does not know gives null.
    return scene->GetGenericObject(contained.front());
}

} // namespace

EActionUnload::EActionUnload()
{
    mInterruptible = false;
}

bool EActionUnload::Init(EGenericObject* owner, int32_t value)
{
    EAction::Init(owner);
    mState = kStateOpen;
    mTimer = 0.0f;
    mValue = value;
    return true;
}

int32_t EActionUnload::Update()
{
    if (mOwner == nullptr)
        return kActionFailed;
    EVehicle* vehicle = EActor::AsVehicle(mOwner);
    // Tested before the equipment and the doors, so a transporter outside the map also delivers
    // and plays no transfer.
    if (!mOwner->IsInsideMapBounds())
        return DeliverAll(vehicle);
    if (vehicle != nullptr)
    {
        const int32_t result = UnloadTransporter(*vehicle);
        // This works because the action results are not negative, which keeps -1 free to mean that
        // no transporter took the job.
        if (result >= 0)
            return result;
    }
    return UnloadThroughDoors(vehicle);
}

int32_t EActionUnload::DeliverAll(EVehicle* vehicle)
{
    EScene* scene = EScene::GetInstance();
    if (vehicle == nullptr || scene == nullptr)
        return kActionDone;
    // a copy: the list shrinks as the persons leave it
    const std::vector<int32_t> transported = vehicle->mTransportPlaces;
    for (const int32_t id : transported)
    {
        // Identifiers of 0 or less stand for places without a person and are skipped without a
        // lookup.
        EPerson* person = id > 0 ? scene->GetPerson(id) : nullptr;
        if (person == nullptr)
            continue;
        // The mission is told first, while the person still exists and is still listed in the
        // vehicle.
        if (EMission* mission = RunningMission())
            mission->OnUnloaded(vehicle, person);
        vehicle->RemoveTransported(person);
        scene->DeleteActor(person);
    }
    if (EGenericObject* object = FirstContained(*vehicle))
    {
        // Both sides of the link are undone before the object is deleted, so the vehicle's list
        // keeps no identifier of a deleted object.
        object->SetContainer(nullptr);
        vehicle->RemoveContained(object);
        scene->DeleteActor(object);
        if (vehicle->GetFunctionType() == kRecoveryTruckType)
            ApplyRecoveryTruckModel(*vehicle, false);
    }
    return kActionDone;
}

int32_t EActionUnload::UnloadTransporter(EVehicle& vehicle)
{
    const int32_t type = vehicle.GetFunctionType();
    if (type == kBoatTransporterType)
    {
        auto* boat = dynamic_cast<EVFBoatTransporter*>(vehicle.GetEquipment());
        if (boat == nullptr)
            return -1;
        // The load is tested before the state. This is also how the action ends: once the transfer
        // has taken the load away, the next update fails here.
        if (!boat->IsLoaded())
            return kActionFailed;
        // A busy function is left to work, so a transfer is not started a second time on top of
        // the first.
        if (boat->GetState() != EVFTransporter::kIdle)
            return kActionRunning;
        const UnitCatalogue* catalogue = UnitCatalogue::GetInstance();
        // A boat whose name the catalogue does not know is refused before the transfer begins.
        if (catalogue == nullptr || catalogue->FindVehicle(boat->mCarriedName) == nullptr)
            return kActionFailed;
        boat->StartTransfer(false, nullptr, mValue);
        return kActionRunning;
    }
    if (type == kLowLoaderType)
    {
        auto* loader = dynamic_cast<EVFLowLoader*>(vehicle.GetEquipment());
        if (loader == nullptr)
            return -1;
        if (!loader->IsLoaded())
            return kActionFailed;
        if (loader->GetState() != EVFTransporter::kIdle)
            return kActionRunning;
        loader->StartTransfer(false, nullptr);
        // Reached just from the idle state, so the sample sounds when a transfer starts and not at
        // every update while it runs.
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kLowLoaderSample), vehicle.GetPosition());
        return kActionRunning;
    }
    return -1;
}

int32_t EActionUnload::UnloadThroughDoors(EVehicle* vehicle)
{
    // One timer serves all the states and is set to zero when a door movement starts. With ticks
    // of 0.5 s the updates after the opening see 0.5, 1.0 and 1.5 and keep waiting; the fourth
    // sees 2.0 and unloads.
    mTimer += TickSeconds();
    switch (mState)
    {
    case kStateOpen:
        if (vehicle != nullptr)
        {
            vehicle->PlayAnimOpenDoor(kDoorType, kDoorSeconds, nullptr);
            mState = kStateUnload;
            mTimer = 0.0f;
        }
        else
        {
            // No doors to move and nothing to set down: the action just lets the door time run
            // out.
            mState = kStateClosing;
        }
        return kActionRunning;
    case kStateUnload:
    {
        if (mTimer < kDoorSeconds)
            return kActionRunning;
        bool collided = false;
        if (EGenericObject* object = FirstContained(*mOwner))
        {
            object->SetContainer(nullptr);
            const kit::Vector target =
                mOwner->GetCommandTargetPosition(object, kBehindKind, static_cast<kit::Vector*>(nullptr));
            const kit::Matrix3 rotation = FacingBackwards(mOwner->GetRotation());
            // A true answer means that something is in the way.
            if (!object->TestPlacementAt(target, rotation))
            {
                object->Show();
                object->SetHeightOffset(0.0f);
                object->SetTransform(target, rotation);
                mOwner->RemoveContained(object);
            }
            else
            {
                // it stays inside, hidden
                collided = true;
            }
        }
        // The flag is also false when nothing was contained, so an empty recovery truck gets its
        // unloaded model as well.
        if (!collided && vehicle != nullptr && vehicle->GetFunctionType() == kRecoveryTruckType)
        {
            ApplyRecoveryTruckModel(*vehicle, false);
            QOR::Game* game = RunningGame();
            // The model is changed locally above; a serving game also has to tell its clients, or
            // they would go on showing the loaded truck.
            if (game != nullptr && IsServingGameType(game->GetGameType()))
                game->QueueEventToClients(new MPChangeModelAsfEvent(vehicle->GetId(), false));
        }
        if (vehicle == nullptr)
            return kActionFailed;
        vehicle->PlayAnimCloseDoor(kDoorType, kDoorSeconds, nullptr);
        mState = kStateClosing;
        mInterruptible = true;
        mTimer = 0.0f;
        return kActionRunning;
    }
    case kStateClosing:
        return mTimer >= kDoorSeconds ? kActionDone : kActionRunning;
    // Loading accepts any state number, so an unknown one ends the action here.
    default:
        return kActionFailed;
    }
}

bool EActionUnload::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // The order must match the reads in SerializeFrom, since the record carries no names for its
    // values.
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteInt(mValue);
    return true;
}

bool EActionUnload::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    // Read into locals first, so that the members change together or not at all.
    int32_t state = 0;
    float timer = 0.0f;
    int32_t value = -1;
    in.Int(state);
    in.Float(timer);
    in.Int(value);
    if (!in.Ok())
        return false;
    mState = state;
    mTimer = timer;
    mValue = value;
    return true;
}
