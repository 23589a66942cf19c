/*
 * Decides whether a unit may carry out a lift, crane, rope or let-down order and turns an accepted
 * order into queued actions. A target check runs first; the crane and engineer commands keep its
 * results in their own fields, and the execution reads those without testing them again. An order
 * opens by clearing or replacing the unit's queue, and its remaining steps are appended in the
 * order in which they must run. The halves of a two-click order share no field: the link between
 * them is the disabled state of the first command on the unit, which the second one reads.
 */
#include "game/commands/RopeAndCraneCommands.h"

#include "game/actions/EActionFlyTo.h"
#include "game/actions/EActionLetDownOnRope.h"
#include "game/actions/EActionLetDownPolice.h"
#include "game/actions/EActionPush.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/ScriptAvailability.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVFHelicopter.h"
#include "game/vehicles/EVFTwinRopeHelicopter.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/SceneGrid.h"

namespace
{

constexpr int32_t kFunctionTechnicalHelicopter = 102;
constexpr int32_t kFunctionSpecialUnitHelicopter = 301;
constexpr int32_t kEquipmentHose = 256;
constexpr int32_t kEquipmentGloves = 0x200000;
constexpr int32_t kLifeStateDead = 3;
constexpr int32_t kRoleAnimal = 5;
// The object flags are unsigned because this one is bit 31, which a signed 32-bit constant could
// not hold as a positive value.
constexpr uint32_t kObjectHeld = 0x80000000u;
constexpr uint32_t kObjectReserved = 0x40000000u;
constexpr uint32_t kObjectRecoverable = 0x800u;
// A paramedic lifts a person whose health is at least this share of its
// maximum.
constexpr float kParamedicHealthShare = 0.75f;
// A vehicle with at most this share of its energy left is a wreck.
constexpr float kWreckEnergyShare = 0.1f;
// Command target kinds.
constexpr int32_t kKindHoseCoupling = 6;
constexpr int32_t kKindDiverToPerson = 25;
constexpr int32_t kKindLiftPerson = 36;
// The carried person's standing test: the route finder's query flags and
// margin.
constexpr int32_t kStandQueryFlags = 0x10000;
constexpr int32_t kStandMargin = 30;
// Insert modes.
constexpr int32_t kAppend = 0;
// Meant for the first push of an order only. A later step pushed with this mode would throw away
// the steps queued before it.
constexpr int32_t kReplaceAll = 4;

// Reads the point anew on each call. Without a game it yields the origin, which callers cannot
// tell from a real point.
kit::Vector CommandPosition()
{
    const QOR::Game* game = QOR::Game::GetInstance();
    return game != nullptr ? game->GetCommandPosition() : kit::Vector(0.0f, 0.0f, 0.0f, 1.0f);
}

// The point lies in a water area of the map, its height inside the area's
// box.
bool IsInWaterArea(const kit::Vector& point)
{
    // The final false keeps the height in the test. Without a scene no point counts as water, so
    // the water refusals of the crane and rope commands do not apply then.
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && scene->GetGrid().IsInWater(point.x, point.y, point.z, false);
}

// Judged by the unit's command set, not by its role: whoever has "Dive" follows the diver's rules
// in visibility, target check and execution of "Lift".
bool IsDiver(const GameObject& unit)
{
    return unit.HasCommand("Dive");
}

// The function's persons: the first passenger in seat order and the first
// transported person; null when none.
EPerson* FirstPassenger(const EVehicle& vehicle)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    // Seats with an id of 0 or below are empty and skipped: for ids -1, 0, 57, 12 the result is
    // person 57. The search ends at the first used seat, even if the scene finds no person for
    // that id.
    for (int32_t id : vehicle.mSeats)
        if (id > 0)
            return scene->GetPerson(id);
    return nullptr;
}

EPerson* FirstTransported(const EVehicle& vehicle)
{
    const EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return nullptr;
    // Same rule as for the seats: the first id above 0 decides, and later places are not tried.
    for (int32_t id : vehicle.mTransportPlaces)
        if (id > 0)
            return scene->GetPerson(id);
    return nullptr;
}

// The helicopter's function when the vehicle's type is the given one.
EVFHelicopter* HelicopterOfType(EGenericObject* unit, int32_t type)
{
    // A non-null result also proves that the unit is a vehicle. Callers rely on this when they use
    // EActor::AsVehicle(unit) without a null test of their own.
    EVehicle* vehicle = EActor::AsVehicle(unit);
    if (vehicle == nullptr || vehicle->GetFunctionType() != type)
        return nullptr;
    return dynamic_cast<EVFHelicopter*>(vehicle->GetEquipment());
}

// The technical rescue helicopter has someone to let down: a person on its
// stretcher or exactly one transported person.
bool HasRopeCandidate(EGenericObject* unit)
{
    const EVFHelicopter* helicopter = HelicopterOfType(unit, kFunctionTechnicalHelicopter);
    // The null test has to stay in front, since it is what makes the AsVehicle call behind it
    // valid. With nobody on the stretcher and two transported persons the answer is false.
    return helicopter != nullptr &&
           (helicopter->HasRopePerson() || EActor::AsVehicle(unit)->GetNumTransported() == 1);
}

// Reads back the lock that the first click of a two-click order sets through
// DisableCommandsExcept. The second commands use it to tell that their first half has been given.
bool IsCommandDisabled(const EGenericObject& unit, const char* name)
{
    return unit.IsCommandEnabled(BLString(name)) == 0;
}

} // namespace

// ---- Shared steps

HoseReturn QueueHoseReturn(GameObject& unit, int32_t value, float duration)
{
    // A hose id of 0 or below means that no line is held. A line whose source is no longer valid
    // also ends as kNone, so the caller goes on as if there were no hose.
    if (unit.GetHoseId() <= 0)
        return HoseReturn::kNone;
    GameObject source = unit.GetHoseSource();
    if (!source.IsValid())
        return HoseReturn::kNone;
    kit::Vector goal;
    VehicleObject vehicle(source);
    if (vehicle.IsValid())
    {
        // Fails before anything is pushed, so that the unit never sets off with a hose it could
        // not hand back.
        if (!vehicle.GetConnectorPositionForHose(&unit, goal))
            return HoseReturn::kNoConnector;
    }
    else
    {
        goal = source.GetGenericObject()->GetCommandTargetPosition(unit.GetGenericObject(), kKindHoseCoupling,
                                                                   nullptr);
    }
    // The walk must precede the hand-back. Both are appended, so steps the caller has already
    // queued run before them.
    unit.PushMoveWithHose(kAppend, goal);
    unit.PushUseEquipment(kAppend, &source, value, duration);
    return HoseReturn::kQueued;
}

void QueueWalkToObject(GameObject& unit, const GameObject& target, int32_t kind, bool detachHose)
{
    EGenericObject* object = unit.GetGenericObject();
    if (!unit.IsValid() || object == nullptr)
        return;
    // Saved before the id is cleared; otherwise the line could not be restored after the push.
    const int32_t hoseId = object->GetFirehoseId();
    if (detachHose)
        object->SetFirehoseId(0);
    // The push has to stay between the two SetFirehoseId calls, because the hose id is 0 only for
    // that moment. The id is back before the function returns, so the unit still holds its line
    // until a queued hand-back runs.
    unit.PushMoveToObject(kAppend, &target, kind);
    if (detachHose)
        object->SetFirehoseId(hoseId);
}

bool CarriedPersonCanStand(const PersonObject& unit)
{
    if (!unit.IsCarryingPerson())
        return true;
    PersonObject carried = unit.GetCarriedPerson();
    EPerson* person = carried.GetPerson();
    // A unit that reports a carried person who cannot be resolved fails the test, unlike a unit
    // that carries nobody.
    if (!carried.IsValid() || person == nullptr)
        return false;
    // Compares house pointers, so two nulls match: a person outside with no open house under him
    // passes. One recorded in a house but placed outside it, or over a different one, is refused.
    if (EGenericObject::FindOpenHouseAt(person->GetPosition(), false) != person->GetHouse())
        return false;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a route finder the collision test is left out and the person counts as able to
    // stand.
    return finder == nullptr || !finder->HasCollision(person, person->GetPosition(), person->GetRotation(),
                                                      kStandQueryFlags, kStandMargin);
}

// ---- "Lift"

ECommandLift::ECommandLift() : ECommand(FindCommandSettings("Lift")) {}

// Looks at the whole scene, not at a target: divers depend on drowning persons, everyone else on
// injured ones. This matches the split between the two in CheckTargetImpl.
bool ECommandLift::CheckGroupVisibilityImpl(GameObject& unit)
{
    PersonObject person(unit);
    if (!person.IsValid())
        return false;
    return IsDiver(person) ? script::HasDrowningPersons() : script::HasInjuredPersons();
}

// A chain of refusals that stores nothing; ExecuteImpl reads the state of both persons again. The
// validity tests must stay ahead of the tests that read person or victim.
bool ECommandLift::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    PersonObject person(unit);
    // An mPulledObjectId of -1 means that nothing is being pulled. A person who leads someone or
    // pulls something cannot lift.
    if (!person.IsValid() || person.IsLeadingPerson() || person.GetGenericObject()->mPulledObjectId != -1)
        return false;
    PersonObject victim(target);
    // Life states of 0 and below are refused. The dead have state 3 and pass, so they can be
    // lifted as well.
    if (!victim.IsValid() || victim.GetLifeState() <= 0 || victim.IsCarried() ||
        victim.GetRoleType() == kRoleAnimal || victim.IsRescueDog())
        return false;

    // in a basket: only persons in the house it is docked at; on foot: only
    // persons outside, in his own house, or behind a narrow entrance
    const int32_t victimHouse = victim.GetCurrentHouseId();
    // Any vehicle counts here, and the ladder target id then settles the matter. From a basket
    // docked at house 12, a person in house 14 or outside (-1) is refused. On foot outside, a
    // person in house 12 is accepted only if the entrance is narrow.
    if (person.GetVehicleId() != -1)
    {
        if (victimHouse != person.GetLadderTargetId())
            return false;
    }
    else if (victimHouse != -1 && victimHouse != person.GetCurrentHouseId() &&
             !victim.HasNarrowHouseEntrance())
    {
        return false;
    }

    // The two answers must agree: a diver takes only drowning persons, and nobody else takes a
    // drowning one.
    if (IsDiver(person) != victim.IsDrowning())
        return false;
    if (person.IsParamedic())
    {
        // examined by a doctor (a mark that stays when he walks on)
        if (victim.GetStateByteD() == 0 || victim.IsContaminated())
            return false;
        // With a maximum of 200 the limit is 150, so a person at 149 is refused and one at 150 is
        // accepted. The dead are exempt, and units other than paramedics have no health limit.
        if (victim.GetLifeState() != kLifeStateDead &&
            victim.GetLife() < kParamedicHealthShare * victim.GetMaxLife())
            return false;
    }
    if (victim.HasFlags(kObjectHeld | kObjectReserved))
        return false;
    // A unit that already carries someone may take another order only if the first person can be
    // set down on the spot, because for non-divers ExecuteImpl queues that unloading.
    return CarriedPersonCanStand(person);
}

void ECommandLift::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    PersonObject person(unit);
    PersonObject victim(target);
    if (!person.IsValid() || !victim.IsValid())
        return;
    // Empties the queue once the handles are known to be valid, which is why each step below is
    // appended. An invalid person or victim leaves the old queue as it was.
    person.ClearActions();

    bool hoseReturned = false;
    if (person.HasEquipment() && person.GetEquipment() == kEquipmentHose)
    {
        const HoseReturn hose = QueueHoseReturn(person, childId, 10.0f);
        // The old queue is already cleared at this point, so the unit is left without a new order.
        if (hose == HoseReturn::kNoConnector)
            return;
        // The hand-back is only queued, so the unit still holds the line while the rest is being
        // planned. The flag tells QueueWalkToObject to plan the later walk as if the hose were
        // gone.
        hoseReturned = hose == HoseReturn::kQueued;
    }
    // Queued behind the hose return, so that the line is handed back before the gloves are
    // fetched. Units without "GetGloves" go straight on.
    if (person.HasCommand("GetGloves") && person.GetEquipment() != kEquipmentGloves)
        person.PushGetEquipment(kAppend, nullptr, kEquipmentGloves);

    // Divers use their own approach kind and skip the unloading and house steps.
    if (IsDiver(person))
    {
        person.PushMoveToObject(kAppend, &victim, kKindDiverToPerson);
    }
    else
    {
        // Comes before the walk to the victim, since CarriedPersonCanStand judged the carried
        // person at his present place and not at the victim's.
        if (person.IsCarryingPerson())
            person.PushUnloadPerson(kAppend);
        const int32_t dockedId = person.GetLadderTargetId();
        // From a docked basket the unit has to enter the house before it can walk to someone
        // inside. The test against -1 keeps an undocked unit and a victim outside, both -1, from
        // counting as the same house.
        if (person.GetVehicleId() != -1 && dockedId != -1 && victim.GetCurrentHouseId() == dockedId)
            person.PushEnterHouse(kAppend, dockedId);
        QueueWalkToObject(person, victim, kKindLiftPerson, hoseReturned);
    }
    // Appended behind the approach, so the unit faces the victim where it ends up and not from
    // where it started.
    person.PushTurnTo(kAppend, &victim, 0.0f);
    person.PushLiftPerson(kAppend, &victim);
}

// ---- "LiftWithCrane"

ECommandLiftWithCrane::ECommandLiftWithCrane() : ECommand(FindCommandSettings("LiftWithCrane")) {}

// The exact opposite of the "DropWithCrane" test on contained objects, so a vehicle is offered one
// of the two and never both at once.
bool ECommandLiftWithCrane::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && !vehicle.HasContainedObjects();
}

bool ECommandLiftWithCrane::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // Reset on each check, because the command object keeps its fields between orders and a false
    // left from an earlier target would skip the drive.
    mRelocate = true;
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;

    bool wreck = false;
    VehicleObject targetVehicle(target);
    if (targetVehicle.IsValid())
    {
        // With a maximum of 500 the limit is 50, so an energy of 40 makes a wreck, provided that
        // the vehicle is not reported as defect.
        wreck = targetVehicle.GetEnergy() <= kWreckEnergyShare * targetVehicle.GetMaxEnergy() &&
                targetVehicle.IsDefect() == 0;
        // A destroyed vehicle is a wreck whatever its energy. Other vehicles are refused unless
        // their lights are off, and those still need the flag or the name tested further down.
        if (targetVehicle.IsDestroyed() != 0)
            wreck = true;
        else if (!wreck && targetVehicle.IsLightsOff() == 0)
            return false;
    }

    GameObject object(target);
    if (!object.IsValid() || object.IsBurning() || unit.HasContainedObjects())
        return false;
    // One of the three is enough: the recoverable flag, the signal's name or being a wreck.
    // Objects that are not vehicles have only the first two ways in.
    if (!object.HasFlags(kObjectRecoverable) && !object.HasName("fgrr_signal") && !wreck)
        return false;

    VehicleObject crane(unit);
    if (!crane.IsValid())
        return false;
    // In reach from where the crane stands: nothing has to be packed up, and mCranePosition keeps
    // its old value, which ExecuteImpl does not read in this case.
    if (crane.CanCraneReachTop(&object))
    {
        mRelocate = false;
        return true;
    }
    // Out of reach, the result depends on whether a lifting position is found. That position is
    // written to mCranePosition for the execution.
    if (crane.IsCraneReady() != 0)
        return crane.GetCraneLiftPosition(&object, mCranePosition);
    return false;
}

void ECommandLiftWithCrane::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject object(target);
    if (!mRelocate)
    {
        unit.PushLiftWithCrane(kReplaceAll, &object);
        return;
    }
    // The crane is packed up before it drives, and the lift comes last, when it stands at the
    // position found by the check. This first push also replaces the old queue.
    unit.PushDeinstall(kReplaceAll);
    unit.PushMoveTo(kAppend, mCranePosition, false);
    unit.PushLiftWithCrane(kAppend, &object);
}

// ---- "DropWithCrane"

ECommandDropWithCrane::ECommandDropWithCrane() : ECommand(FindCommandSettings("DropWithCrane")) {}

bool ECommandDropWithCrane::CheckGroupVisibilityImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.HasContainedObjects();
}

// The target is ignored: whatever was clicked, the clicked point alone decides. It is stored even
// if the check then fails.
bool ECommandDropWithCrane::CheckTargetImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (!unit.IsValid() || !unit.HasContainedObjects())
        return false;
    mDropPoint = CommandPosition();
    VehicleObject crane(unit);
    // The crane must reach the point and the point must not lie in a water area.
    return crane.IsValid() && crane.CanCraneDropAt(mDropPoint) && !IsInWaterArea(mDropPoint);
}

void ECommandDropWithCrane::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushDropWithCrane(kReplaceAll, mDropPoint);
}

// ---- "LiftWithRope"

ECommandLiftWithRope::ECommandLiftWithRope() : ECommand(FindCommandSettings("LiftWithRope")) {}

// Someone already on the rope or in a transport place rules the order out. CheckTargetImpl repeats
// only the rope test.
bool ECommandLiftWithRope::CheckActorImpl(GameObject& unit)
{
    VehicleObject vehicle(unit);
    return vehicle.IsValid() && vehicle.HasRopeLoad() == 0 && vehicle.GetNumTransported() == 0;
}

bool ECommandLiftWithRope::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    PersonObject victim(target);
    // Persons in a water area are refused unless they are dead. An invalid victim passes by here
    // and is caught by the final test.
    if (victim.IsValid() && victim.GetLifeState() != kLifeStateDead)
    {
        kit::Vector at;
        if (IsInWaterArea(victim.GetPosition(at)))
            return false;
    }
    VehicleObject helicopter(unit);
    if (!helicopter.IsValid() || helicopter.HasRopeLoad() != 0)
        return false;
    // Asks for a person in the open, which a house id of -1 stands for. Unlike "Lift" there is no
    // exception for a narrow entrance.
    return victim.IsValid() && victim.GetLifeState() > 0 && !victim.IsCarried() && !victim.IsDrowning() &&
           victim.GetCurrentHouseId() == -1 && victim.GetRoleType() != kRoleAnimal && !victim.IsRescueDog();
}

void ECommandLiftWithRope::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    GameObject victim(target);
    if (!unit.IsValid() || !victim.IsValid())
        return;
    kit::Vector hover;
    victim.GetPosition(hover);
    kit::Vector facing;
    victim.GetDirectionVector(facing);

    // the rope hangs under the helicopter's rope point: that point comes
    // over the person, the helicopter turned towards his facing
    EVehicle* vehicle = EActor::AsVehicle(unit.GetGenericObject());
    // Stays null for other function types and other equipment; the helicopter then flies to the
    // person's own position without a correction.
    const auto* rope = vehicle != nullptr && vehicle->GetFunctionType() == kFunctionTechnicalHelicopter
                           ? dynamic_cast<const EVFTwinRopeHelicopter*>(vehicle->GetEquipment())
                           : nullptr;
    if (rope != nullptr)
    {
        // Looking from the origin along the facing gives a pure rotation, which turns the rope
        // offset into world axes. Subtracting it puts the rope point over the person: for a person
        // at (100, 200, 0) and a turned offset of (10, 0, -5) the hover point is (90, 200, 5).
        const kit::Matrix3 turn = kit::MatrixLookAt(kit::Vector(0.0f, 0.0f, 0.0f), facing);
        const kit::Vector offset = turn * rope->mRope1Offset;
        hover = kit::Vector(hover.x - offset.x, hover.y - offset.y, hover.z - offset.z, 1.0f);
    }
    unit.PushFlyTo(kReplaceAll, hover, 0, -1.0f);
    // The turn aims at a point 100 units ahead of the person, not at the person, so that the
    // helicopter ends up facing his way. From a placed position of (50, 20, 0) and a facing of (1,
    // 0, 0) the aim is (150, 20, 0).
    const kit::Vector& placed = victim.GetGenericObject()->mPlacedPosition;
    unit.PushTurnTo(kAppend,
                    kit::Vector(placed.x + 100.0f * facing.x, placed.y + 100.0f * facing.y,
                                placed.z + 100.0f * facing.z, 1.0f),
                    3.0f);
    unit.PushLiftWithRope(kAppend, &victim);
}

// ---- "LetDownEngineer"

ECommandLetDownEngineer::ECommandLetDownEngineer() : ECommand(FindCommandSettings("LetDownEngineer")) {}

// The helicopter must be in the air with a repairer on board. CheckTargetImpl tests both again
// before it accepts a point.
bool ECommandLetDownEngineer::CheckActorImpl(GameObject& unit)
{
    VehicleObject helicopter(unit);
    return helicopter.IsValid() && helicopter.IsLanded() == 0 && helicopter.HasRepairer();
}

bool ECommandLetDownEngineer::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    VehicleObject helicopter(unit);
    // A click without a target is allowed, as the engineer may be let down on bare ground. Only
    // the helicopter itself is ruled out.
    if (!unit.IsValid() || (target.IsValid() && target.GetId() == unit.GetId()))
        return false;
    if (!helicopter.IsValid() || helicopter.IsLanded() != 0 || !helicopter.HasRepairer())
        return false;
    mLetDownPoint = CommandPosition();
    GameObject surface(target);
    // A null surface stands for a click that hit no object.
    return helicopter.CanLetDownEngineer(surface.IsValid() ? &surface : nullptr, mLetDownPoint);
}

void ECommandLetDownEngineer::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    unit.PushFlyTo(kReplaceAll, mLetDownPoint, 0, -1.0f);
    // Carries no point of its own, so the flight to mLetDownPoint has to be queued in front of it.
    unit.PushLetDownEngineer(kAppend);
}

// ---- "LetDownOnRope" and "PickLetDownOnRopePosition"

ECommandLetDownOnRope::ECommandLetDownOnRope() : ECommand(FindCommandSettings("LetDownOnRope")) {}

// Group visibility is refused for every unit; CheckActor decides whether a helicopter qualifies.
bool ECommandLetDownOnRope::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

bool ECommandLetDownOnRope::CheckActor(EGenericObject* unit)
{
    return HasRopeCandidate(unit);
}

bool ECommandLetDownOnRope::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    // The first click has to hit the helicopter itself. The load is not tested here, but the
    // second command tests it again.
    return unit != nullptr && target != nullptr && target->GetId() == unit->GetId();
}

void ECommandLetDownOnRope::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    // Queues no action. The lock covers "LetDownOnRope" itself too, and that is the sign by which
    // the second command recognises that it is its turn.
    if (unit != nullptr)
        unit->DisableCommandsExcept(BLString("PickLetDownOnRopePosition"));
}

ECommandPickLetDownOnRopePosition::ECommandPickLetDownOnRopePosition()
    : ECommand(FindCommandSettings("PickLetDownOnRopePosition"))
{
}

bool ECommandPickLetDownOnRopePosition::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

bool ECommandPickLetDownOnRopePosition::CheckActor(EGenericObject* unit)
{
    // Holds only between the two clicks, while the first command is locked and there is still
    // someone to let down.
    return unit != nullptr && IsCommandDisabled(*unit, "LetDownOnRope") && HasRopeCandidate(unit);
}

bool ECommandPickLetDownOnRopePosition::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (unit == nullptr || !IsCommandDisabled(*unit, "LetDownOnRope"))
        return false;
    EGenericObject* surface = EActor::AsGenericObject(target);
    // A null target is a click on bare ground and goes on with a null surface. A target that
    // exists but is no generic object is refused.
    if (target != nullptr && surface == nullptr)
        return false;
    if (!HasRopeCandidate(unit))
        return false;
    // Cannot be null here, because HasRopeCandidate has just found the same helicopter.
    EVFHelicopter* helicopter = HelicopterOfType(unit, kFunctionTechnicalHelicopter);
    const kit::Vector point = CommandPosition();
    // The person on the stretcher goes first, and the clicked object plays no part for him.
    // Otherwise exactly one person is transported, so the first one found is the right one.
    if (helicopter->HasRopePerson())
        return helicopter->CanLetDownRopePersonAt(nullptr, point);
    return helicopter->CanPlaceAt(surface, FirstTransported(*EActor::AsVehicle(unit)), point);
}

void ECommandPickLetDownOnRopePosition::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    // Lifts the lock before the test for the helicopter itself, so that a click on it calls the
    // order off: the commands return and nothing is queued.
    unit->UpdateCommandStates(false);
    if (target == unit)
        return;
    const kit::Vector point = CommandPosition();
    // Flies at the present height and leaves the descent to the rope action. From a height of 300
    // with a point of (40, 60, 5), the flight goes to (40, 60, 300) and the rope down to (40, 60,
    // 5).
    unit->PushAction<EActionFlyTo>(kReplaceAll, point.x, point.y, unit->GetPosition().z, false, -1.0f);
    unit->PushAction<EActionLetDownOnRope>(kAppend, point.x, point.y, point.z);
}

// ---- "LetDownPolice" and "PickLetDownPolicePosition"

ECommandLetDownPolice::ECommandLetDownPolice() : ECommand(FindCommandSettings("LetDownPolice")) {}

bool ECommandLetDownPolice::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

bool ECommandLetDownPolice::CheckActor(EGenericObject* unit)
{
    const EVFHelicopter* helicopter = HelicopterOfType(unit, kFunctionSpecialUnitHelicopter);
    // The helicopter must carry at least one passenger and be in the air. CheckTarget calls this
    // again, so a landing in between stops the order.
    return helicopter != nullptr && EActor::AsVehicle(unit)->GetNumPassengers() > 0 &&
           !helicopter->IsLanded();
}

bool ECommandLetDownPolice::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    return unit != nullptr && target != nullptr && target->GetId() == unit->GetId() && CheckActor(unit);
}

void ECommandLetDownPolice::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    // Locks "LetDownPolice" along with the rest, which is what the second command looks for.
    if (unit != nullptr)
        unit->DisableCommandsExcept(BLString("PickLetDownPolicePosition"));
}

ECommandPickLetDownPolicePosition::ECommandPickLetDownPolicePosition()
    : ECommand(FindCommandSettings("PickLetDownPolicePosition"))
{
}

bool ECommandPickLetDownPolicePosition::CheckGroupVisibility(EGenericObject* /*unit*/)
{
    return false;
}

bool ECommandPickLetDownPolicePosition::CheckActor(EGenericObject* unit)
{
    // The same waiting state as for the rope order, here with passengers as the load. Being in the
    // air is asked for by the first command only.
    return unit != nullptr && IsCommandDisabled(*unit, "LetDownPolice") &&
           HelicopterOfType(unit, kFunctionSpecialUnitHelicopter) != nullptr &&
           EActor::AsVehicle(unit)->GetNumPassengers() > 0;
}

bool ECommandPickLetDownPolicePosition::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    // Needs a click on bare ground: a target of any kind is refused, unlike in the rope order.
    if (unit == nullptr || !IsCommandDisabled(*unit, "LetDownPolice") || target != nullptr)
        return false;
    EVFHelicopter* helicopter = HelicopterOfType(unit, kFunctionSpecialUnitHelicopter);
    if (helicopter == nullptr)
        return false;
    EPerson* first = FirstPassenger(*EActor::AsVehicle(unit));
    // The place is tested for the first passenger only, and his result stands for the whole group.
    return first != nullptr && helicopter->CanPlaceAt(nullptr, first, CommandPosition());
}

void ECommandPickLetDownPolicePosition::Execute(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    // Comes before every other step, so the commands are given back whether or not a flight
    // follows.
    unit->UpdateCommandStates(false);
    if (target == unit)
        return;
    const kit::Vector point = CommandPosition();
    // Hands over the clicked point's own height, where the rope order keeps the helicopter's
    // present one.
    unit->PushAction<EActionFlyTo>(kReplaceAll, point.x, point.y, point.z, false, 0.0f);
    // Receives no position, so it depends on the flight queued before it to bring the helicopter
    // to the place.
    unit->PushAction<EActionLetDownPolice>(kAppend);
}
