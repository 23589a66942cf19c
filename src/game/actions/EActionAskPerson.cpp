/*
 * Works as one busy update followed by idle ones. The first update finds the witness by its saved
 * identifier, checks it, queues its reaction and starts the officer's animation; after that only
 * mWaitCount and the animation decide when the action ends. The witness is looked up again on each
 * update, so no pointer to it is kept between ticks.
 */
#include "game/actions/EActionAskPerson.h"

#include "game/actions/ActionHudHooks.h"
#include "game/actions/EActionPush.h"
#include "game/actions/EActionTurnTo.h"
#include "game/actions/EScriptActions.h"
#include "game/persons/EPerson.h"
#include "game/persons/PersonRole.h"
#include "game/scene/EScene.h"
#include "game/world/EActor.h"
#include "game/world/SaveRecordIO.h"
#include "ge_baselib/EArchive.h"

namespace
{

constexpr int32_t kAskMegaphone = 0x4000;

} // namespace

bool EActionAskPerson::Init(EGenericObject* owner, EGenericObject* person)
{
    if (person == nullptr)
        return false;
    EAction::Init(owner);
    mPersonId = person->GetId();
    mWaitCount = 0;
    return true;
}

int32_t EActionAskPerson::Update()
{
    const EScene* scene = EScene::GetInstance();
    EPerson* witness = scene != nullptr ? scene->GetPerson(mPersonId) : nullptr;
    if (witness == nullptr || mOwner == nullptr)
        return kActionDone;
    EPerson* officer = EActor::AsPerson(mOwner);
    if (!mFirstTick)
    {
        // The count is 1 after the first tick, so an animation that does not finish holds the
        // action for 49 more updates and the one after them ends it.
        if (!mOwner->IsAnimationFinished() && mWaitCount < kMaxWaitTicks)
        {
            ++mWaitCount;
            return kActionRunning;
        }
        if (officer != nullptr)
            officer->PlayIdleAnimation();
        return kActionDone;
    }
    if (witness->GetStatusFlag() == 0 || mOwner->GetDistance(witness) > kAskReach)
        return kActionDone;
    if (witness->IsGangster())
    {
        witness->GetRole()->OnQuestioned(mOwner);
        return kActionDone;
    }
    const EAction* head = witness->GetCurrentAction();
    // A witness driven by physics or busy with an uninterruptible action gets no new orders, yet
    // its message is still shown below.
    if (!witness->IsPhysicsDriven() && (head == nullptr || head->IsInterruptible()))
    {
        witness->PushAction<EActionTurnTo>(4, mOwner);
        witness->PushAction<EActionWait>(0, kListenSeconds);
    }
    AddTickerMessageForPlayer(witness->GetRandomMessage(), mOwner->GetOwner(), 1.0f, 1.0f, 1.0f);
    if (officer != nullptr && officer->GetEquipment() == kAskMegaphone)
        officer->RemoveEquipment();
    mOwner->PlayAnimation(BLString("talkto"), 1, 0, 0);
    mWaitCount = 1;
    mFirstTick = false;
    return kActionRunning;
}

void EActionAskPerson::GetInfo(EActionInfo* info) const
{
    info->mOwner = mOwner;
    info->SetObjectId(0, mPersonId);
}

bool EActionAskPerson::SerializeTo(EArchive* archive)
{
    if (!EAction::SerializeTo(archive))
        return false;
    archive->WriteInt(mPersonId);
    archive->WriteBool(mFirstTick);
    archive->WriteInt(mWaitCount);
    return true;
}

bool EActionAskPerson::SerializeFrom(EArchive* archive)
{
    if (!EAction::SerializeFrom(archive))
        return false;
    saverecord::Reader read(archive);
    // The values go into locals in the order SerializeTo wrote them, and the members change only
    // once all three were read.
    int32_t personId = 0;
    bool firstTick = true;
    int32_t waitCount = 0;
    read.Int(personId);
    read.Bool(firstTick);
    read.Int(waitCount);
    if (!read.Ok())
        return false;
    mPersonId = personId;
    mFirstTick = firstTick;
    mWaitCount = waitCount;
    return true;
}
