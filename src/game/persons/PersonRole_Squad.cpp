// What squad members do by themselves: the rescue dog searches for injured
// and buried persons, digs them out and barks at them; an idle unit with a
// hose or the fire extinguisher fights fires near it; a leader gathers the
// civilians around it; a unit that may shoot returns fire. The behaviours
// act only by pushing actions and giving movement orders; a push that the
// action list refuses is skipped and the rest of the sequence goes on. Main
// thread only.

#include "audio/AHelper.h"
#include "game/actions/EAction.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/map/EPolygon.h"
#include "game/missions/EMission.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "game/world/SceneGrid.h"
#include "ge_baselib/BLRandom.h"

#include <cmath>
#include <vector>

namespace
{

// Dog states.
constexpr int32_t kDogCarried = 2;
// The search runs from kDogSearching through kDogFound and kDogChecking to kDogBarking and falls
// back to kDogSearching when the target is lost. kDogCarried has no case in UpdateDog's switch, so
// a carried dog does nothing there and another method has to change its state.
constexpr int32_t kDogSearching = 3;
constexpr int32_t kDogFound = 4;
constexpr int32_t kDogChecking = 5;
constexpr int32_t kDogBarking = 6;

// The dog finds a victim within this distance and checks or barks at it
// within this gap.
constexpr float kDogFindDistance = 100.0f;
// The two uses differ at the limit: checking needs a gap below 200, while barking goes on at
// exactly 200.
constexpr float kDogCheckGap = 200.0f;
constexpr float kBarkInterval = 5.0f;
constexpr float kDogDigValue = 3.0f;
constexpr float kGoAheadStep = 50.0f;
constexpr float kRoamMinDistance = 200.0f;
constexpr float kRoamDistanceRange = 400.0f;
// The dog's approach to a visible victim.
constexpr int32_t kDogApproachArgs[3] = {150, 50, 200};

const char16_t* const kBarkSample = u"mod:Audio/FX/animals/doggy01.wav";
const char16_t* const kSnowSample = u"mod:Audio/FX/misc/rescuedog_snow.wav";

// Object flag bits the dog and the followers look at.
constexpr uint32_t kFlagHidden = 0x2000u;
constexpr uint32_t kFlagNeedsRescue = 0x1000000u;
constexpr uint32_t kFlagExcluded = 0x40000000u;
constexpr uint32_t kFlagHeld = 0x80000000u;

// Equipment values.
constexpr int32_t kEquipmentExtinguisher = 1;
constexpr int32_t kEquipmentFlashGrenade = 32;
constexpr int32_t kEquipmentGun = 64;
constexpr int32_t kEquipmentRifle = 128;
constexpr int32_t kWeaponKindGun = 1;

// Automatic extinguishing.
constexpr float kExtinguisherReach = 275.0f;
constexpr float kHoseReach = 700.0f;
// Must stay at or above the longer of the two reaches, or fires within reach would not be
// collected: 750 against the hose's 700.
constexpr float kFireSearchHalfSide = 750.0f;
constexpr int32_t kFireTargetMask = kActorObject | kActorHouse | kActorVehicle | kActorOpenHouse;
constexpr float kExtinguisherValue = 12.5f;
constexpr float kHoseValue = 20.0f;

// Followers.
constexpr float kFollowerMargin = 300.0f;
constexpr float kFollowerHeightBand = 200.0f;
constexpr int32_t kFollowApproachKind = 25;
constexpr int32_t kFollowApproachArgs[3] = {150, 150, 200};
const char* const kPutFollowInCarTag = "putFollowInCar";

// Without a helper the sound counts as on.
bool SoundMuted()
{
    const AHelper* helper = AHelper::GetInstance();
    return helper != nullptr && helper->IsSuspended();
}

// Gives 0 when there is no sound system. UpdateDog reads its handles by their sign: above 0 there
// is a sample to stop, and below 0 the snow loop may be started. A 0 does neither.
int32_t PlaySample(const char16_t* url, const kit::Vector& at, bool loop)
{
    EGameSound* sound = EGameSound::GetInstance();
    return sound != nullptr ? sound->PlaySample3D(BLWString(url), at.x, at.y, at.z, loop) : 0;
}

void StopSample(int32_t handle)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(handle);
}

// Height counts too: offsets of 100, 100 and 50 give 150, so a victim or fire on another level is
// farther away than on the map.
float Distance3(const kit::Vector& a, const kit::Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The actors of the grid's shared result, copied out before anyone acts.
std::vector<EActor*> CopyResults(const SceneGrid& grid)
{
    // The return by value makes the copy; with a reference, a later grid query could change the
    // list under the caller's loop.
    return grid.GetResults();
}

void PushWithObject(EGenericObject& object, int32_t mode, const char* className, EGenericObject* target)
{
    ActionPush::PushByName(object, mode, className,
                           [target](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, target, 0, 0); });
}

void PushShoot(EPerson& person, int32_t mode, EGenericObject* target)
{
    ActionPush::PushByName(person, mode, "EActionShoot",
                           [target](EAction& action, EGenericObject* owner)
                           { return action.InitShoot(owner, target, -1.0f); });
}

// May the dog pick the person: hurt, free, dry, visible and not excluded.
bool IsVictimCandidate(const EPerson& person)
{
    // IsHidden and the object flag kFlagHidden are separate tests. FindVictim's first pass looks
    // for persons with the flag set, and these must still pass IsHidden here.
    return person.mLifeState > kPersonHealthy && person.GetCarrierId() == -1 && !person.IsInVehicle() &&
           !person.IsDrowning() && !person.IsHidden() && (person.GetFlags() & kFlagExcluded) == 0;
}

// Whether the civilian may join a leader (or be let go by one).
bool IsFollowerCandidate(const EPerson& person, const EPerson& leader)
{
    // GatherFollowers skips whoever fails here before it looks at the follow link, so a follower
    // who is hurt or gets into a vehicle is not let go by that method either.
    const PersonRoleInfo* role = person.GetRole();
    if (role == nullptr || role->mType != kPersonRoleCivilian)
        return false;
    if (person.mCarried != 0 || person.mLifeState > kPersonHealthy || role->mEscapeMode != 0 ||
        person.IsInVehicle() || person.GetHouseRef() != leader.GetHouseRef() || person.mAirborneCount != 0)
        return false;
    // Bit 1 refuses the person unless bit 4 is set as well: a value of 1 fails, while 4 and 5
    // pass.
    if ((person.mAvoidanceFlags & 1) != 0 && (person.mAvoidanceFlags & 4) == 0)
        return false;
    if ((person.GetFlags() & (kFlagHeld | kFlagHidden | kFlagNeedsRescue)) != 0 || person.IsHidden())
        return false;
    // The limit itself is outside: a height difference of 199 passes and 200 does not.
    return std::fabs(person.GetPosition().z - leader.GetPosition().z) < kFollowerHeightBand;
}

} // namespace

// ---- The tick

void PersonRoleSquad::UpdateBehaviour()
{
    EPerson* person = mPerson;
    if (person == nullptr)
        return;
    // The dog branch comes first, so a dog does not extinguish by itself. Other units do so only
    // with an empty action list, which keeps the automatism from replacing an order. Effects and
    // followers are updated in every case.
    if (IsRescueDog())
    {
        UpdateDog();
    }
    else if (mAutoExtinguish != 0 &&
             (person->GetFirehoseId() != -1 || person->GetEquipment() == kEquipmentExtinguisher) &&
             !person->HasActions())
    {
        AutoExtinguish();
    }
    UpdateEffects();
    GatherFollowers();
}

bool PersonRoleSquad::UpdateEffects()
{
    UpdateJet();
    UpdateExtinguisherEffect();
    UpdateHandItems();
    return true;
}

// ---- The rescue dog

void PersonRoleSquad::UpdateDog()
{
    // No null test here: UpdateBehaviour has already returned for a role without a person, and
    // other callers must make sure of the same.
    EPerson* dog = mPerson;
    // the dog takes orders through its handler's commands only
    dog->SetCommandable(false, 0);
    dog->mRescueDogMark = 1;
    if (dog->mCarried != 0)
        mDogState = kDogCarried;

    // each sample belongs to one state
    if (mDogState != kDogBarking && mBarkSound > 0)
    {
        // These tests stand before the switch, so a state left during this tick has its sample
        // stopped at the next one. The handle goes back to -1 to keep it from being stopped twice.
        StopSample(mBarkSound);
        mBarkSound = -1;
    }
    if (mDogState != kDogSearching && mSnowSound > 0)
    {
        StopSample(mSnowSound);
        mSnowSound = -1;
    }

    const EScene* scene = EScene::GetInstance();
    // One case runs per tick, so a find takes several ticks: found in one, checked in a later one,
    // barking in the one after that.
    switch (mDogState)
    {
    case kDogSearching:
        if (!dog->HasActions())
        {
            // FindVictim also stores the target's id, which Roam uses when the victim is too far
            // away for a find.
            mDogState = FindVictim();
            // Asked again because FindVictim may have started the bark animation; Roam could clear
            // that with ClearActions.
            if (!dog->HasActions())
                Roam();
        }
        if (mSnowSound < 0 && !SoundMuted())
            mSnowSound = PlaySample(kSnowSample, dog->GetPosition(), true);
        break;
    case kDogFound:
        // The dog finishes its bark animation before the victim is checked.
        if (!dog->HasActions())
            mDogState = kDogChecking;
        break;
    case kDogChecking:
    {
        // Only the id is kept between ticks and looked up anew each time, since the target may
        // have left the scene. In that case the dog searches again.
        EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mDogTargetId) : nullptr;
        if (target == nullptr || target->GetDistance(dog) >= kDogCheckGap)
        {
            mDogState = kDogSearching;
            break;
        }
        if (EPerson* found = EActor::AsPerson(target))
        {
            found->mFoundByDog = 1;
            if ((found->GetFlags() & kFlagHidden) != 0)
            {
                // The flag is cleared before the mission hears of it, so the mission sees an
                // uncovered person. A later find of the same person sends no second message unless
                // the flag has been set again.
                found->ClearFlags(kFlagHidden);
                if (EMission* mission = RunningMission())
                    mission->OnDogFound(found);
            }
        }
        else if (const EVehicle* vehicle = EActor::AsVehicle(target))
        {
            // For a vehicle the driver is marked; the vehicle itself stays unchanged.
            if (EPerson* driver = EActor::AsPerson(vehicle->FindDriver()))
                driver->mFoundByDog = 1;
        }
        // A timer of 0 makes the first bark due at the next tick, when kDogBarking subtracts the
        // tick time; after that one follows every 5 seconds.
        mBarkTimer = 0.0f;
        mDogState = kDogBarking;
        break;
    }
    case kDogBarking:
    {
        // A vehicle target must also keep its linked object name; once that is gone, the dog
        // returns to searching even while standing next to it.
        EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mDogTargetId) : nullptr;
        const EVehicle* vehicle = EActor::AsVehicle(target);
        if (target == nullptr || target->GetDistance(dog) > kDogCheckGap ||
            (vehicle != nullptr && !vehicle->HasLinkedObjectName()))
        {
            dog->PlayIdleAnimation();
            mDogState = kDogSearching;
            break;
        }
        mBarkTimer -= TickSeconds();
        // while the sound is off the timer stays run down: the bark comes
        // when sound returns
        if (mBarkTimer <= 0.0f && !SoundMuted())
        {
            // The timer is set to the full interval and not increased by it, so a long time
            // without sound is followed by one bark and not by a series.
            mBarkSound = PlaySample(kBarkSample, dog->GetPosition(), false);
            mBarkTimer = kBarkInterval;
        }
        break;
    }
    default:
        break;
    }
}

// Returns the next dog state. Two passes run over all persons, the second only when the first
// found nobody: a buried person at 900 wins over an injured one at 50. The dog then keeps
// searching, since 900 is beyond the find distance, and Roam leads it there.
int32_t PersonRoleSquad::FindVictim()
{
    EPerson* dog = mPerson;
    const EScene* scene = EScene::GetInstance();
    const EScene::ActorMap* persons = scene != nullptr ? scene->GetMapOfKind(kActorPerson) : nullptr;
    if (dog == nullptr || persons == nullptr)
        return kDogSearching;

    // buried or held persons first, however far; then everyone
    EPerson* victim = nullptr;
    // Has a meaning only once victim is set, which is why the comparison below tests victim first.
    float best = 0.0f;
    for (int32_t pass = 0; pass < 2 && victim == nullptr; ++pass)
    {
        for (const auto* node = persons->First(); node != nullptr; node = persons->Next(node))
        {
            EPerson* candidate = EActor::AsPerson(node->mValue);
            if (candidate == nullptr || !IsVictimCandidate(*candidate))
                continue;
            if (pass == 0 && (candidate->GetFlags() & (kFlagHidden | kFlagHeld)) == 0)
                continue;
            const float distance = Distance3(candidate->GetPosition(), dog->GetPosition());
            // At equal distances the person met first in the map stays chosen.
            if (victim == nullptr || distance < best)
            {
                victim = candidate;
                best = distance;
            }
        }
    }
    if (victim == nullptr)
        return kDogSearching;

    // Stored before the distance test on purpose of the search: a victim at 100 or more leaves the
    // state at kDogSearching, but Roam can now walk towards it. Setting it only for a find would
    // leave the dog to random goals.
    mDogTargetId = victim->GetId();
    if (best >= kDogFindDistance)
        return kDogSearching;
    dog->PlayAnimation(BLString("bark"), 1, 0, 0);
    if (EMission* mission = RunningMission())
        mission->OnDogBark(dog, victim);
    return kDogFound;
}

void PersonRoleSquad::Roam()
{
    EPerson* dog = mPerson;
    const EScene* scene = EScene::GetInstance();
    if (dog == nullptr || scene == nullptr)
        return;
    const EPolygon& bounds = scene->GetEffectiveBounds();
    const kit::Vector position = dog->GetPosition();
    // An outline without points means no limit. With one, a dog standing outside it gets no
    // movement from this method, not even towards a victim.
    const bool bounded = bounds.GetPointCount() > 0;
    if (bounded && !bounds.IsPointInside(position.x, position.y))
        return;

    if (EPerson* victim = scene->GetPerson(mDogTargetId))
    {
        // each push goes before the previous ones: they run as wait, go,
        // turn, dig and bark
        dog->ClearActions();
        dog->PushAction<EActionSwitchAnim>(1, BLString("bark"), false);
        ActionPush::PushByName(*dog, 1, "EActionDogDig",
                               [](EAction& action, EGenericObject* owner)
                               { return action.InitDogDig(owner, kDogDigValue); });
        PushWithObject(*dog, 1, "EActionTurnTo", victim);
        if (victim->IsHidden())
            dog->GoToGroundPoint(1, victim->mPlacedPosition, false);
        else
            dog->GoToObject(1, victim, 0, kDogApproachArgs[0], kDogApproachArgs[1], kDogApproachArgs[2]);
        dog->PushAction<EActionWait>(1, 1.0f);
        return;
    }

    // The step ahead is made once, as the flag is cleared behind it. It comes after the victim
    // branch, so a known target has priority and the flag waits.
    if (mDogGoAhead != 0)
    {
        // Column 0 of the stored matrix is the direction: with (0, 1, 0) a dog at (100, 100) is
        // sent to (100, 150).
        const kit::Vector ahead = position + mDogDirection.Column(0) * kGoAheadStep;
        dog->PushAction<EActionWait>(4, 1.0f);
        dog->GoToGroundPoint(0, ahead, false);
        mDogGoAhead = 0;
        return;
    }

    // a play area that holds no point at this distance (a small or thin
    // outline) would keep the search going for ever: after a bounded number
    // of tries the dog stays where it is this tick
    for (int32_t attempt = 0; attempt < kRoamAttempts; ++attempt)
    {
        const float angle = BLRand01() * 360.0f * kit::kDegToRad;
        // A unit vector in the plane: 0 degrees gives (0, 1) and 90 degrees gives (-1, 0). With z
        // at 0 the goal keeps the dog's height.
        const kit::Vector direction(-std::sin(angle), std::cos(angle), 0.0f);
        const float distance = kRoamMinDistance + BLRand01() * kRoamDistanceRange;
        const kit::Vector goal = position + direction * distance;
        if (!bounded || bounds.IsPointInside(goal.x, goal.y))
        {
            dog->PushAction<EActionWait>(4, 1.0f);
            dog->GoToGroundPoint(0, goal, false);
            return;
        }
    }
}

// ---- Automatic extinguishing

void PersonRoleSquad::AutoExtinguish()
{
    EPerson* person = mPerson;
    EScene* scene = EScene::GetInstance();
    if (person == nullptr || scene == nullptr)
        return;
    // UpdateBehaviour calls this only for a unit with a hose or the extinguisher, so false means
    // the hose. A unit with both is treated as using the extinguisher, with its shorter reach.
    const bool extinguisher = person->GetEquipment() == kEquipmentExtinguisher;
    const kit::Vector position = person->GetPosition();
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearPoint(position.x, position.y, position.z, kFireSearchHalfSide,
                                     kFireTargetMask))
        return;
    const std::vector<EActor*> actors = CopyResults(grid);

    EMission* mission = RunningMission();
    const int32_t houseId = person->GetHouseRef();
    const BLString command("Extinguish");
    EGenericObject* chosen = nullptr;
    // Starting at the reach lets one comparison do two jobs, the limit and the choice of the
    // nearest. With the hose, a fire at 650 is taken and then replaced by one at 400, while one at
    // exactly 700 is not taken.
    float best = extinguisher ? kExtinguisherReach : kHoseReach;
    for (EActor* actor : actors)
    {
        auto* target = dynamic_cast<EGenericObject*>(actor);
        if (target == nullptr || !target->IsBurning())
            continue;
        // Without a running mission no command is refused.
        if (mission != nullptr && !mission->CanIssueCommand(command, person, target))
            continue;
        // with the extinguisher inside a house only that house's fires
        if (extinguisher && houseId != -1 && target->mHouseId != houseId &&
            !(target->GetType() == kActorOpenHouse && target->IsBurningInside()))
            continue;
        // Measured to the point the target offers this person for commands, and not to the
        // target's own position.
        const float distance = Distance3(position, target->GetCommandTargetPosition(person, 0, nullptr));
        if (distance < best)
        {
            best = distance;
            chosen = target;
        }
    }
    if (chosen == nullptr)
        return;
    const float value = extinguisher ? kExtinguisherValue : kHoseValue;
    ActionPush::PushByName(*person, 4, "EActionExtinguish",
                           [chosen, value](EAction& action, EGenericObject* owner)
                           { return action.InitExtinguish(owner, chosen, value); });
}

// ---- Followers

void PersonRoleSquad::GatherFollowers()
{
    EPerson* leader = mPerson;
    EScene* scene = EScene::GetInstance();
    // A leader is marked by following its own id; all others leave here before the grid query.
    if (leader == nullptr || scene == nullptr || leader->mFollowedPersonId != leader->GetId())
        return;
    SceneGrid& grid = scene->GetGrid();
    if (!grid.CollectActorsNearActor(leader, kFollowerMargin, kActorPerson))
        return;
    const std::vector<EActor*> actors = CopyResults(grid);
    const kit::Vector at = leader->GetPosition();
    const EPolygon& bounds = scene->GetEffectiveBounds();
    // Only taking on new followers needs the leader inside the bounds; letting them go works
    // outside as well.
    const bool leaderInside = bounds.IsPointInside(at.x, at.y);

    for (EActor* actor : actors)
    {
        EPerson* follower = EActor::AsPerson(actor);
        if (follower == nullptr || follower == leader || !IsFollowerCandidate(*follower, *leader))
            continue;
        if (follower->mFollowedPersonId < 0 && leaderInside)
        {
            // the put-follower action takes this one into a car
            if (follower->HasTagAction(kPutFollowInCarTag))
                continue;
            // The link is set before the checks below, so someone driven by physics or in an
            // action that cannot be interrupted is linked but gets no path order in this tick.
            follower->SetFollowTarget(leader->GetId());
            const EAction* head = follower->GetCurrentAction();
            if (follower->IsPhysicsDriven() || (head != nullptr && !head->IsInterruptible()))
                continue;
            EOrderLeg leg;
            leg.mForm = EOrderLeg::kObject;
            leg.mObject = leader;
            leg.mCommandKind = kFollowApproachKind;
            for (int32_t k = 0; k < 3; ++k)
                leg.mArgs[k] = kFollowApproachArgs[k];
            // The leg is captured by reference and lives on the stack, so the initialiser has to
            // run before PushByName returns.
            ActionPush::PushByName(*follower, 4, "EActionFindPath",
                                   [&leg](EAction& action, EGenericObject* owner)
                                   { return action.InitOrderLeg(owner, leg); });
        }
        else if (follower->mFleeMode == 0)
        {
            // walking or waiting towards the leader keeps a follower
            const EAction* head = follower->GetCurrentAction();
            // A follower with no action left is let go as well. At a later tick, if still a
            // candidate near a leader inside the bounds, it is taken on again with a new path,
            // which is how it keeps up with a moving leader.
            if (head == nullptr || (!head->IsClass("EActionFindPath") && !head->IsClass("EActionWait")))
                follower->SetFollowTarget(-1);
        }
    }
}

// ---- Returning fire

bool PersonRoleSquad::OnShotAt(EGenericObject* shooter)
{
    const EPerson* shooterPerson = EActor::AsPerson(shooter);
    // This is the only false; every other way out returns true, whether or not the unit fires
    // back. A shooter that is not a person passes this test.
    if (shooterPerson != nullptr && shooterPerson->IsSquad())
        return false;
    EPerson* person = mPerson;
    if (person == nullptr || !person->HasCommand(BLString("Shoot")))
        return true;

    // busy: actions other than a wait or a single interrupting animation
    const EActionList& list = person->GetActionList();
    // A list holding just EActionInterruptAnim does not count as busy; the same animation with a
    // second action behind it does.
    if (person->HasActions() && !person->IsWaiting() &&
        !(list.GetCount() == 1 && person->IsCurrentAction("EActionInterruptAnim")))
        return true;
    if (person->mLifeState > kPersonHealthy || person->mCarried != 0 || person->GetCarrierId() != -1 ||
        person->IsInVehicle() || person->mStunned != 0 || person->IsPhysicsDriven())
        return true;
    const int32_t equipment = person->GetEquipment();
    // A unit holding a flash grenade, linked to another person or airborne does not fire back, and
    // its equipment stays as it is.
    if (equipment == kEquipmentFlashGrenade || person->mLinkedPersonId != -1 || person->mAirborneCount != 0)
        return true;

    if (equipment == kEquipmentGun || equipment == kEquipmentRifle)
    {
        PushShoot(*person, 4, shooter);
        return true;
    }
    // With other equipment the weapon change is pushed first and the shot second, with the modes 4
    // and 0 that Roam uses for a wait and the walk after it.
    ActionPush::PushByName(*person, 4, "EActionEquipWeapon",
                           [](EAction& action, EGenericObject* owner)
                           { return action.InitEquipWeapon(owner, kWeaponKindGun); });
    PushShoot(*person, 0, shooter);
    return true;
}
