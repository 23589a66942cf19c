// The special-unit helicopter: the second rope's operations, its fast
// winch, the swing of its end under a person, and the stretcher rope that
// is never drawn.

#include "game/vehicles/EVFPoliceHelicopter.h"

#include "game/persons/EPerson.h"
#include "game/vehicles/EVehicle.h"
#include "platform/kit/KitMeshBuffer.h"

#include <algorithm>
#include <cmath>

namespace
{

// The actions that move the second rope.
constexpr const char* kRope2Actions[] = {"EActionLiftWithRope", "EActionEvacuatePerson",
                                         "EActionLetDownPolice"};
// The attachment of the second rope, in the vehicle's frame.
const kit::Vector kRope2Offset(10.0f, 20.0f, EVFTwinRopeHelicopter::kRopeOffsetZ);
// The swing: the amplitude falls by 0.1 per unit of length from 100; the
// phase turns by 0.01 radians per unit.
constexpr float kSwingAmplitude = 100.0f;
constexpr float kSwingDecay = 0.1f;
constexpr float kSwingPhase = 0.01f;

} // namespace

EVFPoliceHelicopter::EVFPoliceHelicopter(EVehicle* vehicle, int32_t type)
    : EVFTwinRopeHelicopter(vehicle, type, kRope2Offset)
{
}

EVFPoliceHelicopter::~EVFPoliceHelicopter() = default;

void EVFPoliceHelicopter::SetRopeVisible(bool visible)
{
    // the stretcher rope is never drawn; the calls of the helicopter's rope
    // show and hide the second one
    ShowMeshObject(mRopeMeshObject.get(), false);
    ShowRope2(visible);
}

// ---- The second rope ----

void EVFPoliceHelicopter::SetRope2Target(const kit::Vector& target, EPerson* person)
{
    if (mRope2Mesh == nullptr)
        return;
    mRope2Active = true;
    mRope2Target = kit::Vector(target.x, target.y, target.z, 1.0f);
    mRope2PersonAId = person != nullptr ? person->GetId() : -1;
}

void EVFPoliceHelicopter::RaiseRope2()
{
    if (mRope2Mesh == nullptr)
        return;
    mRope2Active = true;
    const kit::Vector& at = mVehicle->GetPosition();
    mRope2Target = kit::Vector(at.x, at.y, at.z + kRope2RaiseAbove, 1.0f);
    mRope2PersonAId = -1;
}

bool EVFPoliceHelicopter::IsRope2AtTarget() const
{
    return std::fabs(mRope2Bottom.z - mRope2Target.z) <= kRope2Arrival;
}

bool EVFPoliceHelicopter::IsRope2Action() const
{
    for (const char* action : kRope2Actions)
    {
        if (mVehicle->IsCurrentAction(action))
            return true;
    }
    return false;
}

float EVFPoliceHelicopter::Rope2Speed(bool lengthen) const
{
    return lengthen ? kRope2LetOutSpeed : kRope2HaulInSpeed;
}

float EVFPoliceHelicopter::SwingOffset(float length)
{
    const float amplitude = std::max(0.0f, kSwingAmplitude - kSwingDecay * length);
    return amplitude * std::sin(kSwingPhase * length);
}

void EVFPoliceHelicopter::UpdateRopes()
{
    LayStretcherRope(kRope1HalfWidth);
    if (mRope2Active)
    {
        LayRope2();
        EPerson* person = GetRope2PersonA();
        if (person != nullptr)
        {
            // the end swings across the vehicle, and the person with it
            const kit::Vector swing =
                mVehicle->GetRotation() * kit::Vector(0.0f, SwingOffset(mRope2Length), 0.0f);
            mRope2Bottom.x += swing.x;
            mRope2Bottom.y += swing.y;
            const kit::Vector& at = person->GetPosition();
            person->SetPosition(kit::Vector(mRope2Bottom.x, mRope2Bottom.y, at.z, 1.0f));
        }
        DrawRope2();
        SetRopeVisible(true);
        SetPersonHeight(person, mRope2Bottom.z - kRope2PersonDrop);
    }
    // the strap stays hidden
    HangStretcher();
}
