/*
 * Decides when a person may arrest, lead off, drive away, release or gather other persons, and
 * turns an accepted order into a queue of actions on that person's unit. The checks test state
 * through handles and queue nothing; ECommandDriveAwayPerson also stores the basket case in
 * mEnterHouse, so its execution must follow a check of the same pair. An order normally begins
 * with a push that drops the old actions and appends the rest, while LeadAway empties the list
 * itself. The two catch commands are tied through the unit's command states and through the follow
 * target that each follower holds.
 */
#include "game/commands/ArrestCommands.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionList.h"
#include "game/actions/EActionUnloadPerson.h"
#include "game/commands/ECommandSet.h"
#include "game/commands/interface/GameObject.h"
#include "game/commands/interface/ObjectHandle.h"
#include "game/commands/interface/PersonObject.h"
#include "game/commands/interface/VehicleObject.h"
#include "game/controller/Game.h"
#include "game/missions/EMission.h"
#include "game/objects/EGenericObject.h"
#include "game/objects/EOpenHouse.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/world/EActorTypes.h"
#include "game/world/EFirehose.h"

#include <vector>

namespace
{

// Insert modes of the action list: append, and abort everything first.
constexpr int32_t kAppend = 0;
// Only the first push of an order may use this mode: a later one would throw away the steps queued
// just before it.
constexpr int32_t kReplace = 4;
// Walk-to kinds: to a person to arrest or lead, to a person to drive off.
constexpr int32_t kWalkToPerson = 25;
constexpr int32_t kWalkToDriveAway = 36;
// The target point of a plain object that a hose line is coupled to.
constexpr int32_t kHoseCouplingPoint = 6;
// How long taking the hose off its coupling lasts.
constexpr float kHoseReturnDuration = 10.0f;
constexpr float kTurnAtOnce = 0.0f;
// Equipment values.
constexpr int32_t kEquipmentHandcuffs = 0x800000;
// These values are compared with GetEquipment for equality, not tested as bits.
constexpr int32_t kEquipmentGloves = 0x200000;
constexpr int32_t kEquipmentMegaphone = 0x4000;
// The bits of the person's mode word that the arrest rules read: set by a
// role change of squad members and gangsters, and its exception.
constexpr int32_t kModeWordRoleChanged = 1;
constexpr int32_t kModeWordException = 4;
// The handle kind of plain objects and vehicles.
constexpr int32_t kKindObject = 1;
constexpr int32_t kKindVehicle = 4;

// Physics being enabled is what counts as frozen here; such an officer is refused by the actor
// checks of "Arrest" and "LeadAway".
bool IsFrozen(const GameObject& unit)
{
    return unit.IsPhysicsEnabled();
}

int32_t ModeWord(const PersonObject& person)
{
    // An invalid person reads as 0, so neither bit is set and the role-change test fails for him.
    return person.IsValid() ? person.GetPerson()->mAvoidanceFlags : 0;
}

// The mode word's role-change bit is set and its exception clear.
bool HasRoleChangedMode(const PersonObject& person)
{
    const int32_t word = ModeWord(person);
    // A word of 1 gives true; 0, 4 and 5 give false, since in 5 the exception bit cancels the
    // role-change bit.
    return (word & kModeWordRoleChanged) != 0 && (word & kModeWordException) == 0;
}

// A valid person who leads nobody and sits in no vehicle.
bool IsFreeOfficer(const PersonObject& officer)
{
    // Carrying somebody does not make an officer unfree; "LeadAway" deals with a carried person on
    // its own.
    return officer.IsValid() && !officer.IsLeadingPerson() && officer.GetVehicleId() == -1;
}

// The carried person can be set down where he is: inside the house he is
// recorded in, and clear of every collision volume.
bool CanStandWhereHeIs(const PersonObject& carried)
{
    EPerson* person = carried.GetPerson();
    // With nobody to set down there is nothing that could be in the way.
    if (person == nullptr)
        return true;
    // The house found at his position must match his recorded one, or he would be set down in a
    // place that his record contradicts.
    if (EGenericObject::FindOpenHouseAt(person->GetPosition(), false) != person->GetHouse())
        return false;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a route finder no collision can be tested and the place counts as clear. The mode
    // and flags are those that EActionUnloadPerson defines.
    return finder == nullptr ||
           !finder->HasCollision(person, person->GetPosition(), person->GetRotation(),
                                 EActionUnloadPerson::kBlockedMode, EActionUnloadPerson::kBlockedFlags);
}

// The person's hose line is absent or has a single segment.
bool HoldsNoLaidHose(const EGenericObject& unit)
{
    const EScene* scene = EScene::GetInstance();
    // Both 0 and -1 stand for no line: "LeadAway" writes 0 and "EnterCar" writes -1 while they
    // queue a walk, hence the test for anything not above 0.
    if (unit.GetFirehoseId() <= 0 || scene == nullptr)
        return true;
    const EFirehose* hose = scene->GetFirehose(unit.GetFirehoseId());
    return hose == nullptr || hose->GetState() == 0;
}

// What both catch commands demand of the unit.
bool CanCatch(EGenericObject* unit)
{
    EPerson* person = EActor::AsPerson(unit);
    // The megaphone must be in hand. "UncatchPerson" asks this function too, so the same demand
    // holds for ending a catch.
    if (person == nullptr || person->GetEquipment() != kEquipmentMegaphone)
        return false;
    const PersonObject officer(person);
    return !officer.IsCarryingPerson() && !officer.IsLeadingPerson() && PullsNothing(officer) &&
           HoldsNoLaidHose(*person);
}

// Compares identifiers; a null on either side is never a match. The catch commands demand a match,
// while the marker check of "ReleaseArrested" refuses one.
bool IsSelfTarget(const EGenericObject* unit, const EActor* target)
{
    return unit != nullptr && target != nullptr && target->GetId() == unit->GetId();
}

} // namespace

// Not the plain opposite of IsPersonLeadingSomebody: for a unit that is no valid person, such as a
// vehicle, both return false.
bool IsPersonLeadingNobody(const GameObject& unit)
{
    const PersonObject person(unit);
    return person.IsValid() && !person.IsLeadingPerson();
}

bool IsPersonLeadingSomebody(const GameObject& unit)
{
    const PersonObject person(unit);
    return person.IsValid() && person.IsLeadingPerson();
}

bool PullsNothing(const GameObject& unit)
{
    // An invalid unit counts as pulling nothing, so a caller that needs a real unit must test that
    // separately.
    return !unit.IsValid() || unit.GetGenericObject()->mPulledObjectId == -1;
}

// ---- Arrest

ECommandArrest::ECommandArrest() : ECommand(FindCommandSettings("Arrest")) {}

bool ECommandArrest::CheckActorImpl(GameObject& unit)
{
    // Handcuffs are not asked for here but in the target check, so an officer without them still
    // passes as actor.
    return IsFreeOfficer(PersonObject(unit)) && !IsFrozen(unit);
}

bool ECommandArrest::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPersonLeadingNobody(unit);
}

bool ECommandArrest::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject officer(unit);
    if (!IsFreeOfficer(officer) || officer.GetEquipment() != kEquipmentHandcuffs)
        return false;
    const PersonObject person(target);
    const QOR::Game* game = QOR::Game::GetInstance();
    EMission* mission = game != nullptr ? game->GetMission() : nullptr;
    // The mission is asked before life state and role, so it can permit the arrest of somebody who
    // would fail both. It cannot waive the handcuffs or the free officer, which were tested above.
    if (person.IsValid() && mission != nullptr && mission->AllowArrest(person.GetPerson()))
        return true;
    if (!person.IsValid() || person.GetLifeState() != kPersonHealthy)
        return false;
    // Without the mission's permission the role decides: a healthy gangster passes whatever his
    // mode word holds, and everybody else is refused.
    const bool gangster = person.GetRoleType() == kPersonRoleGangster;
    if (HasRoleChangedMode(person) && !gangster)
        return false;
    return gangster;
}

void ECommandArrest::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject person(target);
    unit.PushMoveToObject(kReplace, &person, kWalkToPerson);
    // The last argument is 1 for a gangster and 0 for anyone else whom the mission let through;
    // "LeadAway" and "DriveAwayPerson" pass 0 as well.
    unit.PushArrestPerson(kAppend, &person, person.GetRoleType() == kPersonRoleGangster ? 1 : 0);
}

// ---- LeadAway

ECommandLeadAway::ECommandLeadAway() : ECommand(FindCommandSettings("LeadAway")) {}

bool ECommandLeadAway::CheckActorImpl(GameObject& unit)
{
    return IsFreeOfficer(PersonObject(unit)) && !IsFrozen(unit) && PullsNothing(unit);
}

bool ECommandLeadAway::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPersonLeadingNobody(unit);
}

bool ECommandLeadAway::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    if (!unit.IsValid() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject officer(unit);
    if (!IsFreeOfficer(officer) || !PullsNothing(unit))
        return false;
    const PersonObject person(target);
    if (!person.IsValid() || person.GetLifeState() != kPersonHealthy || HasRoleChangedMode(person))
        return false;
    const int32_t role = person.GetRoleType();
    // Gangsters are left to "Arrest" and "DriveAwayPerson"; animals and squad members cannot be
    // led at all.
    if (role == kPersonRoleGangster || role == kPersonRoleAnimal || role == kPersonRoleSquad)
        return false;
    // An officer with his hands full may take on another person only if the carried one could be
    // set down on the spot.
    return !officer.IsCarryingPerson() || CanStandWhereHeIs(officer.GetCarriedPerson());
}

void ECommandLeadAway::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t childId)
{
    // Which step comes first depends on the hose, the carried person and the gloves, so the list
    // is emptied here and everything below is appended.
    unit.ClearActions();
    bool hoseReturned = false;
    if (unit.GetHoseId() > 0)
    {
        const GameObject source = unit.GetHoseSource();
        kit::Vector point;
        bool coupled = false;
        // A source of any other kind leaves coupled false: no return is queued, and the walk at
        // the end is pushed with the hose still in place.
        if (source.GetKind() == kKindObject)
        {
            source.GetCommandTargetPosition(point, &unit, kHoseCouplingPoint);
            coupled = true;
        }
        else if (source.GetKind() == kKindVehicle)
        {
            // a vehicle without a connector point for this hose: nothing more
            if (!VehicleObject(source).GetConnectorPositionForHose(&unit, point))
                return;
            coupled = true;
        }
        if (coupled)
        {
            // He first walks to the coupling with the line in hand, and only there takes it off,
            // which lasts ten seconds.
            unit.PushMoveWithHose(kAppend, point);
            unit.PushUseEquipment(kAppend, &source, childId, kHoseReturnDuration);
            hoseReturned = true;
        }
    }
    // Equipment and carrying are read now, while the order is given, not when the queued steps
    // run. So the two tests below describe the officer before any of them has happened.
    const PersonObject officer(unit);
    if (officer.GetEquipment() == kEquipmentGloves && officer.IsCarryingPerson())
        unit.PushUnloadPerson(kAppend);
    // Fetching is queued only for a unit that has the command and does not wear gloves yet; others
    // go straight to the walk.
    if (unit.HasCommand("GetGloves") && officer.GetEquipment() != kEquipmentGloves)
        unit.PushGetEquipment(kAppend, nullptr, kEquipmentGloves);
    const PersonObject person(target);
    if (hoseReturned)
    {
        // an ordinary walk: the hose is handed back before it starts
        EGenericObject* object = unit.GetGenericObject();
        // The identifier is hidden only for the one push and then put back. The return of the hose
        // is merely queued at this moment, so the officer still holds the line until that step has
        // run.
        const int32_t hoseId = object->GetFirehoseId();
        object->SetFirehoseId(0);
        unit.PushMoveToObject(kAppend, &person, kWalkToPerson);
        object->SetFirehoseId(hoseId);
    }
    else
    {
        unit.PushMoveToObject(kAppend, &person, kWalkToPerson);
    }
    unit.PushArrestPerson(kAppend, &person, 0);
}

// ---- DriveAwayPerson

ECommandDriveAwayPerson::ECommandDriveAwayPerson() : ECommand(FindCommandSettings("DriveAwayPerson")) {}

bool ECommandDriveAwayPerson::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPersonLeadingNobody(unit);
}

bool ECommandDriveAwayPerson::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    // The hands must be empty: unlike "Arrest", this command accepts no equipment.
    if (!unit.IsValid() || unit.HasEquipment() || !target.IsValid() || unit.GetId() == target.GetId())
        return false;
    const PersonObject officer(unit);
    const PersonObject person(target);
    if (!officer.IsValid() || !person.IsValid())
        return false;
    if (officer.IsLeadingPerson() || officer.IsCarryingPerson() || !PullsNothing(unit))
        return false;
    // Reset before the house rules, so that a basket case found for an earlier target does not
    // carry over to an officer on foot.
    mEnterHouse = false;
    if (person.GetRoleType() == kPersonRoleAnimal)
        return false;
    if (officer.GetVehicleId() != -1)
    {
        // only out of the raised basket, into the house it is docked at
        const int32_t house = person.GetCurrentHouseId();
        // With the ladder at house 12, a person in house 12 passes and one in house 13 does not.
        // The separate test for -1 keeps out a person outdoors even if the ladder has no target
        // and also reads -1.
        if (!officer.IsBasketRaisedAtVehicle() || house == -1 || house != officer.GetLadderTargetId())
            return false;
        mEnterHouse = true;
    }
    else
    {
        const int32_t officerHouse = officer.GetCurrentHouseId();
        const int32_t personHouse = person.GetCurrentHouseId();
        // The same house, or both outdoors, passes without a look at entrances. Otherwise each one
        // who is inside needs a narrow entrance: with the officer outdoors and the person in house
        // 7 only house 7 is asked, with the officer in house 5 both are.
        if (officerHouse != personHouse && ((officerHouse != -1 && !officer.HasNarrowHouseEntrance()) ||
                                            (personHouse != -1 && !person.HasNarrowHouseEntrance())))
            return false;
    }
    // Gangsters pass here, unlike in "LeadAway", because the execution has a fight for them.
    return person.GetRoleType() != kPersonRoleSquad && !person.IsDrowning() &&
           person.GetLifeState() == kPersonHealthy;
}

void ECommandDriveAwayPerson::ExecuteImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject officer(unit);
    const PersonObject person(target);
    const bool gangster = person.GetRoleType() == kPersonRoleGangster;
    if (mEnterHouse)
    {
        // The check has found the ladder's target to be the person's house, so entering it brings
        // the officer to him before the walk starts.
        unit.PushEnterHouse(kReplace, officer.GetLadderTargetId());
        unit.PushMoveToObject(kAppend, &person, kWalkToDriveAway);
    }
    else
    {
        unit.PushMoveToObject(kReplace, &person, kWalkToDriveAway);
    }
    // A gangster gets walk, fist fight, turn; anyone else gets walk, turn, arrest. The fight has
    // to be queued ahead of the turn and the arrest after it.
    if (gangster)
        unit.PushFistFight(kAppend, &person, 0);
    unit.PushTurnTo(kAppend, &person, kTurnAtOnce);
    if (!gangster)
        unit.PushArrestPerson(kAppend, &person, 0);
}

// ---- ReleaseArrested

ECommandReleaseArrested::ECommandReleaseArrested() : ECommand(FindCommandSettings("ReleaseArrested")) {}

bool ECommandReleaseArrested::CheckTargetForMarker(EGenericObject* unit, EActor* target, int32_t childId)
{
    // Only the marker leaves the unit out. CheckTarget itself still accepts it, so the order can
    // be given on the officer as well as on the person he leads.
    if (IsSelfTarget(unit, target))
        return false;
    return CheckTarget(unit, target, childId);
}

bool ECommandReleaseArrested::CheckGroupVisibilityImpl(GameObject& unit)
{
    return IsPersonLeadingSomebody(unit);
}

bool ECommandReleaseArrested::CheckTargetImpl(GameObject& unit, ObjectHandle& target, int32_t /*childId*/)
{
    const PersonObject officer(unit);
    if (!officer.IsValid() || officer.GetVehicleId() != -1)
        return false;
    const PersonObject led = officer.GetLedPerson();
    if (!led.IsValid() || !target.IsValid())
        return false;
    return target.GetId() == officer.GetId() || target.GetId() == led.GetId();
}

void ECommandReleaseArrested::ExecuteImpl(GameObject& unit, ObjectHandle& /*target*/, int32_t /*childId*/)
{
    // The target is not needed: whichever of the two was chosen, the officer lets go of the one
    // person he leads.
    unit.PushUnlinkPerson(kReplace);
}

// ---- CatchPerson

ECommandCatchPerson::ECommandCatchPerson() : ECommand(FindCommandSettings("CatchPerson")) {}

bool ECommandCatchPerson::CheckActor(EGenericObject* unit)
{
    return CanCatch(unit);
}

bool ECommandCatchPerson::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    return IsSelfTarget(unit, target) && CanCatch(unit) &&
           PersonObject(GameObject(unit)).GetVehicleId() == -1;
}

void ECommandCatchPerson::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    if (unit == nullptr)
        return;
    // Disabling "CatchPerson" along with the rest is what ECommandUncatchPerson::CheckActor later
    // reads as a running catch. "UncatchPerson" must therefore stay in this list, or the catch
    // could not be ended by order.
    unit->DisableCommandsExcept(BLString("PutInCar"), BLString("UncatchPerson"), BLString("MoveTo"));
    const EAction* head = unit->GetActionList().GetHead();
    // An empty action list has no head and counts as interruptible.
    if (head != nullptr && !head->IsInterruptible())
        return;
    GameObject(unit).PushTag(kReplace, "magneto");
}

// ---- UncatchPerson

ECommandUncatchPerson::ECommandUncatchPerson() : ECommand(FindCommandSettings("UncatchPerson")) {}

bool ECommandUncatchPerson::CheckActor(EGenericObject* unit)
{
    // The null test has to come first, since the command state is asked of the unit itself.
    return unit != nullptr && unit->IsCommandEnabled(BLString("CatchPerson")) == 0 && CanCatch(unit);
}

bool ECommandUncatchPerson::CheckTarget(EGenericObject* unit, EActor* target, int32_t /*childId*/)
{
    return IsSelfTarget(unit, target) && CheckActor(unit) &&
           PersonObject(GameObject(unit)).GetVehicleId() == -1;
}

void ECommandUncatchPerson::Execute(EGenericObject* unit, EActor* /*target*/, int32_t /*childId*/)
{
    EScene* scene = EScene::GetInstance();
    if (unit == nullptr || scene == nullptr)
        return;
    unit->UpdateCommandStates(true);
    const int32_t leaderId = unit->GetId();
    // the mission hears of each follower and may change the scene: the walk
    // goes over the identifiers
    std::vector<int32_t> followers;
    scene->ForEachActor(
        [&followers, leaderId](EActor* actor)
        {
            const EPerson* person = EActor::AsPerson(actor);
            // A leader who follows himself, as "PutInCar" expects of one, is collected here too,
            // so the loop below also ends his own leadership.
            if (person != nullptr && person->GetFollowTarget() == leaderId)
                followers.push_back(person->GetId());
        });
    for (int32_t id : followers)
    {
        EPerson* person = scene->GetPerson(id);
        // Looked up anew for each identifier: letting an earlier follower go may have removed this
        // one or given him another leader.
        if (person == nullptr || person->GetFollowTarget() != leaderId)
            continue;
        person->SetFollowTarget(-1);
        // Finding a path, moving and waiting are what following consists of here; a follower busy
        // with anything else keeps his actions.
        if (person->IsCurrentAction("EActionFindPath") || person->IsCurrentAction("EActionMove") ||
            person->IsCurrentAction("EActionWait"))
            person->ClearActions();
    }
}
