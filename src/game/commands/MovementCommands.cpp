/*
 * Turns player orders for moving, following, stopping and returning to base into actions queued on
 * a unit. The check methods decide whether a command fits a unit and its target, and some leave a
 * result in the command object: a move plan, a pack-up flag, a click priority or a stored
 * position. ExecuteImpl reads that result without working it out again, so the target check for
 * the same unit has to come right before it. Within an execution, the first push normally clears
 * the old action list and later ones append, which makes the push order the running order.
 */
#include "game/commands/MovementCommands.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionMove.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/ObjectList.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptHelpers.h"
#include "game/commands/interface/ScriptWorldQueries.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/BLConsole.h"

#include <cstring>
#include <initializer_list>

namespace movecmd
{

// Insert modes of the action list.
constexpr int32_t kAppend = 0;
// Puts the action in front of the current head, so several such pushes in a row run in reverse
// order.
constexpr int32_t kBeforeHead = 1;
// Drops whatever is queued, so only the first push of a sequence may use it; a later one would
// wipe out the steps queued just before.
constexpr int32_t kAbortAll = 4;

// Vehicle function types.
constexpr int32_t kCrane = 1;
constexpr int32_t kDecontamination = 5;
constexpr int32_t kTurntableLadder = 6;
constexpr int32_t kHoseConnectors = 200;
constexpr int32_t kGetawayCar = 28;
// MedicalCommands.cpp calls 102 the technical helicopter and gives the rescue name to 22. Compare
// the numbers, not the names, when matching the two files.
constexpr int32_t kRescueHelicopter = 102;

// Both equipment values are single bits, but the code below compares them for equality and does
// not test them as masks.
constexpr int32_t kPaddleEquipment = 4096;
constexpr int32_t kGlovesEquipment = 0x200000;

const kit::Vector kOrigin(0.0f, 0.0f, 0.0f);

bool IsOneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        if (v == value)
            return true;
    return false;
}

// Wider than the list in IsHeldBack: 29 and 301 count as helicopters here, but only 16, 22 and 102
// are asked about a rope load there.
bool IsHelicopterType(int32_t type)
{
    return IsOneOf(type, {16, 22, 29, 102, 301});
}

bool IsFreeplay()
{
    const QOR::Game* game = RunningGame();
    return game != nullptr && game->IsFreeplay();
}

// The push of a plain move that does not drag a hose along: the hose is
// taken off by the actions queued before it.
void PushPlainMove(GameObject& unit, const kit::Vector& point)
{
    // Queues EActionMove straight on the object instead of going through a GameObject push. It is
    // appended, so it waits behind the uncoupling, and an invalid unit queues nothing.
    if (EGenericObject* object = unit.IsValid() ? unit.GetGenericObject() : nullptr)
        object->PushAction<EActionMove>(kAppend, kit::Vector(point.x, point.y, point.z, 1.0f));
}

} // namespace movecmd

bool commandorders::MayTakeNewOrders(const GameObject& unit)
{
    // The validity test has to stay first, because the last test dereferences the generic object.
    return unit.IsValid() && !unit.IsPhysicsEnabled() && unit.GetGenericObject()->CanTakeOrders();
}

// ---- Follow

ECommandFollow::ECommandFollow() : ECommand(FindCommandSettings("Follow")) {}

bool ECommandFollow::CheckActorImpl(GameObject& unit)
{
    return unit.GetKind() == 4;
}

// A person is accepted without further tests. A vehicle must be intact and not a helicopter, so a
// vehicle of type 28 passes and one of type 301 is refused.
bool ECommandFollow::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || unit.GetType() != kActorVehicle || !target.IsValid())
        return false;
    if (target.GetType() == kActorPerson)
        return true;
    if (target.GetType() != kActorVehicle)
        return false;
    const VehicleObject vehicle(target);
    return vehicle.IsDestroyed() == 0 && !movecmd::IsHelicopterType(vehicle.GetFunctionType());
}

// Narrows the targets first, then hands over to the full CheckTarget, so a marked target still has
// to pass the ordinary rules. A destroyed getaway car, for example, gets no marker.
bool ECommandFollow::CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId)
{
    if (target == nullptr)
        return false;
    const ObjectHandle handle(target);
    bool marked = false;
    if (target->GetType() == kActorPerson)
        marked = PersonObject(handle).GetRoleType() == kPersonRoleGangster;
    else if (target->GetType() == kActorVehicle)
        marked = VehicleObject(handle).GetFunctionType() == movecmd::kGetawayCar;
    return marked && CheckTarget(unit, target, childId);
}

void ECommandFollow::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const GameObject followed(target);
    unit.PushHeliFollow(movecmd::kAbortAll, &followed);
}

// ---- GoHome and GoHomeButton

ECommandReturnHomeBase::ECommandReturnHomeBase(const char* name) : ECommand(FindCommandSettings(name)) {}

// Only ever raises mPackUpFirst and never clears it, so a caller that wants a fresh answer resets
// it first. The flag stays untouched on each refusal and for a vehicle that is not deployed.
// Example: a deployed crane that is ready and empty returns true with the flag set; the same crane
// with contained objects returns false.
bool ECommandReturnHomeBase::PassesVehicleTest(const VehicleObject& vehicle)
{
    const int32_t type = vehicle.GetFunctionType();
    // Asked before the deployed test, so a running decontamination refuses even when the vehicle
    // does not count as deployed.
    if (type == movecmd::kDecontamination && vehicle.IsDecontaminationActive() != 0)
        return false;
    if (vehicle.IsDeployed() == 0)
        return true;
    if (type == movecmd::kCrane && (vehicle.IsCraneReady() == 0 || vehicle.HasContainedObjects()))
        return false;
    if (type == movecmd::kTurntableLadder && vehicle.IsBasketMoving() != 0)
        return false;
    if (type == movecmd::kHoseConnectors)
        return false;
    mPackUpFirst = true;
    return true;
}

bool ECommandReturnHomeBase::IsHeldBack(const VehicleObject& vehicle)
{
    const int32_t type = vehicle.GetFunctionType();
    if (movecmd::IsOneOf(type, {16, 22, movecmd::kRescueHelicopter}) && vehicle.HasRopeLoad() != 0)
        return true;
    return type == movecmd::kDecontamination && vehicle.IsDecontaminationActive() != 0;
}

void ECommandReturnHomeBase::SetClickPriorityFor(const GameObject& unit)
{
    // One command object serves many units, so the priority is reset first; otherwise the 105 of a
    // transporting vehicle would carry over to the next unit checked.
    mClickPriority = 0;
    const VehicleObject vehicle(unit);
    if (vehicle.IsValid() && movecmd::IsOneOf(vehicle.GetFunctionType(), {24, 20, 22}) &&
        vehicle.GetNumTransported() > 0)
        mClickPriority = kTransportingPriority;
}

void ECommandReturnHomeBase::ExecuteReturn(GameObject& unit)
{
    const VehicleObject vehicle(unit);
    if (mPackUpFirst)
    {
        // When the basket is lowered first, that push does the aborting and the pack-up has to
        // append, or it would delete the lowering. A raised turntable ladder thus runs basket
        // down, deinstall, return; a crane starts with deinstall, which then aborts the old list
        // itself.
        int32_t mode = movecmd::kAbortAll;
        if (vehicle.GetFunctionType() == movecmd::kTurntableLadder && vehicle.IsBasketRaised() != 0)
        {
            unit.PushBasketDown(movecmd::kAbortAll, movecmd::kOrigin);
            mode = movecmd::kAppend;
        }
        unit.PushDeinstall(mode);
        unit.PushReturnToBase(movecmd::kAppend);
        return;
    }
    if (vehicle.IsSpotlightOn() != 0)
    {
        unit.PushLightOn(movecmd::kAbortAll, 0);
        unit.PushReturnToBase(movecmd::kAppend);
        return;
    }
    // GoHomeButton's target check does not ask IsHeldBack, so the load is tested here too. The
    // owner gets a ticker message and the unit's current actions stay as they are.
    if (vehicle.GetFunctionType() == movecmd::kRescueHelicopter && vehicle.HasRopeLoad() != 0)
    {
        AddTickerMessageForPlayer(BLWString(u"HINT_FGRT_NOBACKTOBASE"), unit.GetGenericObject()->GetOwner());
        return;
    }
    unit.PushReturnToBase(movecmd::kAbortAll);
}

ECommandGoHome::ECommandGoHome() : ECommandReturnHomeBase("GoHome") {}

bool ECommandGoHome::CheckActorImpl(GameObject& unit)
{
    if (!movecmd::IsFreeplay() || !unit.IsValid())
        return false;
    const VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return true;
    // the pack-up flag belongs to the target check
    const bool packUp = mPackUpFirst;
    // The vehicle test may raise the flag as a side effect, so its old value is saved and put back
    // around the call.
    const bool passes = PassesVehicleTest(vehicle);
    mPackUpFirst = packUp;
    return passes;
}

bool ECommandGoHome::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || target.GetId() == unit.GetId() ||
        target.GetType() != kActorHouse)
        return false;
    // the base is named exactly so
    const BLString name = target.GetName();
    // strcmp needs a non-null string, hence the null test before it. The match is exact and
    // case-sensitive.
    if (name.GetText() == nullptr || std::strcmp(name.GetText(), "home_base") != 0)
        return false;
    // Cleared before the early return for units that are not vehicles, so a person never inherits
    // the pack-up flag of a vehicle checked earlier.
    mPackUpFirst = false;
    SetClickPriorityFor(unit);
    const VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return true;
    // The vehicle test runs first and may leave the flag set even if IsHeldBack then refuses; the
    // next target check clears it again.
    return PassesVehicleTest(vehicle) && !IsHeldBack(vehicle);
}

void ECommandGoHome::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    ExecuteReturn(unit);
}

ECommandGoHomeButton::ECommandGoHomeButton() : ECommandReturnHomeBase("GoHomeButton") {}

bool ECommandGoHomeButton::CheckActorImpl(GameObject& unit)
{
    if (!movecmd::IsFreeplay())
        return false;
    mPackUpFirst = false;
    if (!unit.IsValid())
        return false;
    const VehicleObject vehicle(unit);
    if (!vehicle.IsValid())
        return true;
    return PassesVehicleTest(vehicle) && !IsHeldBack(vehicle);
}

// Ignores the target handle. An object under the cursor refuses the command, and a hook that is
// not set counts as nothing hovered.
bool ECommandGoHomeButton::CheckTargetImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (!unit.IsValid())
        return false;
    const CommandBarHooks& bar = GetCommandBarHooks();
    if (bar.hoveredObject && bar.hoveredObject() != nullptr)
        return false;
    // the pack-up flag is the unit's own, not that of the unit the bar
    // asked last
    mPackUpFirst = false;
    const VehicleObject vehicle(unit);
    // Called only for its effect on the flag; the answer is dropped, since refusing a vehicle is
    // left to CheckActorImpl.
    if (vehicle.IsValid())
        PassesVehicleTest(vehicle);
    SetClickPriorityFor(unit);
    return true;
}

void ECommandGoHomeButton::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (InNetworkGame() && !movecmd::IsFreeplay())
        return;
    ExecuteReturn(unit);
}

// ---- MoveTo

ECommandMoveTo::ECommandMoveTo() : ECommand(FindCommandSettings("MoveTo")) {}

bool ECommandMoveTo::CheckActorImpl(GameObject& unit)
{
    // Only persons can have the command disabled individually; other units pass at once.
    if (unit.GetType() != kActorPerson)
        return true;
    return unit.IsCommandEnabled("MoveTo");
}

bool ECommandMoveTo::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Overwrites the stored plan on each call, including a refused one, so GetPlan describes the
    // last unit and target checked.
    script::PlanMoveOrder(mPlan, &unit, &target, 0);
    return mPlan.mMode != MovePlan::kRefused;
}

bool ECommandMoveTo::MoveWithCoupledHose(GameObject& unit, int32_t childId)
{
    // An id of zero or less means no hose, and the caller then queues an ordinary move.
    if (unit.GetHoseId() <= 0)
        return false;
    const GameObject coupling = unit.GetHoseSource();
    if (!coupling.IsValid())
        return false;
    kit::Vector at;
    coupling.GetPosition(at);
    const kit::Vector& point = mPlan.mTarget;
    // The distance runs from the coupling to the destination, not from the unit. With a reach of
    // 1200, a point 1199 away is reached with the hose, while one at exactly 1200 takes the
    // uncoupling route.
    if ((at - point).Length() < kHoseReach)
    {
        unit.PushMoveWithHose(movecmd::kAbortAll, point);
        return true;
    }
    // too far for the hose: back to the coupling, uncouple, then go
    if (commandorders::MayTakeNewOrders(unit))
        unit.PushMoveWithHose(movecmd::kAbortAll, at);
    // Both steps are appended, so the hose is uncoupled at the source before the plain move to the
    // destination starts.
    unit.PushUseEquipment(movecmd::kAppend, &coupling, childId, 1.0f);
    movecmd::PushPlainMove(unit, point);
    return true;
}

void ECommandMoveTo::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t childId)
{
    switch (mPlan.mMode)
    {
    case MovePlan::kStraight:
        // Only a straight move considers the hose. When the hose decides the move, the return also
        // skips the closing steps.
        if (MoveWithCoupledHose(unit, childId))
            return;
        unit.PushMoveTo(movecmd::kAbortAll, mPlan.mTarget, true);
        break;
    // In this mode mExitPoint is where the unit goes before it enters the house; the final target
    // is approached only once inside.
    case MovePlan::kEnterHouse:
        unit.PushMoveTo(movecmd::kAbortAll, mPlan.mExitPoint, true);
        unit.PushEnterHouse(movecmd::kAppend, &mPlan.mHouseToEnter);
        unit.PushMoveTo(movecmd::kAppend, mPlan.mTarget, true);
        break;
    // The longest chain: to the exit point, out of the old house, to the entry point, into the new
    // house, then to the target. Each step starts from where the one before it ends.
    case MovePlan::kHouseToHouse:
        unit.PushMoveTo(movecmd::kAbortAll, mPlan.mExitPoint, true);
        unit.PushLeaveHouse(movecmd::kAppend, &mPlan.mHouseToLeave);
        unit.PushMoveTo(movecmd::kAppend, mPlan.mEntryPoint, true);
        unit.PushEnterHouse(movecmd::kAppend, &mPlan.mHouseToEnter);
        unit.PushMoveTo(movecmd::kAppend, mPlan.mTarget, true);
        break;
    case MovePlan::kLeaveHouse:
        unit.PushMoveTo(movecmd::kAbortAll, mPlan.mExitPoint, true);
        unit.PushLeaveHouse(movecmd::kAppend, &mPlan.mHouseToLeave);
        unit.PushMoveTo(movecmd::kAppend, mPlan.mTarget, true);
        break;
    // A refused plan queues nothing and leaves the current actions alone.
    default:
        return;
    }
    QueueClosingSteps(unit);
}

void ECommandMoveTo::QueueClosingSteps(GameObject& unit)
{
    // inserted before the head: what is pushed last runs first
    const VehicleObject vehicle(unit);
    // For a turntable ladder with its light on and both plan flags set, the pushes are light off,
    // deinstall, basket down. They run as basket down, deinstall, light off, and only then the
    // move.
    if (vehicle.IsValid())
    {
        if (vehicle.IsSpotlightOn() != 0)
            unit.PushLightOn(movecmd::kBeforeHead, 0);
        if (mPlan.mFlag1)
        {
            const int32_t type = vehicle.GetFunctionType();
            if (type == movecmd::kCrane)
                unit.PushDeinstall(movecmd::kBeforeHead);
            else if (type == movecmd::kTurntableLadder)
            {
                unit.PushDeinstall(movecmd::kBeforeHead);
                const EMission* mission = RunningMission();
                if (mPlan.mFlag2 || (mission != nullptr && mission->IsSpecialMode()))
                    unit.PushBasketDown(movecmd::kBeforeHead, movecmd::kOrigin);
            }
        }
        return;
    }
    const PersonObject person(unit);
    // The steps below concern only unit classes 3, 4 and 5. They are appended, so unlike the
    // vehicle steps they run after the move, and at most one of them is queued.
    if (!person.IsValid() || !movecmd::IsOneOf(person.GetUnitClass(), {3, 4, 5}))
        return;
    const EPerson* self = person.GetPerson();
    if (person.GetEquipment() == movecmd::kGlovesEquipment && self->mPulledObjectId != -1)
    {
        unit.PushStopPulling(movecmd::kAppend);
        return;
    }
    if (person.IsCarryingPerson())
    {
        const PersonObject carried = person.GetCarriedPerson();
        // A carried person below kPersonInjured is not unloaded here; control falls through to the
        // linked-person test.
        if (carried.IsValid() && carried.GetLifeState() >= kPersonInjured)
        {
            unit.PushUnloadPerson(movecmd::kAppend);
            return;
        }
    }
    if (person.HasLinkedPerson())
    {
        const EScene* scene = EScene::GetInstance();
        // The link is stored as an id and looked up in the scene, so a missing scene or an id that
        // finds nobody queues nothing.
        const EPerson* linked = scene != nullptr ? scene->GetPerson(self->mLinkedPersonId) : nullptr;
        if (linked != nullptr && linked->IsCarried())
            unit.PushUnlinkPerson(movecmd::kAppend);
    }
}

// ---- Stop

ECommandStop::ECommandStop() : ECommand(FindCommandSettings("Stop")) {}

bool ECommandStop::CheckActorImpl(GameObject& unit)
{
    return unit.IsValid() && unit.GetEquipment() == movecmd::kPaddleEquipment &&
           (unit.IsCurrentAction("EActionRedirect") || unit.IsCurrentAction("EActionHalt"));
}

// The command is aimed at the unit itself, and needs something to stop: a unit without actions is
// refused.
bool ECommandStop::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    return unit.IsValid() && target.IsValid() && target.GetId() == unit.GetId() && unit.HasActions() &&
           unit.GetGenericObject()->CanTakeOrders();
}

void ECommandStop::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // The abort mode does the stopping; afterwards the tag is the only entry pushed in place of
    // the old actions.
    unit.PushTag(movecmd::kAbortAll, "stopped");
}

// ---- The tutorial moves

ECommandMoveToField::ECommandMoveToField(const char* commandName, const char* fieldName)
    : ECommand(FindCommandSettings(commandName)), mFieldName(fieldName)
{
}

bool ECommandMoveToField::CheckTargetImpl(GameObject& /*unit*/, ObjectHandle& target, int32_t /*childId*/)
{
    if (!target.IsValid() || !target.HasName(mFieldName))
        return false;
    const GameObject object(target);
    // Prefers the position of the object itself and falls back to the handle's own when the handle
    // yields no valid object.
    if (object.IsValid())
        object.GetPosition(mFieldPosition);
    else
        target.GetPosition(mFieldPosition);
    return true;
}

void ECommandMoveToField::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushMoveTo(movecmd::kAbortAll, mFieldPosition, true);
}

ECommandMoveToFieldFire::ECommandMoveToFieldFire() : ECommandMoveToField("MoveToFieldFire", "field_fire") {}

ECommandMoveToFieldSmoke::ECommandMoveToFieldSmoke() : ECommandMoveToField("MoveToFieldSmoke", "field_smoke")
{
}

void ECommandMoveToFieldSmoke::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    script::ConsoleWarningf("fieldsmoke");
    ECommandMoveToField::ExecuteImpl(unit, target, childId);
}

ECommandMoveToFieldDummy::ECommandMoveToFieldDummy() : ECommandMoveToField("MoveToFieldDummy", "field_dummy")
{
}

void ECommandMoveToFieldDummy::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    script::ConsoleWarningf("fielddummy");
    ECommandMoveToField::ExecuteImpl(unit, target, childId);
}

ECommandMoveToFieldHouse::ECommandMoveToFieldHouse() : ECommandMoveToField("MoveToFieldHouse", "field_house")
{
}

void ECommandMoveToFieldHouse::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // Changes the stored position itself, so the drop relies on the target check having just
    // rewritten it. A field at y 500 gives a move to y 380.
    if (unit.HasCommand("aimend"))
        mFieldPosition.y -= kAimDrop;
    // The casts cut off the fraction, so the printed position can differ slightly from the one
    // used for the move.
    ConsolePrintf("TargetPos: %d %d %d", static_cast<int32_t>(mFieldPosition.x),
                  static_cast<int32_t>(mFieldPosition.y), static_cast<int32_t>(mFieldPosition.z));
    ObjectList<GameObject> houses;
    script::GetObjectsByName(houses, "field_house");
    if (GameObject* first = houses.GetAt(0))
        first->SetTraceAccuracy0();
    unit.PushMoveTo(movecmd::kAbortAll, mFieldPosition, false);
}
