/*
 * Runs a timed talk between the owning officer and a target that is remembered by identifier. The
 * first update checks owner and reach, picks the hand equipment and animation by the kind of
 * target, and sets the countdown; every update, the first included, then takes one tick off it.
 * The target is looked up again on each update, so one that disappears during the talk makes the
 * action fail. Saving keeps the countdown and the first-tick flag, so a loaded talk goes on
 * without starting over.
 */
#include "game/actions/EActionNegotiate.h"

#include "game/controller/GameQueries.h"
#include "game/persons/EPerson.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/EActorTypes.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

constexpr float kTalkReach = 100.0f;
constexpr float kOpenHouseTalkReach = 225.0f;
constexpr float kTalkSeconds = 3.0f;
constexpr float kMegaphoneSeconds = 5.0f;

} // namespace

// A null target is refused before the base class is initialised, so a refused call changes
// nothing.
bool EActionNegotiate::Init(EGenericObject* owner, EGenericObject* target)
{
    if (target == nullptr)
        return false;
    EAction::Init(owner);
    mTargetId = target->GetId();
    mTimeLeft = 0.0f;
    return true;
}

int32_t EActionNegotiate::Update()
{
    const EScene* scene = EScene::GetInstance();
    EGenericObject* target = scene != nullptr ? scene->GetGenericObject(mTargetId) : nullptr;
    if (target == nullptr)
        return kActionFailed;
    EPerson* officer = EActor::AsPerson(mOwner);
    if (mFirstTick)
    {
        if (officer == nullptr)
            return kActionFailed;
        // The limit itself still counts as in reach: a person at exactly 100 can be talked to, one
        // at 100.5 cannot.
        const float reach = target->GetType() == kActorOpenHouse ? kOpenHouseTalkReach : kTalkReach;
        if (officer->GetDistance(target) > reach)
            return kActionFailed;
        // Cleared only after the checks have passed, so the setup below runs once per talk.
        mFirstTick = false;
        if (EActor::AsPerson(target) != nullptr)
        {
            officer->RemoveEquipment();
            officer->PlayAnimation(BLString("talkto"), 1, 0, 0);
            mTimeLeft = kTalkSeconds;
        }
        else
        {
            officer->SetEquipment(kMegaphone);
            officer->PlayAnimation(BLString("talkmegaphone"), 1, 0, 0);
            mTimeLeft = kMegaphoneSeconds;
        }
    }
    // The starting tick counts too: with ticks of 0.1 seconds, a 3 second talk has 2.9 left after
    // the first update.
    mTimeLeft -= TickSeconds();
    if (mTimeLeft <= 0.0f)
    {
        // The owner's kind is enforced only on the first tick, so it is tested again here.
        if (officer != nullptr)
            officer->PlayIdleAnimation();
        return kActionDone;
    }
    return kActionRunning;
}

void EActionNegotiate::Stop(bool aborted)
{
    (void)aborted;
    if (EPerson* person = EActor::AsPerson(mOwner))
        person->PlayIdleAnimation();
}

void EActionNegotiate::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mTargetId);
}

bool EActionNegotiate::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mTargetId);
    archive->WriteBool(mFirstTick);
    archive->WriteFloat(mTimeLeft);
    return true;
}

bool EActionNegotiate::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader read(archive);
    int32_t targetId = 0;
    bool firstTick = true;
    float timeLeft = 0.0f;
    read.Int(targetId);
    read.Bool(firstTick);
    read.Float(timeLeft);
    // One check covers the three reads, and the members are assigned only after it.
    if (!read.Ok())
        return false;
    mTargetId = targetId;
    mFirstTick = firstTick;
    mTimeLeft = timeLeft;
    return true;
}
