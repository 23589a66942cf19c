/*
 * Moves the owner towards a victim tick by tick and injures the victim some time after arrival.
 * Init fixes the speed and the slope of the descent, Approach does the moving and switches from
 * the approaching to the attacking phase, and Update counts the attack ticks. The victim is kept
 * as an id and looked up again in each update, so the action ends once the scene no longer finds
 * it.
 */
#include "game/actions/EActionBeeAttack.h"

#include "game/actions/EScriptActions.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/EArchive.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr float kStepFactor = 4.0f;
// Multiplies the sinking only, not the flat step.
constexpr float kDescentFactor = 8.0f;
constexpr float kWaveWait = 4.0f;
constexpr float kInjuredEnergy = 0.7f;

} // namespace

bool EActionBeeAttack::Init(EGenericObject* owner, EGenericObject* victim, float speed, int32_t attackerId)
{
    EAction::Init(owner);
    // With -1 stored for a null victim the set-up still succeeds; whether there is a victim is
    // decided by the lookup in the first update.
    mVictimId = victim != nullptr ? victim->GetId() : -1;
    mSpeed = speed;
    mAttackerId = attackerId;
    mApproaching = true;
    mAttacking = false;
    mReserved = 0.0f;
    mTickCount = 0;
    mFirstTick = true;
    mSlope = 0.0f;
    if (owner != nullptr && victim != nullptr)
    {
        const kit::Vector& from = owner->GetPosition();
        const kit::Vector& to = victim->GetPosition();
        // Distance in the ground plane only. An owner at z 100 and 200 away gets a slope of -0.5;
        // with speed 1 its height offset then changes by 4 * -0.5 * 8 = -16 per tick.
        const float flat = std::hypot(to.x - from.x, to.y - from.y);
        // straight above the victim the slope has no value: the swarm
        // then sinks only by its step
        if (flat > 0.0f)
            mSlope = -(from.z / flat);
    }
    return true;
}

void EActionBeeAttack::Approach(EPerson& victim)
{
    const kit::Vector& at = victim.GetPosition();
    // Points from the victim to the swarm, which is why the step is subtracted below.
    kit::Vector towards = mOwner->GetPosition() - at;
    towards.Normalize();
    const float step = kStepFactor * mSpeed;
    const kit::Vector moved = mOwner->GetPosition() - towards * step;
    mOwner->SetTransformRaw(kit::Vector(moved.x, moved.y, moved.z, 1.0f), mOwner->GetRotation());
    // The slope is negative for an owner above zero, so adding the product lowers the offset; the
    // maximum stops it at the victim's z.
    mOwner->SetHeightOffset(std::max(mOwner->GetHeightOffset() + step * mSlope * kDescentFactor, at.z));
    if ((mOwner->GetPosition() - at).Length() >= kArrival)
        return;
    // Both flags change together, and before the early return, so the attack count also runs for a
    // victim that is left alone.
    mApproaching = false;
    mAttacking = true;
    if (victim.CanOnlyExtinguish())
        return;
    victim.PushAction<EActionWait>(1, kWaveWait);
    victim.PlayAnimation(BLString("wavehelp"), 1, 0, 0);
}

int32_t EActionBeeAttack::Update()
{
    const EScene* scene = EScene::GetInstance();
    EPerson* victim = scene != nullptr ? scene->GetPerson(mVictimId) : nullptr;
    if (victim == nullptr || mOwner == nullptr)
        return kActionDone;
    mFirstTick = false;
    if (mApproaching)
        Approach(*victim);
    // Not an else branch: the update in which the swarm arrives already counts as tick 1. The
    // count passes 50 in the 50th update after that one.
    if (mAttacking)
    {
        // a damaged record may hold any count
        if (mTickCount < std::numeric_limits<int32_t>::max())
            ++mTickCount;
        if (mTickCount > kAttackTicks)
        {
            // Asked afresh, independent of the answer at arrival, since the victim's state may
            // have changed while the ticks ran.
            if (!victim->CanOnlyExtinguish())
            {
                victim->Injure(0, true, mAttackerId);
                // Set after the injury so that it replaces whatever energy that left: a maximum of
                // 100 gives 70.
                victim->mLife = kInjuredEnergy * victim->mMaxLife;
            }
            return kActionDone;
        }
    }
    return kActionRunning;
}

bool EActionBeeAttack::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteBool(mApproaching);
    archive->WriteBool(mAttacking);
    archive->WriteFloat(mReserved);
    archive->WriteFloat(mSpeed);
    archive->WriteFloat(mSlope);
    archive->WriteInt(mAttackerId);
    archive->WriteInt(mTickCount);
    archive->WriteInt(mVictimId);
    archive->WriteBool(mFirstTick);
    return true;
}

bool EActionBeeAttack::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // The reads follow the order of SerializeTo exactly. Success is asked once after the last one,
    // and no member is touched before that.
    saverecord::Reader in(archive);
    bool approaching = false;
    bool attacking = false;
    float reserved = 0.0f;
    float speed = 0.0f;
    float slope = 0.0f;
    int32_t attacker = -1;
    int32_t ticks = 0;
    int32_t victim = -1;
    bool firstTick = true;
    in.Bool(approaching);
    in.Bool(attacking);
    in.Float(reserved);
    in.Float(speed);
    in.Float(slope);
    in.Int(attacker);
    in.Int(ticks);
    in.Int(victim);
    in.Bool(firstTick);
    if (!in.Ok())
    {
        ConsolePrintf("?EActionBeeAttack::SerializeFrom failed");
        return false;
    }
    mApproaching = approaching;
    mAttacking = attacking;
    mReserved = reserved;
    mSpeed = speed;
    mSlope = slope;
    mAttackerId = attacker;
    mTickCount = ticks;
    mVictimId = victim;
    mFirstTick = firstTick;
    return true;
}
