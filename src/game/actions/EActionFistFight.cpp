/*
 * Plays out a brawl between the owner and an opponent that is held by id, one step per Update.
 * Init records the pair; Update looks the opponent up again and picks a phase from two flags:
 * mFirstContact leads to Opening, mEnding to Ending, and with neither set Fighting trades damage.
 * Opening clears the first flag and a decided round in Fighting sets the second, so control moves
 * through the three phases in that order. They share one looping sound, whose handle is kept in
 * mSound and released through StopSound.
 */
#include "game/actions/EActionFistFight.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/scene/EPersonPrototype.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

#include <cstdint>

namespace
{

// Init compares these with ==, not as bits, so a value of 192 (64 + 128) would match neither.
constexpr int32_t kEquipmentGun = 64;
constexpr int32_t kEquipmentRifle = 128;

// Looks the id up afresh on each call, so no pointer to the opponent is kept between updates. The
// result is null without a scene, and callers have to test for it.
EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetPerson(id) : nullptr;
}

bool IsHealthy(const EPerson& person)
{
    return person.mLifeState == kPersonHealthy;
}

bool IsCarried(const EPerson& person)
{
    return person.mCarried != 0;
}

// Returns the handle of the loop, or 0 without a sound system, which StopSound takes as nothing to
// stop. Index 2 plays fistFight02.wav.
int32_t PlayLoop(int32_t index, const kit::Vector& at)
{
    EGameSound* sound = EGameSound::GetInstance();
    if (sound == nullptr)
        return 0;
    const BLString url = BLString::Formatted(EActionFistFight::kSoundFormat, index);
    return sound->PlaySample3D(BLWString(url.GetText()), at.x, at.y, at.z, true);
}

} // namespace

EActionFistFight::~EActionFistFight()
{
    // Several exits, such as a person falling in Fighting, return without stopping the loop; it
    // ends here at the latest.
    StopSound();
}

void EActionFistFight::StopSound()
{
    if (mSound == 0)
        return;
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->StopSample(mSound);
    // Clearing the handle makes a second call do nothing and lets Opening start a new loop, which
    // it does only at 0.
    mSound = 0;
}

bool EActionFistFight::Init(EGenericObject* owner, EGenericObject* target, bool streetFight, float strength)
{
    EAction::Init(owner);
    const EPerson* opponent = EActor::AsPerson(target);
    if (EActor::AsPerson(owner) == nullptr || opponent == nullptr)
        return false;
    mFirstContact = true;
    mHitCount = 0;
    mEnding = false;
    mStrength = strength;
    mTarget = target->GetId();
    mStreetFight = streetFight;
    const int32_t equipment = opponent->GetEquipment();
    // Taken once at the start: 64 gives 3, 128 gives 4, anything else 0. Update does not refresh
    // it if the opponent changes equipment.
    mTargetWeapon = equipment == kEquipmentGun ? kTargetGun : equipment == kEquipmentRifle ? kTargetRifle : 0;
    return true;
}

bool EActionFistFight::InitFightPerson(EGenericObject* owner, EGenericObject* opponent, int32_t value1,
                                       float value2, int32_t value3)
{
    (void)value3;
    return Init(owner, opponent, value1 != 0, value2);
}

// Both the animal test and the prototype's role must hold; any other animal fights with the longer
// reach and the human clips.
bool EActionFistFight::OwnerIsFightingAnimal() const
{
    const EPerson* owner = EActor::AsPerson(mOwner);
    if (owner == nullptr || !owner->IsAnimal())
        return false;
    const EPersonPrototype* prototype = AsPersonPrototype(owner->GetPrototype());
    return prototype != nullptr && prototype->mAnimalRole == kFightingAnimal;
}

int32_t EActionFistFight::Update()
{
    EPerson* owner = EActor::AsPerson(mOwner);
    EPerson* opponent = PersonById(mTarget);
    if (owner == nullptr || opponent == nullptr || IsCarried(*opponent))
        return kActionFailed;
    const bool animal = OwnerIsFightingAnimal();
    const float reach = animal ? kAnimalReach : kReach;
    const float gap = owner->GetDistance(opponent);

    // The first update decides whether there is a fight at all. At a gap of 30 a human owner
    // (reach 50) opens it, while the fighting animal (reach 20) fails.
    if (mFirstContact)
    {
        if (gap <= reach && IsHealthy(*opponent))
            return Opening(*owner, *opponent, animal);
        return kActionFailed;
    }
    // Tested before mEnding, so moving apart also cuts the closing animations short. Here distance
    // counts as a normal end, not a failure.
    if (gap > reach)
    {
        owner->PlayIdleAnimation();
        if (!opponent->HasActions() && IsHealthy(*opponent))
            opponent->PlayIdleAnimation();
        StopSound();
        return kActionDone;
    }
    if (mEnding)
        return Ending(*owner, *opponent);
    return Fighting(*owner, *opponent);
}

int32_t EActionFistFight::Opening(EPerson& owner, EPerson& opponent, bool animal)
{
    // Nothing has been pushed to the opponent yet at this point, so this exit leaves no turn, clip
    // or tag behind.
    if (opponent.mStunned != 0)
    {
        owner.PlayAnimation(BLString(animal ? "idle" : "fistfightend01"), 1, 0, 0);
        opponent.PlayAnimation(BLString("fistfightend02"), 1, 0, 0);
        StopSound();
        return kActionDone;
    }
    opponent.PushAction<EActionTurnTo>(4, &owner);
    owner.PlayAnimation(BLString(animal         ? "attack"
                                 : mStreetFight ? "streetfight01"
                                                : "fistfight01"),
                        1, 0, 0);
    // The opponent's clip is pushed as an action, while the owner's plays at once. It depends on
    // the street flag alone, so "attack" is also paired with one of these two.
    opponent.PushAction<EActionSwitchAnim>(0, BLString(mStreetFight ? "streetfight02" : "fistfight02"),
                                           false);
    if (mSound == 0)
    {
        // Gives 1 or 2 for a non-negative draw, never 0, because SerializeFrom reads 0 as a fight
        // without a loop.
        mSoundIndex = BLRand() % 2 + 1;
        mSound = PlayLoop(mSoundIndex, owner.GetPosition());
    }
    // the tag text shows the fight in the opponent's list
    ActionPush::PushByName(opponent, 0, "EActionNOP",
                           [](EAction& action, EGenericObject* nopOwner)
                           { return action.InitWithName(nopOwner, "fistfight"); });
    mFirstContact = false;
    return kActionRunning;
}

int32_t EActionFistFight::Ending(EPerson& owner, EPerson& opponent)
{
    bool opponentDone = false;
    // The result is worked out anew on each update. Once the idle clip has replaced the closing
    // one, mIdlePlaying keeps the opponent counted as done while the owner's clip runs on.
    if (opponent.IsAnimationFinished() || opponent.mIdlePlaying != 0)
    {
        opponentDone = true;
        if (IsHealthy(opponent))
        {
            opponent.SetRotation(kit::MatrixLookAt(owner.GetPosition(), opponent.GetPosition()));
            opponent.PlayAnimation(BLString("idle"), 0, 1, 0);
            opponent.mIdlePlaying = 1;
            StopSound();
        }
    }
    return opponentDone && owner.IsAnimationFinished() ? kActionDone : kActionRunning;
}

// The opponent is hit first: if that blow fells them, the owner takes no damage in this update and
// no closing animations follow.
int32_t EActionFistFight::Fighting(EPerson& owner, EPerson& opponent)
{
    // a damaged record may hold any count
    if (mHitCount < INT32_MAX)
        ++mHitCount;
    const bool squad = owner.IsSquad();
    const bool drivesAway = owner.HasCommand(BLString("DriveAwayPerson"));

    // With a maximum energy of 200 a squad owner deals a fixed 1.0 per update; others deal 1.0
    // scaled by BLRand01(). The command spares the opponent only when the owner is squad.
    float dealt = 0.0f;
    if (squad && !drivesAway)
        dealt = 0.005f * opponent.mMaxEnergy;
    else if (!squad)
        dealt = BLRand01() * 0.005f * opponent.mMaxEnergy;
    if (dealt > 0.0f)
        opponent.ApplyDamage(kDamageBlow, dealt, -1, true);
    if (!IsHealthy(opponent))
        return kActionFailed;

    // mStrength scales what the owner suffers, not what it deals. A squad owner with a maximum of
    // 200 loses 0.5 per update at strength 1 and 1.0 at strength 2, even under the drive-away
    // command.
    const float taken =
        squad ? 0.0025f * owner.mMaxEnergy * mStrength : BLRand01() * 0.005f * owner.mMaxEnergy * mStrength;
    owner.ApplyDamage(kDamageBlow, taken, -1, true);
    if (!IsHealthy(owner) || IsCarried(owner))
        return kActionFailed;

    // At 20 ticks per second this is the 60th update of a round.
    if (mHitCount == 3 * k7_tickspersecond.GetInt() && !drivesAway)
    {
        // A squad owner with more energy left wins outright. Otherwise two of the three remainders
        // (1 and 2) win, and 0 means fighting on.
        const bool wins = (squad && opponent.mEnergy < owner.mEnergy) || BLRand() % 3 > 0;
        if (wins)
        {
            owner.PlayAnimation(BLString("fistfightend01"), 1, 0, 0);
            opponent.PlayAnimation(BLString("fistfightend02"), 1, 0, 0);
            StopSound();
            mEnding = true;
        }
        // Reset on either outcome, so an undecided round is followed by another of full length.
        mHitCount = 0;
    }
    return kActionRunning;
}

void EActionFistFight::Stop(bool aborted)
{
    // After a normal end the phases have already set the animations, so there is nothing to undo.
    if (!aborted)
        return;
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner != nullptr && IsHealthy(*owner))
        owner->PlayIdleAnimation();
    EPerson* opponent = PersonById(mTarget);
    if (opponent != nullptr && IsHealthy(*opponent) && !IsCarried(*opponent))
    {
        opponent->PlayIdleAnimation();
        // This also drops whatever is left of the turn, clip and tag that Opening pushed.
        opponent->ClearActions();
    }
}

void EActionFistFight::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
    // The strength goes out by address, not by value, hence the cast in this const method.
    info->SetFloatRef(1, const_cast<float*>(&mStrength));
    info->SetInt(2, mTargetWeapon);
}

bool EActionFistFight::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    // The order has to match SerializeFrom. The sound handle means nothing in a later session, so
    // only the index is written.
    archive->WriteInt(mTarget);
    archive->WriteBool(mFirstContact);
    archive->WriteInt(mHitCount);
    archive->WriteBool(mEnding);
    archive->WriteInt(mTargetWeapon);
    archive->WriteFloat(mStrength);
    archive->WriteBool(mStreetFight);
    archive->WriteInt(mSoundIndex);
    return true;
}

bool EActionFistFight::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // Everything is read into locals first, so a record that breaks off leaves the members below
    // untouched.
    int32_t target = -1;
    bool firstContact = true;
    int32_t hits = 0;
    bool ending = false;
    int32_t weapon = 0;
    float strength = 1.0f;
    bool street = false;
    int32_t soundIndex = 0;
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadBool(archive, firstContact) ||
        !maprecord::ReadInt(archive, hits) || !maprecord::ReadBool(archive, ending) ||
        !maprecord::ReadInt(archive, weapon) || !maprecord::ReadFloat(archive, strength) ||
        !maprecord::ReadBool(archive, street) || !maprecord::ReadInt(archive, soundIndex))
    {
        ConsolePrintf("?EActionFistFight::SerializeFrom failed");
        return false;
    }
    mTarget = target;
    mFirstContact = firstContact;
    mHitCount = hits;
    mEnding = ending;
    mTargetWeapon = weapon;
    mStrength = strength;
    mStreetFight = street;
    mSoundIndex = soundIndex;
    // Must come before the new loop starts, or the old handle would be overwritten and its loop
    // could no longer be stopped.
    StopSound();
    if (mSoundIndex != 0)
    {
        if (const EPerson* opponent = PersonById(mTarget))
            mSound = PlayLoop(mSoundIndex, opponent->GetPosition());
    }
    return true;
}
