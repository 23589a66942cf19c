/*
 * Lets one person beat another until the victim is no longer healthy, the two stay apart too long
 * or the blows prove useless. Each update first checks the distance, then the facing, and only
 * then strikes; the first contact is spent on the opening animation and, if asked for, on making
 * the victim fight back. The opponent is held by identifier and looked up on each update. Stop
 * returns both to their idle animation where that fits their state.
 */
#include "game/actions/EActionFightPerson.h"

#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/BLConsole.h"
#include "ge_baselib/BLMath.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchive.h"

#include <cmath>
#include <cstdint>

namespace
{

float TickTime()
{
    const QOR::Game* game = RunningGame();
    // Without a running game the tick is 0, so the time spent apart does not grow.
    return game != nullptr ? game->GetClock().GetTickLength() : 0.0f;
}

EPerson* PersonById(int32_t id)
{
    const EScene* scene = EScene::GetInstance();
    return scene != nullptr ? scene->GetPerson(id) : nullptr;
}

} // namespace

bool EActionFightPerson::Init(EGenericObject* owner, EGenericObject* target, bool fightBack, float strength,
                              bool fightBackIfArrester)
{
    EAction::Init(owner);
    // Both sides have to be persons; otherwise nothing below is stored.
    if (EActor::AsPerson(owner) == nullptr || EActor::AsPerson(target) == nullptr)
        return false;
    mTarget = target->GetId();
    mFirstContact = true;
    mHitCount = 0;
    mFightBack = fightBack;
    mFightBackIfArrester = fightBackIfArrester;
    mApartTime = 0.0f;
    mStrength = strength;
    return true;
}

// Maps the general values onto Init: value1 is fight back, value2 the strength and value3 fight
// back if arrester. Any non-zero integer counts as true.
bool EActionFightPerson::InitFightPerson(EGenericObject* owner, EGenericObject* opponent, int32_t value1,
                                         float value2, int32_t value3)
{
    return Init(owner, opponent, value1 != 0, value2, value3 != 0);
}

int32_t EActionFightPerson::Update()
{
    EPerson* attacker = EActor::AsPerson(mOwner);
    EPerson* victim = PersonById(mTarget);
    if (victim == nullptr || attacker == nullptr)
        return kActionFailed;

    if (attacker->GetDistance(victim) > kReach)
    {
        // The limit is tested before the tick is added, so the update that reaches it still
        // returns running and the next one ends the fight.
        if (mApartTime >= kApartLimit)
        {
            attacker->PlayIdleAnimation();
            return kActionDone;
        }
        mFirstContact = false;
        mApartTime += TickTime();
        return kActionRunning;
    }

    // Contact resets the timer, so the limit applies to one unbroken stretch apart, not to the sum
    // of several.
    mApartTime = 0.0f;
    const kit::Vector d = victim->GetPosition() - attacker->GetPosition();
    // Two persons on the same spot give no usable direction, so the facing test is skipped for
    // them.
    if (d.Length() > 0.01f)
    {
        const kit::Matrix3 facing =
            kit::Matrix3::FromAxisAngle(kit::Vector(0.0f, 0.0f, 1.0f), std::atan2(d.y, d.x));
        // Both angles pass through the same conversion, so they can be compared directly. A victim
        // straight along +y gives atan2(1, 0), a quarter turn about z.
        const float now = kit::MatrixToEuler(attacker->GetRotation()).x;
        const float wanted = kit::MatrixToEuler(facing).x;
        if (std::fabs(AngleDifferenceDegrees(now, wanted)) > kFacingTolerance)
        {
            attacker->PushAction<EActionTurnTo>(1, victim);
            return kActionRunning;
        }
    }

    if (mFirstContact)
    {
        // The victim's own fight is pushed with false for fight back, so that flag does not make
        // the two keep ordering fights from each other.
        if (mFightBack || (mFightBackIfArrester && victim->HasCommand(BLString("Arrest"))))
            victim->PushAction<EActionFightPerson>(4, attacker, false);
        attacker->PlayAnimation(BLString("fistfight02"), 1, 0, 0);
        mFirstContact = false;
        return kActionRunning;
    }

    // a damaged record may hold any count
    if (mHitCount < INT32_MAX)
        ++mHitCount;
    // The remainder goes up to 4, so with strength 2.5 the strongest blow is 10 and the weakest 0.
    const float amount = static_cast<float>(BLRand() % 5) * mStrength;
    victim->ApplyDamage(kDamageBlow, amount, -1, true);
    // Compares the strongest possible blow with the victim's resistance. With strength 1 and
    // resistance 5, 4 is below 5, so the fight is given up rather than continued without effect.
    if (4.0f * mStrength < victim->mResistance[kDamageBlow])
        return kActionFailed;
    if (victim->mLifeState != kPersonHealthy)
    {
        attacker->PlayIdleAnimation();
        victim->PlayInjuredAnimation();
        return kActionDone;
    }
    // A victim busy with actions of its own, such as fighting back, keeps the animation those
    // actions gave it.
    if (!victim->HasActions())
    {
        if (victim->IsAnimationFinished())
            victim->PlayIdleAnimation();
        else if (mHitCount % kBecomeShotHits == 0)
            victim->PlayAnimation(BLString("becomeshot"), 1, 0, 0);
    }
    return kActionRunning;
}

void EActionFightPerson::Stop(bool aborted)
{
    (void)aborted;
    if (EPerson* attacker = EActor::AsPerson(mOwner))
        attacker->PlayIdleAnimation();
    EPerson* victim = PersonById(mTarget);
    // An injured victim is left alone, so the injured animation started by Update is not replaced
    // by the idle one.
    if (victim != nullptr && !victim->HasActions() && victim->mLifeState == kPersonHealthy)
        victim->PlayIdleAnimation();
}

void EActionFightPerson::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mTarget);
}

bool EActionFightPerson::SerializeTo(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTarget);
    archive->WriteBool(mFirstContact);
    archive->WriteInt(mHitCount);
    archive->WriteBool(mFightBack);
    archive->WriteBool(mFightBackIfArrester);
    archive->WriteFloat(mApartTime);
    archive->WriteFloat(mStrength);
    return true;
}

bool EActionFightPerson::SerializeFrom(EArchive* archive)
{
    if (archive == nullptr || !EAction::SerializeFrom(archive))
        return false;
    // Read into locals in the order of SerializeTo and copied only when all reads succeed, so a
    // broken record does not leave a half-loaded fight.
    int32_t target = -1;
    bool firstContact = true;
    int32_t hits = 0;
    bool fightBack = false;
    bool ifArrester = false;
    float apart = 0.0f;
    float strength = 1.0f;
    if (!maprecord::ReadInt(archive, target) || !maprecord::ReadBool(archive, firstContact) ||
        !maprecord::ReadInt(archive, hits) || !maprecord::ReadBool(archive, fightBack) ||
        !maprecord::ReadBool(archive, ifArrester) || !maprecord::ReadFloat(archive, apart) ||
        !maprecord::ReadFloat(archive, strength))
    {
        ConsolePrintf("?EActionFightPerson::SerializeFrom failed");
        return false;
    }
    mTarget = target;
    mFirstContact = firstContact;
    mHitCount = hits;
    mFightBack = fightBack;
    mFightBackIfArrester = ifArrester;
    mApartTime = apart;
    mStrength = strength;
    return true;
}
