#pragma once
// What the helicopters' rope actions (lift with rope, evacuate person, the
// three let-downs) share: the helicopter equipment of the owner, the
// looping winch sample, the winch operator figure in the door (the lift
// arm), seating a person at the door, and bringing down a person that an
// aborted rope action leaves in the air. Main thread only.

#include "platform/kit/KitMath.h"

#include <cstdint>

class EArchive;
class EGenericObject;
class EPerson;
class EVehicle;
class EVFHelicopter;
class EVFTwinRopeHelicopter;

namespace helirope
{

inline constexpr int32_t kDoorType = 3;
inline constexpr float kDoorSpeed = 2.0f;
inline constexpr float kDoorPause = 2.0f;
inline constexpr const char16_t* kWinchSample = u"mod:Audio/FX/Vehicles/winch01.wav";
inline constexpr float kSitDownShare = 0.9f;
// The rope ends this far above the ground or the person.
inline constexpr float kRopeAboveGround = 40.0f;
// Free places for a person set down after an abort.
inline constexpr float kRescueRadius = 200.0f;
inline constexpr float kRescueMargin = 0.5f;
inline constexpr float kGroundProbe = 2000.0f;

// The owner as a vehicle whose equipment is a helicopter of the function
// type; null otherwise.
EVFHelicopter* HelicopterOf(EGenericObject* owner, int32_t functionType);
EVFTwinRopeHelicopter* TwinRopeOf(EGenericObject* owner, int32_t functionType);

// A new looping winch sample at the vehicle, on this machine only; its
// handle (0 without sound).
int32_t StartWinch(const EGenericObject& vehicle);
// Stops the sample when there is one; the handle becomes 0.
void StopWinch(int32_t& handle);
// Stops the old sample and starts a new one.
void RestartWinch(int32_t& handle, const EGenericObject& vehicle);

// The winch operator (the lift arm) plays the animation; none: nothing.
void PlayOperator(EVFHelicopter& helicopter, const char* animation);
// The operator's animation has played (true without an operator).
bool OperatorDone(const EVFHelicopter& helicopter);

// A point in the vehicle's frame moved into the world.
kit::Vector VehiclePoint(const EGenericObject& vehicle, const kit::Vector& local);
// The rotation turned by the degrees about its first Euler axis.
kit::Matrix3 TurnedRotation(const kit::Matrix3& rotation, float degrees);

// The person sits at the point with the rotation (placement 0, height
// offset the point's height), plays "sitdown" from 0.9 of its length, and
// his rope counter goes up by 1.
void SeatPerson(EPerson& person, const kit::Vector& at, const kit::Matrix3& rotation);
// The rope counter down by 1, not below 0.
void LowerRopeCount(EPerson& person);

// A person left in the air by an aborted rope action: on the ground below
// him at a free place (placement 6, height offset 0), in no container,
// shown, idle, commandable, rope counter down by 1.
void SetDownBelow(EPerson& person);

// The engineer's and the police let-down's record after the base part:
// state, timer, the person (-1 when the scene no longer holds him) and the
// winch sample's handle.
void WriteLetDownRecord(EArchive* archive, int32_t state, float timer, int32_t person, int32_t sound);
// Reads that record; false for a cut record, leaving the values as they
// were. A person the scene does not hold reads as -1; the sample is
// started again at the owner when the record had one (the handle stays 0
// otherwise), after the old one was stopped.
bool ReadLetDownRecord(EArchive* archive, EGenericObject* owner, int32_t& state, float& timer,
                       int32_t& person, int32_t& sound);

} // namespace helirope
