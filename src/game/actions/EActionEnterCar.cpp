/*
 * Lets a person get into a vehicle, or hand over somebody he carries or leads, through three timed
 * states: start opening a door, wait and board, wait for the door to close. Update repeats the
 * room check until boarding is done and picks the door while still in the first state. Board
 * delivers the carried and the led person first, then decides whether the bringer stays outside or
 * goes on to BoardOwner. mDoorType and mTimer tie the states together, so the door that opened is
 * the one closed, also by Stop.
 */
#include "game/actions/EActionEnterCar.h"

#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/map/EWaitingPoint.h"
#include "game/missions/EMission.h"
#include "game/objects/ObjectHooks.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFDecontamination.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLSplitPath.h"
#include "ge_baselib/EArchive.h"

namespace
{

// Vehicle function types this action tells apart.
constexpr int32_t kDecontamination = 5;
constexpr int32_t kFireBoat = 12;
constexpr int32_t kPoliceSW = 14;
constexpr int32_t kIntensiveCare = 20;
constexpr int32_t kPoliceGTW = 300;
constexpr int32_t kTechHelicopter = 102;
constexpr int32_t kRescueHelicopter = 22;
constexpr int32_t kRescueDogVehicle = 23;
constexpr int32_t kAmbulance = 24;
constexpr int32_t kPoliceDroneCarrier = 302;
constexpr int32_t kFireDroneCarrier = 410;

// A busy fire boat: object flag bits 31 and 30.
constexpr uint32_t kBoatBusyFlags = 0xC0000000u;

// The door types: the second entry doors by default, the load (rear) door.
constexpr int32_t kSecondEntryDoor = 2;
constexpr int32_t kRearDoor = 3;
// The command target kinds of the entry points of door types 2 and 3.
constexpr int32_t kEntryKindDoor2 = 4;
constexpr int32_t kEntryKindDoor3 = 5;

// Insert mode: after the head.
constexpr int32_t kAfterHead = 2;
// The mission's selection of loaded vehicles that are sent home: the
// ambulances.
constexpr int32_t kReturnAmbulances = 0;

constexpr const char16_t* kHydraulicSound = u"mod:Audio/FX/vehicles/HydraulicCarClose.wav";
constexpr const char16_t* kDoorCloseSound = u"mod:Audio/FX/Vehicles/CarDoorClose.wav";
constexpr const char* kInjuredEnding = "injured";

float FrameTime()
{
    // Without a game the tick counts as 0, so mTimer stands still and a door state keeps waiting.
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

bool Has(const EGenericObject& object, const char* command)
{
    return object.HasCommand(BLString(command));
}

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return id != -1 && scene != nullptr ? scene->GetPerson(id) : nullptr;
}

EPerson* CarriedOf(const EPerson& owner)
{
    return PersonById(owner.mCarriedPersonId);
}

EPerson* FollowerOf(const EPerson& owner)
{
    return PersonById(owner.mLinkedPersonId);
}

void PlaySound(const char16_t* file, const EVehicle& vehicle)
{
    if (EGameSound* sound = EGameSound::GetInstance())
    {
        const kit::Vector& at = vehicle.GetPosition();
        sound->PlaySample3D(BLWString(file), at.x, at.y, at.z, false);
    }
}

void RemoveFromSelection(EGenericObject& object)
{
    if (QOR::Game* game = RunningGame())
        game->RemoveFromSelection(&object);
}

// The person's map path ends.
void ClearPath(EGenericObject& object)
{
    object.AssignPath(nullptr, 1, 0.0f, 0);
}

// Outside freeplay and outside network games.
bool InCampaignGame()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && !game->IsFreeplay() && !IsNetworkGameType(game->GetGameType());
}

bool IsOnlySelected(const EGenericObject& object)
{
    const EScene* scene = EScene::GetInstance();
    return object.IsSelected() && scene != nullptr && scene->GetSelection().size() == 1 &&
           scene->GetSelection().front() == &object;
}

// Both rooms hold a person: the vehicle's places and the transported
// count.
bool IsFull(const EVehicle& vehicle)
{
    // With 2 places, 1 transported is not full and 2 is. The first test keeps a vehicle with 0
    // places and nobody transported from counting as full.
    const int32_t transported = vehicle.GetNumTransported();
    return transported >= 1 && transported >= vehicle.mNumTransportPlaces;
}

} // namespace

EActionEnterCar::EActionEnterCar()
{
    mInterruptible = false;
}

bool EActionEnterCar::Init(EGenericObject* owner, EGenericObject* vehicle)
{
    EAction::Init(owner);
    // Both ends are checked by type before the id is taken, so a refused call leaves the earlier
    // vehicle and state in place.
    if (EActor::AsVehicle(vehicle) == nullptr || EActor::AsPerson(owner) == nullptr)
        return false;
    mVehicle = vehicle->GetId();
    mState = kOpenDoor;
    mTimer = 0.0f;
    mCheckDistance = true;
    mNoDoorAnimation = false;
    mDoorType = kSecondEntryDoor;
    return true;
}

bool EActionEnterCar::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                     int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object);
}

// Used twice, as the length of the opening animation and as the wait before Board, so the person
// gets in when the door stands open.
float EActionEnterCar::OpenTime(int32_t type)
{
    if (type == kIntensiveCare)
        return kOpenTimeIntensiveCare;
    if (type == kPoliceSW)
        return kOpenTimePoliceSW;
    return kOpenTime;
}

// Seats and transport places are separate stocks: the owner normally needs a seat, and whoever he
// brings needs a place. Types 302 and 410 put the owner into a place too, so they ask for places
// instead of seats. Type 5 mixes both: without company, a contaminated owner needs a place and an
// uncontaminated one a seat.
bool EActionEnterCar::HasRoom(EPerson& owner, EVehicle& vehicle, int32_t type) const
{
    const bool carries = CarriedOf(owner) != nullptr;
    const bool leads = FollowerOf(owner) != nullptr;
    const int32_t freePlaces = vehicle.GetFreeTransportPlaces();
    bool room = true;
    if (type == kDecontamination)
    {
        // a led or carried person and its bringer both go into the places
        if ((carries || leads) && freePlaces < 2)
            room = false;
        else if (!carries && !leads && vehicle.GetNumFreeSeats() <= 0 && !owner.IsContaminated())
            room = false;
        else if (!carries && !leads && freePlaces < 1 && owner.IsContaminated())
            room = false;
    }
    else if (type == kPoliceDroneCarrier || type == kFireDroneCarrier)
    {
        room = freePlaces > 0;
    }
    else
    {
        room = vehicle.GetNumFreeSeats() > 0;
    }
    if (!room)
    {
        owner.PlayIdleAnimation();
        return false;
    }
    // For the ordinary types a free seat is not enough: carrying somebody with 1 free seat and 0
    // free places is refused here.
    return !((carries || leads) && freePlaces <= 0);
}

bool EActionEnterCar::IsNearEnough(EPerson& owner, EVehicle& vehicle, int32_t type) const
{
    // A diver in the water is measured against the boat itself, as with other vehicles; everybody
    // else boards a fire boat from its landing stage.
    const bool swimmingDiver = owner.mInWater && Has(owner, "Dive");
    if (type != kFireBoat || swimmingDiver)
    {
        const float gap = owner.GetDistance(&vehicle);
        if (gap > kMaxDistance)
        {
            ConsolePrintf("Too far: %.1f (max %.1f)", static_cast<double>(gap),
                          static_cast<double>(kMaxDistance));
            return false;
        }
        return true;
    }
    const EVehicleFunction* boat = vehicle.GetEquipment();
    const EWaitingPoint* stage = boat != nullptr ? boat->FindWaitingPoint() : nullptr;
    if (stage == nullptr)
        return false;
    const float distance = (owner.GetPosition() - stage->GetPosition()).Length();
    return distance <= kLandingStageShare * stage->GetRadius();
}

// The value already in mDoorType is the fallback. A paramedic carrying a patient to type 20 gets
// door 3 from the first rule and again for carrying, then door 2 from the type 20 rule; moved
// further up, that rule would be overruled and he would use the rear door.
int32_t EActionEnterCar::ChooseDoorType(EPerson& owner, EVehicle& vehicle, int32_t type) const
{
    // later rules win over earlier ones
    int32_t door = mDoorType;
    if (owner.IsParamedic() && type != kRescueHelicopter)
        door = kRearDoor;
    if (Has(owner, "Heal") && type != kRescueHelicopter)
    {
        // The door whose entry point lies nearer is taken: at distances of 120 and 150 door 2
        // wins, at 150 and 150 door 3.
        const kit::Vector at = owner.GetPosition();
        const kit::Vector second = vehicle.GetCommandTargetPosition(&owner, kEntryKindDoor2, nullptr);
        const kit::Vector rear = vehicle.GetCommandTargetPosition(&owner, kEntryKindDoor3, nullptr);
        const float secondDistance = (second - at).Length();
        const float rearDistance = (rear - at).Length();
        // equal distances take the rear door
        door = secondDistance < rearDistance ? kSecondEntryDoor : kRearDoor;
    }
    if (CarriedOf(owner) != nullptr)
        door = kRearDoor;
    if ((type == kDecontamination && FollowerOf(owner) != nullptr) || owner.IsContaminated())
        door = kRearDoor;
    if (type == kIntensiveCare)
        door = kSecondEntryDoor;
    if (type == kTechHelicopter)
        door = kRearDoor;
    return door;
}

int32_t EActionEnterCar::Update()
{
    mTimer += FrameTime();
    const EScene* scene = EScene::GetInstance();
    EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicle) : nullptr;
    EPerson* owner = EActor::AsPerson(mOwner);
    if (vehicle == nullptr || vehicle->mDestroyed != 0 || owner == nullptr)
        return kActionFailed;
    const int32_t type = vehicle->GetFunctionType();
    if (type == kFireBoat && (vehicle->HasActions() || (vehicle->GetFlags() & kBoatBusyFlags) != 0))
        return kActionFailed;

    // Skipped while the door closes: the person has boarded by then and may have taken the last
    // seat, which would fail a finished boarding. In the states before that, a vehicle that fills
    // up meanwhile is refused.
    if (mState != kDoorClosing && !HasRoom(*owner, *vehicle, type))
        return kActionFailed;

    if (mCheckDistance)
    {
        // Cleared before the test, and saved, so the distance is judged once even across a save.
        mCheckDistance = false;
        if (!IsNearEnough(*owner, *vehicle, type))
            return kActionFailed;
    }

    if (mState == kOpenDoor)
        mDoorType = ChooseDoorType(*owner, *vehicle, type);

    const float openTime = OpenTime(type);
    switch (mState)
    {
    case kOpenDoor:
        if (owner->mInWater || type == kFireBoat)
        {
            // No door moves here. Setting the timer to the full opening time lets the next update
            // pass the wait at once, board and finish.
            mNoDoorAnimation = true;
            mTimer = openTime;
            mState = kDoorOpening;
            return kActionRunning;
        }
        owner->PlayAnimation(BLString("carenter"), 0, 0, 0);
        vehicle->PlayAnimOpenDoor(mDoorType, openTime, owner);
        mTimer = 0.0f;
        // Types 20 and 300 sound as the door opens and are left out when it closes; the others
        // sound at the end of the closing.
        if (type == kIntensiveCare || type == kPoliceGTW)
            PlaySound(kHydraulicSound, *vehicle);
        mState = kDoorOpening;
        return kActionRunning;

    case kDoorOpening:
        if (mTimer < openTime)
            return kActionRunning;
        Board(*owner, *vehicle, type);
        if (mNoDoorAnimation)
            return kActionDone;
        vehicle->PlayAnimCloseDoor(mDoorType, kCloseTime, owner);
        mTimer = 0.0f;
        mState = kDoorClosing;
        return kActionRunning;

    case kDoorClosing:
        if (mTimer <= kCloseTime)
            return kActionRunning;
        if (type != kIntensiveCare && type != kPoliceGTW)
            PlaySound(kDoorCloseSound, *vehicle);
        return kActionDone;

    default:
        return kActionFailed;
    }
}

void EActionEnterCar::Board(EPerson& owner, EVehicle& vehicle, int32_t type)
{
    bool delivered = false;
    if (EPerson* carried = CarriedOf(owner))
    {
        // The pointer was fetched before delivery, so DecideReturn can still look at the person
        // after the link to the carrier has been cut.
        delivered = DeliverCarried(owner, vehicle, type);
        DecideReturn(owner, vehicle, type, *carried);
    }
    // This result replaces the one for a carried person, so an owner who brings both and must
    // board with the led one is not held back by the first delivery.
    if (FollowerOf(owner) != nullptr)
        delivered = DeliverFollower(owner, vehicle);

    if (type == kDecontamination)
    {
        if (delivered || owner.IsContaminated())
        {
            vehicle.AddTransported(&owner);
            RemoveFromSelection(owner);
            // type 5 always carries the decontamination equipment
            if (EVehicleFunction* equipment = vehicle.GetEquipment())
                static_cast<EVFDecontamination*>(equipment)->Start();
            return;
        }
    }
    else if (delivered && !(Has(owner, "Lift") && type != kFireBoat))
    {
        // Somebody who has delivered stays outside here. An owner with the command "Lift" is the
        // exception and boards as well, except on a fire boat.
        const ObjectHooks& hooks = GetObjectHooks();
        if (IsOnlySelected(owner) && hooks.setInfoObject)
            hooks.setInfoObject(&owner, true);
        DropPatientPrototype(owner);
        owner.PlayIdleAnimation();
        return;
    }
    BoardOwner(owner, vehicle, type);
}

bool EActionEnterCar::DeliverCarried(EPerson& owner, EVehicle& vehicle, int32_t type)
{
    EPerson* carried = CarriedOf(owner);
    carried->SetHouse(nullptr);
    // On a fire boat the carrier lets go of the person; a paramedic at any type but 5 also hands
    // the container over to the vehicle and drops his patient prototype. In the remaining cases
    // this method leaves the carrying link as it is.
    if (type == kFireBoat)
    {
        owner.RemoveContained(carried);
        carried->SetCarrier(nullptr, false);
    }
    else if (owner.IsParamedic() && type != kDecontamination)
    {
        owner.RemoveContained(carried);
        carried->SetContainer(&vehicle);
        carried->SetCarrier(nullptr, false);
        DropPatientPrototype(owner);
    }
    vehicle.AddTransported(carried);
    ClearPath(*carried);
    return true;
}

void EActionEnterCar::DecideReturn(EPerson& owner, EVehicle& vehicle, int32_t type, const EPerson& delivered)
{
    if (!InCampaignGame())
    {
        // freeplay and network games: the intensive-care ambulance stays
        // and sends its owner out again
        if (type == kIntensiveCare)
        {
            ActionPush::PushByName(owner, kAfterHead, "EActionLeaveCar",
                                   [&vehicle](EAction& action, EGenericObject* person)
                                   { return action.InitWithObject(person, &vehicle, -1, -1); });
        }
        return;
    }
    // These two are not sent home by a delivery, however full they are.
    if (type == kFireBoat || type == kRescueDogVehicle)
        return;
    if (type == kIntensiveCare || type == kRescueHelicopter || type == kAmbulance)
    {
        if (EMission* mission = RunningMission())
        {
            // The person just delivered is taken off the count when injured: a counter of 1
            // becomes 0 and the loaded ambulances leave, while a delivered person below
            // kPersonInjured leaves it at 1.
            int32_t outside = mission->GetCounter(EActionEnterCar::kInjuredCounter);
            if (delivered.mLifeState >= kPersonInjured)
                --outside;
            if (outside == 0)
            {
                // the last patient is in: every loaded ambulance drives home
                mission->ReturnLoadedVehiclesToBase(kReturnAmbulances);
                return;
            }
        }
        // Patients remain outside, or no mission runs: this vehicle leaves by itself when full,
        // and a type 20 with room left sends its owner out again.
        if (IsFull(vehicle))
        {
            ReturnHome(owner, vehicle);
        }
        else if (type == kIntensiveCare)
        {
            ActionPush::PushByName(owner, kAfterHead, "EActionLeaveCar",
                                   [&vehicle](EAction& action, EGenericObject* person)
                                   { return action.InitWithObject(person, &vehicle, -1, -1); });
        }
        return;
    }
    if (IsFull(vehicle))
        ReturnHome(owner, vehicle);
}

void EActionEnterCar::ReturnHome(EPerson& owner, EVehicle& vehicle)
{
    vehicle.ReturnToBase();
    DropPatientPrototype(owner);
    owner.PlayIdleAnimation();
}

bool EActionEnterCar::DeliverFollower(EPerson& owner, EVehicle& vehicle)
{
    // Fetched before ReleaseLedPerson, after which the link can no longer be relied on to find the
    // person.
    EPerson* follower = FollowerOf(owner);
    // the led person's following state and leader go, and it idles
    owner.ReleaseLedPerson();
    owner.PlayIdleAnimation();
    follower->SetHouse(nullptr);
    vehicle.AddTransported(follower);
    RemoveFromSelection(*follower);
    ClearPath(*follower);
    // a dog's handler and a policeman with his prisoner get in as well; a
    // fire fighter who brought a contaminated person stays with it
    const bool bringerBoards =
        Has(owner, "SendDog") ||
        (Has(owner, "PutInCar") && !(owner.CanOnlyExtinguish() && follower->IsContaminated()));
    // True tells Board that the bringer stays out. For an owner with "SendDog" it is false, which
    // lets Board go on towards BoardOwner.
    return !bringerBoards;
}

void EActionEnterCar::BoardOwner(EPerson& owner, EVehicle& vehicle, int32_t type)
{
    if (type == kPoliceDroneCarrier || type == kFireDroneCarrier)
    {
        // In types 302 and 410 the owner occupies a transport place, matching HasRoom, and is
        // neither hidden nor given a container here.
        RemoveFromSelection(owner);
        vehicle.AddTransported(&owner);
        ClearPath(owner);
        vehicle.UpdateCommandStates(true);
        return;
    }
    owner.SetHouse(nullptr);
    owner.SetContainer(&vehicle);
    vehicle.AddPassenger(&owner);
    owner.Hide();
    ClearPath(owner);
    // A vehicle already on its way home is not selected in the owner's stead.
    if (!vehicle.HasAction("EActionReturnToBase"))
    {
        if (QOR::Game* game = RunningGame())
            game->SelectWithHint(&vehicle, &owner);
    }
    RemoveFromSelection(owner);
}

BLWString EActionEnterCar::PrototypeWithoutPatient(const BLWString& file)
{
    const BLWSplitPath parts(file);
    BLWString name = parts.mName;
    const int32_t length = name.Length();
    const BLWString ending(kInjuredEnding);
    // Returning the input unchanged tells the caller that there is nothing to switch. The ending
    // is compared without regard to case.
    if (length < ending.Length() || !name.Right(ending.Length()).EqualsNoCase(ending))
        return file;
    name = name.Left(length - ending.Length());
    // device and directory as they stand before the name (a path without a
    // directory keeps its device in the name, and must not get it twice)
    const int32_t prefixLength = file.Length() - parts.mName.Length() - parts.mExtension.Length();
    // For a/b/medic_injured.k7p the lengths give 21 - 13 - 4 = 4, so the prefix is a/b/ and the
    // result a/b/medic_.k7p. This counts on mExtension including its dot.
    BLWString result = prefixLength > 0 ? file.Left(prefixLength) : BLWString();
    result += name;
    result += u".k7p";
    return result;
}

void EActionEnterCar::DropPatientPrototype(EPerson& owner)
{
    if (owner.IsParamedic())
        SwitchToPrototypeWithoutPatient(owner);
}

void EActionEnterCar::SwitchToPrototypeWithoutPatient(EPerson& owner)
{
    const EPrototype* prototype = owner.GetPrototype();
    if (prototype == nullptr)
        return;
    const BLWString file = PrototypeWithoutPatient(prototype->GetFileName());
    if (!file.EqualsNoCase(prototype->GetFileName()))
        owner.ChangePrototype(file);
}

// Matters in the opening state, where a door has been set moving and nobody has ordered it shut;
// in the closing state that order is already given.
void EActionEnterCar::Stop(bool aborted)
{
    (void)aborted;
    // a door that was never opened is not closed
    if (mState != kDoorOpening || mNoDoorAnimation)
        return;
    const EScene* scene = EScene::GetInstance();
    if (EVehicle* vehicle = scene != nullptr ? scene->GetVehicle(mVehicle) : nullptr)
        vehicle->PlayAnimCloseDoor(mDoorType, kCloseTime, mOwner);
}

void EActionEnterCar::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
}

bool EActionEnterCar::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    // SerializeFrom reads the six values in exactly this order and form, so a change here needs
    // the same change there.
    archive->WriteInt(mVehicle);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    archive->WriteBool(mCheckDistance);
    archive->WriteBool(mNoDoorAnimation);
    archive->WriteCount(static_cast<uint32_t>(mDoorType));
    return true;
}

bool EActionEnterCar::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t vehicle = 0;
    int32_t state = 0;
    float timer = 0.0f;
    bool checkDistance = true;
    bool noDoorAnimation = false;
    uint32_t doorType = 0;
    // Reading stops at the first failure, and the members are written after the last value has
    // arrived, so a short record leaves this class's own fields alone.
    if (!maprecord::ReadInt(archive, vehicle) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, timer) || !maprecord::ReadBool(archive, checkDistance) ||
        !maprecord::ReadBool(archive, noDoorAnimation) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&doorType), 4))
        return false;
    mVehicle = vehicle;
    mState = state;
    mTimer = timer;
    mCheckDistance = checkDistance;
    mNoDoorAnimation = noDoorAnimation;
    mDoorType = static_cast<int32_t>(doorType);
    return true;
}
