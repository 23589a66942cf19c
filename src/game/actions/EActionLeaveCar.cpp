/*
 * Takes a person out of a vehicle in timed steps: open the door, place the person outside, let the
 * door close. Update owns the sequence and resets mTimer at the start of the opening and closing
 * phases, while GetOut does the move and FinishClosing the follow-up work. UsesRearDoor is asked
 * once for the door animation and again for the exit point, so both follow the same rule. The
 * vehicle is held by identifier and checked on every update, so an action under way also fails if
 * the vehicle becomes unfit. Nothing is removed from the vehicle until a free place has been
 * found.
 */
#include "game/actions/EActionLeaveCar.h"

#include "game/actions/EActionGetDog.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

namespace
{

constexpr int32_t kDecontamination = 5;
constexpr int32_t kPoliceSw = 14;
constexpr int32_t kIntensiveCareAmbulance = 20;
constexpr int32_t kRescueHelicopter = 22;
constexpr int32_t kRescueDogVehicle = 23;
constexpr int32_t kAmbulance = 24;
constexpr int32_t kTechnicalRescueHelicopter = 102;
constexpr int32_t kPrisonerTransport = 300;

// The ambulances spread their formation twice as wide.
constexpr float kWideFormation = 2.0f;

const char16_t* const kHydraulicSound = u"mod:Audio/FX/vehicles/HydraulicCarClose.wav";
const char16_t* const kDoorSound = u"mod:Audio/FX/Vehicles/CarDoorClose.wav";

// The hydraulic doors of the intensive-care ambulance and the prisoner
// transport sound when they open; every other door when it has closed.
bool HasHydraulicDoor(int32_t type)
{
    return type == kIntensiveCareAmbulance || type == kPrisonerTransport;
}

void PlaySoundAt(const char16_t* file, const EVehicle& vehicle)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3DAt(BLWString(file), vehicle.GetPosition());
}

EVehicle* FindVehicle(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetVehicle(id) : nullptr;
}

EPerson* FindPerson(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    // -1 stands for nobody, as when a person carries no one, and is answered without asking the
    // scene.
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

} // namespace

EActionLeaveCar::EActionLeaveCar()
{
    mInterruptible = false;
}

bool EActionLeaveCar::Init(EGenericObject* owner, EGenericObject* vehicle, int32_t row, int32_t slot)
{
    EAction::Init(owner);
    // The result of the base set-up is not used; these tests alone decide whether the push is
    // accepted.
    if (vehicle == nullptr || owner == nullptr || owner->GetType() != kActorPerson)
        return false;
    mVehicle = vehicle->GetId();
    mState = 0;
    mTimer = 0.0f;
    // This default matters: state 0 replaces it for a rear exit, and otherwise the door chosen
    // here is the one that opens.
    mDoorType = kSideDoor;
    mRow = row;
    mSlot = slot;
    return true;
}

bool EActionLeaveCar::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                     int32_t value2)
{
    return Init(owner, object, value1, value2);
}

// Gives both the length of the opening animation and the time Update waits for it, so the person
// does not step out before the door is open.
float EActionLeaveCar::OpenTimeOf(int32_t functionType)
{
    if (functionType == kPoliceSw)
        return kOpenTimePoliceSw;
    if (functionType == kIntensiveCareAmbulance || functionType == kTechnicalRescueHelicopter)
        return kOpenTimeSlow;
    return kOpenTime;
}

// Only the parity of the row counts, so rows 0 and 2 give the same places. Even slots stand at y
// -75 with yaw 270, odd ones at y -150 with yaw 90, so the two lines face opposite ways. Row 0,
// slot 3 gives (75, -150) and yaw 90; row 1, slot 3 gives (107.5, -150). Slots without an entry
// keep x 0, so in row 0 slot 6 falls on slot 0's place.
void EActionLeaveCar::FormationSlot(int32_t row, int32_t slot, float& x, float& y, float& yawDegrees)
{
    const bool evenSlot = slot % 2 == 0;
    y = evenSlot ? -75.0f : -150.0f;
    yawDegrees = evenSlot ? 270.0f : 90.0f;
    x = 0.0f;
    if (row % 2 == 0)
    {
        if (slot == 2 || slot == 3)
            x = 75.0f;
        else if (slot == 4 || slot == 5)
            x = 135.0f;
    }
    else
    {
        switch (slot)
        {
        case 1:
            x = 37.5f;
            break;
        case 2:
            x = 75.0f;
            break;
        case 3:
            x = 107.5f;
            break;
        case 4:
            x = 150.0f;
            break;
        default:
            break;
        }
    }
}

// The order of the tests carries the rules: the two types with a fixed door are settled first, so
// a paramedic in an intensive-care ambulance still gets false.
bool EActionLeaveCar::UsesRearDoor(const EVehicle& vehicle, const EPerson& person)
{
    const int32_t type = vehicle.GetFunctionType();
    if (type == kIntensiveCareAmbulance)
        return false;
    if (type == kTechnicalRescueHelicopter)
        return true;
    // The count of transported people matters only for someone with the Heal command; a paramedic
    // qualifies with an empty vehicle too.
    const bool medic =
        person.IsParamedic() || (person.HasCommand(BLString("Heal")) && vehicle.GetNumTransported() > 0);
    // A medic in the rescue helicopter is not refused here but falls through to the remaining
    // tests.
    if (medic && type != kRescueHelicopter)
        return true;
    // A bark animation in the prototype is what marks a dog.
    if (person.PrototypeHasAnimation(BLString("bark")))
        return true;
    // A negative seat index means the person has no seat, and so is in a transport place.
    return type == kDecontamination && vehicle.GetSeatIndex(&person) < 0;
}

int32_t EActionLeaveCar::Update()
{
    EVehicle* vehicle = FindVehicle(mVehicle);
    // Runs before the state is looked at, so a vehicle that starts moving while its door is open
    // ends the action as well.
    if (vehicle == nullptr || vehicle->mKinematic || !vehicle->IsPhysicsSettled() || vehicle->mDestroyed != 0)
        return kActionFailed;
    EPerson* person = EActor::AsPerson(mOwner);
    if (person == nullptr)
        return kActionFailed;

    const int32_t type = vehicle->GetFunctionType();
    const float openTime = OpenTimeOf(type);
    mTimer += TickSeconds();

    switch (mState)
    {
    case 0:
        if (UsesRearDoor(*vehicle, *person))
            mDoorType = kRearDoor;
        else if (type == kIntensiveCareAmbulance)
            mDoorType = kSideDoor;
        if (HasHydraulicDoor(type))
            PlaySoundAt(kHydraulicSound, *vehicle);
        vehicle->PlayAnimOpenDoor(mDoorType, openTime, nullptr);
        // The time added above belongs to the wait before this phase; without the reset the
        // opening would be cut short.
        mTimer = 0.0f;
        mState = 1;
        return kActionRunning;
    case 1:
        if (mTimer < openTime)
            return kActionRunning;
        // Closing starts before the person is placed, so the door shuts even when no free place is
        // found.
        vehicle->PlayAnimCloseDoor(mDoorType, kCloseTime, nullptr);
        mTimer = 0.0f;
        if (!GetOut(*vehicle, *person))
        {
            ConsolePrintf("?no free position found to leave car");
            // State 2 tells Stop that the door is already closing, so an abort after this failure
            // does not close it a second time.
            mState = 2;
            return kActionFailed;
        }
        mState = 2;
        return kActionRunning;
    case 2:
        if (mTimer <= kCloseTime)
            return kActionRunning;
        FinishClosing(*vehicle, *person);
        return kActionDone;
    default:
        return kActionFailed;
    }
}

bool EActionLeaveCar::GetOut(EVehicle& vehicle, EPerson& person)
{
    const int32_t type = vehicle.GetFunctionType();
    // Must be worked out before the person leaves the vehicle's lists, because the rule reads the
    // seat index and the number transported.
    const int32_t exitKind = UsesRearDoor(vehicle, person) ? kRearExit : kSideExit;
    // Scales the formation offset, not the exit point. Slot 3 of row 0 lies at (75, -150) from the
    // exit, and at (150, -300) with the factor of 2.
    const float factor = type == kIntensiveCareAmbulance || type == kRescueHelicopter || type == kAmbulance
                             ? kWideFormation
                             : 1.0f;

    // the offset from the exit point and the way the person faces
    kit::Vector offset(0.0f, 0.0f, 0.0f);
    kit::Matrix3 facing;
    if (mRow >= 0)
    {
        float x = 0.0f;
        float y = 0.0f;
        float yaw = 0.0f;
        FormationSlot(mRow, mSlot, x, y, yaw);
        // The formation is laid out in the vehicle's own axes, so offset and facing turn with the
        // vehicle.
        offset = vehicle.GetRotation() * kit::Vector(x, y, 0.0f);
        facing = vehicle.GetRotation() * kit::EulerToMatrix(yaw, 0.0f, 0.0f);
    }
    const kit::Vector exit = vehicle.GetCommandTargetPosition(mRow < 0 ? &person : nullptr, exitKind,
                                                              static_cast<kit::Vector*>(nullptr));
    kit::Vector target(exit.x + offset.x * factor, exit.y + offset.y * factor, exit.z + offset.z * factor);
    const float margin = person.IsParamedic() ? kParamedicMargin : kMargin;
    // Keeps just the yaw, so a person leaving a vehicle that stands on a slope is still upright.
    person.SetRotation(kit::EulerToMatrix(kit::MatrixToEuler(facing).x, 0.0f, 0.0f));

    // a vehicle standing inside a containment volume (a hall, a ship) lets
    // its people out inside it
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return false;
    const EActor* holder = finder->FindContainmentAt(vehicle.GetPosition());
    // Up to here the vehicle's lists are untouched, so returning false leaves the person aboard.
    if (!finder->FindFreePositionInside(&person, target, kSearchRadius, margin, 0, holder))
        return false;

    // Someone being carried leaves together with the carrier and must come off the vehicle's list
    // too, or would still count as transported.
    if (EPerson* carried = FindPerson(person.mCarriedPersonId))
    {
        vehicle.RemoveTransported(carried);
        if (person.IsParamedic())
            carried->Hide(); // it lies on the stretcher
        else if (type == kDecontamination)
            carried->SetCarrier(&person, false);
    }

    // The person may have been in a seat or in a transport place, so both lists are cleared.
    vehicle.RemovePassenger(&person);
    vehicle.RemoveTransported(&person);
    person.SetContainer(nullptr);
    // The reverse case: this person is the one being carried. With a paramedic as carrier the
    // figure stays hidden, otherwise it is shown.
    const EPerson* carrier = person.IsCarried() ? FindPerson(person.GetCarrierId()) : nullptr;
    if (carrier != nullptr && carrier->IsParamedic())
        person.Hide();
    else
        person.Show();

    person.SetPosition(target);
    person.SetHeightOffset(0.0f);
    // The flag is raised after position and height are set and before UpdatePlacement, so that the
    // update takes in the new place.
    person.mPlacementDirty = true;
    person.UpdatePlacement();
    if (person.IsCarried())
        person.PlayAnimation(BLString("idleinjured02"), 1, 0, 0);
    else
        person.PlayIdleAnimation();
    // A random starting point keeps several people who get out together from idling in step.
    person.SetAnimationPosition(BLRand01());
    return true;
}

void EActionLeaveCar::FinishClosing(EVehicle& vehicle, EPerson& person)
{
    const int32_t type = vehicle.GetFunctionType();
    if (!HasHydraulicDoor(type))
        PlaySoundAt(kDoorSound, vehicle);
    // GetOut has already taken the handler off the transport list, so a count of 1 or more means
    // someone else is still aboard.
    if (type != kRescueDogVehicle || !person.HasCommand(BLString("SendDog")) ||
        vehicle.GetNumTransported() < 1)
        return;
    // the handler goes round to the rear door and fetches his dog
    person.SetCommandable(false, 0);
    vehicle.SetCommandable(false, 0);
    EOrderLeg leg;
    leg.mForm = EOrderLeg::kPoint;
    leg.mPoint = vehicle.GetCommandTargetPosition(&person, kRearExit, static_cast<kit::Vector*>(nullptr));
    // The lambda borrows leg by reference, so it is valid only while this function runs and must
    // not be stored.
    ActionPush::PushByName(person, 0, "EActionFindPath",
                           [&leg](EAction& action, EGenericObject* owner)
                           { return action.InitOrderLeg(owner, leg); });
    // Walk, turn and fetch are pushed in the order in which they are to happen, all with the same
    // insert mode.
    person.PushAction<EActionTurnTo>(0, static_cast<EGenericObject*>(&vehicle));
    person.PushAction<EActionGetDog>(0, static_cast<EGenericObject*>(&vehicle));
}

void EActionLeaveCar::Stop(bool aborted)
{
    // From state 2 on the closing animation has been started, and a close with time 0 would cut it
    // off. In states 0 and 1 the door is shut without animation time.
    if (!aborted || mState >= 2)
        return;
    EVehicle* vehicle = FindVehicle(mVehicle);
    if (vehicle != nullptr && vehicle->mDestroyed == 0)
        vehicle->PlayAnimCloseDoor(mDoorType, 0.0f, nullptr);
}

void EActionLeaveCar::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVehicle);
}

bool EActionLeaveCar::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVehicle);
    archive->WriteInt(mState);
    archive->WriteFloat(mTimer);
    // Written as a count, so the loader has to use ReadCount at this position; ReadInt would not
    // be the matching call.
    archive->WriteCount(static_cast<uint32_t>(mDoorType));
    return true;
}

bool EActionLeaveCar::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t vehicle = 0;
    int32_t state = 0;
    float timer = 0.0f;
    uint32_t doorType = 0;
    // The reads stop at the first failure, and the fields below are assigned only after all four
    // have succeeded.
    if (!maprecord::ReadInt(archive, vehicle) || !maprecord::ReadInt(archive, state) ||
        !maprecord::ReadFloat(archive, timer) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&doorType), 4))
        return false;
    mVehicle = vehicle;
    mState = state;
    mTimer = timer;
    mDoorType = static_cast<int32_t>(doorType);
    // the formation place is not saved: a person not yet out gets out at
    // the door's entry point itself
    mRow = -1;
    mSlot = -1;
    return true;
}
