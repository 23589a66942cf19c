/*
 * Runs a timed door sequence on a vehicle and moves one dog from its transport places to the
 * handler. Init stores the vehicle by identifier, and Update looks it up again each tick, so a
 * vehicle that has vanished ends the action instead of leaving a dangling pointer. mStage selects
 * the step and mElapsed times the two door movements; each door command resets the timer, so the
 * waits start from zero. Stage and timer are saved, so a loaded game goes on in the middle of the
 * sequence.
 */
#include "game/actions/EActionGetDog.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <vector>

namespace
{

const char16_t* const kDoorSound = u"mod:Audio/FX/Vehicles/CarDoorClose.wav";

bool IsDog(const EPerson& person)
{
    // A dog is told from other transported persons by its prototype's command list.
    return PrototypeListsCommand(person.GetPrototype(), "bark");
}

} // namespace

bool EActionGetDog::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    EAction::Init(owner);
    if (vehicle == nullptr)
        return false;
    mVehicle = vehicle->GetId();
    mElapsed = 0.0f;
    mStage = 0;
    mFirstTick = true;
    return true;
}

bool EActionGetDog::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                   int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

int32_t EActionGetDog::Update()
{
    const EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicle) : nullptr;
    EPerson* handler = EActor::AsPerson(mOwner);
    if (vehicle == nullptr || handler == nullptr)
        return kActionFailed;
    if (mFirstTick)
    {
        // Checked on the first tick only. Stage -1 falls through to the default case below, so the
        // action fails in this same call.
        if (!vehicle->HasDogInTransport())
        {
            handler->PlayIdleAnimation();
            mStage = -1;
        }
        mFirstTick = false;
    }
    mElapsed += TickSeconds();
    switch (mStage)
    {
    case 0:
        vehicle->PlayAnimOpenDoor(kDoorType, kOpenTime, nullptr);
        mElapsed = 0.0f;
        mStage = 1;
        return kActionRunning;
    case 1:
        // With ticks of 0.25 s the timer reads 0.25, 0.5 and 0.75, so the third tick after the
        // door command passes 0.6 and the dog comes out one tick later.
        if (mElapsed > kOpenTime)
            mStage = 2;
        return kActionRunning;
    case 2:
        TakeDog(*vehicle, *handler);
        // Advances whether or not a dog came out, so the opened door is closed in either case.
        mStage = 3;
        return kActionRunning;
    case 3:
        vehicle->PlayAnimCloseDoor(kDoorType, kCloseTime, nullptr);
        mElapsed = 0.0f;
        mStage = 4;
        return kActionRunning;
    case 4:
        if (mElapsed <= kCloseTime)
            return kActionRunning;
        handler->SetCommandable(true, 0);
        vehicle->SetCommandable(true, 0);
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->PlaySample3DAt(BLWString(kDoorSound), vehicle->GetPosition());
        return kActionDone;
    default:
        return kActionFailed;
    }
}

void EActionGetDog::TakeDog(EVehicle& vehicle, EPerson& handler)
{
    const EScene* scene = EScene::GetInstance();
    // taking the dog out changes the places: walk a copy
    const std::vector<int32_t> places = vehicle.mTransportPlaces;
    for (int32_t id : places)
    {
        EPerson* dog = id != 0 && scene != nullptr ? scene->GetPerson(id) : nullptr;
        if (dog == nullptr || !IsDog(*dog))
            continue;
        kit::Vector anchor;
        dog->GetAnchorOffset(anchor);
        kit::Vector spot = handler.GetPosition() + anchor;
        // The sum of position and offset need not have w at 1, which a point requires.
        spot.w = 1.0f;
        const ERouteFinder* finder = ERouteFinder::GetInstance();
        // The search comes before any change to the dog or the vehicle, so a failure leaves both
        // as they were.
        if (finder == nullptr || !finder->FindFreePosition(dog, spot, kSearchRadius, kMargin, 0, nullptr))
        {
            ConsolePrintf("?no free position found to leave car");
            return;
        }
        // The dog leaves the vehicle's list and its container before it is shown and placed, so it
        // is not aboard and outside at once.
        vehicle.RemoveTransported(dog);
        dog->SetContainer(nullptr);
        dog->Show();
        dog->SetTransform(spot, handler.GetRotation());
        dog->PlayIdleAnimation();
        // The link is made on both sides: the handler keeps the dog's identifier, the dog is
        // carried by the handler.
        handler.SetLinkedPerson(dog->GetId());
        dog->SetCarried(true, &handler);
        return;
    }
}

void EActionGetDog::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
}

bool EActionGetDog::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads these values in the same order; a change here must be made there too.
    archive->WriteInt(mVehicle);
    archive->WriteFloat(mElapsed);
    archive->WriteInt(mStage);
    archive->WriteBool(mFirstTick);
    return true;
}

bool EActionGetDog::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Read into locals first, so a record that breaks off leaves this class's members untouched.
    int32_t vehicle = 0;
    float elapsed = 0.0f;
    int32_t stage = 0;
    bool firstTick = true;
    if (!maprecord::ReadInt(archive, vehicle) || !maprecord::ReadFloat(archive, elapsed) ||
        !maprecord::ReadInt(archive, stage) || !maprecord::ReadBool(archive, firstTick))
        return false;
    mVehicle = vehicle;
    mElapsed = elapsed;
    mStage = stage;
    mFirstTick = firstTick;
    return true;
}
