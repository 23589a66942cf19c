/*
 * Sets down a transport helicopter's loads over many updates, driven by mState and mTimer. Update
 * first derives the area positions and the turned rotation afresh, then runs the step of the
 * current state and adds the tick's time. PlaceBulk empties the cargo down to what may leave by
 * the door; VehicleOut and PersonOut then take one load per call from the lowest occupied slot. A
 * load is shown, placed through SetDown and removed from the cargo, so the cargo itself records
 * what is left and a save needs just the state, the timer and the door object's identifier.
 */
#include "game/actions/EActionUnloadTransEvac.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFCannon.h"
#include "game/vehicles/EVFTransEvac.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/EArchive.h"
#include "platform/kit/KitEntity.h"

// After a Stop the identifier is already -1 and this call does nothing.
EActionUnloadTransEvac::~EActionUnloadTransEvac()
{
    RemoveDoorObject();
}

bool EActionUnloadTransEvac::Init(EGenericObject* owner)
{
    EAction::Init(owner);
    return EActor::AsVehicle(owner) != nullptr;
}

void EActionUnloadTransEvac::Stop(bool aborted)
{
    (void)aborted;
    RemoveDoorObject();
}

void EActionUnloadTransEvac::RemoveDoorObject()
{
    // This test makes a second call harmless, which Stop followed by the destructor relies on.
    if (mDoorObject == -1)
        return;
    EScene* scene = EScene::GetInstance();
    // The door is looked up again by identifier, since the scene may have lost it meanwhile; the
    // identifier is cleared either way.
    if (EGenericObject* door = scene != nullptr ? scene->GetGenericObject(mDoorObject) : nullptr)
        scene->RemoveActor(door);
    mDoorObject = -1;
}

// The result indexes kAreaNames and mAreas, whose first four entries are for vehicles. Type 8 lies
// in 5 to 13 and gives 3, "area_vehicle_fir"; type 19 lies in no range and gives -1, which callers
// must test before they index.
int32_t EActionUnloadTransEvac::VehicleArea(int32_t type)
{
    if ((type >= 1 && type <= 4) || (type >= 100 && type <= 102))
        return 2;
    if ((type >= 5 && type <= 13) || type == 200 || type == 201)
        return 3;
    if ((type >= 14 && type <= 18) || type == 300)
        return 1;
    if (type >= 20 && type <= 24)
        return 0;
    return -1;
}

// The result lies in the second half of kAreaNames, 4 to 7. Behaviour 2 gives 5,
// "area_person_pol". The behaviour numbers do not follow the order of the areas, so they are
// mapped one by one. A person without a squad role, or with another behaviour, has no area.
int32_t EActionUnloadTransEvac::PersonArea(const EPerson& person)
{
    if (person.GetRoleType() != kPersonRoleSquad || person.GetRole() == nullptr)
        return -1;
    switch (person.GetRole()->GetBehaviour())
    {
    case 1:
        return 7;
    case 2:
        return 5;
    case 3:
        return 4;
    case 4:
        return 6;
    default:
        return -1;
    }
}

void EActionUnloadTransEvac::FindAreas()
{
    // Both arrays are reset first, so an area that has gone since the last update does not keep
    // its old position. With no scene or no virtual objects all areas stay at the origin.
    mAreas.fill(kit::Vector(0.0f, 0.0f, 0.0f, 1.0f));
    mAreaFound.fill(false);
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* areas = scene != nullptr ? scene->GetMapOfKind(kActorVirtualObject) : nullptr;
    if (areas == nullptr)
        return;
    for (const EScene::ActorMap::Node* node = areas->First(); node != nullptr; node = areas->Next(node))
    {
        const EActor* area = node->mValue;
        if (area == nullptr)
            continue;
        // The search goes on after a match, so a later object of the same name overwrites the
        // earlier one.
        for (int32_t i = 0; i < kAreaCount; ++i)
        {
            if (area->GetName().EqualsNoCase(BLWString(kAreaNames[i])))
            {
                mAreas[i] = area->GetCenter();
                mAreaFound[i] = true;
            }
        }
    }
}

int32_t EActionUnloadTransEvac::Update()
{
    EVehicle* helicopter = EActor::AsVehicle(mOwner);
    auto* cargo = helicopter != nullptr && helicopter->GetFunctionType() == kTransEvacType
                      ? dynamic_cast<EVFTransEvac*>(helicopter->GetEquipment())
                      : nullptr;
    if (cargo == nullptr)
        return kActionFailed;
    FindAreas();
    // The half turn is multiplied on the right and so acts about the helicopter's own z axis. A
    // level helicopter heading 30 degrees gives loads that head 210 degrees.
    kit::Matrix3 half;
    MakeRotationZDegrees(180.0f, half);
    mTurned = helicopter->GetRotation() * half;

    switch (mState)
    {
    case kStateBulk:
        // The whole bulk goes in this one update, before the door starts to move. The timer still
        // holds its starting value 0, so the 2.5 s of opening count from here.
        PlaceBulk(*helicopter, *cargo);
        helicopter->PlayAnimOpenDoor(kDoorType, kDoorOpenSeconds, nullptr);
        mState = kStateOpenDoor;
        break;
    case kStateOpenDoor:
        if (mTimer > kDoorOpenSeconds)
        {
            mState = kStateVehicles;
            // The timer starts at a full interval, so the first vehicle leaves in the next update
            // instead of 2 s later.
            mTimer = kIntervalSeconds;
            OpenDoorObject(*helicopter, *cargo);
        }
        break;
    case kStateVehicles:
        if (mTimer >= kIntervalSeconds)
        {
            if (VehicleOut(*helicopter, *cargo))
            {
                mTimer = 0.0f;
            }
            else
            {
                // No vehicle left in this update, so the first person need not wait either: the
                // timer stays full and the next update calls PersonOut.
                mTimer = kIntervalSeconds;
                mState = kStatePersons;
            }
        }
        break;
    case kStatePersons:
        if (mTimer >= kIntervalSeconds)
        {
            // The end shows only when a call finds nobody. After the last person 2 s pass until
            // that call, and the reset timer adds 2 s more in the closing state, so the door
            // starts to close about 4 s after that person left.
            if (!PersonOut(*helicopter, *cargo))
                mState = kStateClose;
            mTimer = 0.0f;
        }
        break;
    case kStateClose:
        if (mTimer > kIntervalSeconds)
        {
            const EScene* scene = EScene::GetInstance();
            // The door object is only hidden here. Its identifier stays set, so that
            // RemoveDoorObject can still take it out of the scene.
            if (EGenericObject* door = scene != nullptr ? scene->GetGenericObject(mDoorObject) : nullptr)
                door->Hide();
            helicopter->PlayAnimCloseDoor(kDoorType, kDoorCloseSeconds, nullptr);
            mTimer = 0.0f;
            mState = kStateWaitDoor;
        }
        break;
    case kStateWaitDoor:
        if (mTimer > kDoorCloseSeconds)
            return kActionDone;
        break;
    default:
        break;
    }
    // Time is added after the switch, so a timer set to 0 above already holds this tick when the
    // next update tests it.
    mTimer += TickSeconds();
    return kActionRunning;
}

// The target comes by value, so the lifts made here do not reach the caller; PlaceBulk depends on
// that, as it may use its target again for the next load.
void EActionUnloadTransEvac::SetDown(EGenericObject& load, kit::Vector target, float radius, float margin,
                                     int32_t flags)
{
    // A copy, so mTurned stays the same for the loads that follow.
    kit::Matrix3 rotation = mTurned;
    // The load is first placed 150 above the target, and the search for a free position starts
    // from there. For a target at height 0 the search is given height 150.
    target.z += kLift;
    load.PlaceCustom(target, rotation);
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
        finder->FindFreePosition(&load, target, radius, margin, flags, nullptr);
    // The second lift comes on top of the first one, after the search.
    target.z += kLift;
    load.PlaceCustom(target, rotation);
    load.SetTransform(target, rotation);
}

// Vehicles go before persons, and the loop runs until at most three loads and no helicopter
// remain. With two vehicles, no helicopter among them, and four persons, 6 is more than 3: both
// vehicles go, then one person, and three persons are left for the door.
void EActionUnloadTransEvac::PlaceBulk(EVehicle& helicopter, EVFTransEvac& cargo)
{
    (void)helicopter;
    // Helicopters are counted once here and counted down as they are placed. While one is aboard
    // the loop goes on even with three loads or fewer, so no helicopter is left for the door.
    int32_t helicopters = 0;
    for (uint32_t slot = 0; slot < EVFTransEvac::kVehicleSlots; ++slot)
    {
        const EVehicle* vehicle = cargo.GetVehicle(slot);
        if (vehicle != nullptr && vehicle->IsHelicopter())
            ++helicopters;
    }
    // Declared outside the loop: a load without an area of its own is placed at the target of the
    // load before it, or at the origin if it is the first.
    kit::Vector target(0.0f, 0.0f, 0.0f, 1.0f);
    while (cargo.GetNumVehicles() + cargo.GetNumPersons() > kMaxDoorLoads || helicopters > 0)
    {
        EVehicle* vehicle = nullptr;
        for (uint32_t slot = 0; slot < EVFTransEvac::kVehicleSlots && vehicle == nullptr; ++slot)
            vehicle = cargo.GetVehicle(slot);
        if (vehicle != nullptr)
        {
            vehicle->Show();
            vehicle->SetRotation(mTurned);
            const int32_t area = VehicleArea(vehicle->GetFunctionType());
            if (area >= 0)
                target = mAreas[area];
            // The search radius of 450 and margin of 50 are far wider than the 150 and 0.5 used at
            // the door, since many loads may share one area.
            SetDown(*vehicle, target, 450.0f, 50.0f, 0x4000);
            // a cannon faces the way its vehicle was set down
            const int32_t type = vehicle->GetFunctionType();
            auto* cannon = type == 8 || type == 10 || type == 11
                               ? dynamic_cast<EVFCannon*>(vehicle->GetEquipment())
                               : nullptr;
            if (cannon != nullptr && cannon->GetCannonPart() != nullptr)
                cannon->GetCannonPart()->SetRotation(mTurned);
            if (vehicle->IsHelicopter())
                --helicopters;
            cargo.RemoveVehicle(vehicle);
            // As long as a vehicle slot is occupied the persons below are not reached.
            continue;
        }
        EPerson* person = nullptr;
        for (uint32_t slot = 0; slot < EVFTransEvac::kPersonSlots && person == nullptr; ++slot)
            person = cargo.GetPerson(slot);
        // With no occupied slot the loop ends whatever the counts say, so it cannot run forever.
        if (person == nullptr)
            break;
        person->Show();
        person->SetRotation(mTurned);
        const int32_t area = PersonArea(*person);
        if (area >= 0)
            target = mAreas[area];
        SetDown(*person, target, 250.0f, 50.0f, 0);
        const EScene* scene = EScene::GetInstance();
        // The person this one leads is made visible too, but this code does not place it.
        if (EGenericObject* led = person->mLinkedPersonId > 0 && scene != nullptr
                                      ? scene->GetGenericObject(person->mLinkedPersonId)
                                      : nullptr)
            led->Show();
        cargo.RemovePerson(person);
    }
}

// Without a scene or a door prototype mDoorObject stays -1, and the unloading goes on with no door
// object.
void EActionUnloadTransEvac::OpenDoorObject(EVehicle& helicopter, EVFTransEvac& cargo)
{
    EScene* scene = EScene::GetInstance();
    EPrototype* prototype = cargo.GetDoorPrototype();
    if (scene == nullptr || prototype == nullptr)
        return;
    auto* door = new EObject(prototype);
    door->InitInstance();
    scene->AddActor(door, false);
    door->SetPlacement(EGenericObject::kPlacementFree);
    if (!helicopter.mDoorParts.empty())
    {
        // The first door part's entity gives the door object its position and rotation. Without
        // such an entity no transform is set here.
        const kit::Entity* entity = helicopter.mDoorParts.begin()->second.mEntity;
        if (entity != nullptr)
        {
            door->SetHeightOffset(entity->GetPosition().z);
            door->SetTransform(entity->GetPosition(), entity->GetRotationMatrix());
        }
    }
    // Only the identifier is kept, so closing, removal and saving all find the door through the
    // scene.
    mDoorObject = door->GetId();
}

bool EActionUnloadTransEvac::VehicleOut(EVehicle& helicopter, EVFTransEvac& cargo)
{
    EVehicle* vehicle = nullptr;
    for (uint32_t slot = 0; slot < EVFTransEvac::kVehicleSlots && vehicle == nullptr; ++slot)
        vehicle = cargo.GetVehicle(slot);
    if (vehicle == nullptr)
        return false;
    // The x axis under the turned rotation is the way the load will face. The fourth component is
    // 0 because this is a direction, not a point.
    const kit::Vector along = mTurned * kit::Vector(1.0f, 0.0f, 0.0f, 0.0f);
    const float radius = vehicle->GetRadius2D();
    vehicle->Show();
    kit::Vector target =
        helicopter.GetCommandTargetPosition(vehicle, kDoorKind, static_cast<kit::Vector*>(nullptr));
    // The vehicle's centre is moved one radius out from the door point. With an unrotated
    // helicopter and a radius of 200 the target shifts by 200 towards negative x, which keeps the
    // vehicle's body clear of the door point.
    target = kit::Vector(target.x + along.x * radius, target.y + along.y * radius,
                         target.z + along.z * radius, 1.0f);
    vehicle->SetRotation(mTurned);
    SetDown(*vehicle, target, 150.0f, 0.5f, 0);
    const int32_t area = VehicleArea(vehicle->GetFunctionType());
    // This must follow SetDown: a vehicle without an area is sent to its own position, which by
    // then is the spot where it was set down.
    vehicle->GoToGroundPoint(4, area >= 0 ? mAreas[area] : vehicle->GetPosition(), false);
    // Removal empties the slot; otherwise the next call would find the same vehicle again.
    cargo.RemoveVehicle(vehicle);
    return true;
}

// Works like VehicleOut, but uses the door point as it is, without shifting it by a radius.
bool EActionUnloadTransEvac::PersonOut(EVehicle& helicopter, EVFTransEvac& cargo)
{
    EPerson* person = nullptr;
    for (uint32_t slot = 0; slot < EVFTransEvac::kPersonSlots && person == nullptr; ++slot)
        person = cargo.GetPerson(slot);
    if (person == nullptr)
        return false;
    person->Show();
    const kit::Vector target =
        helicopter.GetCommandTargetPosition(person, kDoorKind, static_cast<kit::Vector*>(nullptr));
    person->SetRotation(mTurned);
    SetDown(*person, target, 150.0f, 0.5f, 0);
    const int32_t area = PersonArea(*person);
    person->GoToGroundPoint(4, area >= 0 ? mAreas[area] : person->GetPosition(), false);
    const EScene* scene = EScene::GetInstance();
    if (EGenericObject* led = person->mLinkedPersonId > 0 && scene != nullptr
                                  ? scene->GetGenericObject(person->mLinkedPersonId)
                                  : nullptr)
        led->Show();
    cargo.RemovePerson(person);
    return true;
}

bool EActionUnloadTransEvac::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // The area positions and the turned rotation are not written, as Update derives them before it
    // uses them.
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteInt(mDoorObject);
    return true;
}

bool EActionUnloadTransEvac::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // The fields are read in the order SerializeTo writes them; the two must change together.
    saverecord::Reader in(archive);
    int32_t state = 0;
    float timer = 0.0f;
    int32_t door = -1;
    in.Int(state);
    in.Float(timer);
    in.Int(door);
    if (!in.Ok())
        return false;
    mState = state;
    mTimer = timer;
    // an identifier the scene does not hold names no door
    const EScene* scene = EScene::GetInstance();
    mDoorObject = door != -1 && scene != nullptr && scene->GetGenericObject(door) != nullptr ? door : -1;
    return true;
}
