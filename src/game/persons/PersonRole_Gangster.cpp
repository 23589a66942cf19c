// The gangster's behaviours: the shooters, the hostage guard, hiding and
// fleeing, the stone and molotov throwers and the fist fighter, the
// reactions to being questioned and shot at, the fear a gangster spreads
// among civilians, and the hostage shooting of freeplay observers. The
// behaviours act only by pushing actions (a refused push is skipped and the
// rest of the sequence goes on), giving movement orders and following paths.

#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "game/vehicles/EVehicleFunction.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <vector>

namespace
{

// Equipment bits of the weapons.
constexpr int32_t kEquipmentGun = 64;
constexpr int32_t kEquipmentRifle = 128;
// Counts as a weapon only when IsArmed is asked to include it, which in this file happens for
// shooters in behaviour 1 alone.
constexpr int32_t kEquipmentHostageTakerWeapon = 0x100000;
// The weapon kind drawn before a shot.
constexpr int32_t kWeaponKindGun = 1;
// Burn stage of a burned-out object.
constexpr int32_t kBurnStageBurnedOut = 4;
// The danger report of a gangster's threat.
constexpr int32_t kDangerGangsterThreat = 11;
// The waiting-point key of a fleeing gangster.
constexpr int32_t kEscapeWaitingKey = 5;
// The visibility trace between centres.
constexpr int32_t kSightTraceKind = 17;
constexpr int32_t kSightTraceMask = 0x205E;
// Throwers and fist fighters look this far.
constexpr float kThrowReach = 750.0f;
// Two uses: the fist fighter's reach when the mission sets none, and the score that a candidate
// must beat to be chosen.
constexpr float kFistFightReach = 750.0f;
// Beyond this gap the fist fighter walks up to the target; at the gap or nearer he starts the
// fight.
constexpr float kFistFightGap = 50.0f;
constexpr int32_t kFistFightApproachKind = 36;
constexpr float kMolotovValue = 4000.0f;
constexpr float kStoneDamage = 10.0f;
constexpr float kStoneVehicleDamage = 50.0f;
constexpr float kShotWait = 2.0f;
// Behaviour 1 ignores vehicles nearer than this.
constexpr float kHostageTakerVehicleMin = 250.0f;

float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An object without a current action has a null head, so the answer is then false for each class
// name.
bool HeadIs(const EGenericObject& object, const char* className)
{
    const EAction* head = object.GetCurrentAction();
    return head != nullptr && head->IsClass(className);
}

// The head is an "EActionNOP" labelled "fistfight".
bool HeadIsFistFightNop(const EGenericObject& object)
{
    const EAction* head = object.GetCurrentAction();
    return head != nullptr && head->IsClass("EActionNOP") && head->GetName().EqualsNoCase("fistfight");
}

bool IsArmed(const EPerson& person, bool withHostageTakerWeapon)
{
    int32_t mask = kEquipmentGun | kEquipmentRifle;
    if (withHostageTakerWeapon)
        mask |= kEquipmentHostageTakerWeapon;
    return (person.GetEquipment() & mask) != 0;
}

bool IsDroneType(int32_t type)
{
    return type == 303 || type == 411;
}

bool IsHelicopterType(int32_t type)
{
    return type == 16 || type == 22 || type == 29 || type == 102 || type == 301;
}

// A vehicle without a vehicle function counts as not landed, so the shooters treat such a
// helicopter as airborne and leave it alone unless it is the preferred target.
bool IsLanded(const EVehicle& vehicle)
{
    const EVehicleFunction* function = vehicle.GetEquipment();
    return function != nullptr && function->IsLanded();
}

bool IsBurnedOut(const EGenericObject& object)
{
    return object.GetBurnStage() >= kBurnStageBurnedOut;
}

// Healthy (or better), not driven by physics.
bool IsStanding(const EPerson& person)
{
    return person.mLifeState <= kPersonHealthy && !person.IsPhysicsDriven();
}

void PushShoot(EPerson& gangster, int32_t mode, EGenericObject* target, float power)
{
    ActionPush::PushByName(gangster, mode, "EActionShoot",
                           [target, power](EAction& action, EGenericObject* owner)
                           { return action.InitShoot(owner, target, power); });
}

void PushEquipWeapon(EPerson& gangster)
{
    ActionPush::PushByName(gangster, 4, "EActionEquipWeapon",
                           [](EAction& action, EGenericObject* owner)
                           { return action.InitEquipWeapon(owner, kWeaponKindGun); });
}

void PushWait(EPerson& gangster, float seconds)
{
    gangster.PushAction<EActionWait>(0, seconds);
}

void PushTurnTowards(EPerson& gangster, EGenericObject* target)
{
    ActionPush::PushByName(gangster, 4, "EActionTurnTo",
                           [target](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, target, 0, 0); });
}

// The position is captured by reference and may be a caller's temporary, so the initialiser has to
// run before this call returns. Do not keep the lambda for later use.
void PushThrow(EPerson& gangster, const char* className, const kit::Vector& at, float value)
{
    ActionPush::PushByName(gangster, 0, className,
                           [&at, value](EAction& action, EGenericObject* owner)
                           { return action.InitThrow(owner, at, value); });
}

// The shot at the target: armed at once (mode 4), else the weapon drawn
// first and the shot queued behind it. True when armed.
bool OrderShot(EPerson& gangster, EGenericObject* target, bool withHostageTakerWeapon)
{
    if (IsArmed(gangster, withHostageTakerWeapon))
    {
        PushShoot(gangster, 4, target, -1.0f);
        return true;
    }
    // Both pushes belong together: the shot uses mode 0 so that it waits behind the drawing of the
    // weapon. The false result lets UpdateShootingBehaviour allow a second more for this longer
    // sequence; the reactions ignore it.
    PushEquipWeapon(gangster);
    PushShoot(gangster, 0, target, -1.0f);
    return false;
}

// The persons (and vehicles) around the gangster's box grown by the margin,
// copied out of the grid's shared result.
std::vector<EActor*> CollectAround(EPerson& gangster, float margin, int32_t typeMask)
{
    EScene* scene = EScene::GetInstance();
    if (scene == nullptr)
        return {};
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(&gangster, margin, typeMask))
        return {};
    // Returned by value, because the callers push actions, deal damage or report danger while they
    // walk the list, and another grid query made meanwhile would otherwise change it under them.
    // Without a scene or a successful query the list is empty, which callers treat as nobody near.
    return grid.GetResults();
}

bool MissionAllowsTarget(EPerson& person)
{
    EMission* mission = RunningMission();
    // With no running mission everybody may be targeted; otherwise the mission decides.
    return mission == nullptr || mission->CanTarget(&person);
}

// The route finder's trace between the centres hits nothing.
bool ClearSight(const EPerson& from, const EPerson& to)
{
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    if (finder == nullptr)
        return true;
    // Both persons are left out of the trace, since it starts and ends inside them and would
    // otherwise report their own bodies as obstacles. Without a route finder the sight counts as
    // clear.
    const std::vector<const EActor*> ignored{&from, &to};
    return !finder->TraceLine(from.GetCenter(), to.GetCenter(), kSightTraceKind, kSightTraceMask, ignored);
}

} // namespace

// ---- The tick

void PersonRoleGangster::UpdateBehaviour()
{
    EPerson* gangster = mPerson;
    // Everything below needs a gangster who can act, so the tick ends here for one who is missing,
    // hurt beyond healthy, in a vehicle, carried, stunned or moved by physics. The behaviour
    // methods dereference mPerson without a test of their own and rely on this.
    if (gangster == nullptr || gangster->mLifeState > kPersonHealthy || gangster->IsInVehicle() ||
        gangster->mCarried != 0 || gangster->mStunned != 0 || gangster->IsPhysicsDriven())
        return;

    // Most behaviours run the same update either way. The idle variant additionally clears the
    // alert and puts the gangster back on his path when the update finds nothing to do.
    if (gangster->HasActions())
        RunActiveBehaviour();
    else
        RunIdleBehaviour();

    // Checked after the behaviour, because that may just have assigned or removed the current
    // path.
    if (mEscapeMode != 0 && gangster->mCurrentPath != nullptr)
        StopAtWaitingPoint(kEscapeWaitingKey);

    // Hiding and fleeing gangsters (4 and 5) frighten nobody. The test for a positive radius is
    // also what keeps SpreadFear from dividing by zero.
    if (mSpreadsFear != 0 && mBehaviour != 4 && mBehaviour != 5 && mFearRadius > 0.0f)
        SpreadFear();
}

// Hands the tick to the update of the current behaviour. True means that the gangster is busy or
// has just been given something to do; false lets RunIdleBehaviour carry on with its fallback.
bool PersonRoleGangster::RunActiveBehaviour()
{
    switch (mBehaviour)
    {
    case 0:
    case 1:
    case 3:
    case 8:
    case 10:
    case 11:
    case 12:
        return UpdateShootingBehaviour();
    case 2:
        return UpdateHostageGuard();
    case 4:
        return UpdateHiding();
    case 5:
        return CheckEscapeRequest();
    case 6:
        return UpdateStoneThrower();
    case 7:
        return UpdateFistFighter();
    case 9:
        return UpdateMolotovThrower();
    default:
        return false;
    }
}

bool PersonRoleGangster::RunIdleBehaviour()
{
    // A fleeing gangster with an empty queue takes the request here, so the CheckEscapeRequest
    // branch of RunActiveBehaviour is reached only while he still has actions.
    if (mBehaviour == 5)
        return TakeEscapeRequest();
    if (mBehaviour < 0 || mBehaviour > 12)
        return false;
    if (RunActiveBehaviour())
        return true;
    // The alert lasts until an idle tick in which the update returned false. It must be cleared
    // after that update, because UpdateHiding reads it to start the escape.
    mAlerted = 0;
    switch (mBehaviour)
    {
    case 0:
    case 1:
    case 8:
    case 10:
    case 11:
    case 12:
        ResumePath(false);
        break;
    case 3:
        // Behaviour 3 goes back to its normal path even in escape mode; the other shooters may
        // take the escape path.
        ResumePath(true);
        break;
    default:
        break;
    }
    return false;
}

void PersonRoleGangster::ResumePath(bool normalPathOnly)
{
    if (mPerson == nullptr)
        return;
    // The escape path is used only when escape mode is on and the caller has not insisted on the
    // normal one.
    const BLWString& name =
        mEscapeMode != 0 && !normalPathOnly ? mPerson->mEscapePathName : mPerson->mPathName;
    mPerson->SetPathByWideName(name, true, 0.0f);
}

// ---- Shooters (behaviours 0, 1, 3, 8, 10, 11, 12)

bool PersonRoleGangster::AcceptsShotPerson(EPerson& candidate, float range) const
{
    EPerson& gangster = *mPerson;
    // The limit lies 10 units inside the search range. With an attack range of 10 the shooters
    // search 500 units and accept up to 490. Both persons must also share the same house
    // reference, so nobody shoots from one house into another or through its wall to the outside.
    if (!IsStanding(candidate) ||
        Distance3(candidate.GetPosition(), gangster.GetPosition()) > range - 10.0f ||
        candidate.GetHouseRef() != gangster.GetHouseRef())
        return false;
    const bool preferred = candidate.GetId() == mPreferredTargetId;
    switch (mBehaviour)
    {
    case 0:
        // The widest choice among persons: behaviour 0 also takes civilians and does not ask
        // CanTarget, unlike the other shooters.
        return (candidate.IsSquad() || candidate.IsCivilian() || preferred) && CanSee(&candidate);
    case 1:
    case 3:
        return (candidate.IsSquad() || preferred) && CanSee(&candidate) && CanTarget(&candidate);
    case 8:
        // The trace must come back with the candidate itself. Any other result means that
        // something else is in the line of fire, and the candidate is refused.
        return (candidate.IsSquad() || preferred) && CanSee(&candidate) && CanTarget(&candidate) &&
               TraceBeyond(&gangster, &candidate) == &candidate;
    case 10:
        return preferred && CanSee(&candidate) && CanTarget(&candidate) &&
               TraceBeyond(&gangster, &candidate) == &candidate;
    case 11:
        // A preferred id of -1 means that none is set, and then anyone but an animal will do. With
        // an id set, only that person is accepted, and an animal is refused even if it is the
        // preferred one.
        if (candidate.IsAnimal() || (mPreferredTargetId != -1 && !preferred))
            return false;
        return CanSee(&candidate) && CanTarget(&candidate) &&
               TraceBeyond(&gangster, &candidate) == &candidate;
    case 12:
        // The only person test that uses ClearSight in place of CanSee. The preferred id plays no
        // part here, but still wins later through its score of 0.
        return !candidate.IsGangster() && MissionAllowsTarget(candidate) && ClearSight(gangster, candidate) &&
               CanTarget(&candidate) && TraceBeyond(&gangster, &candidate) == &candidate;
    default:
        return false;
    }
}

bool PersonRoleGangster::AcceptsShotVehicle(EVehicle& candidate, float range) const
{
    EPerson& gangster = *mPerson;
    const float distance = Distance3(candidate.GetPosition(), gangster.GetPosition());
    // Wrecks and burned-out vehicles are no targets, and the gangster shoots at vehicles only
    // while his own house reference is -1.
    if (candidate.mDestroyed != 0 || IsBurnedOut(candidate) || distance > range - 10.0f ||
        gangster.GetHouseRef() != -1)
        return false;
    const bool preferred = candidate.GetId() == mPreferredTargetId;
    const int32_t type = candidate.GetFunctionType();
    if (IsHelicopterType(type) && !preferred && !IsLanded(candidate))
        return false;
    // Being preferred gets a drone past this test only. Behaviours 1, 3 and 8 refuse drones again
    // below, so of the shooters only 0 and 10 can pick one.
    if (IsDroneType(type) && !preferred)
        return false;
    if (!CanSee(&candidate))
        return false;
    switch (mBehaviour)
    {
    case 0:
        return true;
    case 1:
        // The minimum distance works together with the upper limit above. At an attack range of 5
        // the upper limit is 5 * 50 - 10 = 240, below the minimum of 250, so no vehicle qualifies;
        // the range must reach 5.2 before any can.
        return !candidate.IsCivilVehicle() && !IsDroneType(type) && distance >= kHostageTakerVehicleMin;
    case 3:
        return !candidate.IsCivilVehicle() && !IsDroneType(type);
    case 8:
        return !candidate.IsCivilVehicle() && candidate.GetEquipment() != nullptr && !IsDroneType(type) &&
               TraceBeyond(&gangster, &candidate) == &candidate;
    case 10:
        return TraceBeyond(&gangster, &candidate) == &candidate;
    // Behaviours 11 and 12 do not get here from the update, which collects only persons for them.
    default:
        return false;
    }
}

bool PersonRoleGangster::UpdateShootingBehaviour()
{
    EPerson& gangster = *mPerson;
    const int32_t behaviour = mBehaviour;
    const bool checksLineOfFire = behaviour == 8 || behaviour == 10 || behaviour == 11 || behaviour == 12;
    // Runs down on each update, with or without a shot under way, so it can be far below zero.
    // Ordering a shot sets it anew.
    mShotTimer -= TickSeconds();

    // a shot whose line of fire closed ends once its time is up
    if (checksLineOfFire && HeadIs(gangster, "EActionShoot") && mShotTimer <= 0.0f)
    {
        EScene* scene = EScene::GetInstance();
        EGenericObject* target =
            scene != nullptr ? EActor::AsGenericObject(scene->GetActor(gangster.mLinkedVehicleId)) : nullptr;
        // The target is looked up again by its id, as it may have left the scene since the shot
        // was ordered; then nothing is cancelled here. After clearing, the head is no longer a
        // shot, so the method goes on and picks a new target in the same tick.
        if (target != nullptr && TraceBeyond(&gangster, target) != target)
        {
            gangster.ClearActions();
            mShotTimer = 0.0f;
        }
    }

    // Actions that must not be interrupted. A shot holds the gangster only while its timer runs,
    // and EActionWait is not listed, so a new target can be chosen during the pause after a shot.
    if (HeadIs(gangster, "EActionSwitchAnim") || (HeadIs(gangster, "EActionShoot") && mShotTimer > 0.0f) ||
        HeadIs(gangster, "EActionEquipWeapon") || HeadIsFistFightNop(gangster))
        return true;
    if ((behaviour == 0 || behaviour == 1 || behaviour == 3) && gangster.mStunned != 0)
        return true;
    if (behaviour == 1 && (HeadIs(gangster, "EActionTurnTo") || HeadIs(gangster, "EActionThrowMolotov")))
        return true;

    // Role ranges are kept in steps of 50 world units: an attack range of 12 searches 600 units.
    const float range = mAttackRange * 50.0f;
    const int32_t typeMask = behaviour == 11 || behaviour == 12 ? kActorPerson : kActorPerson | kActorVehicle;
    EGenericObject* best = nullptr;
    float bestScore = 1e30f;
    for (EActor* actor : CollectAround(gangster, range, typeMask))
    {
        float score = 0.0f;
        if (EPerson* person = EActor::AsPerson(actor))
        {
            if (person == &gangster || !AcceptsShotPerson(*person, range))
                continue;
            // A preferred person scores 0 and so beats everyone at a greater distance: preferred
            // at 400 units wins over a squad member at 60. On equal scores the first one found
            // stays, because the comparison is strict.
            score = person->GetId() == mPreferredTargetId ? 0.0f : gangster.GetDistance(person);
        }
        else if (EVehicle* vehicle = EActor::AsVehicle(actor))
        {
            if (!AcceptsShotVehicle(*vehicle, range))
                continue;
            // Only behaviour 0 favours the preferred vehicle; for the others it competes by
            // distance, though AcceptsShotVehicle may still let it through where it refuses
            // others.
            score = behaviour == 0 && vehicle->GetId() == mPreferredTargetId ? 0.0f
                                                                             : gangster.GetDistance(vehicle);
        }
        else
            continue;
        if (score < bestScore)
        {
            bestScore = score;
            best = EActor::AsGenericObject(actor);
        }
    }

    EPerson* hostage = behaviour == 1 ? gangster.GetGangsterPartner() : nullptr;
    if (best == nullptr)
    {
        // With the threat gone, a kneeling partner is told to stand up. A partner in any other
        // animation is left as he is.
        if (hostage != nullptr && hostage->GetCurrentAnimationName() == BLString("hostage_kneel"))
            hostage->PlayAnimation(BLString("hostage_up"), 1, 0, 0);
        gangster.SetLinkedVehicle(nullptr);
        // Behaviour 3 is left out because ResumePath(false) could put it on the escape path;
        // RunIdleBehaviour resumes its normal path instead. With actions still queued nothing is
        // resumed, so they can finish.
        if (behaviour != 3 && !gangster.HasActions())
            ResumePath(false);
        return false;
    }

    if (hostage != nullptr)
    {
        // The partner is brought to his knees in two steps over successive orders: the first plays
        // the way down, a later one that finds him in it plays the kneeling. Once he kneels
        // nothing is restarted.
        const BLString current = hostage->GetCurrentAnimationName();
        if (current == BLString("hostage_down"))
            hostage->PlayAnimation(BLString("hostage_kneel"), 1, 0, 0);
        else if (current != BLString("hostage_kneel"))
            hostage->PlayAnimation(BLString("hostage_down"), 1, 0, 0);
    }
    // The time before the shot may be reconsidered: 3 seconds when armed, 4 when the weapon has to
    // be drawn first.
    mShotTimer = OrderShot(gangster, best, behaviour == 1) ? 3.0f : 4.0f;
    PushWait(gangster, kShotWait);
    // Behaviours 1 and 3 keep their path while shooting. The others stop and drop it, which is why
    // ResumePath has to give it back once no target is left.
    if (behaviour != 1 && behaviour != 3)
    {
        gangster.PlayIdleAnimation();
        gangster.AssignPath(nullptr, 1, 0.0f, 0);
    }
    // The link holds persons as well as vehicles, despite its name. The line-of-fire check at the
    // start of this method finds the target through it.
    gangster.SetLinkedVehicle(best);
    return true;
}

// ---- The hostage guard (behaviour 2)

bool PersonRoleGangster::UpdateHostageGuard()
{
    EPerson& gangster = *mPerson;
    if (HeadIs(gangster, "EActionSwitchAnim") || HeadIs(gangster, "EActionShoot") ||
        HeadIs(gangster, "EActionEquipWeapon") || HeadIsFistFightNop(gangster) || gangster.mStunned != 0)
        return true;

    const float range = mAttackRange * 50.0f;
    // a target: a squad member (or the preferred person) that may be
    // attacked, is seen and is in behaviour 2
    auto isTarget = [this](EPerson& person)
    {
        return (person.IsSquad() || person.GetId() == mPreferredTargetId) && CanTarget(&person) &&
               CanSee(&person) && person.GetRole()->GetBehaviour() == 2;
    };
    std::vector<EPerson*> hostages;
    EPerson* target = nullptr;
    float bestScore = 1e30f;
    for (EActor* actor : CollectAround(gangster, range, kActorPerson))
    {
        EPerson* person = EActor::AsPerson(actor);
        if (person == nullptr || person == &gangster || !IsStanding(*person) ||
            person->GetHouseRef() != gangster.GetHouseRef())
            continue;
        const float distance = Distance3(person->GetPosition(), gangster.GetPosition());
        if (distance > range - 10.0f)
            continue;
        // The same pass gathers the hostages and looks for the best target, because the decision
        // below depends on both.
        if (person->IsCivilianBehaviour2())
            hostages.push_back(person);
        if (isTarget(*person))
        {
            const float score = person->GetId() == mPreferredTargetId ? 0.0f : distance;
            if (score < bestScore)
            {
                bestScore = score;
                target = person;
            }
        }
    }

    // the warning band beyond the shooting range: a second look out to the
    // warning range, used only for the mission's once-only warning
    if (target == nullptr && mWarned == 0 && mWarnRange > mAttackRange)
    {
        // With an attack range of 10 and a warning range of 16 the band runs from 500 to 800
        // units. One target inside it is enough, so the loop stops there, and nobody found here is
        // shot at.
        const float warnRange = mWarnRange * 50.0f;
        for (EActor* actor : CollectAround(gangster, warnRange, kActorPerson))
        {
            EPerson* person = EActor::AsPerson(actor);
            if (person == nullptr || person == &gangster || !IsStanding(*person) ||
                person->GetHouseRef() != gangster.GetHouseRef())
                continue;
            const float distance = Distance3(person->GetPosition(), gangster.GetPosition());
            if (distance >= range && distance <= warnRange && isTarget(*person))
            {
                NotifyMissionOnce();
                break;
            }
        }
    }

    // Cleared before the decision, so that the branches that pick nobody leave no old target
    // behind; the shooting branches set it again.
    gangster.SetLinkedVehicle(nullptr);
    // The four outcomes: hostages but no target, he keeps guarding; hostages and a target, he
    // shoots a hostage rather than the target; neither, he starts his escape; a target but no
    // hostages, he shoots the target.
    if (!hostages.empty())
    {
        if (target == nullptr)
            return false;
        ShootHostage(hostages);
        return true;
    }
    if (target == nullptr)
    {
        gangster.StartEscape();
        return true;
    }
    // Drawing the weapon takes a pass of its own. The head check at the top holds him until it is
    // drawn, and the shot follows when a later pass still finds a target.
    if (!IsArmed(gangster, false))
    {
        PushEquipWeapon(gangster);
        return true;
    }
    PushShoot(gangster, 4, target, -1.0f);
    PushWait(gangster, kShotWait);
    gangster.SetLinkedVehicle(target);
    return true;
}

bool PersonRoleGangster::ShootHostage(const std::vector<EPerson*>& hostages)
{
    EPerson& gangster = *mPerson;
    // An unarmed guard only draws his weapon now; the hostage is chosen on a later call from a
    // fresh list.
    if (!IsArmed(gangster, false))
    {
        PushEquipWeapon(gangster);
        return true;
    }
    const float range = mAttackRange * 50.0f;
    EPerson* chosen = nullptr;
    for (EPerson* hostage : hostages)
    {
        if (hostage != nullptr && IsStanding(*hostage) &&
            Distance3(hostage->GetPosition(), gangster.GetPosition()) <= range - 10.0f)
        {
            // The first suitable hostage in list order is taken, not the nearest.
            chosen = hostage;
            break;
        }
    }
    if (chosen != nullptr)
    {
        PushShoot(gangster, 0, chosen, -1.0f);
        PushWait(gangster, kShotWait);
    }
    // If no hostage qualified, this clears the link, as chosen is still null.
    gangster.SetLinkedVehicle(chosen);
    return true;
}

bool PersonRoleGangster::ShootHostages(float power)
{
    if (mPerson == nullptr)
        return true;
    EPerson& gangster = *mPerson;
    // Unlike ShootHostage this does not return after ordering the weapon: the shots below are
    // pushed with mode 0 and line up behind it.
    if (!IsArmed(gangster, false))
        PushEquipWeapon(gangster);
    const float range = mAttackRange * 50.0f;
    bool any = false;
    for (EActor* actor : CollectAround(gangster, range, kActorPerson))
    {
        EPerson* hostage = EActor::AsPerson(actor);
        if (hostage == nullptr || !hostage->IsCivilianBehaviour2() || !IsStanding(*hostage) ||
            hostage->GetHouseRef() != gangster.GetHouseRef() ||
            Distance3(hostage->GetPosition(), gangster.GetPosition()) > range - 10.0f)
            continue;
        // Each hostage in reach gets a shot and a wait in this one call, so three hostages queue
        // three pairs. The link is overwritten each time and ends on the last of them.
        PushShoot(gangster, 0, hostage, power);
        PushWait(gangster, kShotWait);
        gangster.SetLinkedVehicle(hostage);
        any = true;
    }
    if (!any)
        gangster.SetLinkedVehicle(nullptr);
    return true;
}

// ---- Hiding (behaviour 4) and the reactions

bool PersonRoleGangster::UpdateHiding()
{
    EPerson& gangster = *mPerson;
    // Any EActionNOP holds him here, not just the one labelled for a fist fight. Because a shot
    // also holds him, a gangster alerted by OnQuestioned or OnShotAt gets his shot off before he
    // flees.
    if (HeadIs(gangster, "EActionEquipWeapon") || HeadIs(gangster, "EActionShoot") ||
        HeadIs(gangster, "EActionNOP"))
        return true;
    if (mAlerted != 0)
        gangster.StartEscape();
    return false;
}

bool PersonRoleGangster::OnQuestioned(EGenericObject* asker)
{
    // Only a hiding gangster answers a question with a shot. For the other behaviours the call
    // does no more than raise the alert.
    if (mBehaviour == 4 && mPerson != nullptr && asker != nullptr)
    {
        OrderShot(*mPerson, asker, false);
        PushWait(*mPerson, kShotWait);
    }
    mAlerted = 1;
    return true;
}

bool PersonRoleGangster::OnShotAt(EGenericObject* shooter)
{
    EPerson* squad = EActor::AsPerson(shooter);
    // Shots from anyone but a squad member are ignored entirely and do not raise the alert.
    if (squad == nullptr || !squad->IsSquad() || mPerson == nullptr)
        return true;
    EPerson& gangster = *mPerson;
    const bool able = gangster.mLifeState <= kPersonHealthy && !gangster.IsInVehicle() &&
                      gangster.mCarried == 0 && gangster.mStunned == 0 && !gangster.IsPhysicsDriven();
    // The shot back is given once per alert: mAlerted is set below, so further hits before it is
    // cleared lead at most to a turn towards the shooter.
    if (mBehaviour == 4 && mAlerted == 0 && able)
    {
        OrderShot(gangster, squad, false);
        PushWait(gangster, kShotWait);
    }
    else if (!CanSee(squad) && !gangster.IsPhysicsDriven())
    {
        // A local copy, because the lambda holds it by reference. He turns to where the shooter
        // stood at this moment and does not follow him.
        const kit::Vector at = squad->GetPosition();
        ActionPush::PushByName(gangster, 4, "EActionTurnTo",
                               [&at](EAction& action, EGenericObject* owner)
                               { return action.InitToPoint(owner, at.x, at.y, at.z, 1.0f); });
    }
    mAlerted = 1;
    return true;
}

// ---- Throwers (behaviours 6 and 9)

bool PersonRoleGangster::UpdateStoneThrower()
{
    EPerson& gangster = *mPerson;
    // EActionWait is in this list, unlike for the shooters, so the pause queued after a throw
    // really delays the next one.
    if (gangster.mFleeMode != 0 || HeadIs(gangster, "EActionSwitchAnim") ||
        HeadIs(gangster, "EActionThrowStone") || HeadIs(gangster, "EActionTurnTo") ||
        HeadIs(gangster, "EActionDrop") || HeadIs(gangster, "EActionWait") || HeadIsFistFightNop(gangster))
        return true;

    bool handled = false;
    for (EActor* actor : CollectAround(gangster, kThrowReach, kActorPerson | kActorVehicle))
    {
        EPerson* person = EActor::AsPerson(actor);
        // Cast to a vehicle only when the actor is no person, so at most one of the two pointers
        // is set. The choice of damage below depends on this.
        EVehicle* vehicle = person == nullptr ? EActor::AsVehicle(actor) : nullptr;
        EGenericObject* target = person != nullptr ? static_cast<EGenericObject*>(person) : vehicle;
        if (target == nullptr || target == &gangster)
            continue;
        const bool preferred = target->GetId() == mPreferredTargetId;
        if (Distance3(target->GetPosition(), gangster.GetPosition()) > kThrowReach)
            continue;
        if (person != nullptr &&
            (!IsStanding(*person) || !(person->IsSquad() || preferred) || !CanSee(person)))
            continue;
        if (vehicle != nullptr && (vehicle->mDestroyed != 0 || IsDroneType(vehicle->GetFunctionType()) ||
                                   (vehicle->IsCivilVehicle() && !preferred) || !CanSee(vehicle)))
            continue;

        PushTurnTowards(gangster, target);
        PushThrow(gangster, "EActionThrowStone", target->GetPosition(), mThrowValue);
        // The pause is 4 seconds plus a random remainder: a remainder of 3 gives 7 seconds. This
        // keeps several throwers from acting in step.
        PushWait(gangster, 4.0f + static_cast<float>(BLRand() % 4));
        gangster.SetLinkedVehicle(target);
        // The damage is dealt here, as the throw is ordered, and does not wait for the queued
        // action.
        if (person != nullptr)
            person->ApplyDamage(0, kStoneDamage, -1, true);
        else
            vehicle->ApplyDamage(kStoneVehicleDamage);
        handled = true;
        // There is no search for a best target: each accepted one is served in list order, and
        // only the preferred one ends the loop.
        if (preferred)
            break;
    }
    if (!handled)
        gangster.SetLinkedVehicle(nullptr);
    return handled;
}

bool PersonRoleGangster::UpdateMolotovThrower()
{
    EPerson& gangster = *mPerson;
    if (gangster.mFleeMode != 0 || HeadIs(gangster, "EActionSwitchAnim") ||
        HeadIs(gangster, "EActionThrowMolotov") || HeadIs(gangster, "EActionTurnTo") ||
        HeadIs(gangster, "EActionDrop") || HeadIs(gangster, "EActionWait") || HeadIsFistFightNop(gangster))
        return true;

    bool handled = false;
    // Only vehicles are collected, so persons are no targets for molotovs.
    for (EActor* actor : CollectAround(gangster, kThrowReach, kActorVehicle))
    {
        EVehicle* vehicle = EActor::AsVehicle(actor);
        if (vehicle == nullptr)
            continue;
        const bool preferred = vehicle->GetId() == mPreferredTargetId;
        if (vehicle->mDestroyed != 0 || IsDroneType(vehicle->GetFunctionType()) ||
            (vehicle->IsCivilVehicle() && !preferred) ||
            Distance3(vehicle->GetPosition(), gangster.GetPosition()) > kThrowReach || !CanSee(vehicle))
            continue;
        PushTurnTowards(gangster, vehicle);
        // Takes the fixed value, not mThrowValue as the stones do, and no damage is applied at
        // this point.
        PushThrow(gangster, "EActionThrowMolotov", vehicle->GetPosition(), kMolotovValue);
        PushWait(gangster, 4.0f + static_cast<float>(BLRand() % 4));
        gangster.SetLinkedVehicle(vehicle);
        handled = true;
        if (preferred)
            break;
    }
    if (!handled)
        gangster.SetLinkedVehicle(nullptr);
    return handled;
}

// ---- The fist fighter (behaviour 7)

bool PersonRoleGangster::UpdateFistFighter()
{
    EPerson& gangster = *mPerson;
    // Moving and path finding are in the list, so he finishes his approach before a target is
    // chosen again.
    if (gangster.mFleeMode != 0 || HeadIs(gangster, "EActionSwitchAnim") ||
        HeadIs(gangster, "EActionTurnTo") || HeadIs(gangster, "EActionDrop") ||
        HeadIs(gangster, "EActionMove") || HeadIs(gangster, "EActionFightPerson") ||
        HeadIs(gangster, "EActionFindPath") || gangster.mStunned != 0 || HeadIsFistFightNop(gangster))
        return true;

    float reach = kFistFightReach;
    if (EMission* mission = RunningMission())
    {
        const float missionReach = mission->GetShootRange();
        // A mission range of -1 means that none is set and leaves the usual 750.
        if (missionReach != -1.0f)
            reach = missionReach;
    }

    EPerson* winner = nullptr;
    // the best starts at the usual reach, whatever the mission's
    float bestScore = kFistFightReach;
    for (EActor* actor : CollectAround(gangster, reach, kActorPerson))
    {
        EPerson* person = EActor::AsPerson(actor);
        if (person == nullptr || person == &gangster || !IsStanding(*person) || person->mInWater)
            continue;
        const bool preferred = person->GetId() == mPreferredTargetId;
        const float distance = Distance3(person->GetPosition(), gangster.GetPosition());
        if (distance > reach || !CanSee(person) || !(person->IsSquad() || preferred))
            continue;
        const float score = preferred ? 0.0f : distance;
        // If the mission sets a reach of 1000, a squad member at 800 passes the distance test but
        // not this one, since 800 is not below 750. Only the preferred person, with a score of 0,
        // can be chosen from that far.
        if (score < bestScore)
        {
            bestScore = score;
            winner = person;
        }
    }

    gangster.SetLinkedVehicle(winner);
    if (winner == nullptr)
        return false;
    // Decided anew on each pass: he walks up first, and once the move has ended a later pass finds
    // him close enough to fight.
    if (gangster.GetDistance(winner) > kFistFightGap)
        gangster.GoToObject(4, winner, kFistFightApproachKind, 0, 50, 200);
    else
        ActionPush::PushByName(gangster, 4, "EActionFightPerson",
                               [winner](EAction& action, EGenericObject* owner)
                               { return action.InitFightPerson(owner, winner, 0, 1.0f, 1); });
    return true;
}

// ---- Fear

void PersonRoleGangster::SpreadFear()
{
    if (mPerson == nullptr)
        return;
    EPerson& gangster = *mPerson;
    const float radius = mFearRadius * 50.0f;
    for (EActor* actor : CollectAround(gangster, radius, kActorPerson))
    {
        EPerson* person = EActor::AsPerson(actor);
        // Civilians in behaviour 2, the ones the guard counts as hostages, are spared the danger
        // report.
        if (person == nullptr || !person->IsCivilian() || person->IsCivilianBehaviour2())
            continue;
        const float distance = Distance3(person->GetPosition(), gangster.GetPosition());
        // The distance goes out as a percentage of the radius, so smaller means closer. With a
        // fear radius of 8, which is 400 units, a civilian at 100 units gets 25.
        person->OnDanger(kDangerGangsterThreat, distance * 100.0f / radius, &gangster);
    }
}
