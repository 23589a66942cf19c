/*
 * Checks whether a unit may take a piece of equipment and, when ordered, queues the actions that
 * fetch it. The checks only read state, while the Execute methods push onto the unit's action
 * list, with kAbortAll for the first action of a fresh order and kAppend for those behind it. The
 * source commands share one implementation driven by a Rules row, the small items another driven
 * by two constructor values; flashgrenade and gloves have their own. ReturnCoupledHose links to
 * both styles: its result tells the caller whether the list already holds work that must be
 * appended to.
 */
#include "game/commands/EquipmentFetchCommands.h"

#include "game/commands/ECommandSet.h"
#include "game/commands/MovementCommands.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/objects/CommandBarHooks.h"
#include "game/objects/EGenericObject.h"
#include "game/world/EActor.h"

namespace fetchcmd
{

// Insert modes of the action list.
constexpr int32_t kAppend = 0;
constexpr int32_t kAbortAll = 4;

// Equipment values.
constexpr int32_t kChainsaw = 4;
// Each equipment value is a single bit, but the checks in these commands compare the whole value
// with == or !=, not with a mask.
constexpr int32_t kExtinguisher = 1;
constexpr int32_t kShears = 2;
constexpr int32_t kJumppad = 8;
constexpr int32_t kFireHose = 256;
constexpr int32_t kRoadBlock = 16;
constexpr int32_t kFlashgrenade = 32;
constexpr int32_t kGloves = 0x200000;
constexpr int32_t kBarrierTape = 0x1000000;
constexpr int32_t kHandcuffs = 0x800000;
constexpr int32_t kMegaphone = 0x4000;
constexpr int32_t kSignalPaddle = 4096;

// Where a unit stands to take something from the source.
constexpr int32_t kPointTake = 1;

bool PicksAnObject()
{
    // The hook may be unset, so it is tested before the call; an unset hook counts as nothing
    // picked.
    const CommandBarHooks& bar = GetCommandBarHooks();
    return bar.pickedObject && bar.pickedObject() != nullptr;
}

// Whether the object under the cursor keeps a fetch from the source: the
// player points at something else. The bar picks the source itself when
// the player aims at it, and a selected unit when a button gives the order
// over the command box; neither stands in the way.
bool PicksAnotherObjectThan(int32_t sourceId)
{
    const CommandBarHooks& bar = GetCommandBarHooks();
    const EGenericObject* picked = bar.pickedObject ? bar.pickedObject() : nullptr;
    // With source 12: picking 12 itself gives false, picking an unselected object 30 gives true,
    // and picking 30 while it is selected gives false.
    return picked != nullptr && picked->GetId() != sourceId && !picked->IsSelected();
}

int32_t MissionCounter(const char* name)
{
    const EMission* mission = RunningMission();
    // Without a running mission the counter reads 0, which makes the source commands refuse the
    // actor.
    return mission != nullptr ? mission->GetCounter(name) : 0;
}

// The person's hands are free: nobody carried or led, nothing pulled.
bool HandsFree(const PersonObject& person)
{
    // The person must be valid, because the generic object is used without a null test; the
    // callers check IsValid() first. An id of -1 means nothing is pulled.
    return !person.IsCarryingPerson() && !person.IsLeadingPerson() &&
           person.GetGenericObject()->mPulledObjectId == -1;
}

bool HasLaidHose(const GameObject& unit)
{
    // Hose ids are positive, so 0 and negative ids both count as no hose.
    return unit.GetHoseId() > 0;
}

// The unit walks back along its coupled hose and takes it off the source;
// false when the hose is coupled to nothing.
bool ReturnCoupledHose(GameObject& unit, int32_t value)
{
    // Both early exits leave the action list untouched, so the caller may still start a fresh
    // order with kAbortAll.
    if (!HasLaidHose(unit))
        return false;
    const GameObject source = unit.GetHoseSource();
    if (!source.IsValid())
        return false;
    // Only the walk depends on this test; taking the hose off is appended either way.
    if (commandorders::MayTakeNewOrders(unit))
    {
        kit::Vector at;
        source.GetPosition(at);
        unit.PushMoveWithHose(kAbortAll, at);
    }
    unit.PushUseEquipment(kAppend, &source, value, 1.0f);
    // True means the return is already queued. The caller must go on with kAppend, since clearing
    // the list would drop the uncoupling.
    return true;
}

} // namespace fetchcmd

// ---- Source commands

ECommandFetchFromSource::ECommandFetchFromSource(const char* name, const Rules& rules)
    : ECommand(FindCommandSettings(name)), mRules(rules)
{
}

bool ECommandFetchFromSource::CheckActorImpl(GameObject& unit)
{
    const PersonObject person(unit);
    if (!person.IsValid() || person.GetEquipment() == mRules.mEquipment || !fetchcmd::HandsFree(person))
        return false;
    // At least one source must be counted in the mission; this looks at the number only, and the
    // concrete source is judged in CheckTargetImpl.
    if (fetchcmd::MissionCounter(mRules.mCounter) <= 0)
        return false;
    // Reads as "if the rule is set, no hose may be laid"; without the rule a laid hose is accepted
    // and ExecuteImpl deals with it.
    return !mRules.mWithoutHose || !fetchcmd::HasLaidHose(unit);
}

bool ECommandFetchFromSource::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    if (mRules.mNoPickedObject && fetchcmd::PicksAnotherObjectThan(target.GetId()))
        return false;
    const PersonObject person(unit);
    if (!person.IsValid() || person.GetEquipment() == mRules.mEquipment)
        return false;
    // Any kind of object can be a source as long as it carries the flags in the inherited
    // mEquipmentSource.
    const GameObject source(target);
    if (!source.IsValid() || !source.HasFlags(mEquipmentSource))
        return false;
    if (mRules.mRefusesDestroyed)
    {
        // A target that is no vehicle passes this rule, since only a valid vehicle can be refused
        // as destroyed.
        const VehicleObject vehicle(target);
        if (vehicle.IsValid() && vehicle.IsDestroyed() != 0)
            return false;
    }
    // A vehicle id of -1 means the person is on foot; anyone else is refused.
    if (!fetchcmd::HandsFree(person) || person.GetVehicleId() != -1)
        return false;
    return !mRules.mWithoutHose || !fetchcmd::HasLaidHose(unit);
}

void ECommandFetchFromSource::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    const GameObject source(target);
    kit::Vector at;
    // The standing point is worked out once, before anything is queued, and both branches below
    // walk to it.
    target.GetCommandTargetPosition(at, &unit, fetchcmd::kPointTake);
    // The order of the two conditions matters: ReturnCoupledHose queues actions, so it must not
    // run for a direct command.
    if (!mRules.mDirect && fetchcmd::ReturnCoupledHose(unit, childId))
    {
        // the hose is off: gloves on, then to the source on foot
        unit.PushGetEquipment(fetchcmd::kAppend, nullptr, fetchcmd::kGloves);
        unit.GetGenericObject()->GoToGroundPoint(fetchcmd::kAppend, at, false);
    }
    else
    {
        unit.PushMoveTo(fetchcmd::kAbortAll, at, true);
    }
    // Both branches end with the walk to the source queued, so turning and taking are appended and
    // run after arrival.
    unit.PushTurnTo(fetchcmd::kAppend, &source, 0.0f);
    unit.PushGetEquipment(fetchcmd::kAppend, &source, mRules.mEquipment);
}

// The row is filled by position: equipment, counter, mWithoutHose, mNoPickedObject,
// mRefusesDestroyed, mDirect. Reordering the bools in Rules would still compile but change the
// meaning of each row. Here a laid hose is allowed, and another picked object blocks the fetch.
ECommandGetChainsaw::ECommandGetChainsaw()
    : ECommandFetchFromSource("GetChainsaw",
                              {fetchcmd::kChainsaw, "nb Objects with chainsaw", false, true, false, false})
{
}

ECommandGetExtinguisher::ECommandGetExtinguisher()
    : ECommandFetchFromSource("GetExtinguisher", {fetchcmd::kExtinguisher, "nb Objects with fireextinguisher",
                                                  false, true, false, false})
{
}

ECommandGetShears::ECommandGetShears()
    : ECommandFetchFromSource("GetShears",
                              {fetchcmd::kShears, "nb Objects with shears", false, true, false, false})
{
}

ECommandGetJumppad::ECommandGetJumppad()
    : ECommandFetchFromSource("GetJumppad",
                              {fetchcmd::kJumppad, "nb Objects with jumppad", false, true, false, false})
{
}

// Refuses a unit with a laid hose in both checks, so going straight to the source leaves no
// coupled hose behind.
ECommandGetFirehose::ECommandGetFirehose()
    : ECommandFetchFromSource("GetFirehose",
                              {fetchcmd::kFireHose, "nb Objects with hose", true, true, false, true})
{
}

// The one row that refuses destroyed vehicles and the one that ignores what the command bar has
// picked.
ECommandGetRoadBlock::ECommandGetRoadBlock()
    : ECommandFetchFromSource("GetRoadBlock",
                              {fetchcmd::kRoadBlock, "nb Objects with roadblock", true, false, true, true})
{
}

// ---- GetFlashgrenade

ECommandGetFlashgrenade::ECommandGetFlashgrenade() : ECommand(FindCommandSettings("GetFlashgrenade")) {}

bool ECommandGetFlashgrenade::CheckActorImpl(GameObject& unit)
{
    const PersonObject person(unit);
    return person.IsValid() && person.GetEquipment() != fetchcmd::kFlashgrenade &&
           fetchcmd::HandsFree(person) && !fetchcmd::HasLaidHose(unit);
}

bool ECommandGetFlashgrenade::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid())
        return false;
    // an order without a target is for the unit itself
    if (target.IsValid() && target.GetId() != unit.GetId())
        return false;
    const PersonObject person(unit);
    // Looks at leading, vehicle and equipment; carrying, pulling and a laid hose are tested in
    // CheckActorImpl.
    return person.IsValid() && !person.IsLeadingPerson() && person.GetVehicleId() == -1 &&
           person.GetEquipment() != fetchcmd::kFlashgrenade;
}

void ECommandGetFlashgrenade::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    if (commandorders::MayTakeNewOrders(unit))
        unit.PushGetEquipment(fetchcmd::kAbortAll, nullptr, fetchcmd::kFlashgrenade);
}

// ---- GetGloves

ECommandGetGloves::ECommandGetGloves() : ECommand(FindCommandSettings("GetGloves")) {}

bool ECommandGetGloves::CheckActor(EGenericObject* unit)
{
    const PersonObject person(GameObject{unit});
    // A laid hose is no reason to refuse here, because Execute first walks it back.
    return person.IsValid() && person.GetEquipment() != fetchcmd::kGloves && fetchcmd::HandsFree(person);
}

bool ECommandGetGloves::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    // Stricter than PicksAnotherObjectThan: any picked object refuses the order, even a selected
    // unit or the target itself.
    if (unit == nullptr || target == nullptr || target->GetId() != unit->GetId() || fetchcmd::PicksAnObject())
        return false;
    const PersonObject person(GameObject{unit});
    // CheckActor comes first so that the vehicle id is read only from a valid person.
    return CheckActor(unit) && person.GetVehicleId() == -1;
}

void ECommandGetGloves::Execute(EGenericObject* unit, EActor* /*target*/, int32_t childId)
{
    GameObject handle(unit);
    if (fetchcmd::ReturnCoupledHose(handle, childId))
    {
        // Appended behind the way back, so the gloves go on once the hose is off.
        handle.PushGetEquipment(fetchcmd::kAppend, nullptr, fetchcmd::kGloves);
        return;
    }
    if (commandorders::MayTakeNewOrders(handle))
        handle.PushGetEquipment(fetchcmd::kAbortAll, nullptr, fetchcmd::kGloves);
}

// ---- The small items

ECommandFetchSmallItem::ECommandFetchSmallItem(const char* name, int32_t equipment, bool withoutHose)
    : ECommand(FindCommandSettings(name)), mEquipment(equipment), mWithoutHose(withoutHose)
{
}

bool ECommandFetchSmallItem::CheckActor(EGenericObject* unit)
{
    const PersonObject person(GameObject{unit});
    if (!person.IsValid() || person.GetEquipment() == mEquipment || !fetchcmd::HandsFree(person))
        return false;
    // The hose matters only for items built with withoutHose set.
    return !mWithoutHose || !fetchcmd::HasLaidHose(person);
}

bool ECommandFetchSmallItem::CheckTarget(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    // Repeats the actor check, and its short circuit keeps GetVehicleId() from being asked of an
    // invalid person.
    return CheckActor(unit) && PersonObject(GameObject{unit}).GetVehicleId() == -1;
}

void ECommandFetchSmallItem::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    GameObject handle(unit);
    // A unit that cannot take a new order keeps its current actions; otherwise this one action
    // replaces them.
    if (commandorders::MayTakeNewOrders(handle))
        handle.PushGetEquipment(fetchcmd::kAbortAll, nullptr, mEquipment);
}

ECommandGetHandcuffs::ECommandGetHandcuffs()
    : ECommandFetchSmallItem("GetHandcuffs", fetchcmd::kHandcuffs, true)
{
}

ECommandGetBarrierTape::ECommandGetBarrierTape()
    : ECommandFetchSmallItem("GetBarrierTape", fetchcmd::kBarrierTape, true)
{
}

ECommandGetMegaphone::ECommandGetMegaphone()
    : ECommandFetchSmallItem("GetMegaphone", fetchcmd::kMegaphone, true)
{
}

// The one small item that may be taken with a laid hose; Execute leaves that hose as it is.
ECommandGetRedirectSign::ECommandGetRedirectSign()
    : ECommandFetchSmallItem("GetRedirectSign", fetchcmd::kSignalPaddle, false)
{
}
