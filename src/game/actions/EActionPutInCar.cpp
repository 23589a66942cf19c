/*
 * Runs a five-state sequence, at most one state change per update, that opens a vehicle door,
 * moves the owner's carried and led persons inside and closes the door again. Update first has
 * CheckVehicle confirm the vehicle, then adds the tick to a timer which the two waiting states
 * compare with the door times. Load moves everyone or nobody, and DecideReturn settles at the very
 * end whether vehicles drive home. Vehicle and persons are held by identifier and looked up again
 * on each update, so one that vanishes in between is noticed.
 */
#include "game/actions/EActionPutInCar.h"

#include "game/actions/EActionEnterCar.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>

namespace
{

// Vehicle function types with rules of their own.
constexpr int32_t kDecontamination = 5;
constexpr int32_t kFireBoat = 12;
constexpr int32_t kPoliceSW = 14;
constexpr int32_t kPoliceMTW = 15;
constexpr int32_t kPoliceStW = 17;
constexpr int32_t kIntensiveCare = 20;
constexpr int32_t kRescueHelicopter = 22;
constexpr int32_t kRescueDogVehicle = 23;
constexpr int32_t kAmbulance = 24;
constexpr int32_t kPoliceGTW = 300;
constexpr int32_t kTransevac = 400;

constexpr int32_t kSideDoor = 2;
constexpr int32_t kRearDoor = 3;

constexpr const char16_t* kHydraulicSound = u"mod:Audio/FX/vehicles/HydraulicCarClose.wav";
constexpr const char16_t* kDoorCloseSound = u"mod:Audio/FX/Vehicles/CarDoorClose.wav";

// The mission's selections of vehicles sent home together.
constexpr int32_t kAmbulances = 0;
constexpr int32_t kPrisonerVehicles = 1;

float TickTime()
{
    const QOR::Game* game = RunningGame();
    // With no running game the tick is 0, so the timer stands still.
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

void PlaySound(const char16_t* file, const EVehicle& vehicle)
{
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = vehicle.GetPosition();
        sound->PlaySample3D(BLWString(file), at.x, at.y, at.z, false);
    }
}

// Outside freeplay and outside network games.
bool InCampaignGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && !game->IsFreeplay() && !IsNetworkGameType(game->GetGameType());
}

bool IsFull(const EVehicle& vehicle)
{
    // A vehicle without any places counts as full (0 >= 0); DecideReturn keeps that case out by
    // first asking for someone aboard.
    return vehicle.GetNumTransported() >= vehicle.mNumTransportPlaces;
}

bool TransportsGangster(const EVehicle& vehicle)
{
    return std::any_of(vehicle.mTransportPlaces.begin(), vehicle.mTransportPlaces.end(),
                       [](int32_t id)
                       {
                           // A place holding 0 is skipped before the lookup, because PersonById
                           // itself screens out only -1.
                           const EPerson* person = id != 0 ? PersonById(id) : nullptr;
                           return person != nullptr && person->IsGangster();
                       });
}

// Into the vehicle: its container, a transport place, out of the selection.
void LoadPerson(EPerson& person, EVehicle& vehicle)
{
    person.SetContainer(&vehicle);
    person.SetCarrier(nullptr, false);
    vehicle.AddTransported(&person);
    if (QOR::Game* game = RunningGame())
        game->RemoveFromSelection(&person);
}

void RefreshInfoBar(EGenericObject* owner)
{
    // Acts only when both hooks are installed and the owner is the object on display.
    const ObjectHooks& hooks = GetObjectHooks();
    if (hooks.getInfoObject && hooks.setInfoObject && hooks.getInfoObject() == owner)
        hooks.setInfoObject(owner, false);
}

} // namespace

bool EActionPutInCar::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    if (!EAction::Init(owner) || EActor::AsVehicle(vehicle) == nullptr)
        return false;
    mVehicle = vehicle->GetId();
    mState = kOpenDoor;
    mTimer = 0.0f;
    mDoorType = kSideDoor;
    return true;
}

EVehicle* EActionPutInCar::CheckVehicle(const EGenericObject* owner, int32_t vehicleId, int32_t state)
{
    const EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(vehicleId) : nullptr;
    if (owner == nullptr || vehicle == nullptr || vehicle->mDestroyed != 0)
        return nullptr;
    // The two closing states are exempt because loading may take the last place: with 1 free place
    // and 1 person loaded, 0 are free, and the action must still get to shut the door.
    if (vehicle->GetFreeTransportPlaces() < 1 && state != kCloseDoor && state != kDoorClosing)
        return nullptr;
    // an owner that rides along (the decontamination unit) is inside
    const EPerson* person = EActor::AsPerson(const_cast<EGenericObject*>(owner));
    if (person != nullptr && person->GetVehicle() == vehicle)
        return vehicle;
    const float gap = owner->GetDistance(vehicle);
    if (gap > kMaxDistance)
    {
        ConsolePrintf("Too far: %i (max %i)", static_cast<int32_t>(gap), static_cast<int32_t>(kMaxDistance));
        return nullptr;
    }
    return vehicle;
}

bool EActionPutInCar::PrototypeOffers(const EGenericObject& object, const char* command)
{
    const EPrototype* prototype = object.GetPrototype();
    if (prototype == nullptr)
        return false;
    const std::vector<BLString>& commands = prototype->GetCommands();
    return std::any_of(commands.begin(), commands.end(),
                       [command](const BLString& name) { return name.EqualsNoCase(command); });
}

int32_t EActionPutInCar::Update()
{
    EVehicle* vehicle = CheckVehicle(mOwner, mVehicle, mState);
    if (vehicle == nullptr)
        return kActionFailed;
    EPerson* owner = EActor::AsPerson(mOwner);
    // mOwner needs no null check here, since CheckVehicle has already returned null for a missing
    // owner.
    const EPerson* carried = PersonById(mOwner->mCarriedPersonId);
    const EPerson* led = PersonById(mOwner->mLinkedPersonId);
    if ((owner != nullptr && owner->IsContaminated()) || (carried != nullptr && carried->IsContaminated()) ||
        (led != nullptr && led->IsContaminated()))
        return kActionFailed;
    mTimer += TickTime();

    const int32_t type = vehicle->GetFunctionType();
    const float openTime =
        type == kIntensiveCare ? EActionEnterCar::kOpenTimeIntensiveCare : EActionEnterCar::kOpenTime;
    switch (mState)
    {
    case kOpenDoor:
        // The choice is stored so that kCloseDoor shuts the door opened here, although the carried
        // person it was based on has left the owner by then.
        mDoorType = ChooseDoorType(owner, *vehicle, type);
        if (type == kIntensiveCare || type == kPoliceGTW)
            PlaySound(kHydraulicSound, *vehicle);
        vehicle->PlayAnimOpenDoor(mDoorType, openTime, nullptr);
        mTimer = 0.0f;
        mState = kDoorOpening;
        return kActionRunning;
    case kDoorOpening:
        // Only the state changes here; loading follows on the next update. With an open time of
        // 1.1 and ticks of 0.5 the timer reads 0.5, 1.0, 1.5, so the third waiting update sets
        // kLoad and the fourth loads.
        if (mTimer > openTime)
            mState = kLoad;
        return kActionRunning;
    case kLoad:
        if (!Load(*vehicle, type))
            return kActionFailed;
        mState = kCloseDoor;
        return kActionRunning;
    case kCloseDoor:
        vehicle->PlayAnimCloseDoor(mDoorType, EActionEnterCar::kCloseTime, nullptr);
        mTimer = 0.0f;
        mState = kDoorClosing;
        return kActionRunning;
    case kDoorClosing:
        if (mTimer <= EActionEnterCar::kCloseTime)
            return kActionRunning;
        if (type != kIntensiveCare && type != kPoliceGTW)
            PlaySound(kDoorCloseSound, *vehicle);
        if (owner != nullptr)
            owner->PlayIdleAnimation();
        DecideReturn(*vehicle, type);
        return kActionDone;
    // Reached when a restored state lies outside 1 to 5, as SerializeFrom does not check its
    // range.
    default:
        return kActionFailed;
    }
}

// The rules run from general to specific and a later one overrides an earlier one, so their order
// matters. A paramedic carrying someone to type 20 gets the rear door from the first two rules and
// ends with the side door, 2. At the helicopter, type 22, the first rule is skipped, but carrying
// someone still selects the rear door.
int32_t EActionPutInCar::ChooseDoorType(const EPerson* owner, const EVehicle& vehicle, int32_t type) const
{
    int32_t door = mDoorType;
    const bool paramedic = owner != nullptr && owner->IsParamedic();
    if ((paramedic || (mOwner->HasCommand(BLString("Heal")) && vehicle.GetNumTransported() > 0)) &&
        type != kRescueHelicopter)
        door = kRearDoor;
    if (PersonById(mOwner->mCarriedPersonId) != nullptr)
        door = kRearDoor;
    if (type == kDecontamination && PersonById(mOwner->mLinkedPersonId) != nullptr)
        door = kRearDoor;
    if (type == kIntensiveCare || type == kTransevac)
        door = kSideDoor;
    if (type == kRescueDogVehicle || type == kPoliceGTW)
        door = kRearDoor;
    return door;
}

bool EActionPutInCar::Load(EVehicle& vehicle, int32_t type)
{
    EPerson* carried = PersonById(mOwner->mCarriedPersonId);
    EPerson* led = PersonById(mOwner->mLinkedPersonId);
    EPerson* owner = EActor::AsPerson(mOwner);
    // the decontamination unit takes its owner along, once
    const bool ownerRides =
        type == kDecontamination && owner != nullptr && (carried != nullptr || led != nullptr);
    // Counted before anything moves, so a refusal leaves all links intact. At type 5 with a led
    // person and nobody carried, 0 + 1 + 1 = 2 places are needed, and a vehicle with 1 free place
    // refuses.
    const int32_t needed = (carried != nullptr ? 1 : 0) + (led != nullptr ? 1 : 0) + (ownerRides ? 1 : 0);
    if (vehicle.GetFreeTransportPlaces() < needed)
        return false;

    if (carried != nullptr)
    {
        // The owner lets go first; LoadPerson then makes the vehicle the new container.
        mOwner->RemoveContained(carried);
        LoadPerson(*carried, vehicle);
        if (owner != nullptr && PrototypeOffers(*owner, "paramedicget"))
            EActionEnterCar::SwitchToPrototypeWithoutPatient(*owner);
        RefreshInfoBar(mOwner);
    }
    if (led != nullptr)
    {
        // At the decontamination unit the link is left alone, as the owner boards together with
        // the led person. An owner that is no person has no ReleaseLedPerson, so its link field is
        // cleared directly.
        if (type != kDecontamination)
        {
            if (owner != nullptr)
                owner->ReleaseLedPerson();
            else
                mOwner->mLinkedPersonId = -1;
        }
        LoadPerson(*led, vehicle);
        RefreshInfoBar(mOwner);
    }
    // The owner boards last, after handing over the others. From then on CheckVehicle recognises
    // it as inside and skips the distance test.
    if (ownerRides)
        LoadPerson(*owner, vehicle);
    return true;
}

// Tries the group return for the vehicle's type first and falls back to ReturnWhenFull when its
// condition is not met. An ambulance with 1 of 2 places taken stays while the injured counter is
// 3, but is covered by the group return once the counter is 0.
void EActionPutInCar::DecideReturn(EVehicle& vehicle, int32_t type)
{
    if (!InCampaignGame() || vehicle.GetNumTransported() < 1)
        return;
    EMission* mission = RunningMission();
    switch (type)
    {
    case kFireBoat:
    case kRescueDogVehicle:
        return;
    case kIntensiveCare:
    case kRescueHelicopter:
    case kAmbulance:
        if (mission != nullptr && mission->GetCounter(EActionEnterCar::kInjuredCounter) == 0)
        {
            mission->ReturnLoadedVehiclesToBase(kAmbulances);
            return;
        }
        break;
    case kPoliceSW:
    case kPoliceMTW:
    case kPoliceStW:
    case kPoliceGTW:
        // A police vehicle without a gangster aboard does not trigger the group return, even at a
        // counter of 0; it leaves only when full.
        if (mission != nullptr && mission->GetCounter(kGangsterCounter) == 0 && TransportsGangster(vehicle))
        {
            mission->ReturnLoadedVehiclesToBase(kPrisonerVehicles);
            return;
        }
        break;
    default:
        break;
    }
    ReturnWhenFull(mOwner, vehicle);
}

// Tests fullness alone; for this action DecideReturn has already ruled out freeplay, network games
// and an empty vehicle.
bool EActionPutInCar::ReturnWhenFull(EGenericObject* owner, EVehicle& vehicle)
{
    if (!IsFull(vehicle))
        return false;
    if (EPerson* person = EActor::AsPerson(owner))
        EActionEnterCar::ReturnHome(*person, vehicle);
    else
        vehicle.ReturnToBase();
    return true;
}

void EActionPutInCar::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
}

bool EActionPutInCar::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads these values back in the same order and with the same kinds, so both
    // must change together.
    archive->WriteInt(mVehicle);
    archive->WriteCount(static_cast<uint32_t>(mState));
    archive->WriteFloat(mTimer);
    archive->WriteCount(static_cast<uint32_t>(mDoorType));
    return true;
}

bool EActionPutInCar::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    // Values go into locals first, and the members are set only when every read has succeeded. A
    // failed read therefore leaves this class's own fields as they were.
    int32_t vehicle = 0;
    uint32_t state = 0;
    float timer = 0.0f;
    uint32_t door = 0;
    if (!maprecord::ReadInt(archive, vehicle) || !maprecord::ArchiveComplete(archive->ReadCount(&state), 4) ||
        !maprecord::ReadFloat(archive, timer) || !maprecord::ArchiveComplete(archive->ReadCount(&door), 4))
        return false;
    mVehicle = vehicle;
    mState = static_cast<int32_t>(state);
    mTimer = timer;
    mDoorType = static_cast<int32_t>(door);
    return true;
}
