/*
 * Leads the owner through kneeling, examining and standing up as a small state machine. Update
 * advances mStage from 0 to 3 by at most one stage per call, after looking the victim up by its
 * identifier and checking the distance again. Stage and elapsed time go into the save record, so a
 * loaded action resumes in the middle of the sequence.
 */
#include "game/actions/EActionCheckVictim.h"

#include "game/controller/GameQueries.h"
#include "game/objects/EGenericObject.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/MapRecordIO.h"
#include "ge_baselib/EArchive.h"

EActionCheckVictim::EActionCheckVictim()
{
    mInterruptible = false;
}

bool EActionCheckVictim::Init(EGenericObject* owner, EGenericObject* victim, float seconds)
{
    if (!EAction::Init(owner) || victim == nullptr || EActor::AsPerson(owner) == nullptr)
        return false;
    mVictimId = victim->GetId();
    mSeconds = seconds;
    return true;
}

void EActionCheckVictim::Stop(bool aborted)
{
    (void)aborted;
    // Idles the owner whether the action was aborted or not; an owner that is not a person is left
    // alone.
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

int32_t EActionCheckVictim::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* victim = scene != nullptr ? scene->GetGenericObject(mVictimId) : nullptr;
    // Tested before the stage is looked at, so a victim moved beyond 100 fails the action even
    // while the owner is standing up.
    if (mOwner == nullptr || victim == nullptr || mOwner->GetDistance(victim) > kReach)
        return kActionFailed;
    switch (mStage)
    {
    case 0:
        mOwner->PlayAnimation(BLString("kneeldown"), 1, 0, 0);
        mStage = 1;
        return kActionRunning;
    case 1:
        if (mOwner->IsAnimationFinished())
        {
            mOwner->PlayAnimation(BLString("treatinjured1"), 1, 0, 0);
            // The clock starts once kneeling has finished, so mSeconds covers the examination
            // alone.
            mElapsed = 0.0f;
            mStage = 2;
        }
        return kActionRunning;
    case 2:
        mElapsed += TickSeconds();
        // With 5 seconds and ticks of 0.5, the tenth tick spent in this stage starts the standing
        // up. A duration of zero ends it on the first.
        if (mElapsed >= mSeconds)
        {
            mOwner->PlayAnimation(BLString("standup"), 1, 0, 0);
            mStage = 3;
        }
        return kActionRunning;
    default:
        return mOwner->IsAnimationFinished() ? kActionDone : kActionRunning;
    }
}

void EActionCheckVictim::GetInfo(EActionInfo* info) const
{
    if (info == nullptr)
        return;
    info->mOwner = mOwner;
    info->SetObjectId(0, mVictimId);
    info->SetFloat(1, mSeconds);
}

bool EActionCheckVictim::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mVictimId);
    archive->WriteFloat(mSeconds);
    archive->WriteCount(static_cast<uint32_t>(mStage));
    archive->WriteFloat(mElapsed);
    return true;
}

bool EActionCheckVictim::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    int32_t victim = -1;
    float seconds = 0.0f;
    uint32_t stage = 0;
    float elapsed = 0.0f;
    // Same order as SerializeTo writes. The members are assigned only after all four reads
    // succeed, so a failure here changes none of them.
    if (!maprecord::ReadInt(archive, victim) || !maprecord::ReadFloat(archive, seconds) ||
        !maprecord::ArchiveComplete(archive->ReadCount(&stage), 4) || !maprecord::ReadFloat(archive, elapsed))
        return false;
    mVictimId = victim;
    mSeconds = seconds;
    mStage = static_cast<int32_t>(stage);
    mElapsed = elapsed;
    return true;
}
