// The technical rescue helicopter: its stretchers, the second rope's
// operations and geometry with the strap and the persons below its end, and
// the test whether an engineer can be let down at a spot.

#include "game/vehicles/EVFRescueHelicopter.h"

#include "game/objects/EObject.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLString.h"

#include <cmath>

namespace
{

// The actions that move the second rope.
constexpr const char* kRope2Actions[] = {"EActionLiftWithRope", "EActionEvacuatePerson",
                                         "EActionLetDownOnRope", "EActionLetDownEngineer"};
constexpr const char* kEngineerCommand = "Repair";
// The attachment of the second rope at the lift arm, in the vehicle's frame.
const kit::Vector kRope2Offset(-10.0f, 80.0f, EVFTwinRopeHelicopter::kRopeOffsetZ);

} // namespace

EVFRescueHelicopter::EVFRescueHelicopter(EVehicle* vehicle, int32_t type)
    : EVFTwinRopeHelicopter(vehicle, type, kRope2Offset)
{
}

EVFRescueHelicopter::~EVFRescueHelicopter() = default;

const char* EVFRescueHelicopter::GetEmptyStretcherModel() const
{
    return "mod:/Models/Objects/ObjectChildren/fgr_t_stretcher01.MODEL";
}

const char* EVFRescueHelicopter::GetFullStretcherModel() const
{
    return "mod:/Models/Objects/ObjectChildren/fgr_t_stretcher02.MODEL";
}

// ---- The second rope ----

void EVFRescueHelicopter::SetRope2Target(const kit::Vector& target, EPerson* person)
{
    // Without a mesh the call leaves everything as it was: no target, no person, and the rope does
    // not become active.
    if (mRope2Mesh == nullptr)
        return;
    mRope2Active = true;
    // The rope end is aimed above the point given: a target height of 50 is stored as 150, and
    // that stored height is what IsRope2AtTarget compares with.
    mRope2Target = kit::Vector(target.x, target.y, target.z + kRope2TargetRise, 1.0f);
    // The person is held by identifier, -1 for nobody, and looked up again in each UpdateRopes.
    mRope2PersonAId = person != nullptr ? person->GetId() : -1;
}

void EVFRescueHelicopter::RaiseRope2(EPerson* personA, EPerson* personB)
{
    if (mRope2Mesh == nullptr)
        return;
    mRope2Active = true;
    const kit::Vector& at = mVehicle->GetPosition();
    // The vehicle's position is taken once, at the call. If the helicopter climbs afterwards the
    // target stays at the old height until this is called again.
    mRope2Target = kit::Vector(at.x, at.y, at.z, 1.0f);
    mRope2PersonAId = personA != nullptr ? personA->GetId() : -1;
    mRope2PersonBId = personB != nullptr ? personB->GetId() : -1;
}

bool EVFRescueHelicopter::IsRope2AtTarget() const
{
    // Only the height counts, not the sideways distance. The limit itself is excluded: with a
    // target at 150 and a limit of 40, an end at 189 has arrived and one at 190 has not.
    return std::fabs(mRope2Bottom.z - mRope2Target.z) < kRopeArrival;
}

bool EVFRescueHelicopter::IsRope2Action() const
{
    for (const char* action : kRope2Actions)
    {
        if (mVehicle->IsCurrentAction(action))
            return true;
    }
    return false;
}

float EVFRescueHelicopter::Rope2Speed(bool lengthen) const
{
    (void)lengthen;
    // Letting out and hauling in run at the same speed, so the direction is ignored.
    return kRopeSpeed;
}

void EVFRescueHelicopter::UpdateRopes()
{
    LayStretcherRope(kRopeHalfWidth);
    if (mRope2Active)
    {
        // The rope is laid first because the strap and the persons further down are placed from
        // mRope2Bottom.
        LayRope2();
        DrawRope2();
    }
    // the strap hangs at the second rope's end while that rope is out
    if (mStrap != nullptr)
    {
        if (mRope2Active)
        {
            ShowStrap(true);
            mStrap->SetTransform(mRope2Bottom, mVehicle->GetRotation());
            mStrap->SetHeightOffset(mRope2Bottom.z);
        }
        else
            ShowStrap(false);
    }
    HangStretcher();
    // Both persons get the same height: a rope end at 500 puts them at 385.
    const float height = mRope2Bottom.z - kRope2PersonDrop;
    SetPersonHeight(GetRope2PersonA(), height);
    SetPersonHeight(GetRope2PersonB(), height);
}

// ---- Letting an engineer down ----

bool EVFRescueHelicopter::CanLetDownEngineerAt(EGenericObject* surface, const kit::Vector& position) const
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return false;
    EPerson* engineer = nullptr;
    // The first match in seat order decides. A second engineer is not tried when the first does
    // not fit.
    for (int32_t id : mVehicle->mSeats)
    {
        EPerson* person = id != 0 ? scene->GetPerson(id) : nullptr;
        if (person != nullptr && person->HasCommand(BLString(kEngineerCommand)))
        {
            engineer = person;
            break;
        }
    }
    if (engineer == nullptr)
        return false;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // A surface given takes precedence over the route finder's ground. With neither of them the
    // factor stays 1 and the spot counts as walkable.
    float factor = 1.0f;
    if (surface != nullptr)
        factor = surface->GetTerrainValue(kClassPerson);
    else if (finder != nullptr)
        factor = finder->GetSpeedFactor(kClassPerson, position);
    // The factor serves as a yes or no only: 0.1 passes just as 1 does.
    if (factor <= 0.0f)
        return false;
    // Without a route finder there is nothing to test the box against, so walkable ground is
    // enough.
    if (finder == nullptr)
        return true;
    // An engineer of radius 20 needs 65 to each side. The height is that of the engineer's own
    // box, without a margin.
    const float reach = engineer->GetRadius2D() + kPlaceMargin;
    const float height = engineer->GetBoxMax().z - engineer->GetBoxMin().z;
    // TestBox reports an obstruction, hence the negation.
    return !finder->TestBox(kit::Vector(reach, reach, height),
                            kit::Vector(position.x, position.y, position.z, 1.0f), engineer->GetRotation(),
                            kClassPerson, 0);
}
