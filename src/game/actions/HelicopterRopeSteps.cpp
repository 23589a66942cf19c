/*
 * Gives rope actions their common steps as free functions that keep no state of their own: the
 * winch handle, state, timer and person identifier belong to the caller and come in by value or
 * reference. SeatPerson counts a person into the air, and SetDownBelow or LowerRopeCount counts
 * him out again. WriteLetDownRecord and ReadLetDownRecord form a pair whose field order must stay
 * the same.
 */
#include "game/actions/HelicopterRopeSteps.h"

#include "game/objects/EGenericObject.h"
#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFTwinRopeHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SaveRecordIO.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLString.h"
#include "ge_baselib/EArchive.h"

namespace helirope
{

// The function type is compared before the equipment is cast, so a vehicle of another type gives
// null even if its equipment is a helicopter. The dynamic_cast also turns missing equipment into
// null.
EVFHelicopter* HelicopterOf(EGenericObject* owner, int32_t functionType)
{
    EVehicle* vehicle = EActor::AsVehicle(owner);
    if (vehicle == nullptr || vehicle->GetFunctionType() != functionType)
        return nullptr;
    return dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment());
}

EVFTwinRopeHelicopter* TwinRopeOf(EGenericObject* owner, int32_t functionType)
{
    return dynamic_cast<EVFTwinRopeHelicopter*>(HelicopterOf(owner, functionType));
}

int32_t StartWinch(const EGenericObject& vehicle)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return 0;
    const kit::Vector& at = vehicle.GetPosition();
    return sound->PlaySample3DLocal(BLWString(kWinchSample), at.x, at.y, at.z, true);
}

void StopWinch(int32_t& handle)
{
    // The handle is cleared even when the sound system is gone, so a second call does nothing.
    if (handle != 0)
    {
        if (EGameSound* sound = EGameSound::GetInstance())
            sound->StopSample(handle);
    }
    handle = 0;
}

void RestartWinch(int32_t& handle, const EGenericObject& vehicle)
{
    StopWinch(handle);
    handle = StartWinch(vehicle);
}

namespace
{

EObject* Operator(const EVFHelicopter& helicopter)
{
    const auto* twin = dynamic_cast<const EVFTwinRopeHelicopter*>(&helicopter);
    return twin != nullptr ? twin->GetLiftArm() : nullptr;
}

} // namespace

void PlayOperator(EVFHelicopter& helicopter, const char* animation)
{
    if (EObject* figure = Operator(helicopter))
        figure->PlayAnimation(BLString(animation), 1, 0, 0);
}

// Without a figure this is true at once, so a step that waits for the operator does not hang on a
// helicopter without one.
bool OperatorDone(const EVFHelicopter& helicopter)
{
    const EObject* figure = Operator(helicopter);
    return figure == nullptr || figure->IsAnimationFinished();
}

kit::Vector VehiclePoint(const EGenericObject& vehicle, const kit::Vector& local)
{
    // With w at 0 the local point is turned as a direction, and the position is added afterwards.
    // For an unturned vehicle at (100, 200, 50), the local point (0, 10, -5) becomes (100, 210,
    // 45).
    const kit::Vector turned = vehicle.GetRotation() * kit::Vector(local.x, local.y, local.z, 0.0f);
    const kit::Vector& at = vehicle.GetPosition();
    return kit::Vector(at.x + turned.x, at.y + turned.y, at.z + turned.z, 1.0f);
}

kit::Matrix3 TurnedRotation(const kit::Matrix3& rotation, float degrees)
{
    kit::Vector angles = kit::MatrixToEuler(rotation);
    angles.x += degrees;
    return kit::EulerToMatrix(angles.x, angles.y, angles.z);
}

void SeatPerson(EPerson& person, const kit::Vector& at, const kit::Matrix3& rotation)
{
    person.mAirborneCount += 1;
    person.SetPlacement(EGenericObject::kPlacementFree);
    person.SetHeightOffset(at.z);
    person.SetTransformAndPlace(at, rotation);
    person.PlayAnimation(BLString("sitdown"), 1, 0, 0);
    // For an animation 2.0 long this jumps to 1.8, so only the last tenth of sitting down is seen.
    person.SetAnimationTime(kSitDownShare * person.GetAnimationLength(), false);
}

void LowerRopeCount(EPerson& person)
{
    if (person.mAirborneCount > 0)
        person.mAirborneCount -= 1;
}

void SetDownBelow(EPerson& person)
{
    kit::Vector place = person.GetPosition();
    // The query starts 2000 above the person: from z 500 it asks at 2500. Without a scene he keeps
    // his own height.
    if (EScene* scene = EScene::GetInstance())
        place.z =
            scene->GetGrid().GetGroundHeight(kit::Vector(place.x, place.y, place.z + kGroundProbe, 1.0f));
    if (const ERouteFinder* finder = ERouteFinder::GetInstance())
    {
        // The finder works on a copy, so a failed search leaves the spot straight below him in
        // use.
        kit::Vector free = place;
        if (finder->FindFreePosition(&person, free, kRescueRadius, kRescueMargin, 0, nullptr))
            place = free;
    }
    person.SetContainer(nullptr);
    person.SetHeightOffset(0.0f);
    person.SetPlacement(EGenericObject::kPlacementCustom);
    person.Show();
    person.SetPosition(place);
    person.PlayIdleAnimation();
    LowerRopeCount(person);
    person.SetCommandable(true, 0);
}

void WriteLetDownRecord(EArchive* archive, int32_t state, float timer, int32_t person, int32_t sound)
{
    const EScene* scene = EScene::GetInstance();
    archive->WriteInt(state);
    archive->WriteFloat(timer);
    // The identifier is checked while saving too, so a person already gone is stored as -1.
    archive->WriteInt(scene != nullptr && scene->GetPerson(person) != nullptr ? person : -1);
    archive->WriteInt(sound);
}

bool ReadLetDownRecord(EArchive* archive, EGenericObject* owner, int32_t& state, float& timer,
                       int32_t& person, int32_t& sound)
{
    saverecord::Reader in(archive);
    int32_t readState = 0;
    float readTimer = 0.0f;
    int32_t readPerson = -1;
    int32_t readSound = 0;
    // The reads follow the order of WriteLetDownRecord: state, timer, person, sound. They go into
    // locals so that the caller's values change only after the whole record was read.
    in.Int(readState);
    in.Float(readTimer);
    in.Int(readPerson);
    in.Int(readSound);
    if (!in.Ok())
        return false;
    const EScene* scene = EScene::GetInstance();
    state = readState;
    timer = readTimer;
    person = scene != nullptr && scene->GetPerson(readPerson) != nullptr ? readPerson : -1;
    StopWinch(sound);
    // The stored handle only tells that a sample was playing; its number is not reused, because
    // StartWinch returns a new one.
    if (readSound != 0 && owner != nullptr)
        sound = StartWinch(*owner);
    return true;
}

} // namespace helirope
