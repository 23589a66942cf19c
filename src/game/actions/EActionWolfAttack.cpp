/*
 * Makes one person attack another in a repeating cycle driven by mBiteTimer, which counts down by
 * the tick length. From 1 down to 0 the attacker grabs the victim, at 0 or below it bites and the
 * timer goes back to kBiteCycle, and between 3 and 1 it releases the victim. mGrabbed and
 * mReleased limit grab and release to once per cycle, and a bite resets both. Update looks the
 * victim up by identifier and ends when the victim is gone, hurt enough, out of reach or on ground
 * closed to animals.
 */
#include "game/actions/EActionWolfAttack.h"

#include "game/actions/ActionEffectRecord.h"
#include "game/actions/EScriptActions.h"
#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/router/ERouteFinder.h"
#include "game/scene/EScene.h"
#include "game/sound/EGameSound.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"
#include "render/ParticleManager.h"

#include <cmath>

namespace
{

// The movement class of animals for the speed areas.
constexpr int32_t kAnimalMovementClass = 13;
constexpr float kFreeSpotRadius = 100.0f;
constexpr float kFreeSpotStep = 0.5f;
constexpr float kGrabWait = 3.0f;

bool IsHealthy(const EPerson& person)
{
    return person.mLifeState == kPersonHealthy;
}

// Turns the object to face the point where the route finder sees no
// collision for the new rotation.
void FaceWhereItFits(EGenericObject& object, const kit::Vector& point)
{
    const kit::Matrix3 rotation = kit::MatrixLookAt(object.GetPosition(), point);
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // Without a route finder the turn is made unchecked; on a collision the object keeps its old
    // rotation.
    if (finder == nullptr || !finder->HasCollision(&object, object.GetPosition(), rotation, 0, 0))
        object.SetRotation(rotation);
}

void PlayAt(const char16_t* url, const kit::Vector& at)
{
    if (EGameSound* sound = EGameSound::GetInstance())
        sound->PlaySample3D(BLWString(url), at.x, at.y, at.z, false);
}

} // namespace

EActionWolfAttack::EActionWolfAttack()
{
    if (ParticleManager* particles = ParticleManager::GetInstance())
    {
        mBlood = particles->CreateEffect(kBloodEffect);
        // Stopped at once so that no blood shows before Bite restarts the effect.
        if (mBlood != nullptr)
            mBlood->Stop();
    }
}

EActionWolfAttack::~EActionWolfAttack()
{
    actioneffect::Destroy(mBlood);
}

bool EActionWolfAttack::Init(EGenericObject* owner, EGenericObject* victim, bool dogSounds, bool untilDead,
                             float damageFactor)
{
    EAction::Init(owner);
    if (EActor::AsPerson(owner) == nullptr || EActor::AsPerson(victim) == nullptr)
        return false;
    mVictimId = victim->GetId();
    mDogSounds = dogSounds;
    mUntilDead = untilDead;
    mDamageFactor = damageFactor;
    mGrabbed = false;
    mReleased = false;
    // Starts inside the grab phase: with ticks of 0.25 seconds the first Update sees 1.0 and
    // grabs, and the fifth sees 0 and bites.
    mBiteTimer = 1.0f;
    mFirstPlacement = true;
    return true;
}

bool EActionWolfAttack::InitWithObject(EGenericObject* owner, EGenericObject* object, int32_t value1,
                                       int32_t value2)
{
    (void)value1;
    (void)value2;
    return Init(owner, object, false, false, kWolfDamageFactor);
}

EPerson* EActionWolfAttack::GetVictim() const
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetPerson(mVictimId) : nullptr;
}

int32_t EActionWolfAttack::Update()
{
    EPerson* victim = GetVictim();
    EPerson* owner = EActor::AsPerson(mOwner);
    if (victim == nullptr || owner == nullptr)
        return kActionFailed;
    // An until-dead attack goes on through an injury; otherwise any state above healthy ends it.
    if (mUntilDead ? victim->mLifeState == kPersonDead : victim->mLifeState > kPersonHealthy)
        return kActionDone;
    if (owner->GetDistance(victim) > kReach)
        return kActionDone;
    const ERouteFinder* finder = ERouteFinder::GetInstance();
    // A speed factor of 0 or less means that animals cannot move on the ground where the victim
    // stands.
    if (finder != nullptr && finder->GetSpeedFactor(kAnimalMovementClass, victim->GetPosition()) <= 0.0f)
        return kActionDone;

    if (mBiteTimer <= 0.0f)
    {
        if (Bite(*owner, *victim) != kActionRunning)
            return kActionFailed;
    }
    else if (mBiteTimer <= 1.0f && !mGrabbed)
    {
        Grab(*owner, *victim);
    }
    else if (mBiteTimer > 1.0f && mBiteTimer <= 3.0f && !mReleased)
    {
        Release(*owner, *victim);
    }
    mBiteTimer -= TickSeconds();
    return kActionRunning;
}

int32_t EActionWolfAttack::Bite(EPerson& owner, EPerson& victim)
{
    owner.PlayAnimation(BLString("attack"), 1, 0, 0);
    if (mUntilDead)
    {
        // An until-dead attack deals no blow; it sets the victim's loss rate and skips the energy
        // check below.
        victim.mLifeLossRate = kUntilDeadDrain;
    }
    else
    {
        if (mDogSounds)
            mDamageFactor = kDogDamageFactor;
        const float before = victim.mEnergy;
        // The damage is a share of the maximum energy, not of what is left: a maximum of 200 and a
        // factor of 0.25 pass 50.
        victim.ApplyDamage(kDamageBlow, victim.mMaxEnergy * mDamageFactor, -1, true);
        // A blow that takes no energy fails the whole action; the negated test also catches a
        // value that is not a number.
        if (!(victim.mEnergy < before))
            return kActionFailed;
    }
    if (mFirstPlacement)
    {
        const kit::Vector& at = victim.GetPosition();
        kit::Vector away = owner.GetPosition() - at;
        // Flattened before normalizing, so a height difference does not shorten the ground
        // distance. For an attacker 3 and 4 units off in x and y the direction is 0.6 and 0.8, and
        // the spot lies kReach along it at the victim's height.
        away.z = 0.0f;
        away.Normalize();
        kit::Vector spot(at.x + away.x * kReach, at.y + away.y * kReach, at.z, 1.0f);
        if (const ERouteFinder* finder = ERouteFinder::GetInstance())
            finder->FindFreePosition(&owner, spot, kFreeSpotRadius, kFreeSpotStep, 0, nullptr);
        owner.SetPosition(spot);
        mFirstPlacement = false;
    }
    if (mBlood != nullptr)
    {
        mBlood->SetPosition(victim.GetCenter());
        mBlood->SetRotation(victim.GetRotation());
        mBlood->Restart();
        BroadcastParticleEffect(mBlood);
    }
    if (!mDogSounds)
        PlayAt(u"mod:Audio/FX/animals/wolf02.wav", owner.GetPosition());
    else if (std::lround(BLRand01()) == 1)
        PlayAt(u"mod:Audio/FX/animals/dog01.wav", owner.GetPosition());
    else
        PlayAt(u"mod:Audio/FX/animals/dog02.wav", owner.GetPosition());
    mBiteTimer = kBiteCycle;
    // Both flags have to be cleared with the new timer, or the next cycle would skip grab and
    // release.
    mGrabbed = false;
    mReleased = false;
    return kActionRunning;
}

void EActionWolfAttack::Grab(EPerson& owner, EPerson& victim)
{
    const kit::Vector ownerAt = owner.GetPosition();
    const kit::Vector victimAt = victim.GetPosition();
    FaceWhereItFits(owner, victimAt);
    FaceWhereItFits(victim, ownerAt);
    // A victim already hurt, possible in an until-dead attack, is turned but neither held nor
    // animated.
    if (IsHealthy(victim))
    {
        victim.PushAction<EActionWait>(1, kGrabWait);
        victim.PlayAnimation(BLString("fistfight01"), 1, 0, 0);
        victim.ClearPathLock();
        // Release or Stop makes a squad member commandable again.
        victim.SetCommandable(false, 0);
    }
    mGrabbed = true;
}

void EActionWolfAttack::Release(EPerson& owner, EPerson& victim)
{
    if (owner.IsAnimationFinished())
        owner.PlayIdleAnimation();
    if (IsHealthy(victim))
    {
        if (victim.IsSquad())
            victim.SetCommandable(true, 0);
        victim.PlayIdleAnimation();
    }
    mReleased = true;
}

void EActionWolfAttack::Stop(bool aborted)
{
    (void)aborted;
    EPerson* owner = EActor::AsPerson(mOwner);
    if (owner != nullptr)
        owner->PlayIdleAnimation();
    EPerson* victim = GetVictim();
    if (victim == nullptr)
        return;
    // Done whatever the victim's state or distance, since an attack stopped between Grab and
    // Release would otherwise leave a squad member uncommandable.
    if (victim->IsSquad())
        victim->SetCommandable(true, 0);
    // Out of reach the victim may be busy with something else, so its animation is left alone.
    if (owner != nullptr && owner->GetDistance(victim) <= kReach)
        victim->PlayIdleAnimation();
}

void EActionWolfAttack::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVictimId);
    info->SetFloat(1, mBiteTimer);
    const EPerson* victim = GetVictim();
    info->SetInt(2, victim != nullptr && victim->IsSquad() ? 1 : 0);
}

bool EActionWolfAttack::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVictimId);
    archive->WriteFloat(mBiteTimer);
    archive->WriteBool(mFirstPlacement);
    archive->WriteBool(mGrabbed);
    archive->WriteBool(mReleased);
    actioneffect::Write(archive, mBlood);
    archive->WriteBool(mDogSounds);
    archive->WriteBool(mUntilDead);
    return true;
}

bool EActionWolfAttack::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader in(archive);
    int32_t victim = -1;
    float timer = 0.0f;
    bool firstPlacement = true;
    bool grabbed = false;
    bool released = false;
    in.Int(victim);
    in.Float(timer);
    in.Bool(firstPlacement);
    in.Bool(grabbed);
    in.Bool(released);
    ParticleEffect* blood = nullptr;
    // The effect is read outside the reader, so a failure is passed on with Fail and the one Ok
    // test below covers the whole record.
    if (in.Ok() && !actioneffect::Read(archive, kBloodEffect, blood))
        in.Fail();
    bool dogSounds = false;
    bool untilDead = false;
    in.Bool(dogSounds);
    in.Bool(untilDead);
    if (!in.Ok())
    {
        // The effect read so far belongs to no member yet and would leak without this.
        actioneffect::Destroy(blood);
        ConsolePrintf("?EActionWolfAttack::SerializeFrom failed");
        return false;
    }
    mVictimId = victim;
    mBiteTimer = timer;
    mFirstPlacement = firstPlacement;
    mGrabbed = grabbed;
    mReleased = released;
    // The constructor may already have created an effect, which has to go before the pointer is
    // replaced.
    actioneffect::Destroy(mBlood);
    mBlood = blood;
    mDogSounds = dogSounds;
    mUntilDead = untilDead;
    // the factor is not part of the record
    mDamageFactor = 0.0f;
    return true;
}
