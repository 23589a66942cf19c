// The person's animations: walking and running, standing idle, lying
// injured, the run choice, and the idle step with its random variations and
// the idle helpers' own healing and repair.

#include "game/persons/EPerson.h"

#include "game/actions/EAction.h"
#include "game/actions/EActionInterruptAnim.h"
#include "game/actions/EActionPush.h"
#include "game/controller/Game.h"
#include "game/controller/GameQueries.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EPrototype.h"
#include "game/scene/EScene.h"
#include "game/vehicles/EVehicle.h"
#include "ge_baselib/BLRandom.h"

#include <algorithm>

namespace
{

// Seconds of standing before an idle variation may play.
constexpr float kIdleVariationDelay = 60.0f;
// The chance per tick of a variation once the delay is over.
constexpr float kIdleVariationChance = 0.01f;
// Seconds between two looks of an idle helper.
constexpr float kHelpSearchInterval = 5.0f;
// The walk of an idle helper to its patient or vehicle: command kind and
// values of the movement order.
constexpr int32_t kHelpApproachKind = 20;
constexpr int32_t kHelpApproachValues[3] = {0, 50, 200};

// An id of -1 stands for no person, and both that and an absent scene give null. Callers can
// therefore pass an id field unchecked, but must test the result before they use it.
EPerson* FindPerson(int32_t id)
{
    EScene* scene = EScene::GetInstance();
    return scene != nullptr && id != -1 ? scene->GetPerson(id) : nullptr;
}

// Goes through the member PlayAnimation, so each call also clears mCollapsing and mIdlePlaying of
// the person it plays on. Code that wants either flag set has to set it after this call.
void Play(EPerson& person, const char* name)
{
    person.PlayAnimation(BLString(name), 1, 0, 0);
}

// "drown3" when the life is exactly 0, else "drown1".
const char* DrownName(float life)
{
    return life == 0.0f ? "drown3" : "drown1";
}

// A civilian of behaviour 1 placed at its waiting point.
bool IsPlacedOnlooker(const EPerson& person)
{
    const PersonRoleInfo* role = person.GetRole();
    if (role == nullptr || role->mType != kPersonRoleCivilian || role->GetBehaviour() != 1)
        return false;
    // The cast is valid only because the type test above has already turned away a null role and
    // every role that is not a civilian.
    const auto* civilian = static_cast<const PersonRoleCivilian*>(role);
    return civilian->GetWaitingPoint() != nullptr && civilian->mArrived != 0;
}

// The walk to the target, the turn to it and the work action of the class.
void PushHelp(EPerson& person, EGenericObject* target, const char* workClass, int32_t value1, int32_t value2)
{
    // The order matters: approach first, then the turn, then the work. All three get the same
    // target, while value1 and value2 go only to the work action: treatment passes 0 and 1, repair
    // passes 0 and 0.
    person.GoToObject(4, target, kHelpApproachKind, kHelpApproachValues[0], kHelpApproachValues[1],
                      kHelpApproachValues[2]);
    ActionPush::PushByName(person, 0, "EActionTurnTo",
                           [target](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, target, 0, 0); });
    ActionPush::PushByName(person, 0, workClass,
                           [target, value1, value2](EAction& action, EGenericObject* owner)
                           { return action.InitWithObject(owner, target, value1, value2); });
}

} // namespace

// Squad members and others follow separate rules. A squad member needs "run" in its prototype, and
// a load or a led person can veto that first. Anyone else runs only for a reason: an escape mode
// in the role, flee mode 2 or a person to follow.
bool EPerson::CanRun() const
{
    if (IsSquad())
    {
        // Carrying someone forbids running unless the prototype lists "paramedicget";
        // PlayMoveByRules tests the same command to choose the carrier's run or walk.
        if (mCarriedPersonId != -1 && !PrototypeListsCommand(mPrototype, "paramedicget"))
            return false;
        if (mLinkedPersonId != -1 && !HasCommand(BLString("SendDog")))
            return false;
        return PrototypeListsCommand(mPrototype, "run");
    }
    return (mRole != nullptr && mRole->mEscapeMode != 0) || mFleeMode == 2 || mFollowedPersonId >= 0;
}

// Without a prototype, or with one of another type, the answer is false, so such a person gets the
// animation names without the female suffix. The type test must come before the cast.
bool EPerson::IsFemale() const
{
    if (mPrototype == nullptr || mPrototype->GetType() != EPrototype::kTypePerson)
        return false;
    return static_cast<const EPersonPrototype*>(mPrototype)->mGender == 1;
}

// Any newly played animation ends the collapse and idle states, so the flags are cleared here once
// for all callers. PlayIdleAnimation relies on this and raises mIdlePlaying again afterwards.
void EPerson::PlayAnimation(const BLString& name, uint8_t looped, uint8_t immediate, uint8_t wait)
{
    mCollapsing = 0;
    mIdlePlaying = 0;
    EGenericObject::PlayAnimation(name, looped, immediate, wait);
}

void EPerson::UpdateMoveAnimation(bool walk, bool run)
{
    // walk outranks run, and CanRun decides only when neither is set. With walk and run both true
    // the person walks; with both false a squad member that may run does so.
    bool running = walk ? false : (run ? true : CanRun());
    // Water overrides even an explicit run request, so this must follow the choice above.
    if (mInWater)
        running = false;
    const auto pick = [running](const char* runName, const char* walkName)
    { return running ? runName : walkName; };
    // The partner keeps the same pace but uses its own sex and the plain animations, whatever the
    // armed person holds.
    const auto partnerMoves = [this, &pick]
    {
        if (EPerson* partner = GetGangsterPartner())
            Play(*partner, partner->IsFemale() ? pick("runfemale", "walkfemale") : pick("run", "walk"));
    };

    if (mWeaponEntity != nullptr)
        Play(*this, pick("runequipped2", "walkequipped2"));

    // The whole value is compared, not single bits. A combination such as 0x1 with 0x40 gives
    // 0x41, matches no case and falls to the default rules.
    switch (mEquipment)
    {
    case 0x1:
    case 0x200:
    case 0x800:
        Play(*this, pick("runequipped2", "walkequipped2"));
        break;
    case 0x2:
    case 0x4:
        Play(*this, pick("runequipped5", "walkequipped2"));
        break;
    case 0x8:
    case 0x8000:
        Play(*this, pick("runequipped3", "walkequipped3"));
        break;
    case 0x10:
    case 0x20:
    case 0x100:
    case 0x400:
    case 0x1000:
    case 0x2000:
    case 0x10000:
    case 0x20000:
        Play(*this, pick("runequipped", "walkequipped"));
        break;
    case 0x40:
        Play(*this, pick("rungun", "walkgun"));
        partnerMoves();
        break;
    case 0x80:
        Play(*this, pick("runrifle", "walkrifle"));
        partnerMoves();
        break;
    default:
        PlayMoveByRules(running);
        break;
    }

    // a rescue dog on the search sniffs whatever it does
    if (IsSquad() && PrototypeListsCommand(mPrototype, "bark") &&
        static_cast<const PersonRoleSquad*>(mRole.get())->mDogState == 3)
        Play(*this, "snif");
    // PlayMoveByRules can return without playing anything, for example when the led person is not
    // found. The flag is then not cleared by PlayAnimation, so it is cleared here as well.
    mIdlePlaying = 0;
}

// The tests form a priority list in which the first match returns, so moving a block changes who
// wins. Water comes first, then role, then carried, pulled and led ones, and the weapon last. The
// pace matters only to a "paramedicget" carrier and to the plain final case.
void EPerson::PlayMoveByRules(bool running)
{
    const auto pick = [running](const char* runName, const char* walkName)
    { return running ? runName : walkName; };

    if (mInWater && mMayDive)
    {
        if (mCarriedPersonId != -1 && PrototypeListsCommand(mPrototype, "swimperson"))
        {
            Play(*this, "swimperson");
            if (EPerson* carried = FindPerson(mCarriedPersonId))
                Play(*carried, "swimperson02");
        }
        else
        {
            Play(*this, "swim");
        }
        return;
    }
    if (mInWater)
    {
        Play(*this, DrownName(mLife));
        return;
    }
    if (mRole != nullptr && mRole->IsZombie())
    {
        Play(*this, "zombiewalk");
        return;
    }
    if (mRole != nullptr && mRole->IsCivilianBehaviour8() &&
        static_cast<const PersonRoleCivilian*>(mRole.get())->IsStateTwo())
    {
        Play(*this, "iceskating");
        return;
    }
    if (mCarriedPersonId != -1)
    {
        EPerson* carried = FindPerson(mCarriedPersonId);
        if (CanDive())
        {
            const EAction* head = GetCurrentAction();
            // The push is skipped while the unload action is already the current one; otherwise
            // every further call during unloading would add another.
            if (carried != nullptr && (head == nullptr || !head->IsClass("EActionUnloadPerson")))
                ActionPush::PushByName(*this, 1, "EActionUnloadPerson",
                                       [](EAction& action, EGenericObject* owner)
                                       { return action.Init(owner); });
        }
        else if (PrototypeListsCommand(mPrototype, "walkinjured"))
        {
            Play(*this, "walkinjured");
            if (carried != nullptr)
                Play(*carried, "walkinjured02");
        }
        // Stands outside the branches above, so it applies to a diving carrier too. A prototype
        // listing both commands gets both calls, with run or walk last.
        if (PrototypeListsCommand(mPrototype, "paramedicget"))
            Play(*this, pick("run", "walk"));
        return;
    }
    if (mPulledObjectId != -1)
    {
        Play(*this, "dragheavyobj");
        return;
    }
    if (mLinkedPersonId != -1)
    {
        if (EPerson* led = FindPerson(mLinkedPersonId))
        {
            // The condition covers both tests joined by "or": either the SendDog command or an
            // animal on the lead gives "walk", and only a led human without that command gives
            // "arrest".
            Play(*this, HasCommand(BLString("SendDog")) || led->IsAnimal() ? "walk" : "arrest");
            Play(*led, "walk");
            if (mInWater)
                Play(*led, DrownName(mLife));
        }
        return;
    }
    if (CanDive())
    {
        Play(*this, "diverwalk");
        return;
    }
    if (mWeaponEntity != nullptr)
    {
        Play(*this, "walk_equipped2");
        return;
    }
    Play(*this, IsFemale() ? pick("runfemale", "walkfemale") : pick("run", "walk"));
}

void EPerson::PlayIdleAnimation()
{
    // Relies on the order of the life states: everything from injured upwards lies down. This path
    // leaves before mIdlePlaying is raised, so a lying person never counts as idling.
    if (mLifeState >= kPersonInjured)
    {
        PlayInjuredAnimation();
        return;
    }
    const auto partnerStands = [this]
    {
        if (EPerson* partner = GetGangsterPartner())
            Play(*partner, "idle");
    };

    switch (mEquipment)
    {
    case 0x1:
    case 0x2:
    case 0x4:
    case 0x200:
    case 0x800:
        Play(*this, "idleequipped2");
        break;
    case 0x8:
    case 0x8000:
        Play(*this, "idleequipped3");
        break;
    case 0x10:
    case 0x20:
    case 0x100:
    case 0x400:
    case 0x1000:
    case 0x2000:
        Play(*this, "idleequipped");
        break;
    case 0x40:
        Play(*this, "idlegun");
        partnerStands();
        break;
    case 0x80:
        Play(*this, "idlerifle");
        partnerStands();
        break;
    case 0:
    case 0x200000:
    case 0x800000:
        PlayIdleByRules();
        break;
    default:
        Play(*this, "idle");
        break;
    }
    // Must stay after the switch, because every Play inside it clears the flag. UpdateIdle reads
    // it to tell the idle animation from another one that still runs.
    mIdlePlaying = 1;
}

void EPerson::PlayIdleByRules()
{
    if (mInWater && mMayDive)
    {
        if (mCarriedPersonId != -1 && PrototypeListsCommand(mPrototype, "swimpersonidle"))
        {
            Play(*this, "swimpersonidle");
            if (EPerson* carried = FindPerson(mCarriedPersonId))
                Play(*carried, "swimpersonidle02");
        }
        else
        {
            Play(*this, "swimidle");
        }
        return;
    }
    if (mInWater)
    {
        Play(*this, DrownName(mLife));
        return;
    }
    if (mRole != nullptr && mRole->IsZombie())
    {
        Play(*this, "drunkenwaiting");
        return;
    }
    if (CanDive() && mCarriedPersonId != -1)
    {
        Play(*this, "idle");
        // The carried person chooses its own pose here, from its own life state, role and carrier,
        // instead of a fixed partner animation.
        if (EPerson* carried = FindPerson(mCarriedPersonId))
            carried->PlayInjuredAnimation();
        return;
    }
    // Unlike the moving rules, a carrier whose prototype lacks "idleinjured" does not stop here
    // but goes on to the later tests, down to the plain idle.
    if (mCarriedPersonId != -1 && PrototypeListsCommand(mPrototype, "idleinjured"))
    {
        Play(*this, "idleinjured");
        if (EPerson* carried = FindPerson(mCarriedPersonId))
            Play(*carried, "idleinjured02");
        return;
    }
    if (mPulledObjectId != -1)
    {
        Play(*this, "idleheavyobj");
        return;
    }
    if (mLinkedPersonId != -1 && PrototypeListsCommand(mPrototype, "arrestidle"))
    {
        // a led person that is gone leaves the leader as it is
        if (EPerson* led = FindPerson(mLinkedPersonId))
        {
            Play(*this, !HasCommand(BLString("SendDog")) && !led->IsAnimal() ? "arrestidle" : "idle");
            Play(*led, "idle");
            if (mInWater)
                Play(*led, DrownName(mLife));
        }
        return;
    }
    if (mWeaponEntity != nullptr)
    {
        Play(*this, "idleequipped2");
        return;
    }
    Play(*this, IsFemale() ? "idlefemale" : "idle");
}

void EPerson::PlayInjuredAnimation()
{
    SetLyingTraceBox(false);
    if (mLifeState == kPersonDying || mLifeState == kPersonDead)
    {
        PlayUnconsciousAnimation();
        return;
    }
    mIdlePlaying = 0;
    // the collapse animation goes on; its end brings this back
    if (mCollapsing != 0)
        return;

    const int32_t role = GetRoleType();
    if (IsSquad() && IsRescueDog())
    {
        Play(*this, "die");
        return;
    }
    if (role == kPersonRoleDrowning)
    {
        Play(*this, DrownName(mLife));
        return;
    }
    if (role == kPersonRoleAnimal)
    {
        Play(*this, "die");
        static_cast<PersonRoleAnimal*>(mRole.get())->PlayInjuredSound();
        return;
    }
    if (mInWater)
    {
        Play(*this, DrownName(mLife));
        return;
    }
    if (IsContaminated())
    {
        Play(*this, "layingcont");
        return;
    }
    // With a carrier id of -1 the lookup gives null and the person falls through to the random
    // pose on the ground.
    if (EPerson* carrier = FindPerson(mCarrierId))
    {
        Play(*this, carrier->IsParamedic() ? "layingwounded03" : "layingwounded01");
        return;
    }
    if (EPerson* partner = GetGangsterPartner())
        Play(*partner, "idle");
    BLString name;
    // The remainder is 0 to 2, so the names run from layingwounded01 to layingwounded03. A draw of
    // 4 leaves 1 and gives layingwounded02. Each call draws anew, so a repeated call may change
    // the pose.
    name.Format("layingwounded0%i", 1 + BLRand() % 3);
    PlayAnimation(name, 1, 0, 0);
}

// Keeps two clocks. mIdleOffset measures the standing time for variations and restarts when the
// standing is broken; mIdleTimer spaces the searches of helpers, and the early returns leave it as
// it is.
void EPerson::UpdateIdle()
{
    const EAction* head = GetCurrentAction();
    const bool standing = head == nullptr || head->IsClass("EActionWait");
    if (!standing || mLifeState != kPersonHealthy || mCarried != 0 || IsInVehicle() || mCarrierId != -1 ||
        mUnderTreatment != 0 || mInWater || IsAnimal())
    {
        mIdleOffset = 0.0f;
        return;
    }
    // another animation still plays: the standing starts when it ends
    if (!IsAnimationFinished() && mIdlePlaying == 0)
    {
        mIdleOffset = 0.0f;
        return;
    }
    // Both clocks pause here without a reset, so the count resumes where it stopped.
    if (mPhysicsDriven || IsHidden())
        return;

    const float dt = TickSeconds();
    mIdleOffset += dt;
    mIdleTimer += dt;

    // Past 60 seconds each tick has about one chance in a hundred, so people who stopped together
    // seldom start a variation together. Any equipment in hand rules variations out.
    if (mEquipment == 0 && mIdleOffset > kIdleVariationDelay && BLRand01() <= kIdleVariationChance)
    {
        mIdlePlaying = 1;
        if (IsPlacedOnlooker(*this))
        {
            PushAction<EActionInterruptAnim>(1, BLString("gape"), 6.0f, true);
        }
        else
        {
            BLString name;
            // About one draw in three picks idle10 or idle11, the rest idle02 to idle06. Draws of
            // 5 and then 7 give 5 % 3 = 2 and 7 % 2 = 1, so idle11, or idle11_f for a woman.
            if (BLRand() % 3 == 2)
                name.Format("idle1%i", BLRand() % 2);
            else
                name.Format("idle0%i", 2 + BLRand() % 5);
            if (IsFemale())
                name.Append("_f");
            PushInterruptAnimAction(1, name, true);
        }
        // The restart value lies between -5 and 5, so the next variation needs 55 to 65 more
        // seconds of standing. A random 0.9 gives 4 and leaves 56 seconds.
        mIdleOffset = 10.0f * BLRand01() - 5.0f;
    }

    const bool selected = IsSelected();
    // Selection holds the timer at zero, so a helper waits the full 5 seconds after being
    // deselected before it looks for work by itself.
    if (selected)
        mIdleTimer = 0.0f;

    if (CanHeal() && !selected && mIdleTimer > kHelpSearchInterval)
    {
        // Cleared before the search, so finding nobody also costs a full interval instead of a new
        // search every tick.
        mIdleTimer = 0.0f;
        if (EPerson* patient = FindNearestPatient(false))
            PushHelp(*this, patient, "EActionTreatPerson", 0, 1);
    }
    // Uses the same timer as the healing search, so at most one of the two searches runs in a
    // tick.
    if (CanRepair() && !selected && mIdleTimer > kHelpSearchInterval)
    {
        mIdleTimer = 0.0f;
        if (EVehicle* vehicle = FindNearestDamagedVehicle())
            PushHelp(*this, vehicle, "EActionRepair", 0, 0);
    }
}
